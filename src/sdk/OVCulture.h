#pragma once
// Number and date conventions the SDK must respect: the device's culture (its decimal and group separators,
// its date format) and the invariant culture that stored values use. The device culture comes from the
// system locale through ICU and can be set (tests, or the game choosing one for its players).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

class OVCulture final {
public:
  static OVCulture Invariant();
  // "fr-FR", "de_DE", "en-US"...; unknown names fall back to ICU's root conventions.
  static OVCulture FromLocale(const std::string& localeName);
  static const OVCulture& Current();
  static void SetCurrent(const OVCulture& culture);
  static void ResetCurrent(); // back to the system's

  const std::string& name() const { return m_name; }
  const std::string& decimalSeparator() const { return m_decimal; }
  const std::string& groupSeparator() const { return m_group; }
  bool isInvariant() const { return m_invariant; }

  // A number as text the way the device shows it by default: up to 15 significant digits, the culture's
  // decimal separator, "E+XX" for large exponents.
  std::string FormatDouble(double value) const;
  // A date and time in this culture's short date and time formats, read leniently; local seconds since
  // 1970 (the wall-clock reading taken as if it were UTC). nullopt when it cannot be read.
  std::optional<std::int64_t> ParseDateTime(const std::string& text) const;

private:
  std::string m_name;
  std::string m_decimal = ".";
  std::string m_group = ",";
  bool m_invariant = false;
};

// "MM/dd/yyyy HH:mm:ss" of local seconds since 1970, e.g. "05/31/2024 14:03:07".
std::string FormatInvariantDateTime(std::int64_t localSeconds);
// Reads the invariant forms: "M/d/yyyy", "M/d/yyyy H:mm[:ss]" (with an optional AM/PM), and ISO
// "yyyy-MM-dd[THH:mm:ss]". nullopt for anything else or an impossible date.
std::optional<std::int64_t> ParseInvariantDateTime(std::string_view text);
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day);

// Invariant-culture number readers: leading and trailing white space, a leading sign, "," group separators
// in the whole part, "." decimal point and an exponent for ParseInvariantNumber; digits only for the integer.
std::optional<double> ParseInvariantNumber(std::string_view text);
std::optional<std::int32_t> ParseInvariantInt32(std::string_view text);

} // namespace Orvane

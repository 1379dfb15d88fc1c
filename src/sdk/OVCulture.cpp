/*
 * Holds the number and date conventions the SDK reads and writes with, split between strict
 * invariant readers and writers and a culture object for the device's locale. Stored dates go out
 * through FormatInvariantDateTime and come back through ParseInvariantDateTime, both counting
 * local seconds since 1970 on top of the same civil-day arithmetic. The parsers consume a
 * string_view from the front with small helpers and return nullopt unless the whole text fits. The
 * current culture is one process-wide object, made on first use and guarded by a mutex.
 */
#include "sdk/OVCulture.h"

#include "engine/platform/Culture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvane {
namespace {

// A function-local static is built on first use, so the mutex and the slot below work even when
// another file's static initializer asks for the culture.
std::mutex& CurrentMutex() {
  static std::mutex m;
  return m;
}
std::unique_ptr<OVCulture>& CurrentSlot() {
  static std::unique_ptr<OVCulture> slot;
  return slot;
}

// The range from '\t' to '\r' also covers line feed, vertical tab and form feed. Unlike isspace,
// the result does not depend on the C locale.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back()))
    s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The month must be 1 to 12, because it indexes the table; Compose checks that first. The century
// rule makes February 1900 28 days long and February 2000 29.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Reads 1..maxDigits digits.
bool Number(std::string_view& s, int maxDigits, int& out) {
  int n = 0, value = 0;
  while (!s.empty() && IsDigit(s.front()) && n < maxDigits) {
    value = value * 10 + (s.front() - '0');
    s.remove_prefix(1);
    ++n;
  }
  // With no digit at the front, both the view and out are left untouched. Digits past maxDigits
  // stay in the view, where the caller's next Expect normally rejects them.
  if (n == 0) return false;
  out = value;
  return true;
}

bool Expect(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// Turns checked fields into seconds since 1970, or nullopt for an impossible date such as 02/30.
// The month test must stay before the DaysInMonth call, and a leap second (":60") is refused.
std::optional<std::int64_t> Compose(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace

// Counts years from March, so that the leap day falls at the end of a year. For 1970-01-01 the
// year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Howard Hinnant's days_from_civil.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy =
      (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string FormatInvariantDateTime(std::int64_t localSeconds) {
  // Rounds down, not toward zero, so that secs stays within 0..86399 before 1970. For -1 this
  // gives day -1 and 86399 seconds, printed as "12/31/1969 23:59:59".
  std::int64_t days = localSeconds >= 0 ? localSeconds / 86400 : -((-localSeconds + 86399) / 86400);
  std::int64_t secs = localSeconds - days * 86400;
  // civil_from_days
  std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp numbers the months from March as 0, so 10 and 11 are January and February; these belong to
  // the next calendar year, which is why y gains one for them.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04lld %02d:%02d:%02d", m, d, static_cast<long long>(y),
                static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return buffer;
}

std::optional<std::int64_t> ParseInvariantDateTime(std::string_view text) {
  std::string_view s = Trim(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The ISO form is tried on a copy. For "05/31/2024" the copy yields 5 and then fails on '-',
  // while s still holds the whole text for the slash form. Once a '-' has followed the year, there
  // is no falling back.
  std::string_view iso = s;
  if (Number(iso, 4, year) && Expect(iso, '-')) {
    if (!Number(iso, 2, month) || !Expect(iso, '-') || !Number(iso, 2, day)) return std::nullopt;
    if (!iso.empty()) {
      if (!Expect(iso, 'T') && !Expect(iso, ' ')) return std::nullopt;
      if (!Number(iso, 2, hour) || !Expect(iso, ':') || !Number(iso, 2, minute)) return std::nullopt;
      // Seconds may be missing, but a colon after the minutes must be followed by digits.
      if (Expect(iso, ':') && !Number(iso, 2, second)) return std::nullopt;
      if (!iso.empty()) return std::nullopt;
    }
    return Compose(year, month, day, hour, minute, second);
  }
  if (!Number(s, 2, month) || !Expect(s, '/') || !Number(s, 2, day) || !Expect(s, '/') || !Number(s, 4, year))
    return std::nullopt;
  s = Trim(s);
  if (!s.empty()) {
    if (!Number(s, 2, hour) || !Expect(s, ':') || !Number(s, 2, minute)) return std::nullopt;
    if (Expect(s, ':') && !Number(s, 2, second)) return std::nullopt;
    s = Trim(s);
    if (s == "AM" || s == "PM") {
      if (hour < 1 || hour > 12) return std::nullopt;
      // Maps the 12-hour clock: 12 AM becomes 0, 12 PM stays 12 and 2 PM becomes 14.
      hour = hour % 12 + (s == "PM" ? 12 : 0);
      s = {};
    }
    if (!s.empty()) return std::nullopt;
  }
  return Compose(year, month, day, hour, minute, second);
}

// Copies the accepted characters into a plain C number and converts that, so "1,234.5" is read as
// "1234.5". Commas are dropped wherever they follow a digit in the whole part; group sizes are not
// checked. ".5" and "5." are accepted, while a bare sign or "1e" is not.
std::optional<double> ParseInvariantNumber(std::string_view text) {
  std::string_view s = Trim(text);
  std::string clean;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    if (s.front() == '-') clean.push_back('-');
    s.remove_prefix(1);
  }
  int digits = 0;
  while (!s.empty() && (IsDigit(s.front()) || (s.front() == ',' && digits > 0))) {
    if (s.front() != ',') {
      clean.push_back(s.front());
      ++digits;
    }
    s.remove_prefix(1);
  }
  if (!s.empty() && s.front() == '.') {
    clean.push_back('.');
    s.remove_prefix(1);
    while (!s.empty() && IsDigit(s.front())) {
      clean.push_back(s.front());
      s.remove_prefix(1);
      ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
    clean.push_back('e');
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
      clean.push_back(s.front());
      s.remove_prefix(1);
    }
    int expDigits = 0;
    while (!s.empty() && IsDigit(s.front())) {
      clean.push_back(s.front());
      s.remove_prefix(1);
      ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
  }
  if (!s.empty()) return std::nullopt;
  // The text is a plain C number by now ("-12.5e3"); the game never changes the C library's locale, so
  // strtod reads it the same everywhere (libc++ builds have no floating-point from_chars).
  char* end = nullptr;
  const double value = std::strtod(clean.c_str(), &end);
  // An overflowing value such as "1e999" comes back from strtod as infinity and is refused here.
  if (end != clean.c_str() + clean.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseInvariantInt32(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // Allows one past the maximum so that "-2147483648" gets through; the range check after the
    // sign is applied refuses the positive 2147483648. Stopping here also keeps long digit strings
    // from overflowing the 64-bit value.
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

OVCulture OVCulture::Invariant() {
  OVCulture c;
  c.m_name = "invariant";
  c.m_invariant = true;
  return c;
}

// The name kept is the one the symbols came back with, not the one asked for; ParseDateTime later
// passes it on to read dates.
OVCulture OVCulture::FromLocale(const std::string& localeName) {
  OVCulture c;
  Engine::Culture::NumberSymbols symbols = Engine::Culture::SymbolsFor(localeName);
  c.m_name = symbols.locale;
  c.m_decimal = symbols.decimal;
  c.m_group = symbols.group;
  return c;
}

// The reference points into the shared slot, and the next SetCurrent or ResetCurrent destroys that
// object. Use it at once, or copy it to keep it.
const OVCulture& OVCulture::Current() {
  std::lock_guard lock(CurrentMutex());
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<OVCulture>(FromLocale(Engine::Culture::DefaultLocale()));
  return *slot;
}

void OVCulture::SetCurrent(const OVCulture& culture) {
  std::lock_guard lock(CurrentMutex());
  CurrentSlot() = std::make_unique<OVCulture>(culture);
}

void OVCulture::ResetCurrent() {
  std::lock_guard lock(CurrentMutex());
  CurrentSlot().reset();
}

// Adds no group separators: with a "," decimal separator, 1234.5 becomes "1234,5", and 1e20
// becomes "1E+20". The separator is appended as a string because it may take several bytes.
std::string OVCulture::FormatDouble(double value) const {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // "%.15g" is what to_chars' general form with 15 digits is defined as, and is in every C library.
  char buffer[64];
  const int written = std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text = written > 0 ? std::string(buffer, static_cast<std::size_t>(written)) : std::string("0");
  std::string out;
  for (char c : text) {
    if (c == '.')
      out += m_decimal;
    else if (c == 'e')
      out += 'E';
    else
      out += c;
  }
  return out;
}

std::optional<std::int64_t> OVCulture::ParseDateTime(const std::string& text) const {
  if (m_invariant) return ParseInvariantDateTime(text);
  return Engine::Culture::ParseLocalDateTime(m_name, text);
}

} // namespace Orvane

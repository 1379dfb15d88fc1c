/*
 * Converts a stored value to text, a 32-bit integer or a boolean. ToInt32 and ToBoolean test the
 * typed alternatives first, so text is what remains when they reach std::get, and text is the
 * alternative that needs parsing. A failed conversion returns nullopt and fills `error`; a
 * successful one leaves `error` as it was, so callers must test the result and not the message.
 */
#include "sdk/OVRemoteValue.h"

#include <cmath>
#include <limits>

namespace Orvane {
namespace {
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0'; }
std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsWhite(s[b]))
    ++b;
  while (e > b && IsWhite(s[e - 1]))
    --e;
  return s.substr(b, e - b);
}
bool EqualsIgnoreCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  // Both texts must end together, otherwise a mere prefix such as "tru" would match "true".
  return i == a.size() && !b[i];
}
} // namespace

std::string TextOf(const OVRemoteValue& value, const OVCulture& culture) {
  struct Visitor {
    const OVCulture& culture;
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return culture.FormatDouble(d); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
  };
  return std::visit(Visitor{culture}, value);
}

const char* KindOf(const OVRemoteValue& value) {
  // The index follows the order of the alternatives in OVRemoteValue; reordering the variant means
  // reordering these cases.
  switch (value.index()) {
  case 0:
    return "text";
  case 1:
    return "integer";
  case 2:
    return "number";
  default:
    return "boolean";
  }
}

std::optional<std::int32_t> ToInt32(const OVRemoteValue& value, std::string& error) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const auto* d = std::get_if<double>(&value)) {
    double rounded = std::nearbyint(*d); // the default rounding mode: half to even
    // Tested after rounding and before the cast, which is undefined outside the integer range:
    // 2147483647.4 rounds to 2147483647 and passes, 2147483647.5 rounds to 2147483648 and fails.
    // NaN and the infinities fail isfinite.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
      error = "Value was either too large or too small for an Int32.";
      return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
  }
  const std::string& text = std::get<std::string>(value);
  if (auto parsed = ParseInvariantInt32(text)) return parsed;
  error = "Input string '" + text + "' was not in a correct format for an Int32.";
  return std::nullopt;
}

std::optional<bool> ToBoolean(const OVRemoteValue& value, std::string& error) {
  if (const auto* b = std::get_if<bool>(&value)) return *b;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i != 0;
  if (const auto* d = std::get_if<double>(&value)) return *d != 0.0;
  // Only the two words convert: " TRUE " gives true, but the text "1" fails although the integer 1
  // is true.
  std::string text = Trimmed(std::get<std::string>(value));
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  error = "String '" + std::get<std::string>(value) + "' was not recognized as a valid Boolean.";
  return std::nullopt;
}

} // namespace Orvane

#include "ui/MathHelper.h"

#include "sdk/OVCulture.h"

#include <fmt/format.h>

#include <cmath>

namespace Quillo::Helpers {
namespace {

// ICU gives French a narrow no-break space (U+202F) between groups; the platform the game's numbers were
// designed on writes a plain no-break space (U+00A0), and so does the game.
std::string GroupSeparator(const Orvane::OVCulture& culture) {
  const std::string& g = culture.groupSeparator();
  if (g == "\u202F") return "\u00A0";
  return g;
}

// Digits of `value` rounded to 15 significant digits first (as the platform does before applying a
// format's precision), then to `decimals` decimals, halves away from zero. Returns the whole and decimal
// digits.
void RoundedDigits(double value, int decimals, std::string& whole, std::string& fraction) {
  // d.dddddddddddddde±XX
  const std::string sci = fmt::format("{:.14e}", value);
  const std::size_t e = sci.find('e');
  std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
  const int exponent = std::stoi(sci.substr(e + 1));
  // Position of the decimal point within `digits`.
  int point = exponent + 1;
  if (point < 0) {
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  if (static_cast<int>(digits.size()) < point + decimals + 1)
    digits.append(static_cast<std::size_t>(point + decimals + 1) - digits.size(), '0');
  const bool roundUp = digits[static_cast<std::size_t>(point + decimals)] >= '5';
  digits.resize(static_cast<std::size_t>(point + decimals));
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<std::size_t>(i)] == '9')
        digits[static_cast<std::size_t>(i)] = '0';
      else {
        ++digits[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++point;
    }
  }
  whole = digits.substr(0, static_cast<std::size_t>(point));
  fraction = digits.substr(static_cast<std::size_t>(point));
  const std::size_t nonZero = whole.find_first_not_of('0');
  whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
}

} // namespace

std::string MathHelper::FormatNumber(double value, int decimals, const Orvane::OVCulture& culture) {
  const bool negative = value < 0;
  std::string whole, fraction;
  RoundedDigits(std::fabs(value), decimals, whole, fraction);
  const std::string group = GroupSeparator(culture);
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += group;
    out += whole[i];
  }
  if (decimals > 0) out += culture.decimalSeparator() + fraction;
  if (negative && out.find_first_not_of("0.,") != std::string::npos) out.insert(0, "-");
  return out;
}

std::string MathHelper::ConvertToEgineeringNotation(std::uint64_t value) {
  return ConvertToEgineeringNotation(value, Orvane::OVCulture::Current());
}

std::string MathHelper::ConvertToEgineeringNotation(std::uint64_t value, const Orvane::OVCulture& culture) {
  struct Step {
    double divisor;
    const char* suffix;
  };
  static constexpr Step Steps[] = {{1e3, "K"}, {1e6, "M"}, {1e9, "B"}, {1e12, "T"}};
  if (value <= 999) return std::to_string(value);
  std::uint64_t unit = 1000;
  for (const Step& step : Steps) {
    // value in [unit, 1000 * unit): n2 below 10 units, n1 below 100, n0 below 1000.
    if (value < unit * 1000) {
      const int decimals = value < unit * 10 ? 2 : value < unit * 100 ? 1 : 0;
      return FormatNumber(static_cast<double>(value) / step.divisor, decimals, culture) + step.suffix;
    }
    unit *= 1000;
  }
  // From 10^15 the ranges are read on the value as a double.
  const double v = static_cast<double>(value);
  if (v < 1e16) return FormatNumber(v / 1e15, 2, culture) + "Qa";
  if (v < 1e17) return FormatNumber(v / 1e15, 1, culture) + "Qa";
  if (v < 1e18) return FormatNumber(v / 1e15, 0, culture) + "Qa";
  return std::to_string(value);
}

} // namespace Quillo::Helpers

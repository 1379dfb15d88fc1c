#pragma once
// The game's short number format for coins and diamonds: 999, 1.00K, 12.3K, 1,000K, 1.50M ... up to Qa, in
// the player's culture (its group and decimal separators, as the platform's own number format "n0"/"n1"/"n2"
// writes them: groups of three, halves rounded away from zero).
#include <cstdint>
#include <string>

namespace Orvane {
class OVCulture;
}

namespace Quillo::Helpers {

class MathHelper final {
public:
  // In the current culture (Orvane::OVCulture::Current(), which the application manager sets).
  static std::string ConvertToEgineeringNotation(std::uint64_t value);
  static std::string ConvertToEgineeringNotation(std::uint64_t value, const Orvane::OVCulture& culture);
  // `value` with group separators and exactly `decimals` decimals (the "n<decimals>" format).
  static std::string FormatNumber(double value, int decimals, const Orvane::OVCulture& culture);
};

} // namespace Quillo::Helpers

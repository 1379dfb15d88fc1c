/*
 * Parses hex colour strings into float channels, turning down malformed input as a whole rather
 * than returning a partly read colour.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace Engine {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
} // namespace

Color Color::FromHex(const char* hex, Color fallback) {
  if (!hex) return fallback;
  if (*hex == '#') ++hex;
  std::size_t n = std::strlen(hex);
  if (n != 6 && n != 8) return fallback;
  // Alpha starts at 1 because six digits fill just the first three channels.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return fallback;
    // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {c[0], c[1], c[2], c[3]};
}

} // namespace Engine

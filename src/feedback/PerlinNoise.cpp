/*
 * Shuffles a table of 0..255 from the seed, then samples noise by hashing the four corners of the
 * cell around a point, taking a gradient at each and blending them with eased weights.
 */
#include "feedback/PerlinNoise.h"

#include <cmath>
#include <numeric>

namespace Quillo::Feedback {
namespace {

// The slope is 0 at t = 0 and t = 1, so neighbouring cells join without a kink; 0.5 stays 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

PerlinNoise::PerlinNoise(std::uint32_t seed) {
  std::array<std::uint8_t, 256> p{};
  std::iota(p.begin(), p.end(), 0);
  // A small xorshift shuffle: the same seed gives the same lattice on every machine.
  std::uint32_t s = seed * 2654435761u + 0x9e3779b9u;
  for (int i = 255; i > 0; --i) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    const int j = static_cast<int>(s % static_cast<std::uint32_t>(i + 1));
    std::swap(p[i], p[j]);
  }
  // The table is stored twice so Sample can add indices without wrapping: an entry of 255 plus yi
  // of 255 plus 1 reaches 511, the last slot.
  for (int i = 0; i < 512; ++i)
    m_perm[i] = p[i & 255];
}

float PerlinNoise::Gradient(int hash, float x, float y) const {
  // Eight directions around the circle.
  switch (hash & 7) {
  case 0:
    return x + y;
  case 1:
    return -x + y;
  case 2:
    return x - y;
  case 3:
    return -x - y;
  case 4:
    return x;
  case 5:
    return -x;
  case 6:
    return y;
  default:
    return -y;
  }
}

float PerlinNoise::Sample(float x, float y) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  // The mask repeats the lattice every 256 units and brings negative cells into range: -1 becomes
  // 255.
  const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
  const int yi = static_cast<int>(static_cast<long long>(fy) & 255);
  const float dx = x - fx, dy = y - fy;
  const float u = Fade(dx), v = Fade(dy);
  const int aa = m_perm[m_perm[xi] + yi], ab = m_perm[m_perm[xi] + yi + 1];
  const int ba = m_perm[m_perm[xi + 1] + yi], bb = m_perm[m_perm[xi + 1] + yi + 1];
  const float x1 = Lerp(Gradient(aa, dx, dy), Gradient(ba, dx - 1, dy), u);
  const float x2 = Lerp(Gradient(ab, dx, dy - 1), Gradient(bb, dx - 1, dy - 1), u);
  // The raw value lies within about -1..1; the shakes want it around one half.
  const float n = Lerp(x1, x2, v) * 0.5f + 0.5f;
  return n < 0 ? 0.0f : (n > 1 ? 1.0f : n);
}

} // namespace Quillo::Feedback

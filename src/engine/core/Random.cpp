/*
 * Expands a 64-bit seed into four 32-bit state words and draws numbers from them. Every draw goes
 * through NextU32, so the order of calls decides what each caller gets.
 */
#include "engine/core/Random.h"

namespace Engine {
namespace {
// Advances x as well as returning a mixed value, so two calls in a row give different words.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void Random::Seed(std::uint64_t seed) {
  m_seed = seed;
  std::uint64_t x = seed;
  std::uint64_t a = SplitMix(x), b = SplitMix(x);
  m_s[0] = static_cast<std::uint32_t>(a);
  m_s[1] = static_cast<std::uint32_t>(a >> 32);
  m_s[2] = static_cast<std::uint32_t>(b);
  m_s[3] = static_cast<std::uint32_t>(b >> 32);
  // Zero words only ever shift, xor and rotate into zero, so the generator would be stuck.
  if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0) m_s[0] = 1;
}

bool Random::SetState(const State& s) {
  if ((s[0] | s[1] | s[2] | s[3]) == 0) return false;
  for (int i = 0; i < 4; ++i)
    m_s[i] = s[static_cast<std::size_t>(i)];
  return true;
}

std::uint32_t Random::NextU32() {
  std::uint32_t result = Rotl(m_s[1] * 5, 7) * 9;
  std::uint32_t t = m_s[1] << 9;
  m_s[2] ^= m_s[0];
  m_s[3] ^= m_s[1];
  m_s[1] ^= m_s[2];
  m_s[0] ^= m_s[3];
  m_s[2] ^= t;
  m_s[3] = Rotl(m_s[3], 11);
  return result;
}

// Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215 / 16777216,
// just under 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
  float u = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f); // [0, 1] inclusive
  return min + (max - min) * u;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - min);
  // Range(3, 7) has a span of 4, so a draw of 10 gives 3 + 10 % 4 = 5.
  return min + static_cast<int>(NextU32() % span);
}

} // namespace Engine

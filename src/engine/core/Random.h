#pragma once
// A small seeded generator (xoshiro128**): the same seed gives the same game on every machine.
#include <array>
#include <cstdint>

namespace Engine {

class Random final {
public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return m_seed; }
  // The generator's whole state, so a recorded game can go on from exactly where it was.
  using State = std::array<std::uint32_t, 4>;
  State state() const { return {m_s[0], m_s[1], m_s[2], m_s[3]}; }
  // An all-zero state would stay zero for ever; it is refused (false) and the generator kept as it was.
  bool SetState(const State& s);

  std::uint32_t NextU32();
  // Uniform in [0, 1).
  float Value();
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);

private:
  std::uint32_t m_s[4]{};
  std::uint64_t m_seed = 1;
};

} // namespace Engine

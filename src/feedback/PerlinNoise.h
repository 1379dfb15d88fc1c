#pragma once
// Smooth two-dimensional gradient noise in about 0..1, for shakes and wobbles that must look organic and play
// the same way every time for the same seed. A seed shuffles the lattice; 0 is the game's default lattice.
#include <array>
#include <cstdint>

namespace Quillo::Feedback {

class PerlinNoise final {
public:
  explicit PerlinNoise(std::uint32_t seed = 0);
  // About 0..1 (0.5 on every lattice point), continuous with continuous slope.
  float Sample(float x, float y) const;

private:
  float Gradient(int hash, float x, float y) const;
  std::array<std::uint8_t, 512> m_perm{};
};

} // namespace Quillo::Feedback

#pragma once
// Colour and value ramps for effects: a Gradient (colour keys and alpha keys over 0..1, blended linearly) and
// a FloatCurve (value keys over 0..1, linear between keys). Trails colour and size themselves along their
// length with them, particles over their lifetime.
#include "engine/core/Math.h"

#include <vector>

namespace Engine::Render {

class Gradient final {
public:
  struct ColorKey {
    float time;
    Color color; // alpha ignored
  };
  struct AlphaKey {
    float time;
    float alpha;
  };

  Gradient() = default;
  // From `a` to `b`, alpha included.
  Gradient(const Color& a, const Color& b);
  static Gradient Constant(const Color& c) { return Gradient(c, c); }

  void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  const std::vector<ColorKey>& colorKeys() const { return m_colors; }
  const std::vector<AlphaKey>& alphaKeys() const { return m_alphas; }
  Color Evaluate(float t) const;

private:
  std::vector<ColorKey> m_colors{{0, Color::White()}, {1, Color::White()}};
  std::vector<AlphaKey> m_alphas{{0, 1}, {1, 1}};
};

class FloatCurve final {
public:
  struct Key {
    float time;
    float value;
  };
  FloatCurve() = default;
  FloatCurve(float constant) : m_keys{{0, constant}} {}
  static FloatCurve Linear(float from, float to) {
    FloatCurve c;
    c.m_keys = {{0, from}, {1, to}};
    return c;
  }
  void SetKeys(std::vector<Key> keys);
  const std::vector<Key>& keys() const { return m_keys; }
  float Evaluate(float t) const;

private:
  std::vector<Key> m_keys{{0, 1}};
};

} // namespace Engine::Render

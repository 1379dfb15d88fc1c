/*
 * Evaluates colour gradients and float curves from keys sorted by time. Both types sort in SetKeys
 * and read through Sample, which relies on that order.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace Engine::Render {
namespace {

// Holds the first and last values outside the key range and blends linearly between neighbours:
// with keys at 0.2 and 0.6, t = 0.3 gives u = 0.25.
template <typename K, typename V, typename Get> V Sample(const std::vector<K>& keys, float t, Get get, V fallback) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return Lerp(get(keys[i - 1]), get(keys[i]), u);
    }
  }
  return get(keys.back());
}

template <typename K> void SortKeys(std::vector<K>& keys) {
  // Stable, so two keys at the same time keep their given order and form a step.
  std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

} // namespace

Gradient::Gradient(const Color& a, const Color& b) : m_colors{{0, a}, {1, b}}, m_alphas{{0, a.a}, {1, b.a}} {}

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
  m_colors = std::move(colors);
  m_alphas = std::move(alphas);
  SortKeys(m_colors);
  SortKeys(m_alphas);
}

Color Gradient::Evaluate(float t) const {
  Color c = Sample(
      m_colors, t, [](const ColorKey& k) { return k.color; }, Color::White());
  // Alpha comes from its own keys and replaces whatever alpha the colour keys carried.
  c.a = Sample(
      m_alphas, t, [](const AlphaKey& k) { return k.alpha; }, 1.0f);
  return c;
}

void FloatCurve::SetKeys(std::vector<Key> keys) {
  m_keys = std::move(keys);
  SortKeys(m_keys);
}

float FloatCurve::Evaluate(float t) const {
  return Sample(
      m_keys, t, [](const Key& k) { return k.value; }, 1.0f);
}

} // namespace Engine::Render

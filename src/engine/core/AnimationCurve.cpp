/*
 * Holds keys in time order and blends between the two around a given time with a cubic Hermite
 * curve. The constructor sorts, AddKey inserts in place and MoveKey goes through AddKey, because
 * Evaluate relies on that order for its binary search.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : m_keys(std::move(keys)) {
  std::stable_sort(m_keys.begin(), m_keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float v0, float v1) {
  float slope = v1 - v0;
  return AnimationCurve({{0, v0, slope, slope}, {1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float t) const {
  if (m_keys.empty()) return 0;
  if (t <= m_keys.front().time) return m_keys.front().value;
  if (t >= m_keys.back().time) return m_keys.back().value;
  // The time lies strictly between the first and last key here, so hi is neither the beginning nor
  // the end and hi - 1 exists.
  auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
  const CurveKey& k1 = *hi;
  const CurveKey& k0 = *(hi - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the segment. Linear(0, 10) at 0.25
  // gives 1.40625 + 1.5625 - 0.46875 = 2.5.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(CurveKey key) {
  auto it =
      std::upper_bound(m_keys.begin(), m_keys.end(), key.time, [](float v, const CurveKey& k) { return v < k.time; });
  it = m_keys.insert(it, key);
  return static_cast<int>(it - m_keys.begin());
}

int AnimationCurve::MoveKey(int i, CurveKey key) {
  if (i < 0 || i >= length()) return -1;
  m_keys.erase(m_keys.begin() + i);
  return AddKey(key);
}

} // namespace Engine

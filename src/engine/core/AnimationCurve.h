#pragma once
// A keyed curve evaluated with cubic Hermite interpolation between keys, clamped outside them. Used for the
// shapes designers draw: terrain waves, easing of effects, widths over a trail's length.
#include <vector>

namespace Engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve final {
public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);
  static AnimationCurve Constant(float value) { return AnimationCurve({{0, value}, {1, value}}); }
  static AnimationCurve Linear(float v0, float v1);

  float Evaluate(float t) const;
  // Inserts keeping the keys sorted by time; returns its index.
  int AddKey(CurveKey key);
  // Replaces key i and re-sorts; returns its new index (or -1 when i is out of range).
  int MoveKey(int i, CurveKey key);
  const std::vector<CurveKey>& keys() const { return m_keys; }
  int length() const { return static_cast<int>(m_keys.size()); }

private:
  std::vector<CurveKey> m_keys;
};

} // namespace Engine

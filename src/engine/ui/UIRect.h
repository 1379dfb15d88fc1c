#pragma once
// The axis-aligned rectangle the UI measures everything with (canvas units or screen pixels, y up), and the
// two-axis helpers layouts share.
#include "engine/core/Math.h"

#include <algorithm>

namespace Engine::UI {

enum class Axis { Horizontal = 0, Vertical = 1 };

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  Rect Intersect(const Rect& o) const {
    Vec2 lo = glm::max(min(), o.min());
    Vec2 hi = glm::min(max(), o.max());
    return MinMax(lo, glm::max(lo, hi));
  }
  bool operator==(const Rect&) const = default;
};

inline float& AxisOf(Vec2& v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }
inline float AxisOf(const Vec2& v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }

// Padding of a layout, in canvas units.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Where content sits inside a larger box: three columns and three rows.
enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// 0 = left, 0.5 = centre, 1 = right.
inline float AlignmentX(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 = top, 0.5 = middle, 1 = bottom (measured downwards, as layouts fill from the top).
inline float AlignmentFromTop(Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

} // namespace Engine::UI

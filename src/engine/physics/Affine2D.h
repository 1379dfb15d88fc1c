#pragma once
// A 2D affine map (linear part plus translation): where a collider's local frame lands in its body's frame.
// Kept beside the fixtures so the physics world can tell a transform that only moved the body from one that
// reshaped the collider (a scale, or a child collider moved relative to its body).
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Physics {

struct Affine2D {
  // Columns: image of x, image of y, translation.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The largest stretch of a unit length (a circle's radius grows with the larger axis).
  float MaxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }

  // The 2D part of a 3D world matrix.
  static Affine2D FromMatrix(const Mat4& m) { return {m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]}; }
  // The same from the x and y rows of a world matrix (Transform::worldRows2D).
  static Affine2D FromRows(const Vec2 (&col)[4]) {
    return {col[0].x, col[0].y, col[1].x, col[1].y, col[3].x, col[3].y};
  }
  // The inverse of a rigid pose (rotation by `angle` radians, then translation) composed with `m`.
  static Affine2D RelativeToPose(Vec2 position, float angle, const Affine2D& m) {
    float cs = std::cos(angle), sn = std::sin(angle);
    // R^T * (M - p)
    auto rot = [&](float x, float y) { return Vec2{cs * x + sn * y, -sn * x + cs * y}; };
    Vec2 col0 = rot(m.a, m.b), col1 = rot(m.c, m.d), t = rot(m.tx - position.x, m.ty - position.y);
    return {col0.x, col0.y, col1.x, col1.y, t.x, t.y};
  }

  bool Near(const Affine2D& o, float tolerance = 1e-4f) const {
    auto close = [&](float x, float y) { return std::fabs(x - y) <= tolerance * (1.0f + std::fabs(x) + std::fabs(y)); };
    return close(a, o.a) && close(b, o.b) && close(c, o.c) && close(d, o.d) && close(tx, o.tx) && close(ty, o.ty);
  }
};

} // namespace Engine::Physics

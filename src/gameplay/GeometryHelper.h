#pragma once
// Small vector helpers the game's planet frame is built on: turning a velocity with the planet and reading a
// position as an angle around the centre.
#include "engine/core/Math.h"

namespace Quillo::Helpers {

// Turns `v` counter-clockwise by `theta` degrees.
inline Engine::Vec2 Rotate(Engine::Vec2 v, float theta) {
  const float r = theta * 0.017453292f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The angular position of `d` (an offset from the planet centre) in degrees, counter-clockwise from +y:
// 0 straight up, -90 to the right, +90 to the left, +-180 at the bottom. 0 for a vanishing offset.
inline float SignedAngleFromUp(Engine::Vec2 d) {
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len < 1e-15f) return 0.0f;
  float c = d.y / len;
  c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
  const float unsignedAngle = std::acos(c) * 57.29578f;
  return -d.x >= 0.0f ? unsignedAngle : -unsignedAngle;
}

// How far the ball turned clockwise from `lastAngle` to `angle`, in (-180, 180]: positive when it moved
// clockwise, and small (never -360) when it crosses the bottom of the planet.
inline float ClockwiseDelta(float lastAngle, float angle) {
  float delta = lastAngle - angle;
  delta -= std::floor(delta / 360.0f) * 360.0f;
  delta = delta < 0.0f ? 0.0f : (delta > 360.0f ? 360.0f : delta);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Unsigned angle between two vectors, degrees; 0 when either is (nearly) zero.
inline float UnsignedAngle(Engine::Vec2 a, Engine::Vec2 b) {
  const float den = std::sqrt((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y));
  if (den < 1e-15f) return 0.0f;
  float c = (a.x * b.x + a.y * b.y) / den;
  c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
  return std::acos(c) * 57.29578f;
}

} // namespace Quillo::Helpers

#pragma once
// Small pieces of the putting game that are plain geometry in the planet frame (degrees counter-clockwise from
// straight up, play running clockwise): which way the camera turns to frame a green, which way the golfer
// faces, and where a world point lies in the camera's frame while it frames a green.
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Quillo::GreenPlay {

// The camera angle that frames a green whose middle is at `greenMiddleAngle`, on the lap the ball is on. In
// flight the camera's angle is -totalRotation; of the green's angle and its whole-turn equivalents, the one
// nearest to that is taken, so the camera never swings a full turn the wrong way, not even for a green that
// straddles the bottom of the planet (where angular positions jump from -180 to +180) or the top on a later lap.
inline float CameraAngleForGreen(float greenMiddleAngle, float totalRotation) {
  const float flightAngle = -totalRotation;
  const float turns = std::round((flightAngle - greenMiddleAngle) / 360.0f);
  return greenMiddleAngle + 360.0f * turns;
}

// How far `to` lies counter-clockwise of `from`, in (-180, 180].
inline float CounterClockwiseOffset(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The golfer stands on the ball's near side facing the way of play; it turns round to face a hole that lies
// counter-clockwise of the ball (the ball overshot it).
inline bool GolferFacesBack(float holeAngle, float ballAngle) {
  return CounterClockwiseOffset(ballAngle, holeAngle) > 0.0f;
}

// How much larger the ball, the golfer and the putt's dots are drawn on a green the camera frames at
// `orthographicSize`. The whole green is framed, often 25 units across, where the ball is 0.2 and the golfer
// under 2: drawn as they are they shrink to a few pixels. Up to a framing of 7 they stay as they are; beyond,
// they grow with the framing (so they keep their size on screen) up to three times.
inline float GreenDrawScale(float orthographicSize) {
  constexpr float ReadableFraming = 7.0f, Largest = 3.0f;
  return std::clamp(orthographicSize / ReadableFraming, 1.0f, Largest);
}

// A world offset seen in a frame turned counter-clockwise by `frameAngle` degrees (the camera's frame on a
// green: x along the ground in the way of play, y away from the planet).
inline Engine::Vec2 ToFrame(Engine::Vec2 worldOffset, float frameAngle) {
  const float r = -frameAngle * Engine::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {worldOffset.x * c - worldOffset.y * s, worldOffset.x * s + worldOffset.y * c};
}

} // namespace Quillo::GreenPlay

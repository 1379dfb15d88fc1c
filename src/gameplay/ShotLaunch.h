#pragma once
// The drive's launch worked out from the aim arrow alone, so it can be checked without a game. The arrow swings
// across a fan of 0..60 and hits hardest at its middle, half as hard at either end; the ball leaves at the
// arrow's angle scaled by ShotAngleDivider, counter-clockwise from the planet's tangent. A tap strictly inside
// the configured perfect window is a perfect drive, and every caller asks this one rule.
#include "engine/core/Math.h"

namespace Quillo {

struct GameSettings;

struct ShotLaunch {
  static constexpr float ShotAngleDivider = 0.9f;
  static constexpr float FanMiddle = 30;    // the arrow angle that hits with full strength
  static constexpr float DefaultPower = 75; // the power of a drive without a configuration

  // How hard an arrow angle hits: 1 at the fan's middle, 0.5 at 0 and at 60.
  static float Strength(float arrowAngle);
  // The drive's power from the player's strength and speed upgrades (`settings` may be null).
  static float Power(const GameSettings* settings, int strengthLevel, int speedLevel, float powerMultiplier,
                     float speedMultiplier);
  // The ball's launch velocity: random factor × strength × power, along the arrow's angle × ShotAngleDivider.
  static Engine::Vec2 Velocity(float arrowAngle, float power, float randomFactor);
  // Whether the arrow stands inside the perfect window of `settings` (the default window when it is null).
  static bool InPerfectWindow(float arrowAngle, const GameSettings* settings);
};

} // namespace Quillo

/*
 * Stateless arithmetic for a drive: Velocity weighs the power it is given by Strength of the same
 * angle, so a caller passes Power's result as it is.
 */
#include "gameplay/ShotLaunch.h"

#include "data/GameConfig.h"
#include "gameplay/OrbitShot.h"

#include <cmath>

namespace Quillo {

float ShotLaunch::Strength(float arrowAngle) {
  // The far half of the fan is folded onto the near one: 45 becomes 60 - 45 = 15, and 15 / 30 *
  // 0.5 + 0.5 = 0.75, the same as at 15.
  const float fromEnd = arrowAngle < FanMiddle ? arrowAngle : 2 * FanMiddle - arrowAngle;
  return fromEnd / FanMiddle * 0.5f + 0.5f;
}

float ShotLaunch::Power(const GameSettings* settings, int strengthLevel, int speedLevel, float powerMultiplier,
                        float speedMultiplier) {
  // Without settings both levels and speedMultiplier count for nothing.
  if (!settings) return DefaultPower * powerMultiplier;
  return settings->GetPower(strengthLevel) * powerMultiplier + settings->GetBonusPower(speedLevel) * speedMultiplier;
}

Engine::Vec2 ShotLaunch::Velocity(float arrowAngle, float power, float randomFactor) {
  const float theta = arrowAngle * ShotAngleDivider * Engine::Deg2Rad;
  const float speed = randomFactor * Strength(arrowAngle) * power;
  return {speed * std::cos(theta), speed * std::sin(theta)};
}

bool ShotLaunch::InPerfectWindow(float arrowAngle, const GameSettings* settings) {
  static const GameSettings defaults;
  const GameSettings& s = settings ? *settings : defaults;
  return PerfectShotRules::InPerfectWindow(arrowAngle, s.minPerfectAngle, s.maxPerfectAngle);
}

} // namespace Quillo

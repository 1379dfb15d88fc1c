// The drive's launch from the arrow alone: strength across the fan, the launch direction and speed, the power
// without a configuration, and the perfect window every caller asks.
#include "gameplay/ShotLaunch.h"
#include "data/GameConfig.h"
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

using Quillo::ShotLaunch;

namespace {

TEST(ShotLaunchTest, LaunchesAlongTheScaledArrowAngleWithTheFansStrength) {
  struct Case {
    float arrow, power, random;
    float strength;      // expected
    float launchDegrees; // expected direction, counter-clockwise from +x
  };
  // The rows fit a strength of 1 - |arrow - 30| / 60, which peaks at 30 and falls to one half at 0
  // and 60. The direction is 0.9 times the arrow, so 15 gives 13.5 and 60 gives 54.
  const Case cases[] = {
      {0, 100, 1, 0.5f, 0},           {15, 100, 1, 0.75f, 13.5f}, {30, 75, 1, 1, 27},
      {45, 100, 0.95f, 0.75f, 40.5f}, {60, 80, 1.05f, 0.5f, 54},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ShotLaunch::Strength(c.arrow), c.strength) << c.arrow;
    const Engine::Vec2 v = ShotLaunch::Velocity(c.arrow, c.power, c.random);
    // Speed is the product of all three factors: for arrow 45 it is 0.95 * 0.75 * 100 = 71.25.
    EXPECT_NEAR(std::hypot(v.x, v.y), c.random * c.strength * c.power, 1e-4f) << c.arrow;
    EXPECT_NEAR(std::atan2(v.y, v.x) * Engine::Rad2Deg, c.launchDegrees, 1e-3f) << c.arrow;
  }
}

TEST(ShotLaunchTest, WithoutAConfigurationTheDefaultPowerScalesWithTheMultiplier) {
  EXPECT_FLOAT_EQ(ShotLaunch::Power(nullptr, 3, 4, 1, 1), ShotLaunch::DefaultPower);
  // Only the fourth argument matters here: 2 doubles the result, while 5 in the last place changes
  // nothing.
  EXPECT_FLOAT_EQ(ShotLaunch::Power(nullptr, 0, 0, 2, 5), 2 * ShotLaunch::DefaultPower);
}

TEST(ShotLaunchTest, ThePerfectWindowComesFromTheSettingsOrTheirDefaults) {
  Quillo::GameSettings narrow;
  narrow.minPerfectAngle = 10;
  narrow.maxPerfectAngle = 20;
  struct Case {
    float arrow;
    const Quillo::GameSettings* settings;
    bool perfect;
  };
  // Both bounds are exclusive, so 28 and 34 miss the default window and 10 misses the narrow one.
  // Arrow 30 is perfect by default but fails once the settings end the window at 20.
  const Case cases[] = {
      {28, nullptr, false}, {28.01f, nullptr, true}, {33.99f, nullptr, true}, {34, nullptr, false},
      {15, &narrow, true},  {10, &narrow, false},    {30, &narrow, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShotLaunch::InPerfectWindow(c.arrow, c.settings), c.perfect) << c.arrow << (c.settings ? " narrow" : "");
}

} // namespace

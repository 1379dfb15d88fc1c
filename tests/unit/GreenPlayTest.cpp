// The putting game's geometry in the planet frame: the green framing's lap, the golfer's facing, the camera's
// frame on a green.
#include "gameplay/GreenPlay.h"

#include <gtest/gtest.h>

namespace {

using namespace Quillo::GreenPlay;

TEST(GreenPlayGeometryTest, TheGreenIsFramedOnTheLapTheBallIsOn) {
  struct Case {
    float middle, totalRotation, cameraAngle;
  };
  const Case cases[] = {
      {-40, 40, -40},    // first lap
      {-40, 400, -400},  // second lap: one more turn
      {-40, 760, -760},  // third
      {179, 181, -181},  // a green just past the bottom of the planet
      {-179, 179, -179}, // just before it
      {1, 359, -359},    // just before the top, first lap
      {-1, 361, -361},   // just after it, second lap
      {-40, 35, -40},    // the ball rests a little short of the green's middle
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CameraAngleForGreen(c.middle, c.totalRotation), c.cameraAngle, 1e-3f)
        << "middle " << c.middle << ", travelled " << c.totalRotation;
}

TEST(GreenPlayGeometryTest, TheGolferTurnsRoundOnlyForAHoleBehindTheBall) {
  struct Case {
    float hole, ball;
    bool back;
  };
  const Case cases[] = {
      {-31, -30.5f, false}, // the hole is further on (clockwise)
      {-30, -30.6f, true},  // the ball rolled past it
      {179, -179, false},   // across the bottom of the planet: 2 degrees further on
      {-179, 179, true},    // across the bottom: 2 degrees back
      {-30, -30, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GolferFacesBack(c.hole, c.ball), c.back) << c.hole << " vs " << c.ball;
}

TEST(GreenPlayGeometryTest, TheCameraFrameRunsAlongTheGroundInTheWayOfPlay) {
  // On the left of the planet (90 degrees) play runs up the screen; on the right (-90) down; at the top right.
  struct Case {
    Engine::Vec2 world;
    float angle;
    Engine::Vec2 frame;
  };
  const Case cases[] = {{{0, 1}, 90, {1, 0}}, {{0, -1}, -90, {1, 0}}, {{1, 0}, 0, {1, 0}}, {{-1, 0}, 90, {0, 1}}};
  for (const Case& c : cases) {
    const Engine::Vec2 f = ToFrame(c.world, c.angle);
    EXPECT_NEAR(f.x, c.frame.x, 1e-5f) << c.angle;
    EXPECT_NEAR(f.y, c.frame.y, 1e-5f) << c.angle;
  }
}

} // namespace

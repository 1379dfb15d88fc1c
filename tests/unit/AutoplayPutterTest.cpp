// The autoplay's putts: aimed at the hole through the same flight the preview draws, misjudged by seeded amounts.
#include "app/AutoplayPutter.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Vec2;
using Quillo::AutoplayPutter;
using Quillo::PuttPredictor;

namespace {

PuttPredictor::Setup Green() {
  PuttPredictor::Setup s;
  s.greenShotPower = 10;
  s.targetOrthographicSize = 20;
  return s;
}

// With all three errors at zero the chosen drag has to be the exact solution. It is replayed
// through LandingX at the hole's own height, so holes above, below and behind the start are all
// compared where the chip really comes down.
TEST(AutoplayPutterTest, AnExactHandLandsTheChipOnTheHoleInFrontOrBehind) {
  AutoplayPutter exact;
  exact.lengthError = exact.angleErrorDegrees = exact.shortOfHole = 0;
  Engine::Random random(7);
  for (const Vec2 hole : {Vec2{4, 0}, Vec2{9, -0.2f}, Vec2{-3, 0.1f}, Vec2{1, 0}}) {
    SCOPED_TRACE(testing::Message() << hole.x << "," << hole.y);
    const AutoplayPutter::Plan plan = exact.Choose(hole, Green(), random);
    EXPECT_GT(std::abs(plan.drag.x), 0.0f);
    // The horizontal sign of the drag follows the side the hole is on, so the hole at x = -3 needs
    // a negative drag.
    EXPECT_EQ(plan.drag.x > 0, hole.x > 0);
    float x = 0;
    ASSERT_TRUE(AutoplayPutter::LandingX(plan.drag, hole.y, Green(), 600, x));
    EXPECT_NEAR(x, hole.x, 0.01f);
  }
}

// No drag can reach x = 500, so the plan must fall back to a drag of the full permitted length
// rather than fail.
TEST(AutoplayPutterTest, AHoleOutOfReachGetsTheStrongestPutt) {
  AutoplayPutter exact;
  exact.lengthError = exact.angleErrorDegrees = 0;
  Engine::Random random(7);
  const AutoplayPutter::Plan plan = exact.Choose({500, 0}, Green(), random);
  EXPECT_NEAR(std::sqrt(plan.drag.x * plan.drag.x + plan.drag.y * plan.drag.y), PuttPredictor::MaxDrag, 1e-5f);
}

TEST(AutoplayPutterTest, TheMisjudgementStaysWithinItsBoundsAndRepeatsWithTheSeed) {
  AutoplayPutter hand;
  // Two generators with one seed, each used by one of the two calls per pass, must give identical
  // drags all the way through.
  Engine::Random a(11), b(11);
  for (int i = 0; i < 50; ++i) {
    const AutoplayPutter::Plan p = hand.Choose({5, 0}, Green(), a);
    const AutoplayPutter::Plan q = hand.Choose({5, 0}, Green(), b);
    EXPECT_EQ(p.drag, q.drag);
    const float length = std::sqrt(p.drag.x * p.drag.x + p.drag.y * p.drag.y);
    // The length error is a share of the exact length, while the angle error is in degrees; the
    // tiny extras only absorb rounding.
    EXPECT_LE(length, p.exactLength * (1 + hand.lengthError) + 1e-5f);
    EXPECT_GE(length, p.exactLength * (1 - hand.lengthError) - 1e-5f);
    const float degrees = std::atan2(p.drag.y, p.drag.x) * 57.29578f;
    EXPECT_NEAR(degrees, p.chipDegrees, hand.angleErrorDegrees + 1e-3f);
    // The limits hold for the intended angle, before the error is added, so the drag itself may
    // lie outside them by up to angleErrorDegrees.
    EXPECT_GE(p.chipDegrees, hand.minChipDegrees);
    EXPECT_LE(p.chipDegrees, hand.maxChipDegrees);
  }
}

} // namespace

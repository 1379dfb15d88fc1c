/*
 * Samples the easing curves at their ends, outside their range and at chosen points between, then
 * checks that their names can be turned back into values. The loops walk the enum by number from 0
 * to EaseCount - 1, so a new ease is covered by the end-point and name tests without being listed.
 * Its inner shape is checked only if a row is added to the value table.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Engine::Tweening;

TEST(TweenEaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < EaseCount; ++i) {
    auto e = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(e));
    // The ends are compared exactly, not within a tolerance, so that a finished tween lands on its
    // target value without a rounding remainder.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    // Outside 0…1 the curve holds its ends (a tween never reads past them).
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    // Near the ends it is continuous: no jump onto the exact endpoint.
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(TweenEaseTest, KnownValuesInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
    // The default of -1 leaves the parameter to the ease itself. OutBack at 0.5 then gives
    // 1.0876975, against 1.25 with an explicit 3.
    float overshootOrAmplitude = -1;
  };
  const float root3over2 = std::sqrt(3.0f) / 2.0f;
  const float halfRoot2 = std::sqrt(2.0f) / 2.0f;
  // Mirrored pairs add up to 1 at the midpoint: OutBounce 0.765625 and InBounce 0.234375. The
  // InOut forms squeeze the In curve into the first half, so InOutQuad at 0.25 is half of InQuad
  // at 0.5, 0.125. OutElastic at 0.1 is 1 + 0.5 * sin(30 degrees) = 1.25.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - halfRoot2},
      {Ease::OutSine, 0.5f, halfRoot2},
      {Ease::InOutSine, 0.25f, 0.5f * (1.0f - halfRoot2)},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 1.0f - 0.5f * 0.03125f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 1.0f - root3over2},
      {Ease::OutCirc, 0.5f, root3over2},
      {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBack, 0.5f, 1.25f, 3.0f}, // overshoot 3
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutElastic, 0.1f, 1.25f}, // amplitude 1, period 0.3: half height, a quarter period past its phase
      {Ease::InElastic, 0.9f, -0.25f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, // the first landing touches the ground
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t, c.overshootOrAmplitude), c.expected, 1e-5f);
  }
  // Amplitude above 1 makes the elastic swing wider than the default one.
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f, 1.5f), 1.25f);
}

TEST(TweenEaseTest, NamesParseBackForDataFiles) {
  for (int i = 0; i < EaseCount; ++i) {
    auto e = static_cast<Ease>(i);
    // The ASSERT stops the test before the next line would dereference an empty optional.
    ASSERT_TRUE(ParseEase(EaseName(e)).has_value()) << EaseName(e);
    EXPECT_EQ(*ParseEase(EaseName(e)), e);
  }
  // Parsing ignores letter case and surrounding spaces but needs the whole name: one extra letter
  // fails, as does empty text. EaseFromName turns such a failure into the caller's fallback.
  EXPECT_EQ(ParseEase(" outback "), Ease::OutBack);
  EXPECT_EQ(ParseEase("INOUTCUBIC"), Ease::InOutCubic);
  EXPECT_FALSE(ParseEase("OutBackk").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
  EXPECT_EQ(EaseFromName("Wobble", Ease::OutQuad), Ease::OutQuad);
}

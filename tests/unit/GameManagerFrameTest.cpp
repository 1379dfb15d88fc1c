// The arithmetic of the planet frame and the parsing of the remote distance goals.
#include "gameplay/GameManager.h"
#include "gameplay/GeometryHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Quillo::Helpers::ClockwiseDelta;
using Quillo::Helpers::Rotate;
using Quillo::Helpers::SignedAngleFromUp;

// The x axis is mirrored against the sign of the angle: a point to the right reads negative, so
// (1, 1) gives -45 and (-1, -1) gives 135. The zero vector has no direction and must read 0.
TEST(GameManagerFrameTest, AnglesAreCountedCounterClockwiseFromStraightUp) {
  struct Case {
    Engine::Vec2 d;
    float angle;
  };
  for (const Case& c : {Case{{0, 5}, 0}, Case{{3, 0}, -90}, Case{{-3, 0}, 90}, Case{{1, 1}, -45}, Case{{-1, -1}, 135},
                        Case{{0, 0}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.d.x << "," << c.d.y);
    EXPECT_NEAR(SignedAngleFromUp(c.d), c.angle, 1e-3f);
  }
  // Straight down reads as +180 (the sign rule takes -x >= 0), just right of it as almost -180.
  EXPECT_NEAR(SignedAngleFromUp({0, -2}), 180.0f, 1e-3f);
  // atan(0.01 / 2) is about 0.2865 degrees, and -180 + 0.2865 gives -179.7135.
  EXPECT_NEAR(SignedAngleFromUp({0.01f, -2}), -179.7135f, 1e-2f);
}

TEST(GameManagerFrameTest, TheTurnIsClockwisePositiveAndNeverJumpsAtTheBottom) {
  struct Case {
    float last, now, delta;
  };
  // The delta is last minus now, brought into the range above -180 up to and including 180. From
  // -179 to 179 the difference is -358, and adding 360 gives 2. A half turn reads +180 from either
  // side, and whole laps drop out: 720 - (-1) = 721 becomes 1.
  for (const Case& c : {Case{0, -2, 2}, Case{-2, 0, -2}, Case{-179, 179, 2}, Case{179, -179, -2}, Case{-90, -90, 0},
                        Case{10, -170, 180}, Case{-170, 10, 180}, Case{720, -1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.last << " -> " << c.now);
    EXPECT_NEAR(ClockwiseDelta(c.last, c.now), c.delta, 1e-3f);
  }
}

TEST(GameManagerFrameTest, RotateTurnsCounterClockwise) {
  const Engine::Vec2 v = Rotate({1, 0}, 90);
  EXPECT_NEAR(v.x, 0, 1e-6f);
  EXPECT_NEAR(v.y, 1, 1e-6f);
  // A rotation keeps the length, here sqrt(5), and lowers the direction by 30 degrees, from about
  // 26.57 to -3.43.
  const Engine::Vec2 w = Rotate({2, 1}, -30);
  EXPECT_NEAR(std::sqrt(w.x * w.x + w.y * w.y), std::sqrt(5.0f), 1e-5f);
  EXPECT_NEAR(std::atan2(w.y, w.x) * 57.29578f, std::atan2(1.0f, 2.0f) * 57.29578f - 30, 1e-3f);
}

TEST(GameManagerFrameTest, RemoteGoalsParseAsCommaSeparatedIntegers) {
  struct Case {
    std::string text;
    std::optional<std::vector<float>> goals;
  };
  // One bad item voids the whole list, so no partial goals come back. 2147483647 is the largest
  // signed 32-bit value; one more is refused, not wrapped.
  const std::vector<Case> cases = {
      {"400,900,1600", std::vector<float>{400, 900, 1600}},
      {" 10 , 20 ", std::vector<float>{10, 20}},
      {"-5,+7", std::vector<float>{-5, 7}},
      {"2147483647", std::vector<float>{2147483647.0f}},
      {"2147483648", std::nullopt},
      {"1.5,2", std::nullopt},
      {"1,,2", std::nullopt},
      {"1,2,", std::nullopt},
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Quillo::GameManager::ParseUnlockDistances(c.text), c.goals);
  }
}

} // namespace

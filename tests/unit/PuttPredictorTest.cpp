// The putt's aim: the drag cap, the trajectory dots (checked against a real body in the physics world), and
// the power pointer's lit dots.
#include "gameplay/PuttPredictor.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Engine::Vec2;
using Quillo::PuttPredictor;

namespace {

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Writes down where its body is at every physics step, before the step runs: entry s is the pose after s steps.
class PoseRecorder final : public Engine::Component {
public:
  std::vector<Vec2> poses;
  void FixedUpdate() override { poses.push_back(GetComponent<Engine::Physics::Rigidbody2D>()->position()); }
};

TEST(PuttPredictorTest, DragsUpToTheCapAimAsTheyAreAndLongerOnesAsTheCapInTheSameDirection) {
  struct Case {
    Vec2 drag;
    Vec2 aim;
  };
  const Case cases[] = {
      {{0.3f, 0}, {0.3f, 0}},         // exactly the cap: not cut
      {{0.1f, 0.2f}, {0.1f, 0.2f}},   // shorter: as it is
      {{0.6f, 0}, {0.3f, 0}},         // twice the cap
      {{0.3f, 0.4f}, {0.18f, 0.24f}}, // length 0.5 along (0.6, 0.8)
      {{0, -2}, {0, -0.3f}},          {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
    const Vec2 aim = PuttPredictor::ClampDrag(c.drag);
    EXPECT_NEAR(aim.x, c.aim.x, 1e-6f);
    EXPECT_NEAR(aim.y, c.aim.y, 1e-6f);
  }
}

TEST(PuttPredictorTest, EachDotMarksTheStepItsGroupNames) {
  // After s steps of semi-implicit Euler from rest at the origin: p = dt * (s u0 + g dt s (s + 1) / 2).
  const Vec2 u0{3, 4};
  const Vec2 g{0, -9.81f};
  const float dt = 1.0f / 60.0f;
  auto after = [&](int s) {
    const float fs = static_cast<float>(s);
    return dt * (fs * u0 + g * dt * (fs * (fs + 1) / 2));
  };
  struct Case {
    int framesPerDot;
    int stepWithinGroup; // 1-based: the dot sits after this step of its group
  };
  for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{5, 3}, Case{3, 3}}) {
    SCOPED_TRACE(c.framesPerDot);
    std::vector<PuttPredictor::Dot> dots(6);
    PuttPredictor::TrajectoryDots(u0, g, dt, c.framesPerDot, true, dots);
    for (int i = 0; i < 6; ++i) {
      const Vec2 expected = after(i * c.framesPerDot + c.stepWithinGroup);
      EXPECT_NEAR(dots[i].position.x, expected.x, 1e-4f) << "dot " << i;
      EXPECT_NEAR(dots[i].position.y, expected.y, 1e-4f) << "dot " << i;
    }
  }
}

TEST(PuttPredictorTest, TheDotsFollowABodyThePhysicsWorldLaunchesTheSameWay) {
  Engine::Testing::HeadlessDriver driver;
  driver.RegisterScene("T", [](Engine::Scene&) {});
  ASSERT_TRUE(driver.LoadScene("T"));
  Engine::GameObject& ball = driver.scene().CreateObject("Ball");
  auto& body = ball.AddComponent<Engine::Physics::Rigidbody2D>();
  ball.AddComponent<Engine::Physics::CircleCollider2D>(0.1f);
  auto& recorder = ball.AddComponent<PoseRecorder>();
  const Vec2 launch{5, 6};
  body.SetVelocity(launch);

  const int framesPerDot = 4, dotCount = 8;
  ASSERT_TRUE(driver.FramesUntil([&] { return recorder.poses.size() > framesPerDot * dotCount + 1; }, 200));

  std::vector<PuttPredictor::Dot> dots(dotCount);
  PuttPredictor::TrajectoryDots(launch, driver.app().physics().gravity(), driver.app().time().fixedDeltaTime,
                                framesPerDot, true, dots);
  for (int i = 0; i < dotCount; ++i) {
    const Vec2 real = recorder.poses[static_cast<std::size_t>(i * framesPerDot + 3)];
    EXPECT_NEAR(dots[i].position.x, real.x, 1e-3f) << "dot " << i;
    EXPECT_NEAR(dots[i].position.y, real.y, 1e-3f) << "dot " << i;
  }
}

TEST(PuttPredictorTest, TrajectoryDotsFadeAlongThePathWhileTheThumbIsDownAndHideOtherwise) {
  std::vector<PuttPredictor::Dot> dots(4);
  PuttPredictor::TrajectoryDots({1, 1}, {0, -9.81f}, 1.0f / 60.0f, 2, true, dots);
  const float fading[] = {1.0f, 0.75f, 0.5f, 0.25f};
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(dots[i].alpha, fading[i]);
  PuttPredictor::TrajectoryDots({1, 1}, {0, -9.81f}, 1.0f / 60.0f, 2, false, dots);
  for (const auto& d : dots)
    EXPECT_EQ(d.alpha, 0.0f);
}

TEST(PuttPredictorTest, ThePowerPointerLightsTheDotsUpToTheDragsShareOfTheCap) {
  struct Case {
    float drag;
    int lit; // dots at full alpha, from the first
  };
  // Ten dots: k = trunc(drag / 0.3 * 10) and dots 0..k are lit.
  for (const Case& c : {Case{0, 1}, Case{0.15f, 6}, Case{0.29f, 10}, Case{0.3f, 10}, Case{0.9f, 10}}) {
    SCOPED_TRACE(c.drag);
    std::vector<float> alphas(10);
    PuttPredictor::PowerAlphas(c.drag, true, alphas);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(alphas[i], i < c.lit ? 1.0f : PuttPredictor::UnlitAlpha) << "dot " << i;
    PuttPredictor::PowerAlphas(c.drag, false, alphas);
    for (float a : alphas)
      EXPECT_EQ(a, 0.0f);
  }
}

TEST(PuttPredictorTest, ThePointerTurnsByTheUnsignedAngleFromTheGroundDirection) {
  EXPECT_NEAR(PuttPredictor::PointerAngle({1, 1}), 45.0f, 1e-4f);
  EXPECT_NEAR(PuttPredictor::PointerAngle({-2, 0}), 180.0f, 1e-4f);
  EXPECT_NEAR(PuttPredictor::PointerAngle({0, -1}), 90.0f, 1e-4f); // unsigned: below the ground reads as above
  EXPECT_EQ(PuttPredictor::PointerAngle({0, 0}), 0.0f);
}

class PuttAimTest : public ::testing::Test {
protected:
  void SetUp() override {
    driver.RegisterScene("T", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("T"));
    pivot = &driver.scene().CreateObject("LocalPivot").transform();
    for (int i = 0; i < 5; ++i) {
      Engine::GameObject& o = driver.scene().CreateObject("Dot", pivot);
      o.transform().SetLocalPosition({0.5f * static_cast<float>(i), 0, 0});
      dots.push_back(&o.AddComponent<Engine::Render::SpriteRenderer>());
    }
  }
  Engine::Testing::HeadlessDriver driver;
  Engine::Transform* pivot = nullptr;
  std::vector<Engine::Render::SpriteRenderer*> dots;
};

TEST_F(PuttAimTest, TrajectoryPuttsScaleWithTheFramingAndLongDragsPuttAsTheCap) {
  PuttPredictor::Setup setup;
  setup.greenShotPower = 10;
  setup.targetOrthographicSize = 7.5f; // 1.5 times the closest framing
  const Vec2 v = PuttPredictor::Aim(setup, {0.2f, 0.1f}, true, pivot, dots);
  EXPECT_NEAR(v.x, 0.2f * 15, 1e-5f);
  EXPECT_NEAR(v.y, 0.1f * 15, 1e-5f);
  const Vec2 capped = PuttPredictor::Aim(setup, {0.6f, 0}, true, pivot, dots);
  const Vec2 atCap = PuttPredictor::Aim(setup, {0.3f, 0}, true, pivot, dots);
  EXPECT_NEAR(capped.x, atCap.x, 1e-5f);
  EXPECT_NEAR(Length(capped), 0.3f * 15, 1e-5f);

  // The dots sit on the path of the putt just aimed, and fade along it.
  std::vector<PuttPredictor::Dot> path(dots.size());
  PuttPredictor::TrajectoryDots(atCap, setup.gravity, setup.fixedDeltaTime, setup.framesPerDot, true, path);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    EXPECT_NEAR(dots[i]->transform().localPosition().x, path[i].position.x, 1e-6f);
    EXPECT_NEAR(dots[i]->transform().localPosition().y, path[i].position.y, 1e-6f);
    EXPECT_FLOAT_EQ(dots[i]->color.a, path[i].alpha);
  }
  PuttPredictor::Aim(setup, {0, 0}, false, pivot, dots);
  for (auto* d : dots)
    EXPECT_EQ(d->color.a, 0.0f);
}

TEST_F(PuttAimTest, TheTrajectoryIsNotShownOnceItHasGoneIntoTheGround) {
  PuttPredictor::Setup setup;
  setup.greenShotPower = 10;
  setup.framesPerDot = 10; // five dots over 50 steps: the flight comes back down through the ball's level
  const Vec2 aim{0.2f, 0.2f};
  PuttPredictor::Aim(setup, aim, true, pivot, dots);
  std::vector<PuttPredictor::Dot> path(dots.size());
  PuttPredictor::TrajectoryDots(aim * setup.greenShotPower, setup.gravity, setup.fixedDeltaTime, setup.framesPerDot,
                                true, path);
  bool sank = false;
  int hidden = 0;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    sank = sank || path[i].position.y < -PuttPredictor::BelowGround;
    EXPECT_EQ(dots[i]->color.a, sank ? 0.0f : path[i].alpha) << "dot " << i;
    hidden += sank ? 1 : 0;
  }
  EXPECT_GT(hidden, 0);
  EXPECT_LT(hidden, static_cast<int>(dots.size()));
}

TEST_F(PuttAimTest, PowerPuttsIgnoreTheFramingTurnThePointerAndLeaveTheDotsInPlace) {
  PuttPredictor::Setup setup;
  setup.preview = PuttPredictor::PreviewFor(1);
  setup.greenShotPower = 10;
  setup.targetOrthographicSize = 20;
  const Vec2 v = PuttPredictor::Aim(setup, {0.1f, 0.1f}, true, pivot, dots);
  EXPECT_NEAR(v.x, 1.0f, 1e-5f);
  EXPECT_NEAR(v.y, 1.0f, 1e-5f);
  EXPECT_NEAR(pivot->localEulerAngles().z, 45.0f, 1e-4f);
  for (std::size_t i = 0; i < dots.size(); ++i)
    EXPECT_FLOAT_EQ(dots[i]->transform().localPosition().x, 0.5f * static_cast<float>(i));
  // Length 0.1414 of 0.3 with five dots: k = 2, so three lit.
  EXPECT_EQ(dots[2]->color.a, 1.0f);
  EXPECT_EQ(dots[3]->color.a, PuttPredictor::UnlitAlpha);
}

} // namespace

namespace {

TEST(PuttPredictorTest, ThePathEndsWhereItLandsOnTheGroundEvenWhereTheGroundRises) {
  // Ground rising toward the hole: a slope of 0.3 from the ball's foot.
  PuttPredictor::Setup setup;
  setup.framesPerDot = 4;
  setup.touchesGround = [](Vec2 p) { return p.y < 0.3f * p.x - 0.01f; };
  std::vector<PuttPredictor::Dot> dots(16);
  const int onPath = PuttPredictor::PathDots(setup, {3, 3}, true, dots);
  ASSERT_GT(onPath, 1);
  ASSERT_LT(onPath, 16) << "the flight lands before the preview's time runs out";
  for (int i = 0; i < onPath; ++i) {
    EXPECT_GT(dots[i].alpha, 0.0f) << i;
    EXPECT_GE(dots[i].position.y, 0.3f * dots[i].position.x - 0.15f) << "dot " << i << " is not in the ground";
  }
  for (int i = onPath; i < 16; ++i) {
    EXPECT_EQ(dots[i].alpha, 0.0f) << i;
    EXPECT_EQ(dots[i].position, dots[onPath - 1].position) << "the rest wait at the landing, unseen";
  }
}

TEST(PuttPredictorTest, OnASmallPlanetThePathBendsTowardItsCentreAsTheBallIsPulled) {
  // A planet of radius 5 under the ball: its pull turns as the ball travels, unlike a uniform one.
  PuttPredictor::Setup uniform;
  uniform.framesPerDot = 1;
  PuttPredictor::Setup radial = uniform;
  radial.planetCentre = {0, -5};
  radial.planetRadius = 5;
  EXPECT_NEAR(PuttPredictor::PullAt(radial, {0, 0}).y, -9.81f, 1e-4f);
  const Vec2 side = PuttPredictor::PullAt(radial, {5, -5});
  EXPECT_NEAR(side.x, -9.81f, 1e-4f) << "a quarter round the planet the pull points sideways";
  EXPECT_NEAR(PuttPredictor::PullAt(radial, {0, 15}).y, -9.81f * 1.5f, 1e-3f) << "above 10 it grows with height";
  std::vector<PuttPredictor::Dot> flat(60), round(60);
  PuttPredictor::PathDots(uniform, {4, 2}, true, flat);
  PuttPredictor::PathDots(radial, {4, 2}, true, round);
  // Further along, the round path has been pulled back toward the centre's side (left of the uniform one).
  EXPECT_LT(round.back().position.x, flat.back().position.x - 0.05f);
}

} // namespace

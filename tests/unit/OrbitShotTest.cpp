// The perfect window and the orbit offer, and the orbit's motion on a small rig: the rise, the endless lap and
// the stop.
#include "gameplay/OrbitShot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

using Quillo::OrbitShot;
using Quillo::PerfectShotRules;

namespace {

TEST(PerfectShotRulesTest, ThePerfectWindowExcludesBothBounds) {
  struct Case {
    float angle;
    bool perfect;
  };
  // 28.001 and 33.999 sit just inside the limits, so they fail if the window is narrowed, while 28
  // and 34 themselves fail if either comparison becomes inclusive.
  const Case cases[] = {{28.0f, false}, {28.001f, true}, {30.0f, true},  {33.999f, true},
                        {34.0f, false}, {27.0f, false},  {45.0f, false}, {0.0f, false}};
  for (const Case& c : cases)
    EXPECT_EQ(PerfectShotRules::InPerfectWindow(c.angle, 28, 34), c.perfect) << c.angle;
}

TEST(PerfectShotRulesTest, APerfectShotOrbitsOnlyWhenTheWorldIsDoneAndTheNextOneIsLocked) {
  // Two goals a world, world 1 of 3 selected.
  PerfectShotRules::Progress done{1, 3, 2, 2, false};
  struct Case {
    const char* what;
    bool force, perfect;
    PerfectShotRules::Progress progress;
    bool orbit;
  };
  // Each variant breaks one condition of `done`, so a wrong result points to that condition. Here
  // one of two goals is reached.
  PerfectShotRules::Progress goalsLeft = done;
  goalsLeft.currentGoal = 1;
  PerfectShotRules::Progress nextOpen = done;
  nextOpen.nextWorldUnlocked = true;
  PerfectShotRules::Progress lastWorld = done;
  // World ids count from zero: with three worlds, id 2 is the last and there is no next world to
  // be locked.
  lastWorld.selectedWorldId = 2;
  const Case cases[] = {
      {"every goal done, next locked", false, true, done, true},
      {"not a perfect shot", false, false, done, false},
      {"a goal left", false, true, goalsLeft, false},
      {"next world already open", false, true, nextOpen, false},
      {"the last world", false, true, lastWorld, false},
      {"forced, even on the last world and without a perfect tap", true, false, lastWorld, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PerfectShotRules::CanOrbitShot(c.force, c.perfect, c.progress), c.orbit) << c.what;
}

// Builds a small planet rig. The ball hangs under one pivot and the camera under another, both
// pivots at the planet centre (0, -481), so equal turns of the two keep ball and view together.
// The driver's clock moves the tweens, and the tests read the transforms between steps.
class OrbitShotTest : public ::testing::Test {
protected:
  void SetUp() override {
    driver.RegisterScene("T", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("T"));
    Engine::Scene& s = driver.scene();
    pivot = &s.CreateObject("BallPivot").transform();
    pivot->SetPosition({0, -481, 0});
    ball = &s.CreateObject("Ball", pivot).transform();
    ball->SetPosition({0, -3.5f, 0});
    cameraRig = &s.CreateObject("CameraPivot").transform();
    cameraRig->SetPosition({0, -481, 0});
    Engine::GameObject& cam = s.CreateObject("Camera", cameraRig);
    cam.transform().SetLocalPosition({1, 498, -10});
    camera = &cam.AddComponent<Engine::Render::Camera>();
    camera->orthographicSize = 5;
    // CameraPivot is not passed in the rig, though the tests expect it to turn along; the camera
    // has to be its child for the view to follow.
    rig = {pivot, ball, &cam.transform(), camera};
  }
  Engine::Testing::HeadlessDriver driver;
  Engine::Transform *pivot = nullptr, *ball = nullptr, *cameraRig = nullptr;
  Engine::Render::Camera* camera = nullptr;
  OrbitShot::Rig rig;
  OrbitShot orbit;
};

TEST_F(OrbitShotTest, TheRiseTurnsBallAndViewTogetherClimbsAndWidens) {
  int risen = 0;
  // The callback only counts. It does not start the endless orbit, so the pivot is still at -300
  // degrees when checked after the rise.
  orbit.Rise(rig, [&] { ++risen; });
  driver.Seconds(3);
  EXPECT_TRUE(orbit.rising());
  EXPECT_LT(pivot->rotationZ(), 0.0f); // clockwise
  EXPECT_FLOAT_EQ(pivot->rotationZ(), cameraRig->rotationZ());
  EXPECT_EQ(risen, 0);
  // This brings the total to 6.1 seconds, just past the end of the rise, so the callback must have
  // run exactly once.
  driver.Seconds(3.1);
  EXPECT_EQ(risen, 1);
  EXPECT_NEAR(pivot->rotationZ(), -300.0f, 1e-3f);
  EXPECT_NEAR(cameraRig->rotationZ(), -300.0f, 1e-3f);
  // The target is 796.5: 800 added to the ball's starting world height of -3.5, not to its
  // starting local height of -3.5 + 481 = 477.5.
  EXPECT_NEAR(ball->localPosition().y, -3.5f + 800.0f, 1e-2f);
  EXPECT_LT(camera->orthographicSize, 900.0f); // the view widens for three seconds more
  driver.Seconds(3.1);
  EXPECT_NEAR(camera->orthographicSize, 900.0f, 1e-2f);
  EXPECT_EQ(risen, 1);
}

TEST_F(OrbitShotTest, TheEndlessOrbitLapsEveryThreePointSixSecondsUntilStopped) {
  orbit.CircleForever(rig);
  driver.Seconds(1.8);
  // A lap of 360 degrees in 3.6 seconds is 100 degrees a second, so 1.8 seconds give half a turn.
  // The tolerance of 2 degrees equals 0.02 seconds of turning.
  EXPECT_NEAR(pivot->rotationZ(), -180.0f, 2.0f);
  driver.Seconds(1.8);
  // rotationZ() keeps accumulating past a full turn instead of wrapping, so the second lap is
  // measured as a difference from this value.
  const float oneLap = pivot->rotationZ();
  driver.Seconds(3.6);
  EXPECT_NEAR(pivot->rotationZ() - oneLap, -360.0f, 2.0f);
  // The camera settles on the planet centre and turns a little further.
  EXPECT_NEAR(rig.cameraObject->localPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(rig.cameraObject->localPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(cameraRig->rotationZ(), -18.0f, 0.5f);
  EXPECT_TRUE(orbit.circling());

  const Engine::Vec3 ballAt = ball->localPosition();
  orbit.Stop(rig);
  EXPECT_FALSE(orbit.circling());
  // Stop puts the pivot back to exactly zero at once. The same check a second later shows that no
  // leftover tween turns it again.
  EXPECT_EQ(pivot->localEulerAngles().z, 0.0f);
  driver.Seconds(1);
  EXPECT_EQ(pivot->localEulerAngles().z, 0.0f);
  EXPECT_FALSE(Engine::Tweening::Tween::IsTweening(&pivot->gameObject()));
  // Only the pivot's turn is reset; the ball keeps its place relative to the pivot.
  EXPECT_EQ(ball->localPosition(), ballAt);
}

TEST_F(OrbitShotTest, StoppingDuringTheRiseCancelsTheLapThatWouldFollow) {
  int risen = 0;
  orbit.Rise(rig, [&] { ++risen; });
  driver.Seconds(2);
  orbit.Stop(rig);
  const float viewTurn = cameraRig->rotationZ();
  // Seven seconds have now passed in all, longer than the whole rise, so a callback that survived
  // Stop would have fired by now.
  driver.Seconds(5);
  EXPECT_EQ(risen, 0);
  EXPECT_EQ(pivot->localEulerAngles().z, 0.0f);
  EXPECT_EQ(cameraRig->rotationZ(), viewTurn); // the view stops turning where it was; the camera takes it back
}

} // namespace

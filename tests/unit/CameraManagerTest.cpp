// The golf camera: per-step smoothing of angle, position and zoom, the zoom and height that follow the ball,
// the start view, the perfect-swing offsets, the green framing and the reset.
#include "gameplay/CameraManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/CamerProximity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;

struct CameraFixture : ::testing::Test {
  Testing::HeadlessDriver driver;
  float ballHeight = 0.1f;
  CameraManager* cam = nullptr;
  Render::Camera* camera = nullptr;
  Transform* pivot = nullptr;

  void SetUp() override {
    driver.RegisterScene("Camera", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Camera"));
    GameObject& p = driver.scene().CreateObject("CameraPivot");
    p.transform().SetPosition({0, -481, 0});
    pivot = &p.transform();
    GameObject& c = driver.scene().CreateObject("Main Camera", pivot);
    c.transform().SetLocalPosition({0, 480, -10});
    camera = &c.AddComponent<Render::Camera>();
    cam = &c.AddComponent<CameraManager>();
    cam->m_cameraPivot = pivot;
    cam->m_ballHeight = [this] { return ballHeight; };
    cam->m_cameraHeightStart = 480;
    cam->m_cameraHeightGame = 478;
    cam->m_rotationSpeed = 0.1f;
    cam->m_translationSpeed = 0.2f;
    cam->m_zoomSpeed = 0.5f;
    driver.Frames(1);
  }
  // Whole physics steps: the headless clock runs one per frame.
  void Steps(int n) { driver.Frames(n); }
};

TEST_F(CameraFixture, AngleApproachesItsTargetByTheSameShareEveryStep) {
  EXPECT_EQ(cam->ballStartHeight(), 0.1f);
  cam->SetTargetAngle(-30);
  for (int step = 1; step <= 40; ++step) {
    const float before = cam->currentAngle();
    Steps(1);
    EXPECT_NEAR(cam->currentAngle(), before + (-30 - before) * 0.1f, 1e-4f) << "step " << step;
  }
  EXPECT_NEAR(cam->currentAngle(), -30 * (1 - std::pow(0.9f, 40.0f)), 1e-3f);
  EXPECT_NEAR(pivot->rotationZ(), cam->currentAngle(), 1e-4f);
}

TEST_F(CameraFixture, SmoothingCountsStepsNotFrames) {
  // The same game time at 30 frames a second (two steps a frame) ends where 60 frames a second does.
  cam->SetTargetAngle(-40);
  ballHeight = 20;
  for (int i = 0; i < 30; ++i)
    driver.app().RunFrame(1.0 / 30.0);
  const float angle30 = cam->currentAngle(), zoom30 = camera->orthographicSize;
  const Vec3 pos30 = cam->transform().localPosition();
  ballHeight = 0.1f;
  SetUp();
  cam->SetTargetAngle(-40);
  ballHeight = 20;
  Steps(60);
  EXPECT_NEAR(cam->currentAngle(), angle30, 1e-3f);
  EXPECT_NEAR(camera->orthographicSize, zoom30, 1e-3f);
  EXPECT_NEAR(cam->transform().localPosition().y, pos30.y, 1e-3f);
}

TEST_F(CameraFixture, ZoomAndHeightFollowTheBall) {
  // With the start height 0.1: extra = max(0, (h - 0.1) * 1.1 - 5); zoom = offset + clamp(5 + 0.4 extra, 5, 15).
  const struct {
    float height, perfectOffset, zoom, x, y;
  } cases[] = {{0.1f, 0, 5, 0.05f - 1.7f, 480.05f},        // at the tee
               {-2.0f, 0, 5, 0.05f - 1.7f, 480.05f},       // in a pond: neither lower nor closer
               {4.0f, 0, 5, 2 - 1.7f, 482},                // not yet high enough to widen
               {10.1f, 0, 7.4f, 5.05f - 1.7f, 485.05f},    // (10 * 1.1 - 5) * 0.4 = 2.4 wider
               {30.1f, 0, 15, 15.05f - 1.7f, 495.05f},     // capped
               {0.1f, -0.8f, 4.2f, 0.05f - 1.7f, 480.05f}, // the perfect swing pulls in past the closest zoom
               {200.1f, -0.8f, 14.2f, 100.05f - 1.7f, 580.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    ballHeight = c.height;
    cam->SetZoomDelta(c.perfectOffset);
    cam->ComputeCameraZoom();
    cam->ComputeCameraPosition();
    EXPECT_NEAR(cam->targetOrthographicSize(), c.zoom, 1e-4f);
    EXPECT_NEAR(cam->targetPosition().x, c.x, 1e-3f);
    EXPECT_NEAR(cam->targetPosition().y, c.y, 1e-3f);
    EXPECT_EQ(cam->targetPosition().z, -10);
  }
}

TEST_F(CameraFixture, OrthographicSizeAndPositionGlideGeometrically) {
  ballHeight = 10.1f; // target zoom 7.4
  const float z0 = camera->orthographicSize;
  const float y0 = cam->transform().localPosition().y;
  Steps(3);
  EXPECT_NEAR(camera->orthographicSize, 7.4f + (z0 - 7.4f) * 0.125f, 1e-4f);
  EXPECT_NEAR(cam->transform().localPosition().y, 485.05f + (y0 - 485.05f) * std::pow(0.8f, 3.0f), 1e-3f);
}

TEST_F(CameraFixture, FollowingStopsAtTheResetAndResumesAFifthOfASecondAfterTheStartView) {
  cam->StartGame();
  EXPECT_EQ(cam->cameraHeight(), 478);
  cam->SetTargetAngle(-50);
  Steps(5);
  cam->ResetGame();
  EXPECT_FALSE(cam->followBall());
  EXPECT_EQ(cam->targetAngle(), 0);
  EXPECT_EQ(cam->cameraHeight(), 480);
  EXPECT_EQ(cam->targetOrthographicSize(), 5);
  cam->SetTargetAngle(-80); // the ball still moving after the game: ignored
  EXPECT_EQ(cam->targetAngle(), 0);
  cam->SetStartView();
  driver.Seconds(0.1);
  cam->SetTargetAngle(-80);
  EXPECT_EQ(cam->targetAngle(), 0);
  driver.Seconds(0.15);
  EXPECT_TRUE(cam->followBall());
  cam->SetTargetAngle(-80);
  EXPECT_EQ(cam->targetAngle(), -80);
}

TEST_F(CameraFixture, PerfectOffsetsTweenWithOutQuad) {
  cam->SetPerfectZoomDelta(-0.8f, 1);
  cam->SetPerfectYDelta(-0.55f, 1);
  driver.Seconds(0.5);
  // OutQuad at half time has covered three quarters.
  EXPECT_NEAR(cam->perfectZoomDelta(), -0.6f, 0.03f);
  EXPECT_NEAR(cam->perfectYDelta(), -0.4125f, 0.02f);
  driver.Seconds(0.6);
  EXPECT_FLOAT_EQ(cam->perfectZoomDelta(), -0.8f);
  EXPECT_FLOAT_EQ(cam->perfectYDelta(), -0.55f);
  // The vertical offset starts from where it is; the zoom offset always from 0.
  cam->SetPerfectYDelta(10, 0.5f);
  cam->SetPerfectZoomDelta(0, 0.2f);
  driver.Frames(1);
  EXPECT_NEAR(cam->perfectYDelta(), -0.55f + 10.55f * (1 - std::pow(1 - 1 / 30.0f, 2.0f)), 1e-3f);
  EXPECT_NEAR(cam->perfectZoomDelta(), 0, 1e-6f);
  driver.Seconds(0.6);
  EXPECT_FLOAT_EQ(cam->perfectYDelta(), 10);
}

TEST_F(CameraFixture, GreenViewFramesTheChordSlowlyAndTheResetUndoesIt) {
  cam->SetGreenView({3, 4}, -25, 10);
  // Portrait 540 x 960: half the chord times the screen's height over width, a tenth more.
  EXPECT_NEAR(cam->targetOrthographicSize(), 1.1f * 5 * 960.0f / 540.0f, 1e-4f);
  EXPECT_GT(cam->targetOrthographicSize(), 0.55f * 10);
  EXPECT_FLOAT_EQ(cam->zoomSpeed(), 0.15f);
  EXPECT_FLOAT_EQ(cam->translationSpeed(), 0.02f);
  EXPECT_FALSE(cam->followBall());
  EXPECT_EQ(cam->targetAngle(), -25);
  EXPECT_FLOAT_EQ(cam->targetPosition().y, 482);
  EXPECT_EQ(cam->targetPosition().x, 0);
  ballHeight = 40; // the framing holds whatever the ball does
  Steps(10);
  EXPECT_NEAR(cam->targetOrthographicSize(), 1.1f * 5 * 960.0f / 540.0f, 1e-4f);
  cam->ResetGame();
  EXPECT_FLOAT_EQ(cam->zoomSpeed(), 0.5f);
  EXPECT_FLOAT_EQ(cam->translationSpeed(), 0.2f);
}

TEST_F(CameraFixture, StoppedCameraHoldsStill) {
  cam->StopFollowingBall();
  cam->SetTargetAngle(-90);
  ballHeight = 50;
  const float zoom = camera->orthographicSize;
  const Vec3 pos = cam->transform().localPosition();
  Steps(10);
  EXPECT_EQ(cam->currentAngle(), 0);
  EXPECT_EQ(camera->orthographicSize, zoom);
  EXPECT_EQ(cam->transform().localPosition(), pos);
  cam->StartFollowingBall();
  Steps(1);
  EXPECT_LT(cam->currentAngle(), 0);
  EXPECT_GT(camera->orthographicSize, zoom);
}

TEST(CamerProximity, TellsWhenTheBallFliesThroughTheCamerasTrigger) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("Proximity", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Proximity"));
  GameObject& lens = driver.scene().CreateObject("Main Camera");
  lens.AddComponent<Physics::Rigidbody2D>(Physics::Rigidbody2D::BodyType::Kinematic);
  lens.AddComponent<Physics::CircleCollider2D>(1.0f).SetTrigger(true);
  auto& proximity = lens.AddComponent<CamerProximity>();
  int enters = 0, exits = 0;
  proximity.onProximity += [&] { ++enters; };
  proximity.onProximityExit += [&] { ++exits; };

  GameObject& ball = driver.scene().CreateObject("Ball");
  ball.transform().SetPosition({-3, 0, 0});
  auto& body = ball.AddComponent<Physics::Rigidbody2D>();
  body.SetGravityScale(0);
  ball.AddComponent<Physics::CircleCollider2D>(0.1f);
  body.SetVelocity({6, 0});
  driver.Seconds(0.5); // reaches the trigger at x = -1.1
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  driver.Seconds(0.5); // leaves it at x = 1.1
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

} // namespace

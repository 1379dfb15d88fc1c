// The camera's mapping between the world and the screen: size, aspect, turning pivots and the lens shift.
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Render;

namespace {

struct CameraCase {
  const char* name;
  Vec3 cameraPosition;
  float pivotTurn; // degrees on the camera's parent, which sits at the origin
  float orthographicSize;
  Vec2 lensShift;
  Vec3 world;
  Vec2 expectedScreen; // pixels on a 540 x 960 screen, origin top-left
};

class RenderCameraTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(RenderCameraTest, MapsWorldToScreenAndBack) {
  const CameraCase& c = GetParam();
  Testing::HeadlessDriver driver;
  driver.RegisterScene("S", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("S"));
  GameObject& pivot = driver.scene().CreateObject("Pivot");
  GameObject& go = driver.scene().CreateObject("Camera", &pivot.transform());
  go.transform().SetLocalPosition(c.cameraPosition);
  pivot.transform().SetLocalRotationZ(c.pivotTurn);
  auto& cam = go.AddComponent<Camera>();
  cam.orthographicSize = c.orthographicSize;
  cam.lensShift = c.lensShift;

  const Vec3 s = cam.WorldToScreenPoint(c.world);
  EXPECT_NEAR(s.x, c.expectedScreen.x, 0.01f);
  EXPECT_NEAR(s.y, c.expectedScreen.y, 0.01f);
  EXPECT_NEAR(s.z, c.world.z - go.transform().position().z, 1e-4f) << "z is the distance in front of the camera";
  const Vec3 back = cam.ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, c.world.x, 1e-3f);
  EXPECT_NEAR(back.y, c.world.y, 1e-3f);
  EXPECT_NEAR(back.z, c.world.z, 1e-3f);
}

// Size 5 on 540 x 960: 96 pixels per unit, the view 5.625 units wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderCameraTest,
    ::testing::Values(CameraCase{"Centre", {0, 0, -10}, 0, 5, {0, 0}, {0, 0, 0}, {270, 480}},
                      CameraCase{"TopEdge", {0, 0, -10}, 0, 5, {0, 0}, {0, 5, 0}, {270, 0}},
                      CameraCase{"RightEdge", {0, 0, -10}, 0, 5, {0, 0}, {2.8125f, 0, 0}, {540, 480}},
                      CameraCase{"Offset", {1, 2, -10}, 0, 5, {0, 0}, {2, 1, 0}, {366, 576}},
                      CameraCase{"ZoomedOut", {0, 0, -10}, 0, 10, {0, 0}, {1, 1, 0}, {318, 432}},
                      // The camera hangs 10 units above a pivot turned 90° left: it sits at (-10, 0), its up is
                      // the world's -x and its right the world's +y.
                      CameraCase{"PivotTurned", {0, 10, -10}, 90, 5, {0, 0}, {-11, 0, 0}, {270, 384}},
                      CameraCase{"PivotTurnedSide", {0, 10, -10}, 90, 5, {0, 0}, {-10, -1, 0}, {174, 480}},
                      // A lens shift of a tenth moves the picture 54 px right and 96 px up, the camera stays.
                      CameraCase{"LensShift", {0, 0, -10}, 0, 5, {0.1f, 0.1f}, {0, 0, 0}, {324, 384}},
                      CameraCase{"LensShiftOffset", {1, 0, -10}, 0, 5, {-0.05f, 0}, {1, 1, 3}, {243, 384}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderCamera, ProjectionEntriesShiftTheViewAndResetRestoresIt) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("S", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("S"));
  GameObject& go = driver.scene().CreateObject("Camera");
  go.transform().SetPosition({0, 0, -10});
  auto& cam = go.AddComponent<Camera>();
  Mat4 p = cam.projectionMatrix();
  // The shake writes offsets into the third column; they are scaled by the view depth (-10 here).
  p[2][0] = -0.01f;
  cam.SetProjectionMatrix(p);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}).x, 270 + 0.1f * 270, 0.01f);
  cam.ResetProjectionMatrix();
  EXPECT_FALSE(cam.hasCustomProjection());
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}).x, 270, 0.01f);
}

TEST(RenderCamera, MainPrefersTheTaggedCamera) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("S", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("S"));
  auto& a = driver.scene().CreateObject("A").AddComponent<Camera>();
  a.depth = -1;
  GameObject& b = driver.scene().CreateObject("B");
  b.SetTag("MainCamera");
  auto& cb = b.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &cb);
  b.SetActive(false);
  EXPECT_EQ(Camera::main(), &a);
}

} // namespace

// The noise shake: the same seed and clock give the same shake, the damping curve fades it, it restores its
// target when it ends, it pauses with the game clock, and bad or huge requests are tamed.
#include "feedback/ScreenShake.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"
#include "feedback/Comfort.h"
#include "feedback/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Quillo::Feedback::Comfort;
using Quillo::Feedback::PerlinNoise;
using Quillo::Feedback::ScreenShake;

namespace {

// Runs shakes frame by frame in a headless scene and compares where the target is with its home
// position. SetUp builds one camera object carrying a ScreenShake; the tests start a shake,
// advance the driver, and read the transform or the lens shift. Reduced motion is a shared
// preference that suppresses shakes, so it is switched off before and after each test. The noise
// source is also tested alone, without a scene.
struct ScreenShakeTest : ::testing::Test {
  Engine::Testing::HeadlessDriver driver;
  // Set while LoadScene runs the builder registered in SetUp, and null until then.
  Engine::GameObject* object = nullptr;
  ScreenShake* shake = nullptr;
  // No coordinate is zero, so a target put back at the origin would not pass for one put back
  // home.
  const Engine::Vec3 home{1, 2, -10};

  void SetUp() override {
    Engine::Preferences::Shared().SetInt(Comfort::ReducedMotionKey, 0);
    driver.RegisterScene("T", [this](Engine::Scene& scene) {
      object = &scene.CreateObject("Camera");
      object->SetTag("MainCamera");
      object->transform().SetLocalPosition(home);
      object->AddComponent<Engine::Render::Camera>();
      shake = &object->AddComponent<ScreenShake>();
    });
    ASSERT_TRUE(driver.LoadScene("T"));
  }
  void TearDown() override { Engine::Preferences::Shared().SetInt(Comfort::ReducedMotionKey, 0); }

  Engine::Vec3 Position() const { return object->transform().localPosition(); }
  float Offset() const {
    const Engine::Vec3 p = Position();
    return std::hypot(p.x - home.x, p.y - home.y);
  }
  // The positions of a whole position shake, frame by frame, until it ends.
  std::vector<Engine::Vec3> Record(float duration, float speed, float magnitude) {
    std::vector<Engine::Vec3> out;
    shake->ShakePosition(duration, speed, magnitude);
    // The first position is taken before any frame has run. The limit of 600 frames keeps a shake
    // that never ends from hanging the test.
    for (int i = 0; i < 600 && shake->shaking(); ++i) {
      out.push_back(Position());
      driver.Frames(1);
    }
    return out;
  }
};

TEST(PerlinNoiseTest, IsSmoothStaysInZeroToOneAndRepeatsPerSeed) {
  PerlinNoise a(7), b(7), c(8);
  float lo = 1, hi = 0, biggestStep = 0;
  bool differs = false;
  for (int i = 0; i < 4000; ++i) {
    const float x = static_cast<float>(i) * 0.01f;
    const float v = a.Sample(x, 0.3f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    // Neighbouring samples are 0.01 apart, so the limit of 0.05 below allows a slope of about 5
    // per unit; unrelated random values would jump much further.
    biggestStep = std::max(biggestStep, std::abs(v - a.Sample(x + 0.01f, 0.3f)));
    EXPECT_EQ(v, b.Sample(x, 0.3f));
    differs = differs || v != c.Sample(x, 0.3f);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.4f); // it does swing
  EXPECT_LT(biggestStep, 0.05f);
  EXPECT_TRUE(differs);
}

TEST_F(ScreenShakeTest, TheSameSeedAndClockGiveTheSameShakeAndAnotherSeedAnother) {
  // Three shakers started in the same frame: two share a seed, the third has its own.
  auto make = [&](std::uint32_t seed) {
    Engine::GameObject& o = driver.scene().CreateObject("Shaken");
    o.transform().SetLocalPosition(home);
    auto& s = o.AddComponent<ScreenShake>();
    s.seed = seed;
    return &s;
  };
  driver.Frames(3);
  ScreenShake* a = make(5);
  ScreenShake* b = make(5);
  ScreenShake* c = make(6);
  for (ScreenShake* s : {a, b, c})
    s->ShakePosition(0.5f, 20, 2);
  int frames = 0;
  bool cDiffers = false;
  while (a->shaking() && frames < 600) {
    const Engine::Vec3 pa = a->transform().localPosition(), pb = b->transform().localPosition();
    // Compared exactly: with the same seed and clock there is no rounding difference to allow for.
    EXPECT_EQ(pa, pb) << frames;
    // One differing frame is enough, since two different paths may still meet now and then.
    cDiffers = cDiffers || c->transform().localPosition() != pa;
    driver.Frames(1);
    ++frames;
  }
  // Guards the loop above, which would pass without comparing anything if the shake ended at once.
  EXPECT_GT(frames, 20);
  EXPECT_TRUE(cDiffers);
  // The path is a function of the game clock: the same clock reading gives the same offset.
  EXPECT_EQ(a->Offset(12.5, 20, 2), b->Offset(12.5, 20, 2));
  EXPECT_NE(a->Offset(12.5, 20, 2), c->Offset(12.5, 20, 2));
}

TEST_F(ScreenShakeTest, TheDefaultCurveFadesTheShakeAndItEndsAtHomeWithZUntouched) {
  const Engine::AnimationCurve curve = ScreenShake::DefaultDamper();
  EXPECT_NEAR(curve.Evaluate(0), 1.0f, 1e-4f);
  // At 90% of its span the curve still holds a third of the strength, where a straight line would
  // be down to 0.1; the last tenth takes it to zero.
  EXPECT_NEAR(curve.Evaluate(0.9f), 0.33f, 1e-3f);
  EXPECT_NEAR(curve.Evaluate(1), 0.0f, 1e-4f);
  const std::vector<Engine::Vec3> path = Record(1.0f, 20, 4);
  ASSERT_GT(path.size(), 50u);
  float early = 0, late = 0;
  const std::size_t n = path.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float off = std::hypot(path[i].x - home.x, path[i].y - home.y);
    // With magnitude 4 each axis swings by at most 2, so the farthest corner is 2 * sqrt(2), about
    // 2.83, which is 4 * 0.7071.
    EXPECT_LE(off, 4 * 0.7072f + 1e-3f); // within ±m/2 on each axis
    // With 60 samples, `early` covers 0 to 11 and `late` covers 58 and 59.
    if (i < n / 5) early = std::max(early, off);
    if (i > n * 95 / 100) late = std::max(late, off);
    EXPECT_EQ(path[i].z, home.z);
  }
  EXPECT_GT(early, 0.2f);
  EXPECT_LT(late, early * 0.25f);
  // Exact on purpose: fading close to zero is not enough, the home position itself has to be put
  // back.
  EXPECT_EQ(Position(), home);
}

TEST_F(ScreenShakeTest, WithoutACurveTheAmplitudeHoldsUntilTheEnd) {
  shake->damper.reset();
  const std::vector<Engine::Vec3> path = Record(1.0f, 20, 4);
  ASSERT_GT(path.size(), 50u);
  float late = 0;
  // Takes the largest offset of the last fifth, because the noise may pass near the centre in any
  // single frame.
  for (std::size_t i = path.size() * 8 / 10; i < path.size(); ++i)
    late = std::max(late, std::hypot(path[i].x - home.x, path[i].y - home.y));
  EXPECT_GT(late, 0.2f);
  EXPECT_EQ(Position(), home);
}

TEST_F(ScreenShakeTest, ZeroDurationAndReducedMotionNeverMoveTheTarget) {
  shake->ShakePosition(0, 20, 2);
  EXPECT_EQ(Position(), home);
  driver.Frames(2);
  EXPECT_FALSE(shake->shaking());
  // Switched on only now, so the zero-duration checks above do not pass merely because of the
  // preference.
  Engine::Preferences::Shared().SetInt(Comfort::ReducedMotionKey, 1);
  shake->ShakePosition(1, 20, 2);
  // Checks after each frame, since a look at the end alone would miss a shake that moved and came
  // back.
  for (int i = 0; i < 10; ++i) {
    driver.Frames(1);
    EXPECT_EQ(Position(), home);
  }
  shake->ShakeCameraProjection(1, 20, 2);
  driver.Frames(5);
  EXPECT_EQ(object->GetComponent<Engine::Render::Camera>()->lensShift, Engine::Vec2(0, 0));
}

TEST_F(ScreenShakeTest, ATimeScaleOfZeroHoldsTheShakeStill) {
  shake->ShakePosition(1, 20, 4);
  driver.Frames(5);
  const Engine::Vec3 held = Position();
  // The target must be away from home here, or holding still would prove nothing.
  ASSERT_GT(Offset(), 0.0f);
  driver.app().time().timeScale = 0;
  driver.Frames(30);
  EXPECT_EQ(Position(), held);
  EXPECT_TRUE(shake->shaking());
  driver.app().time().timeScale = 1;
  // The 30 frames at scale zero use up none of the duration; the 5 before them and these 70 are
  // what finish the one-second shake.
  driver.Frames(70);
  EXPECT_FALSE(shake->shaking());
  EXPECT_EQ(Position(), home);
}

TEST_F(ScreenShakeTest, RotationFollowsTheCameraAndProjectionUsesTheLensAndBothRestore) {
  shake->ShakeRotation(0.5f, 20, 10);
  driver.Frames(5);
  EXPECT_NE(object->transform().localEulerAngles().z, 0.0f);
  driver.Frames(40);
  EXPECT_FALSE(shake->shaking());
  EXPECT_NEAR(object->transform().localEulerAngles().z, 0.0f, 1e-4f);

  auto* camera = object->GetComponent<Engine::Render::Camera>();
  // Starts after the rotation has ended, so the lens is tested on its own.
  shake->ShakeCameraProjection(0.5f, 20, 2);
  driver.Frames(5);
  EXPECT_NE(camera->lensShift, Engine::Vec2(0, 0));
  // The shake has to work through lensShift and must not leave a custom projection on the camera.
  EXPECT_FALSE(camera->hasCustomProjection());
  driver.Frames(40);
  EXPECT_EQ(camera->lensShift, Engine::Vec2(0, 0));
}

TEST_F(ScreenShakeTest, BadAndHugeRequestsAreTamed) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float in, duration, magnitude;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{-3, 0, 0}, Case{nan, 0, 0}, Case{1e9f, ScreenShake::MaxDuration, ScreenShake::MaxMagnitude},
        Case{inf, ScreenShake::MaxDuration, ScreenShake::MaxMagnitude}, Case{1.5f, 1.5f, 1.5f}}) {
    SCOPED_TRACE(c.in);
    // The same number goes in as duration and as magnitude. Negative and NaN inputs become 0, 1e9
    // and infinity become the two ceilings, and 1.5 passes unchanged. A NaN that got through would
    // fail the checks below, as it equals nothing.
    const ScreenShake::Request r = ScreenShake::Clamp(c.in, 20, c.in);
    EXPECT_EQ(r.duration, c.duration);
    EXPECT_EQ(r.magnitude, c.magnitude);
  }
  // A huge shake stays on screen: never more than the ceiling's half-swing per axis.
  shake->ShakePosition(0.5f, 20, 1e6f);
  for (int i = 0; i < 30; ++i) {
    driver.Frames(1);
    EXPECT_LE(std::abs(Position().x - home.x), ScreenShake::MaxMagnitude / 2 + 1e-3f);
  }
}

TEST_F(ScreenShakeTest, AShakeOfADestroyedObjectEndsQuietly) {
  Engine::GameObject& other = driver.scene().CreateObject("Other");
  // The routine is started on `shake` but moves the transform of `other`, so destroying `other`
  // takes away the target while the component running the routine lives on.
  const Engine::RoutineHandle h =
      shake->StartRoutine(shake->ShakePosition(other.transform(), {0, 0, 0}, 1, 20, 2, std::nullopt));
  driver.Frames(2);
  // Without this, a routine that never started would satisfy the last check.
  ASSERT_TRUE(driver.app().routines().IsRunning(h));
  Engine::GameObject::Destroy(&other);
  driver.Frames(3); // the sanitiser build would catch a write to the gone object
  EXPECT_FALSE(driver.app().routines().IsRunning(h));
}

TEST_F(ScreenShakeTest, TheShakeSwitchStartsAPositionShakeAroundTheHomePosition) {
  shake->duration = 0.3f;
  shake->shake = true;
  driver.Frames(3);
  // The switch works once: the frame that starts the shake also clears it, otherwise a new shake
  // would start again and again.
  EXPECT_FALSE(shake->shake);
  EXPECT_TRUE(shake->shaking());
  EXPECT_GT(Offset(), 0.0f);
  // A second start mid-shake shakes around the same home, not around where the first left it.
  shake->ShakePosition(0.3f, 20, 2);
  // Enough frames for the restarted 0.3 s to run out, so the position checked next is the final
  // one.
  driver.Frames(40);
  EXPECT_EQ(Position(), home);
}

} // namespace

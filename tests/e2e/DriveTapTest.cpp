// The drive from the player's side, through the real path: a finger (or a key) on the touch surface freezes
// the swinging aim arrow, the golfer swings and its strike launches the ball; the camera follows it round the
// planet. And what stray input does: second fingers, taps during the swing, a drag that starts on a button,
// a release outside the window, the window losing focus, a long frame. Never a second launch, never a game
// that can no longer be played.
#include "GameplayFixture.h"

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/AimArrow.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Golfer.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace GameplayTest {
namespace {

// A point on the play area, away from any control (platform pixels, origin top-left).
constexpr Engine::Vec2 PlayArea{200, 300};

class DriveTapTest : public GameplayFixture {
protected:
  int starts = 0, strikes = 0;
  Engine::Vec2 launchVelocity{0, 0};
  Engine::EventHandle strikeHandle = 0;

  void SetUp() override {
    strikeHandle = Golfer::onShoot().Subscribe([this] { ++strikes; });
  }
  void TearDown() override { Golfer::onShoot().Unsubscribe(strikeHandle); }

  // The real scene (its own aim arrow) on a long fairway.
  void BuildGame(std::function<void(Engine::Scene&)> extra = {}) {
    afterBuild = std::move(extra);
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 60)}), /*fixedArrow=*/false);
    starts = strikes = 0;
    gm().onStartGame.Subscribe([this] {
      ++starts;
      launchVelocity = body().velocity(); // as the strike set it, before any physics step
    });
  }
  AimArrow& aim() { return *game.arrow; }
  // The arrow held at `angle`: its animation let go of it, as if the swing stood there.
  void HoldArrowAt(float angle) {
    aim().m_arrowAnimator->SetEnabled(false);
    aim().m_shotArrow->transform().SetLocalRotationZ(angle);
  }
  void WaitArmed() {
    ASSERT_TRUE(driver.FramesUntil([&] { return gm().armed(); }, 60));
  }
  void WaitLaunch() {
    ASSERT_TRUE(driver.FramesUntil([&] { return starts > 0; }, 180));
  }
  // The game ends where it is (if it began), the next one is prepared as the main scene does, and a plain tap
  // must tee off again: nothing was left stuck.
  void ExpectNextGamePlays() {
    if (starts > 0) {
      if (gm().playing()) gm().StopGame();
      bool over = false;
      const auto handle = gm().onGameOver.Subscribe([&] { over = true; });
      ASSERT_TRUE(driver.FramesUntil([&] { return over; }, 240));
      gm().onGameOver.Unsubscribe(handle);
      gm().ResetGame();
      aim().ResetGame();
    }
    EXPECT_TRUE(aim().swinging());
    const int before = starts;
    WaitArmed();
    driver.Tap(PlayArea);
    ASSERT_TRUE(driver.FramesUntil([&] { return starts > before; }, 180)) << "the next tap did not tee off";
    EXPECT_EQ(starts, before + 1);
  }
};

TEST_F(DriveTapTest, TapAtAKnownArrowAngleLaunchesOnceWithTheDriveVelocity) {
  const float power = config.game.GetPower(0) + config.game.GetBonusPower(0);
  const struct {
    float angle, swing;
    bool perfect;
  } cases[] = {{0, 0.5f, false}, {15, 0.75f, false}, {22, 0.8667f, false},
               {30, 1, true},    {45, 0.75f, false}, {60, 0.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    BuildGame();
    WaitArmed();
    HoldArrowAt(c.angle);
    driver.Tap(PlayArea);
    WaitLaunch();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(strikes, 1);
    EXPECT_FLOAT_EQ(gm().shotAngle(), c.angle);
    EXPECT_FALSE(aim().swinging()) << "the tap froze the arrow";
    EXPECT_EQ(gm().isPerfectShot(), c.perfect);
    // v = r p P (cos 0.9a, sin 0.9a), r in [0.95, 1.05], and 1.2 times that for a perfect drive.
    const float r = gm().lastLaunchRandom();
    EXPECT_GE(r, 0.95f);
    EXPECT_LE(r, 1.05f);
    const float speed = r * c.swing * power * (c.perfect ? gm().m_perfectShotBoost : 1.0f);
    const float theta = c.angle * 0.9f * 0.017453292f;
    EXPECT_NEAR(launchVelocity.x, speed * std::cos(theta), 1e-2f);
    EXPECT_NEAR(launchVelocity.y, speed * std::sin(theta), 1e-2f);
  }
}

TEST_F(DriveTapTest, ALiveTapFreezesTheArrowWhereItStoodAndASecondTapDoesNothing) {
  BuildGame();
  WaitArmed();
  driver.Frames(17); // somewhere along the swing
  driver.PointerDown(PlayArea);
  driver.Frames(1);
  const float seen = aim().GetShotAngle(); // what the screen shows as the finger lands
  driver.Frames(1);
  EXPECT_FALSE(aim().swinging());
  const float frozen = aim().GetShotAngle();
  EXPECT_NEAR(frozen, seen, 3.0f) << "at most one frame of swing after the touch";
  driver.PointerUp(PlayArea);
  WaitLaunch();
  EXPECT_FLOAT_EQ(gm().shotAngle(), frozen);
  // More taps in flight, by finger and by key: nothing.
  driver.Tap(PlayArea);
  driver.Primary();
  driver.Frames(90);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(strikes, 1);
  EXPECT_EQ(preferences.GetInt("ShootCountFunnel"), 1);
  EXPECT_EQ(aim().GetShotAngle(), frozen);
  ExpectNextGamePlays();
}

TEST_F(DriveTapTest, SpaceEnterAndTheGamepadTeeOffLikeAFinger) {
  BuildGame();
  WaitArmed();
  HoldArrowAt(40);
  driver.Primary();
  WaitLaunch();
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(gm().shotAngle(), 40);
}

// A scripted gesture; `launches` is how many drives it may start (0 or 1).
struct BadInputCase {
  const char* name;
  std::function<void(Engine::Testing::HeadlessDriver&)> gesture;
  int launches;
};

TEST_F(DriveTapTest, StrayInputNeverLaunchesTwiceNorLeavesTheGameStuck) {
  using Driver = Engine::Testing::HeadlessDriver;
  const Engine::Vec2 other{400, 500};
  const Engine::Vec2 onButton{60, 900};
  const BadInputCase cases[] = {
      {"two fingers at once",
       [&](Driver& d) {
         d.PointerDown(PlayArea, 0);
         d.PointerDown(other, 1);
         d.Frames(2);
         d.PointerUp(PlayArea, 0);
         d.PointerUp(other, 1);
         d.Frames(1);
       },
       1},
      {"second finger during the swing, lifted last",
       [&](Driver& d) {
         d.PointerDown(PlayArea, 0);
         d.Frames(10);
         d.PointerDown(other, 1);
         d.Frames(10);
         d.PointerUp(PlayArea, 0);
         d.Frames(10);
         d.PointerUp(other, 1);
         d.Frames(1);
       },
       1},
      {"taps and keys all through the swing",
       [&](Driver& d) {
         for (int i = 0; i < 6; ++i) {
           d.Tap(i % 2 ? other : PlayArea);
           d.Primary();
           d.Frames(6);
         }
       },
       1},
      {"drag from a button onto the play area",
       [&](Driver& d) {
         d.PointerDown(onButton);
         d.Frames(2);
         d.PointerMove(PlayArea);
         d.Frames(2);
         d.PointerUp(PlayArea);
         d.Frames(30);
       },
       0},
      {"drag released outside the window",
       [&](Driver& d) {
         d.PointerDown(PlayArea);
         d.Frames(2);
         d.PointerMove({-80, 1200});
         d.Frames(2);
         d.PointerUp({-80, 1200});
         d.Frames(1);
       },
       1},
      {"focus lost with the finger down",
       [&](Driver& d) {
         d.PointerDown(PlayArea);
         d.Frames(3);
         d.Pause();
         d.Frames(20);
         d.Resume();
         d.Frames(2);
         d.PointerUp(PlayArea); // the lift the platform delivers late
         d.Frames(1);
       },
       1},
      {"focus lost mid-swing",
       [&](Driver& d) {
         d.Tap(PlayArea);
         d.Frames(8);
         d.Pause();
         d.Frames(30);
         d.Resume();
         d.Frames(1);
       },
       1},
      {"half-second frames through the swing",
       [&](Driver& d) {
         d.Tap(PlayArea);
         for (int i = 0; i < 5; ++i)
           d.app().RunFrame(0.5);
       },
       1},
      {"a tap before the tee is armed",
       [&](Driver& d) {
         d.Frames(1);
         d.Tap(PlayArea);
         d.Frames(1);
       },
       0},
  };
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildGame([](Engine::Scene& scene) {
      // A button over the lower left corner, as the screens put theirs.
      namespace UI = Engine::UI;
      Engine::GameObject& canvas = scene.CreateObject("Screens");
      canvas.AddComponent<UI::Canvas>();
      Engine::GameObject& button = scene.CreateObject("Button", &canvas.transform());
      auto& rt = UI::RectTransform::Of(button);
      rt.SetAnchors({0, 0}, {0.3f, 0.15f});
      rt.SetSizeDelta({0, 0});
      button.AddComponent<UI::Image>();
      button.AddComponent<UI::Button>();
    });
    // The tee is armed half a second after the game starts; the last case taps before that.
    if (std::string(c.name) != "a tap before the tee is armed") WaitArmed();
    c.gesture(driver);
    if (c.launches > 0)
      WaitLaunch();
    else
      driver.Frames(120);
    EXPECT_EQ(starts, c.launches);
    EXPECT_EQ(strikes, c.launches);
    EXPECT_EQ(gm().playing(), c.launches > 0);
    ExpectNextGamePlays();
  }
}

TEST_F(DriveTapTest, CameraTurnsThePlanetWithTheBallAndComesBackForTheNextDrive) {
  BuildGame();
  CameraManager& cam = *game.camera;
  Engine::Render::Camera& lens = *cam.m_camera;
  WaitArmed();
  HoldArrowAt(45);
  const float teeZoom = lens.orthographicSize;
  driver.Tap(PlayArea);
  WaitLaunch();
  EXPECT_FLOAT_EQ(cam.cameraHeight(), cam.m_cameraHeightGame);
  float highest = 0, widest = teeZoom;
  for (int i = 0; i < 240; ++i) {
    driver.Frames(1);
    if (!gm().playing()) break;
    // Every physics step in flight sets the camera's target to the ball's turn round the planet.
    EXPECT_FLOAT_EQ(cam.targetAngle(), -gm().totalRotation());
    highest = std::max(highest, ball().height());
    widest = std::max(widest, lens.orthographicSize);
  }
  EXPECT_LT(cam.currentAngle(), -1.0f) << "the view turned clockwise with the ball";
  EXPECT_GT(highest, 6.0f);
  EXPECT_GT(widest, teeZoom + 0.5f) << "a high ball widens the view";
  gm().StopGame();
  bool over = false;
  gm().onGameOver.Subscribe([&] { over = true; });
  ASSERT_TRUE(driver.FramesUntil([&] { return over; }, 120));
  // The game over hands the camera back to the top of the planet, at the closest zoom.
  EXPECT_FALSE(cam.followBall());
  EXPECT_EQ(cam.targetAngle(), 0);
  driver.Seconds(3);
  EXPECT_NEAR(cam.currentAngle(), 0, 0.05f);
  EXPECT_NEAR(lens.orthographicSize, cam.m_minOrthographicSize, 0.05f);
  gm().ResetGame();
  driver.Seconds(0.25);
  EXPECT_TRUE(cam.followBall());
}

} // namespace
} // namespace GameplayTest

// The golfer and the aim arrow as the drive uses them, driven frame by frame: the order of the swing's moments,
// one strike per swing whatever the player does meanwhile, the perfect swing's speed, replacing the golfer,
// and an arrow that stays in its range and freezes where the tap caught it.
#include "data/GameAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/AimArrow.h"
#include "gameplay/Golfer.h"
#include "gameplay/GolferCompanions.h"
#include "gameplay/GolferRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

// An empty scene and a log of the swing's moments. Every listener appends a word to `heard`, so
// comparing the whole list checks order, missing moments and repeats at once.
struct SwingFixture : ::testing::Test {
  Testing::HeadlessDriver driver;
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  std::vector<std::string> heard;
  // Kept for TearDown: onShoot and onStartWoosh belong to the class, not to one golfer, so these
  // subscriptions outlast any golfer a test builds or destroys.
  EventHandle shoot = 0, woosh = 0;

  void SetUp() override {
    driver.RegisterScene("Swing", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Swing"));
    shoot = Golfer::onShoot().Subscribe([this] { heard.push_back("Shoot"); });
    woosh = Golfer::onStartWoosh().Subscribe([this] { heard.push_back("Woosh"); });
  }
  // The listeners capture this fixture. Left subscribed, they would write into a destroyed object
  // when a golfer in a later test strikes.
  void TearDown() override {
    Golfer::onShoot().Unsubscribe(shoot);
    Golfer::onStartWoosh().Unsubscribe(woosh);
  }
  // The club and ball moments are events of the single golfer, so each new one is subscribed here,
  // while the strike and the woosh are already covered by SetUp.
  Golfer& MakeGolfer(const Quillo::GolferData& data) {
    GameObject& go = GolferRig::Build(driver.scene(), nullptr, data);
    Golfer& g = *go.GetComponent<Golfer>();
    g.onPreparePerfectClub += [this] { heard.push_back("Club"); };
    g.onPreparePerfectBall += [this] { heard.push_back("Ball"); };
    return g;
  }
  // Frames until the strike, at most `maxSeconds`; the game time of the strike, or -1.
  double SecondsToStrike(double maxSeconds) {
    // Measured in game time and against the strikes already logged, so it can be called again
    // without clearing `heard`.
    const double start = driver.app().time().time();
    const std::size_t before = Count("Shoot");
    // 4 seconds become at most 240 frames. The strike is noticed at the end of a frame, so the
    // result is only as fine as one frame.
    driver.FramesUntil([&] { return Count("Shoot") > before; }, static_cast<int>(maxSeconds * 60));
    return Count("Shoot") > before ? driver.app().time().time() - start : -1;
  }
  std::size_t Count(const std::string& name) const {
    std::size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& h : heard)
      n += h == name;
    return n;
  }
};

TEST_F(SwingFixture, EverySwingFiresItsMomentsInOrderAndStrikesOnce) {
  Golfer& golfer = MakeGolfer(assets.golfers[0]);
  driver.Frames(5);
  ASSERT_FALSE(golfer.IsSwinging());
  // Pointers to the play methods let one loop put all three swings through the same checks on the
  // same golfer.
  const struct {
    const char* name;
    void (Golfer::*play)();
    std::vector<std::string> moments;
  } swings[] = {
      {"drive", &Golfer::PlayShootAnimation, {"Woosh", "Shoot"}},
      {"perfect drive", &Golfer::PlayPerfectShootAnimation, {"Club", "Ball", "Woosh", "Shoot"}},
      {"putt", &Golfer::PlayPuttAnimation, {"Shoot"}}, // no perfect staging and no woosh on the green
  };
  for (const auto& s : swings) {
    SCOPED_TRACE(s.name);
    heard.clear();
    (golfer.*s.play)();
    EXPECT_TRUE(golfer.IsSwinging());
    // Long enough for the strike and the return to the stance. The golfer must be idle before the
    // next pass, since a play call during a swing is ignored.
    driver.Seconds(3.5);
    EXPECT_EQ(heard, s.moments);
    EXPECT_FALSE(golfer.IsSwinging()) << "back in the idle stance";
  }
}

TEST_F(SwingFixture, TapsDuringTheSwingDoNotSwingAgain) {
  Golfer& golfer = MakeGolfer(assets.golfers[0]);
  driver.Frames(2);
  golfer.PlayShootAnimation();
  driver.Frames(10);
  golfer.PlayShootAnimation();        // mid-backswing
  golfer.PlayPerfectShootAnimation(); // and another kind
  // With the 10 frames before, this is a little over half a second into the swing.
  driver.Seconds(0.4);
  golfer.PlayShootAnimation(); // right at the strike
  // Leaves time for a swing that had been queued by the extra taps to strike too, so a count of 1
  // means they were dropped and not postponed.
  driver.Seconds(4);
  EXPECT_EQ(Count("Shoot"), 1u);
  EXPECT_EQ(Count("Club"), 0u);
  // Once the golfer stands still again, the next swing plays.
  golfer.PlayShootAnimation();
  driver.Seconds(3);
  EXPECT_EQ(Count("Shoot"), 2u);
}

TEST_F(SwingFixture, HalfSecondHitchesAndLostFocusStillStrikeOnceInOrder) {
  Golfer& golfer = MakeGolfer(assets.golfers[1]);
  driver.Frames(2);
  golfer.PlayPerfectShootAnimation();
  driver.Frames(1);
  driver.Pause(); // the window loses focus mid-swing
  // Six clamped frames make at most 2 seconds of game time instead of 3. A step that long can pass
  // several moments at once, and they must still fire singly and in order.
  for (int i = 0; i < 6; ++i)
    driver.app().RunFrame(0.5); // each long frame is clamped to a third of a second
  driver.Resume();
  driver.Seconds(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Club", "Ball", "Woosh", "Shoot"}));
  EXPECT_FALSE(golfer.IsSwinging());
}

TEST_F(SwingFixture, PerfectShotSpeedStretchesThePerfectSwing) {
  Golfer& golfer = MakeGolfer(assets.golfers[2]);
  driver.Frames(2);
  EXPECT_FLOAT_EQ(golfer.GetPerfectShotSpeed(), 1);
  golfer.PlayPerfectShootAnimation();
  const double normal = SecondsToStrike(4);
  // Lets the first swing end; otherwise the second play call would be ignored and no strike would
  // follow.
  driver.Seconds(2);
  golfer.SetPerfectShotSpeed(2);
  EXPECT_FLOAT_EQ(golfer.GetPerfectShotSpeed(), 2);
  golfer.PlayPerfectShootAnimation();
  const double fast = SecondsToStrike(4);
  // Also catches the -1 of a strike that never came. With more than 0.5 seconds at normal speed,
  // an unchanged swing would miss the halved time by over 0.25, far beyond the 0.06 allowed below.
  ASSERT_GT(normal, 0.5);
  ASSERT_GT(fast, 0);
  EXPECT_NEAR(fast, normal / 2, 0.06); // the short cross-fade from the stance does not speed up
}

TEST_F(SwingFixture, ReplacedGolferStillStrikesForTheClassWideListeners) {
  Golfer& first = MakeGolfer(assets.golfers[0]);
  driver.Frames(2);
  // The first golfer is gone before the second is built and nothing is subscribed anew, so the
  // logged moments can only reach the listeners made in SetUp.
  GameObject::Destroy(&first.gameObject());
  driver.Frames(1);
  Golfer& second = MakeGolfer(assets.premiumGolfers[0]);
  driver.Frames(2);
  second.PlayShootAnimation();
  driver.Seconds(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Woosh", "Shoot"}));
}

TEST_F(SwingFixture, GolferWithoutItsAnimationStillStrikes) {
  Golfer& golfer = MakeGolfer(assets.golfers[0]);
  // Without a controller there are no animation events to fire the moments, so the golfer has to
  // produce them itself, in the same order as the perfect swing. Had the second call counted, an
  // extra woosh and strike would show in the list.
  golfer.m_animator->SetController(nullptr);
  driver.Frames(1);
  golfer.PlayPerfectShootAnimation();
  golfer.PlayShootAnimation(); // ignored while the stand-in swing runs
  driver.Seconds(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Club", "Ball", "Woosh", "Shoot"}));
}

TEST_F(SwingFixture, EveryCatalogueGolferIsDressedFromItsLook) {
  // Pointers into `assets`, which stays unchanged for the whole test.
  std::vector<const Quillo::GolferData*> all;
  for (const auto& g : assets.golfers)
    all.push_back(&g);
  for (const auto& g : assets.premiumGolfers)
    all.push_back(&g);
  all.push_back(&assets.instagramGolfer);
  for (const Quillo::GolferData* data : all) {
    SCOPED_TRACE(data->name);
    Golfer& g = MakeGolfer(*data);
    ASSERT_NE(g.club, nullptr);
    GameObject& root = g.gameObject();
    // The bones the swings animate are there, and the shirt and the skin wear the look's colours.
    for (const char* path : {GolferRig::HipsPath, GolferRig::HeadPath, GolferRig::ArmsPath, GolferRig::ClubPath})
      EXPECT_NE(root.transform().Find(path), nullptr) << path;
    auto* torso = root.transform().Find("Rig/Hips/Torso")->gameObject().GetComponent<Render::SpriteRenderer>();
    auto* face = root.transform().Find("Rig/Hips/Head/Face")->gameObject().GetComponent<Render::SpriteRenderer>();
    EXPECT_EQ(torso->color, data->look.shirt);
    EXPECT_EQ(face->color, data->look.skin);
    // Only the style "none" goes without a Hat node; any other value must have produced one.
    const bool hat = data->look.hatStyle != "none";
    EXPECT_EQ(root.transform().Find("Rig/Hips/Head/Hat") != nullptr, hat);
    GameObject::Destroy(&root);
  }
  driver.Frames(1);
}

TEST_F(SwingFixture, FadeInKeepsTheLookAndEndsOpaque) {
  Golfer& golfer = MakeGolfer(assets.golfers[1]);
  auto* torso = golfer.transform().Find("Rig/Hips/Torso")->gameObject().GetComponent<Render::SpriteRenderer>();
  // The alpha drops to 0 inside the call, before a frame runs, so the golfer does not flash up
  // opaque first.
  golfer.FadeIn();
  EXPECT_EQ(torso->color.a, 0);
  driver.Seconds(0.5);
  EXPECT_GT(torso->color.a, 0.2f);
  EXPECT_LT(torso->color.a, 0.9f);
  // 1.1 seconds in all, past the end of the fade. The whole colour is compared, so the fade must
  // have given back the shirt's own tint as well as its opacity.
  driver.Seconds(0.6);
  EXPECT_EQ(torso->color, assets.golfers[1].look.shirt);
}

// An event with just a function name, for calling the handlers directly without an animation
// playing.
Anim::AnimationEvent Named(const char* name) {
  Anim::AnimationEvent e;
  e.functionName = name;
  return e;
}

// OnAnimationEvent returns whether the component knows the name: the thumb takes its two events
// and turns down "Shoot".
TEST_F(SwingFixture, ThumbAndIntroFollowTheirAnimationEvents) {
  GameObject& thumb = driver.scene().CreateObject("Thumb");
  auto& t = thumb.AddComponent<TutoThumbMovement>();
  EXPECT_TRUE(t.OnAnimationEvent(Named("OnThumbDown")));
  EXPECT_TRUE(t.isThumbDown);
  EXPECT_TRUE(t.OnAnimationEvent(Named("OnThumbUp")));
  EXPECT_FALSE(t.isThumbDown);
  EXPECT_FALSE(t.OnAnimationEvent(Named("Shoot")));

  // Held through a Ref because the object is about to be destroyed: the Ref then reads as false,
  // where a plain reference would dangle.
  Ref<GameObject> intro(&driver.scene().CreateObject("Intro"));
  auto& i = intro->AddComponent<AnimIntro>();
  // The name is spelt with a lower-case "a" after "On". Handling it destroys the intro's own
  // object, which is gone a frame later.
  EXPECT_TRUE(i.OnAnimationEvent(Named("OnanimationEnd")));
  driver.Frames(1);
  EXPECT_FALSE(intro);
}

// A ball, a camera and an arrow tied to the ball by hand, with no game manager to start or stop
// the swing.
struct ArrowFixture : ::testing::Test {
  Testing::HeadlessDriver driver;
  AimArrow* arrow = nullptr;
  GameObject* ball = nullptr;
  void SetUp() override {
    driver.RegisterScene("Arrow", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Arrow"));
    GameObject& cam = driver.scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    // Half the view's height, so 10 units span 960 pixels, 96 each. The view's centre is pixel
    // (270, 480), which puts a ball at (1, -2) at 270 + 96 = 366 and 480 - 192 = 288.
    cam.AddComponent<Render::Camera>().orthographicSize = 5;
    ball = &driver.scene().CreateObject("Ball");
    arrow = &AimArrow::Build(driver.scene());
    arrow->m_anchor = &ball->transform();
  }
};

TEST_F(ArrowFixture, SwingsWithinItsRangeAndFreezesWhereStopped) {
  // Starting values beyond any angle, so the first reading replaces both.
  float lo = 1e9f, hi = -1e9f;
  // 150 frames are about 2.5 seconds of swinging. Angles are read once a frame and may miss the
  // exact ends, so the test asks for a spread of over 55 degrees and not the full 60.
  for (int i = 0; i < 150; ++i) {
    driver.Frames(1);
    lo = std::min(lo, arrow->GetShotAngle());
    hi = std::max(hi, arrow->GetShotAngle());
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 60.0f);
  EXPECT_GT(hi - lo, 55.0f);
  arrow->StopArrow();
  const float stopped = arrow->GetShotAngle();
  driver.Seconds(1);
  EXPECT_EQ(arrow->GetShotAngle(), stopped);
  EXPECT_FALSE(arrow->swinging());
  // ResetGame sets the stopped arrow swinging again, and within three frames it must have left the
  // angle it was frozen at.
  arrow->ResetGame();
  driver.Frames(3);
  EXPECT_NE(arrow->GetShotAngle(), stopped);
}

TEST_F(ArrowFixture, AnglesOutsideTheSwingReadAsItsEnds) {
  const struct {
    // Rotations are first brought to the nearest turn, then held to 0..60: 725 is two full turns
    // and 5, 359.5 is -0.5 and reads 0. 200 counts as -160, so it reads 0 and not 60.
    float rotation, angle;
  } cases[] = {{0, 0}, {30, 30}, {60, 60}, {61, 60}, {359.5f, 0}, {-2, 0}, {725, 5}, {200, 0}};
  arrow->StopArrow();
  for (const auto& c : cases) {
    arrow->m_shotArrow->transform().SetLocalRotationZ(c.rotation);
    EXPECT_FLOAT_EQ(arrow->GetShotAngle(), c.angle) << c.rotation;
  }
}

TEST_F(ArrowFixture, StandsAtTheBallOnScreen) {
  ball->transform().SetPosition({1, -2, 0});
  driver.Frames(1);
  // 540 x 960 screen, 96 px a unit: (1, -2) is 366 px from the left, 288 px from the bottom.
  const auto corners = arrow->m_aim->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 366, 0.5f);
  EXPECT_NEAR(corners[0].y, 288, 0.5f);
}

} // namespace

// Perfect and orbit shots through the real tap: the perfect window, the staged perfect swing, the orbit shot from
// its start to the reset, and the debug controls that force them.
#include "GameplayFixture.h"

#include "app/LaunchOptions.h"
#include "data/GameConfig.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "gameplay/CameraManager.h"
#include "gameplay/FeedbackManager.h"

#include <cmath>

namespace GameplayTest {
namespace {

using Engine::Vec2;

class PerfectOrbitTest : public GameplayFixture {
protected:
  void SetUp() override {
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 60)}));
    // Three worlds in the catalogue (only their number matters here), the first one selected.
    assets.planets.resize(3);
    gm().onStartGame.Subscribe([this] { ++starts; });
    gm().onOrbitShot.Subscribe([this] { ++orbitShots; });
    gm().onOrbit.Subscribe([this] { ++orbits; });
    driver.Frames(30);
  }
  // Every distance goal of the selected world reached (the next world stays locked).
  void FinishTheWorld() {
    for (std::size_t i = 0; i < config.game.characterUnlockDistance.size(); ++i)
      datas->IncrementWorldCurrentGoal(datas->selectedWorldId());
  }
  // The tap at `angle` once the drive is armed.
  void Tap(float angle) {
    arrow->angle = angle;
    ASSERT_TRUE(driver.FramesUntil([&] { return gm().armed(); }, 60));
    driver.Primary();
    driver.Frames(1);
  }
  float BallDistanceFromCentre() { return glm::length(body().position() - Centre()); }

  int starts = 0, orbitShots = 0, orbits = 0;
};

TEST_F(PerfectOrbitTest, OnlyATapStrictlyInsideThePerfectWindowIsAPerfectDriveWithTheBoost) {
  struct Case {
    float angle;
    bool perfect;
  };
  const Case cases[] = {{28.0f, false}, {28.01f, true}, {30.0f, true}, {33.99f, true}, {34.0f, false}, {20.0f, false}};
  const float power = config.game.GetPower(0) + config.game.GetBonusPower(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    gm().ResetGame();
    ASSERT_TRUE(driver.FramesUntil([&] { return !gm().golfer()->IsSwinging(); }, 300)); // back in its stance
    Drive(c.angle);
    EXPECT_EQ(gm().isPerfectShot(), c.perfect);
    EXPECT_EQ(ball().isPerfect(), c.perfect);
    const float swing = (c.angle < 30 ? c.angle : 60 - c.angle) / 30 * 0.5f + 0.5f;
    const float plain = gm().lastLaunchRandom() * swing * power;
    EXPECT_NEAR(glm::length(gm().lastLaunchVelocity()), plain * (c.perfect ? gm().m_perfectShotBoost : 1.0f), 1e-3f);
    gm().StopGame();
  }
}

TEST_F(PerfectOrbitTest, ThePerfectSwingPullsTheCameraInAtTheClubLiftsItAtTheBallAndTheFastBallBurns) {
  int clubs = 0, balls = 0;
  gm().golfer()->onPreparePerfectClub()->Subscribe([&] { ++clubs; });
  gm().golfer()->onPreparePerfectBall()->Subscribe([&] { ++balls; });
  Tap(30);
  ASSERT_TRUE(driver.FramesUntil([&] { return clubs == 1; }, 120));
  driver.Seconds(0.3);
  EXPECT_LT(game.camera->perfectZoomDelta(), -0.3f);
  EXPECT_LT(game.camera->perfectYDelta(), -0.2f);
  ASSERT_TRUE(driver.FramesUntil([&] { return balls == 1; }, 120));
  driver.Frames(8);
  EXPECT_GT(game.camera->perfectYDelta(), 0.5f);
  EXPECT_GT(game.camera->perfectZoomDelta(), -0.8f);
  ASSERT_TRUE(driver.FramesUntil([&] { return gm().gameState() == State::Fairway; }, 60));
  EXPECT_EQ(orbitShots, 0); // goals left in this world: an ordinary perfect drive
  driver.Frames(2);
  EXPECT_TRUE(game.feedback->fireShowing());
  driver.Seconds(1.1);
  EXPECT_NEAR(game.camera->perfectYDelta(), 0.0f, 1e-3f);
}

TEST_F(PerfectOrbitTest, APerfectTapOnAFinishedWorldOrbitsThePlanetOffersTheNextWorldAndResetsToANormalTee) {
  FinishTheWorld();
  Tap(30);
  ASSERT_TRUE(driver.FramesUntil([&] { return orbitShots == 1; }, 120));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(gm().gameState(), State::None);
  EXPECT_TRUE(gm().playing());
  EXPECT_TRUE(gm().isPlayingOrbitalShot());
  EXPECT_TRUE(body().isKinematic());
  EXPECT_TRUE(ball().isPlayingOrbitShot);
  EXPECT_FALSE(game.camera->canMove);
  const float startRadius = BallDistanceFromCentre();

  // The rise: six seconds, 300 degrees clockwise, far above the planet, with the view widening.
  driver.Seconds(3);
  EXPECT_LT(gm().m_ballPivot->rotationZ(), -10.0f);
  driver.Seconds(3.05);
  // 300 degrees, and the endless orbit has just taken over at 100 degrees a second.
  EXPECT_LE(gm().m_ballPivot->rotationZ(), -300.0f);
  EXPECT_GT(gm().m_ballPivot->rotationZ(), -310.0f);
  EXPECT_GT(BallDistanceFromCentre(), startRadius + 300.0f);
  EXPECT_GT(game.camera->m_camera->orthographicSize, 400.0f); // on its way to 900 over nine seconds
  EXPECT_EQ(gm().distance(), 0);                              // the orbit travels no distance
  // The endless orbit; five seconds into it the next world is offered, once.
  driver.Seconds(4.8);
  EXPECT_EQ(orbits, 0);
  EXPECT_LT(gm().m_ballPivot->rotationZ(), -600.0f);
  driver.Seconds(0.4);
  EXPECT_EQ(orbits, 1);
  driver.Seconds(3);
  EXPECT_EQ(orbits, 1);

  gm().StopOrbit();
  EXPECT_FALSE(gm().playing());
  EXPECT_FALSE(gm().isPlayingOrbitalShot());
  EXPECT_FALSE(body().isKinematic());
  EXPECT_EQ(gm().m_ballPivot->localRotationZ(), 0.0f);
  EXPECT_TRUE(game.camera->canMove);

  gm().ResetGame();
  EXPECT_NEAR(body().position().x, Quillo::GameManager::BallStartPosition.x, 1e-3f);
  EXPECT_NEAR(body().position().y, Quillo::GameManager::BallStartPosition.y, 1e-3f);
  EXPECT_FALSE(ball().isPlayingOrbitShot);
  Drive(20); // an ordinary drive from the tee
  EXPECT_EQ(orbitShots, 1);
  ASSERT_TRUE(driver.FramesUntil([&] { return !gm().playing(); }, 60 * 30));
  EXPECT_GT(gm().distance(), 10);
}

TEST_F(PerfectOrbitTest, TheOrbitIsNotOfferedOnceTheNextWorldIsOpen) {
  FinishTheWorld();
  datas->UnlockWorld(datas->selectedWorldId() + 1);
  Tap(30);
  ASSERT_TRUE(driver.FramesUntil([&] { return gm().gameState() == State::Fairway; }, 120));
  EXPECT_TRUE(gm().isPerfectShot());
  EXPECT_EQ(orbitShots, 0);
}

TEST_F(PerfectOrbitTest, ForcedShotsStrikeByThemselvesInThePerfectWindowAndIgnoreTheUpgrades) {
  // The forced perfect game: at 27 degrees, the shot power times the boost, whatever the strength.
  datas->SetStrengthLevel(20);
  arrow->angle = 40;
  gm().ForcePerfectGame();
  driver.Seconds(1);
  EXPECT_FALSE(gm().playing()); // not while the arrow is outside 28..32
  arrow->angle = 30;
  ASSERT_TRUE(driver.FramesUntil([&] { return gm().gameState() == State::Fairway; }, 120));
  const Vec2 v = gm().lastLaunchVelocity();
  EXPECT_NEAR(glm::length(v), gm().m_shotPower * gm().m_perfectShotBoost, 1e-3f);
  EXPECT_NEAR(std::atan2(v.y, v.x) * 57.29578f, 27.0f, 1e-3f);
  EXPECT_TRUE(ball().isPerfect());
  EXPECT_FALSE(gm().m_forcePerfect);

  // A forced orbit on the last world: no planet to go on to, so no offer.
  gm().StopGame();
  driver.Seconds(1);
  gm().ResetGame();
  datas->SetSelectedWorldId(static_cast<int>(assets.planets.size()) - 1);
  gm().ForceOrbitShot();
  ASSERT_TRUE(driver.FramesUntil([&] { return orbitShots == 1; }, 120));
  driver.Seconds(12);
  EXPECT_EQ(orbits, 0);
  gm().StopOrbit();
  EXPECT_FALSE(gm().m_forceOrbitShot);
}

class DebugControlsTest : public GameplayFixture {};

TEST_F(DebugControlsTest, TheShortcutsExistOnlyInADebugRunAndTheirButtonsForceTheShots) {
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    debugControls = debug;
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 60)}));
    EXPECT_EQ(driver.Find("DebugCanvas") != nullptr, debug);
    EXPECT_EQ(gm().m_startAlbatrosButton != nullptr, debug);
    if (!debug) continue;
    gm().m_startAlbatrosButton->Press();
    EXPECT_TRUE(gm().m_forcePerfect);
    gm().m_startOrbitShotButton->Press();
    EXPECT_TRUE(gm().m_forceOrbitShot);
    gm().m_unlockAllButton->Press();
    for (int id = 0; id < static_cast<int>(assets.golfers.size()); ++id)
      EXPECT_TRUE(datas->IsCharacterUnlocked(id)) << id;
  }
}

TEST(LaunchOptionsTest, TheDebugShortcutsAreOffUnlessAskedFor) {
  char game[] = "quillo-golf", debug[] = "--debug";
  char* plain[] = {game};
  char* withDebug[] = {game, debug};
  Quillo::LaunchOptions a, b;
  EXPECT_EQ(a.Parse(1, plain), -1);
  EXPECT_FALSE(a.debug);
  EXPECT_EQ(b.Parse(2, withDebug), -1);
  EXPECT_TRUE(b.debug);
}

} // namespace
} // namespace GameplayTest

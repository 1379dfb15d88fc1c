// The drive from the game manager's side: the launch velocity, the planet frame and its distance, the end of a
// game with its coins and waits, the best score, the ball factors and the remote goals.
#include "GameplayFixture.h"

#include "engine/physics/PhysicsMaterial2D.h"
#include "gameplay/HighScoreFX.h"
#include "gameplay/ProgressionLog.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace GameplayTest {
namespace {

constexpr float Perimeter = 2 * 3.1415927f * PlanetAsset::StandardRadius;

class GameplayDriveTest : public GameplayFixture {
protected:
  void SetUp() override {
    // Fairway from the tee, a green from -30 to -33 degrees with its hole in the middle.
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 29.5f), PlanetFixture::Arc(Kind::Green, -30, 3)}));
  }

  // In play from the tee (state Fairway), then one frame with the ball `height` above the surface at `angle`:
  // the planet frame counts the turn, the frame after it the distance.
  void TravelTo(float angle, float height = 5) {
    body().SetPosition(At(angle, height));
    body().SetVelocity({0, 0});
    driver.Frames(1);
  }
  // A real drive from the tap, then the ball held still at the tee.
  void StartFairway() {
    gm().ResetGame();
    Drive(30);
    body().SetVelocity({0, 0});
  }
  int ExpectedDistance(float degrees) const { return static_cast<int>(degrees / 360.0f * Perimeter); }
  // Rests the ball on the green, away from its hole: the game turns to Green.
  void RestOnGreen() {
    TravelTo(-30.6f, 0.3f);
    ASSERT_TRUE(driver.FramesUntil([&] { return gm().gameState() == State::Green; }, 600));
  }
};

TEST_F(GameplayDriveTest, SwingFactorAndLaunchAngleFollowTheArrow) {
  struct Case {
    float arrow, swing;
  };
  const float power = config.game.GetPower(0) + config.game.GetBonusPower(0);
  for (const Case& c : {Case{0, 0.5f}, Case{15, 0.75f}, Case{30, 1.0f}, Case{45, 0.75f}, Case{60, 0.5f}}) {
    SCOPED_TRACE(c.arrow);
    gm().ResetGame();
    gm().StartGame(c.arrow);
    const Engine::Vec2 v = gm().lastLaunchVelocity();
    const float r = gm().lastLaunchRandom();
    EXPECT_GE(r, 0.95f);
    EXPECT_LE(r, 1.05f);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), r * c.swing * power, 1e-3f);
    EXPECT_NEAR(std::atan2(v.y, v.x) * 57.29578f, c.arrow * 0.9f, 1e-3f);
    EXPECT_EQ(gm().gameState(), State::Fairway);
  }
}

TEST_F(GameplayDriveTest, AtLevelZeroWithTheStartingBallThePowerIsTheBasePower) {
  ASSERT_EQ(datas->strengthLevel(), 0);
  ASSERT_EQ(datas->speedLevel(), 0);
  gm().StartGame(30);
  const Engine::Vec2 v = gm().lastLaunchVelocity();
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y) / gm().lastLaunchRandom(), config.game.GetPower(0), 1e-3f);
}

TEST_F(GameplayDriveTest, BallThreeTriplesPowerAndEarningsAndBallFiveDoublesTheBounceLevel) {
  datas->SetBounceLevel(3);
  struct Case {
    int ball;
    float power;
    float earning;
    int bounceLevel;
  };
  const float base = config.game.GetPower(0);
  for (const Case& c : {Case{0, 1, 1, 3}, Case{3, 3, 3, 3}, Case{5, 1, 1, 6}}) {
    SCOPED_TRACE(c.ball);
    datas->SetSelectedBallId(c.ball);
    gm().ResetGame();
    // The bounce of the ground is set by the tap.
    ASSERT_TRUE(driver.FramesUntil([&] { return gm().armed(); }, 60));
    arrow->angle = 24; // outside the perfect window: swing factor 0.9
    driver.Primary();
    EXPECT_TRUE(driver.FramesUntil([&] { return gm().playing(); }, 60));
    EXPECT_FLOAT_EQ(gm().m_bounceMaterial->bounciness(), config.game.GetBounciness(c.bounceLevel));
    EXPECT_FLOAT_EQ(gm().m_greenMaterial->bounciness(), 0.5f * config.game.GetBounciness(c.bounceLevel));
    ASSERT_TRUE(driver.FramesUntil([&] { return gm().gameState() == State::Fairway; }, 120));
    const Engine::Vec2 v = gm().lastLaunchVelocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y) / gm().lastLaunchRandom(), 0.9f * base * c.power, 1e-2f);
    // Earnings at a known distance.
    TravelTo(-12);
    const int distance = gm().distance();
    ASSERT_EQ(distance, ExpectedDistance(12));
    gm().AddCurrencies(1);
    EXPECT_EQ(gm().lastEarnedCoins(), static_cast<int>(c.earning * static_cast<float>(distance) *
                                                       config.game.baseCoinMultiplier * config.game.moneyMultiplier));
    gm().StopGame();
    driver.Frames(60);
  }
}

TEST_F(GameplayDriveTest, PlanetFrameCountsClockwiseTurnsAcrossTheBottomAndBackwards) {
  StartFairway();
  TravelTo(-90);
  TravelTo(-179);
  // Past the bottom the angle jumps to about +179: two more degrees clockwise, not 358 back.
  TravelTo(179);
  EXPECT_NEAR(gm().totalRotation(), 181.0f, 1e-2f);
  EXPECT_NEAR(gm().lastAngle(), 179.0f, 1e-2f);
  EXPECT_EQ(gm().distance(), ExpectedDistance(181));
  // Rolling back counter-clockwise lowers the rotation and the distance.
  TravelTo(-178);
  EXPECT_NEAR(gm().totalRotation(), 178.0f, 1e-2f);
  EXPECT_EQ(gm().distance(), ExpectedDistance(178));
}

TEST_F(GameplayDriveTest, ABallThatEndsBehindTheTeeHasTravelledNoDistanceAndPaysNothing) {
  std::vector<int> shown;
  gm().onDistanceChange.Subscribe([&](int d) { shown.push_back(d); });
  StartFairway();
  TravelTo(-3);
  // It rolls back past the tee and comes to rest a few degrees behind it.
  TravelTo(2);
  TravelTo(4);
  EXPECT_LT(gm().totalRotation(), 0.0f) << "the planet frame still follows the ball backwards";
  gm().StopGame();
  EXPECT_EQ(gm().distance(), 0);
  EXPECT_EQ(gm().lastEarnedCoins(), 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(*std::min_element(shown.begin(), shown.end()), 0);
}

TEST_F(GameplayDriveTest, VelocityTurnsWithThePlanetAndGravityFollowsTheBall) {
  StartFairway();
  TravelTo(-10);
  // A ball moving straight right in the world keeps its angle to the local vertical as it goes round.
  body().SetVelocity({5, 0});
  body().SetPosition(At(-12, 5));
  gm().FixedUpdate();
  const Engine::Vec2 v = body().velocity();
  EXPECT_NEAR(std::atan2(v.y, v.x) * 57.29578f, -2.0f, 1e-2f);
  const Engine::Vec3 g = driver.app().physics().globalGravity();
  const Engine::Vec2 down = Centre() - At(-12, 5);
  EXPECT_NEAR(std::atan2(g.y, g.x), std::atan2(down.y, down.x), 1e-4f);
  EXPECT_NEAR(std::sqrt(g.x * g.x + g.y * g.y), 9.81f, 1e-4f);
}

TEST_F(GameplayDriveTest, TheStopCountsThePhysicsStepsSinceTheLastFrame) {
  StartFairway();
  TravelTo(-10);
  ASSERT_EQ(gm().distance(), ExpectedDistance(10));
  // One more physics step with no frame after it, then the stop.
  body().SetPosition(At(-11, 5));
  gm().FixedUpdate();
  EXPECT_EQ(gm().distance(), ExpectedDistance(10));
  gm().StopGame();
  EXPECT_EQ(gm().distance(), ExpectedDistance(11));
}

TEST_F(GameplayDriveTest, OnTheGreenTheDistanceStaysWhereTheBallLanded) {
  StartFairway();
  RestOnGreen();
  const int landed = gm().distance();
  EXPECT_GT(landed, ExpectedDistance(30));
  const float rotation = gm().totalRotation();
  TravelTo(-60);
  driver.Frames(5);
  EXPECT_EQ(gm().distance(), landed);
  EXPECT_FLOAT_EQ(gm().totalRotation(), rotation);
  gm().StopGame(); // the player gives up
  EXPECT_EQ(gm().lastEarnedCoins(), static_cast<int>(static_cast<float>(landed) * config.game.baseCoinMultiplier));
}

TEST_F(GameplayDriveTest, TheBestScoreIsOnlyRaised) {
  struct Case {
    int before, after;
  };
  for (const Case& c : {Case{5000, 5000}, Case{50, ExpectedDistance(12)}}) {
    datas->SetWorldBestScore(0, c.before);
    StartFairway();
    TravelTo(-12);
    gm().StopGame();
    EXPECT_EQ(datas->GetWorldBestScore(0), c.after);
    driver.Frames(60);
  }
}

TEST_F(GameplayDriveTest, CoinsAndWaitByHowTheGameEnded) {
  const auto& m = config.game.holescoreMultipliers;
  struct Case {
    const char* name;
    std::function<void()> play;
    State state;
    Hole hole;
    int multiplier; // 0: nothing paid
    float wait;
  };
  const std::vector<Case> cases = {
      {"plain drive",
       [&] {
         TravelTo(-12);
         gm().StopGame();
       },
       State::Fairway, Hole::None, 1, 0.7f},
      {"drive straight into a hole",
       [&] {
         TravelTo(-12);
         ball().StopInHole();
       },
       State::Fairway, Hole::Albatros, m[2], 3},
      {"drive touching the green just before the hole",
       [&] {
         TravelTo(-30.6f, 0.3f);
         ASSERT_TRUE(driver.FramesUntil([&] { return ball().isOnGreen(); }, 120));
         ball().StopInHole();
       },
       State::Fairway, Hole::Albatros, m[2], 3},
      {"drive rolling in across the green",
       [&] {
         TravelTo(-30.6f, 0.3f);
         ASSERT_TRUE(driver.FramesUntil([&] { return ball().isOnGreen(); }, 120));
         driver.Frames(16); // more than 0.2 s on the green, not yet at rest
         ball().StopInHole();
       },
       State::Fairway, Hole::Eagle, m[1], 2},
      {"given up on the green",
       [&] {
         RestOnGreen();
         gm().StopGame();
       },
       State::Green, Hole::None, 1, 0},
      {"putt holed",
       [&] {
         RestOnGreen();
         ball().StopInHole();
       },
       State::Green, Hole::Birdie, m[0], 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFairway();
    int overs = 0;
    const auto handle = gm().onGameOver.Subscribe([&] { ++overs; });
    c.play();
    EXPECT_EQ(gm().gameState(), c.state);
    EXPECT_EQ(gm().holeScore(), c.hole);
    EXPECT_FALSE(gm().playing());
    const float expected = static_cast<float>(c.multiplier * gm().distance()) * config.game.baseCoinMultiplier *
                           config.game.moneyMultiplier * static_cast<float>(datas->GetWorldMultiplier(0));
    EXPECT_GT(gm().distance(), 0);
    EXPECT_EQ(gm().lastEarnedCoins(), static_cast<int>(expected));
    EXPECT_FLOAT_EQ(gm().lastGameOverWait(), c.wait);
    // onGameOver comes after the wait on the game clock, once.
    const int frames = static_cast<int>(std::lround(c.wait * 60));
    if (frames > 2) {
      driver.Frames(frames - 2);
      EXPECT_EQ(overs, 0);
    }
    driver.Frames(4);
    EXPECT_EQ(overs, 1);
    // A late second stop of the same game neither pays again nor ends it twice.
    gm().StopGame();
    driver.Frames(200);
    EXPECT_EQ(overs, 1);
    gm().onGameOver.Unsubscribe(handle);
  }
}

TEST_F(GameplayDriveTest, AStopBeforeTheDrivePaysNothingAndStillEndsTheGame) {
  int overs = 0;
  gm().onGameOver.Subscribe([&] { ++overs; });
  gm().StopGame();
  EXPECT_EQ(gm().lastEarnedCoins(), 0);
  EXPECT_FLOAT_EQ(gm().lastGameOverWait(), 0.7f);
  driver.Frames(43);
  EXPECT_EQ(overs, 1);
}

TEST_F(GameplayDriveTest, TheFirstGameWithTheGoldenBallIsGreetedOnce) {
  datas->SetSelectedBallId(1);
  ASSERT_FALSE(datas->alreadyUsedAGoldenBall());
  gm().ResetGame();
  gm().StartGame(30);
  EXPECT_TRUE(datas->alreadyUsedAGoldenBall());
  EXPECT_TRUE(gm().ResetGame());
  EXPECT_FALSE(gm().ResetGame());
  gm().StartGame(30);
  EXPECT_FALSE(gm().ResetGame());
  EXPECT_FLOAT_EQ(gm().earningMultiplier(), 3.0f);
}

TEST_F(GameplayDriveTest, ADriveTapsOnceStrikesThroughTheGolferAndCountsTheShot) {
  std::vector<std::string> lines;
  const auto handle = Quillo::ProgressionLog::onLine().Subscribe([&](const std::string& l) { lines.push_back(l); });
  int starts = 0;
  gm().onStartGame.Subscribe([&] { ++starts; });
  Drive(30);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(gm().armed());
  // A second tap during the drive does nothing.
  driver.Primary();
  driver.Frames(60);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(preferences.GetInt("ShootCountFunnel"), 1);
  EXPECT_GT(preferences.GetFloat("ShootTimeFunnel"), 0.5f);
  EXPECT_EQ(datas->lifetimeShots(), 1);
  // The whole drive: the ball flies, lands and rests; the game ends and pays for its distance.
  ASSERT_TRUE(driver.FramesUntil([&] { return !gm().playing() || gm().gameState() == State::Green; }, 60 * 60));
  if (gm().playing()) gm().StopGame(); // resting on the green: given up
  EXPECT_GT(gm().distance(), 100);
  Quillo::ProgressionLog::onLine().Unsubscribe(handle);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"Level\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"Start\""), std::string::npos);
  EXPECT_NE(lines.back().find("\"score\":" + std::to_string(gm().distance())), std::string::npos);
  // The next game is armed half a second after the reset.
  gm().ResetGame();
  driver.Frames(29);
  EXPECT_FALSE(gm().armed());
  driver.Frames(2);
  EXPECT_TRUE(gm().armed());
}

class GameplayShotCountTest : public GameplayFixture {};

// The shot counts come from files anyone can edit (the preferences and the save): a drive never wraps them
// past the largest number they hold, and a negative funnel count starts again from none.
TEST_F(GameplayShotCountTest, ADriveCountsItsShotWithoutWrappingTheCountsReadFromTheFiles) {
  constexpr int Max = std::numeric_limits<int>::max();
  struct Case {
    int storedFunnel, storedLifetime;
    int funnel, lifetime; // after one drive
  };
  for (const Case& c : {Case{Max, Max, Max, Max}, Case{Max - 1, Max - 1, Max, Max}, Case{41, 7, 42, 8},
                        Case{-5, 0, 1, 1}, Case{-Max - 1, 0, 1, 1}}) {
    SCOPED_TRACE(c.storedFunnel);
    preferences.SetInt("ShootCountFunnel", c.storedFunnel);
    beforeBuild = [&] { datas->SetLifetimeShots(c.storedLifetime); };
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 60)}));
    std::vector<std::string> lines;
    const auto handle = Quillo::ProgressionLog::onLine().Subscribe([&](const std::string& l) { lines.push_back(l); });
    Drive(30);
    Quillo::ProgressionLog::onLine().Unsubscribe(handle);
    EXPECT_EQ(preferences.GetInt("ShootCountFunnel"), c.funnel);
    EXPECT_EQ(datas->lifetimeShots(), c.lifetime);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("\"num\":" + std::to_string(c.funnel) + "}"), std::string::npos) << lines[0];
  }
}

class GameplayBestMarkerTest : public GameplayFixture {};

TEST_F(GameplayBestMarkerTest, PassingTheBestDistanceBurstsTheMarkerAndSlowsTimeRollingBackResetsIt) {
  config.game.useNewFXs = true;
  beforeBuild = [&] { datas->SetWorldBestScore(0, 100); };
  Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 40)}));
  Quillo::HighScoreFX& marker = *game.highScore;
  EXPECT_NEAR(gm().bestScoreAngle(), 100 / Perimeter * 360, 1e-4f);
  EXPECT_TRUE(marker.gameObject().activeSelf());
  EXPECT_NEAR(marker.transform().localRotationZ(), -gm().bestScoreAngle(), 1e-4f);
  Drive(20);
  // Two frames: after the slow motion a physics step (0.02 s) is longer than a frame.
  auto travel = [&](float angle) {
    body().SetPosition(At(angle, 5));
    body().SetVelocity({0, 0});
    driver.Frames(2);
  };
  travel(-11);
  EXPECT_EQ(marker.hitsPlayed(), 0);
  travel(-12.5f);
  EXPECT_EQ(marker.hitsPlayed(), 1);
  EXPECT_FALSE(marker.idleShowing());
  // The slow motion: time nearly stops, then comes back, and physics ends at 50 steps a second.
  EXPECT_LT(driver.app().time().timeScale, 1.0f);
  ASSERT_TRUE(driver.FramesUntil([&] { return driver.app().time().timeScale < 0.02f; }, 30));
  ASSERT_TRUE(driver.FramesUntil([&] { return driver.app().time().timeScale == 1.0f; }, 3000));
  EXPECT_FLOAT_EQ(driver.app().time().fixedDeltaTime, 0.02f);
  // Back below the best: the idle sparkle again; forward again: a second burst.
  travel(-11.5f);
  EXPECT_TRUE(marker.idleShowing());
  travel(-12.5f);
  EXPECT_EQ(marker.hitsPlayed(), 2);
}

class GameplayRemoteGoalsTest : public GameplayFixture {};

TEST_F(GameplayRemoteGoalsTest, RemoteGoalsReplaceTheConfiguredOnesOnlyWhenTheyParse) {
  struct Case {
    std::optional<std::string> remote;
    std::vector<float> goals;
  };
  const std::vector<float> configured = config.game.characterUnlockDistance;
  const std::vector<Case> cases = {
      {"100, 250,900", {100, 250, 900}}, {std::nullopt, configured}, {"", configured},
      {"100,abc", configured},           {"100,,200", configured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote.value_or("(missing)"));
    config.game.characterUnlockDistance = configured;
    context.remoteString = [&](const std::string& key) {
      return key == "CharacterUnlockDistance" ? c.remote : std::nullopt;
    };
    Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 10)}));
    EXPECT_EQ(config.game.characterUnlockDistance, c.goals);
  }
}

} // namespace
} // namespace GameplayTest

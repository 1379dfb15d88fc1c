// The ball on small planets: rolling drag and rest, water, sand, obstacles, birds and holes.
#include "GameplayFixture.h"

#include "engine/physics/CircleCollider2D.h"
#include "world/GreenMesh.h"
#include "world/WorldLayers.h"

#include <algorithm>
#include <vector>

namespace GameplayTest {
namespace {

// Throws a ball onto small planets built from arcs and checks what the ground, water, sand,
// obstacles, birds and holes do to its speed, drag and play state. Each test builds its planet
// first, which subscribes the shared counters to the ball's events. It then sets the ball's
// position and velocity by hand, so most tests need no drive, and steps frames until the expected
// event or a frame limit. The counters keep adding up within a test, so a test that builds several
// planets clears the ones it checks before each case.
float Speed(Engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

class GameplayBallTest : public GameplayFixture {
protected:
  std::vector<Type> landings;
  int stops = 0;
  int greens = 0;
  int holes = 0;

  // The obstacles go into the asset before Build, which takes the finished asset. The
  // subscriptions come after it, because they belong to the ball of the planet just built, and
  // before the settling frames, so events raised on the tee are recorded too.
  void BuildWith(std::vector<PlanetAsset::Arc> arcs, std::vector<PlanetAsset::Obstacle> obstacles = {}) {
    PlanetAsset asset = StandardPlanet(std::move(arcs));
    asset.obstacles = std::move(obstacles);
    Build(asset);
    ball().onLand.Subscribe([this](Type t) { landings.push_back(t); });
    ball().onStop.Subscribe([this] { ++stops; });
    ball().onGreen.Subscribe([this](GreenMesh*) { ++greens; });
    ball().onStopInHole.Subscribe([this](float) { ++holes; });
    driver.Frames(30); // the ball settles on the tee
  }
  // The ball in play (no drive: the planet frame stays still) at a point with a velocity.
  void Throw(Engine::Vec2 position, Engine::Vec2 velocity, bool perfect = false) {
    body().SetPosition(position);
    body().SetVelocity(velocity);
    ball().Play(perfect);
  }
  // Measured between the two centres, so it compares directly with StandardRadius at whatever
  // angle the ball lies.
  float Radius() { return Speed(body().position() - Centre()); }
  bool Landed(Type t) const { return std::find(landings.begin(), landings.end(), t) != landings.end(); }
  // The index follows the order of the children under the obstacles' parent. The result is
  // dereferenced unchecked, so the child must exist and carry a WorldElement.
  WorldElement& Obstacle(std::size_t i) {
    return *planet->m_obstaclesParent->GetChild(i)->gameObject().GetComponent<WorldElement>();
  }
};

TEST_F(GameplayBallTest, RollingOnLevelGroundBuildsDragUntilTheBallRests) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  Throw(At(-1, 0.0f), Along(-1, 6, 0));
  // On the ground: every step adds 0.1 to both drags.
  ASSERT_TRUE(driver.FramesUntil([&] { return body().drag() > 0.25f; }, 120));
  // Above 0.25 the ball has had several steps of contact, so the next frame measures steady
  // rolling. The 0.1 difference holds only while one frame runs one physics step.
  const float drag = body().drag();
  const float angular = body().angularDrag();
  driver.Frames(1);
  EXPECT_NEAR(body().drag() - drag, 0.1f, 1e-4f);
  EXPECT_NEAR(body().angularDrag() - angular, 0.1f, 1e-4f);
  ASSERT_TRUE(driver.FramesUntil([&] { return stops == 1; }, 600));
  EXPECT_FALSE(ball().playing());
  EXPECT_LT(Speed(body().velocity()), 0.01f);
  EXPECT_TRUE(Landed(Type::Fair));
  EXPECT_EQ(greens, 0);
}

TEST_F(GameplayBallTest, ABallInTheAirHasNoDragAndIsPulledHarderHighUp) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  struct Case {
    float height, pull;
  };
  // The ball starts at rest, so all its speed comes from gravity. At height 5 one frame adds about
  // 9.81 / 60 = 0.16, and times 60 that gives the pull back; at height 40 the expected pull is
  // 39.24.
  for (const Case& c : {Case{5, 9.81f}, Case{40, 9.81f * 4}}) {
    SCOPED_TRACE(c.height);
    Throw(At(-3, c.height), {0, 0});
    driver.Frames(1);
    const float v0 = Speed(body().velocity());
    driver.Frames(1);
    EXPECT_NEAR((Speed(body().velocity()) - v0) * 60.0f, c.pull, c.pull * 0.05f);
    EXPECT_EQ(body().drag(), 0.0f);
    EXPECT_EQ(body().angularDrag(), 1.0f);
  }
}

TEST_F(GameplayBallTest, WaterTakesTheBallToLayerEightAndItSinksToThePondFloor) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 2), PlanetFixture::Arc(Kind::Water, -2.5f, 3),
             PlanetFixture::Arc(Kind::Fair, -5.5f, 10)});
  Throw(At(-4, 3), Along(-4, 2, -3));
  ASSERT_TRUE(driver.FramesUntil([&] { return ball().isInWater(); }, 120));
  // Entering the water is itself the stop, while the ball is still moving. The same count after
  // the ball has settled shows that coming to rest on the floor does not raise a second one.
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(ball().playing());
  EXPECT_EQ(ball().gameObject().layer(), WorldLayers::SunkBall);
  EXPECT_FLOAT_EQ(body().drag(), 10.0f);
  EXPECT_TRUE(Landed(Type::Water));
  // It passes the surface and comes to rest on the floor of the pond.
  driver.Seconds(8);
  const float settled = Radius();
  // The two bounds place the ball's centre between 0.55 and 3.2 below the standard radius, so it
  // neither floats at the surface nor falls through the floor.
  EXPECT_LT(settled, PlanetAsset::StandardRadius - 0.35f - 0.2f);
  EXPECT_GT(settled, PlanetAsset::StandardRadius - 3.0f - 0.2f);
  driver.Seconds(2);
  EXPECT_NEAR(Radius(), settled, 0.02f);
  EXPECT_LT(Speed(body().velocity()), 0.05f);
  EXPECT_EQ(stops, 1);
}

TEST_F(GameplayBallTest, SandStopsTheBallDeadUnlessAFastPerfectBallSkipsOffIt) {
  struct Case {
    bool perfect;
    float speed;
    bool stops;
  };
  // The first two cases each lack one condition, speed or a perfect shot, and both stop. Only the
  // third has both and stays in play.
  for (const Case& c : {Case{false, 30, true}, Case{true, 4, true}, Case{true, 30, false}}) {
    SCOPED_TRACE(testing::Message() << "perfect " << c.perfect << " speed " << c.speed);
    landings.clear();
    stops = 0;
    BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 1.5f), PlanetFixture::Arc(Kind::Bunker, -2, 4),
               PlanetFixture::Arc(Kind::Fair, -6, 20)});
    // Coming down steeply onto the sand.
    Throw(At(-3, 1.5f), Along(-3, c.speed * 0.2f, -c.speed), c.perfect);
    ASSERT_TRUE(driver.FramesUntil([&] { return Landed(Type::Bunker); }, 120));
    EXPECT_EQ(stops == 1, c.stops);
    EXPECT_EQ(ball().playing(), !c.stops);
    if (c.stops) {
      EXPECT_LT(Speed(body().velocity()), 0.01f);
    }
  }
}

TEST_F(GameplayBallTest, OnlyAFastPerfectBallBreaksAnObstacleAndOnlyOnce) {
  struct Case {
    bool perfect;
    float speed;
    bool breaks;
  };
  for (const Case& c : {Case{false, 40, false}, Case{true, 6, false}, Case{true, 15, true}}) {
    SCOPED_TRACE(testing::Message() << "perfect " << c.perfect << " speed " << c.speed);
    landings.clear();
    BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)}, {{"House1", -4, 0, 1, false}});
    // The reference stays usable after a break and a reset, since the house is switched off and on
    // again rather than destroyed.
    WorldElement& house = Obstacle(0);
    // Starts just short of the house at -4 degrees and flies level and clockwise, so it meets the
    // side wall rather than the roof.
    Throw(At(-3.55f, 0.6f), Along(-3.55f, c.speed, 0), c.perfect);
    ASSERT_TRUE(driver.FramesUntil([&] { return Landed(Type::Obstacle); }, 60));
    EXPECT_EQ(house.isDestroyed(), c.breaks);
    EXPECT_EQ(house.gameObject().activeSelf(), !c.breaks);
    if (c.breaks) {
      // Through the wall at 80 % of its speed, still going clockwise.
      const Engine::Vec2 v = body().velocity();
      // At speed 15 this expects 12, give or take 1.5.
      EXPECT_NEAR(Speed(v), 0.8f * c.speed, 0.1f * c.speed);
      EXPECT_GT(v.x, 0.0f);
      EXPECT_EQ(WorldElement::deactivatedElements().size(), 1u);
      // The next game brings it back, ready to break again.
      gm().ResetGame();
      EXPECT_TRUE(house.gameObject().activeSelf());
      EXPECT_FALSE(house.isDestroyed());
      landings.clear();
      Throw(At(-3.55f, 0.6f), Along(-3.55f, c.speed, 0), true);
      ASSERT_TRUE(driver.FramesUntil([&] { return Landed(Type::Obstacle); }, 60));
      EXPECT_TRUE(house.isDestroyed());
      // Still one after the second break: the reset emptied the list, or the first break would be
      // counted as well.
      EXPECT_EQ(WorldElement::deactivatedElements().size(), 1u);
    } else {
      driver.Frames(30);
      // The list is shared by all elements, so this also needs the earlier cases to have left
      // nothing in it. The extra frames give a late break time to show.
      EXPECT_TRUE(WorldElement::deactivatedElements().empty());
    }
  }
}

TEST_F(GameplayBallTest, ABirdIsSmashedWithoutSlowingTheBallAndComesBackAtTheReset) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  Engine::GameObject& bird = driver.scene().CreateObject("Bird");
  bird.SetLayer(WorldLayers::Triggers);
  bird.AddComponent<WorldElement>(Type::Bird);
  // A trigger reports the contact without pushing the ball, which is why the speed can stay the
  // same.
  bird.AddComponent<Engine::Physics::CircleCollider2D>(0.36f).SetTrigger(true);
  const Engine::Vec2 spot = At(-5, 8);
  bird.transform().SetPosition({spot.x, spot.y, 0});
  Throw(At(-4.7f, 8), Along(-4.7f, 20, 0));
  driver.Frames(1);
  const Engine::Vec2 before = body().velocity();
  ASSERT_TRUE(driver.FramesUntil([&] { return !bird.activeSelf(); }, 30));
  EXPECT_TRUE(bird.GetComponent<WorldElement>()->isDestroyed());
  EXPECT_EQ(game.feedback->birdSmashesPlayed(), 1);
  // The margin of 0.5 leaves room for what gravity changes between the two samples.
  EXPECT_NEAR(Speed(body().velocity()), Speed(before), 0.5f);
  EXPECT_TRUE(ball().playing());
  gm().ResetGame();
  EXPECT_TRUE(bird.activeSelf());
}

TEST_F(GameplayBallTest, ABallDroppingIntoTheHoleEndsTheDriveAsAnAlbatros) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 2), PlanetFixture::Arc(Kind::Green, -2.5f, 3),
             PlanetFixture::Arc(Kind::Fair, -5.5f, 10)});
  GreenMesh* green = nullptr;
  for (WorldElement* e : planet->m_worldElements)
    if (e->worldElementType() == Type::Green) green = e->GetComponent<GreenMesh>();
  ASSERT_NE(green, nullptr);
  const float holeAngle = green->GetHoleAngle({Centre().x, Centre().y, 0});
  // The game must be running for the hole to be scored and the game to end. The throw then
  // replaces the launch velocity with a straight fall into the hole.
  gm().StartGame(30);
  int overs = 0;
  gm().onGameOver.Subscribe([&] { ++overs; });
  Throw(At(holeAngle, 1.0f), Along(holeAngle, 0, -1));
  ASSERT_TRUE(driver.FramesUntil([&] { return holes == 1; }, 120));
  EXPECT_FALSE(ball().playing());
  // The ball drops in without resting on the green first, so the game is still in its Fairway
  // state and this is no Birdie.
  EXPECT_EQ(gm().holeScore(), Hole::Albatros);
  EXPECT_FLOAT_EQ(gm().lastGameOverWait(), 3.0f);
  // Just past the three second wait, so the end of the game must have been announced by now, and
  // once only.
  driver.Seconds(3.1);
  EXPECT_EQ(overs, 1);
}

TEST_F(GameplayBallTest, ABallThatSlipsThroughTheGroundIsStoppedInsteadOfFallingForEver) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 20)});
  Throw(At(-3, -2), {0, -5}); // in the ground, still fine: the ground is six deep
  driver.Frames(2);
  EXPECT_EQ(stops, 0);
  // Heights count upwards from the surface, so this is one unit deeper than the depth at which a
  // ball is given up as lost.
  Throw(At(-3, -Ball::LostDepth - 1), {0, -5});
  driver.Frames(2);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(ball().playing());
}

TEST_F(GameplayBallTest, AfterRestingOnAGreenSandHandsTheBallBackToTheGreen) {
  BuildWith({PlanetFixture::Arc(Kind::Fair, -0.5f, 2), PlanetFixture::Arc(Kind::Green, -2.5f, 3),
             PlanetFixture::Arc(Kind::Bunker, -5.5f, 3), PlanetFixture::Arc(Kind::Fair, -8.5f, 10)});
  Throw(At(-2.8f, 0.3f), {0, 0});
  ASSERT_TRUE(driver.FramesUntil([&] { return greens == 1; }, 300));
  EXPECT_TRUE(ball().wasOnGreen());
  // Resting on the green switches gravity off, so it has to be switched on again before the next
  // throw or the ball would not be pulled down.
  EXPECT_FALSE(ball().useGravity());
  // A putt that runs into the sand.
  ball().SetUseGravity(true);
  Throw(At(-6.5f, 1.0f), Along(-6.5f, 1, -4));
  ASSERT_TRUE(driver.FramesUntil([&] { return Landed(Type::Bunker); }, 120));
  // The sand raises the green event a second time instead of a stop, because the ball has already
  // rested on a green. Without that, a slow ball that is not perfect would stop dead here.
  EXPECT_EQ(greens, 2);
  EXPECT_EQ(stops, 0);
}

} // namespace
} // namespace GameplayTest

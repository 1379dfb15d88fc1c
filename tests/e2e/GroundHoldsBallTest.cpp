// The ball against the planet's ground: a drive that comes down at a shallow angle and high speed onto the
// finely sampled surface of an arc lands on it and never slips under it, while a ball sunk in a pond still
// sinks through the water's surface to the floor.
#include "support/PlanetFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/Ball.h"
#include "world/PlanetLoader.h"
#include "world/WorldLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Engine::Vec2;
using Engine::Physics::Rigidbody2D;

namespace {

// The game's planet size and its arcs' sampling (a hundred surface points a degree, about 0.08 units apart,
// closer than the ball is wide), and the game's ball.
constexpr float Radius = 477.464829f;
constexpr float BallRadius = 0.1f;
constexpr float ArcFrom = -1.0f, ArcWidth = 12.0f;

class GroundHoldsBallTest : public ::testing::Test {
protected:
  Engine::Testing::HeadlessDriver driver;
  void SetUp() override {
    driver.RegisterScene("Planet", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Planet"));
    driver.app().time().fixedDeltaTime = 0.02f; // the step the game runs at after its first slow motion
  }
  // The game's ball, pulled toward the centre of `planet` by its own gravity.
  Ball& MakeBall(const PlanetAsset& planet) {
    Engine::GameObject& object = driver.scene().CreateObject("Ball");
    object.SetLayer(WorldLayers::Ball);
    auto& body = object.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0);
    object.AddComponent<Engine::Physics::CircleCollider2D>(BallRadius);
    Ball& ball = object.AddComponent<Ball>();
    ball.Setup(planet.radius);
    ball.SetGravityCenter(planet.center);
    driver.Frames(1);
    return ball;
  }
};

struct Shot {
  float speed;   // along the surface, clockwise
  float descent; // toward the centre
};

// Rolling-height drives of the game: long flat ones and steeper ones, all fast.
constexpr Shot Shots[] = {{55, 5}, {50, 8}, {50, 14}, {45, 22}, {38, 33}, {25, 40}, {60, 10}, {42, 12}};

TEST_F(GroundHoldsBallTest, FastShallowDrivesLandOnAFinelySampledArc) {
  PlanetAsset::Arc arc = PlanetFixture::Arc(PlanetAsset::Kind::Fair, ArcFrom, ArcWidth);
  arc.shape.precision = static_cast<int>(ArcWidth * 100);
  arc.wave = Engine::AnimationCurve({{0, 0.3f}, {0.5f, 0.6f}, {1, 0.3f}});
  PlanetAsset planet = PlanetFixture::Planet({arc}, Radius);
  PlanetLoader::Build(driver.scene(), nullptr, planet);

  Ball& golfBall = MakeBall(planet);
  Rigidbody2D& ball = *golfBall.rigidbody;
  const Vec2 centre = planet.center;

  std::vector<std::string> fell;
  for (const Shot& shot : Shots) {
    // Each drive comes down on a slightly different spot, so the ball meets the surface between its points
    // in every way it can.
    for (int k = 0; k < 60; ++k) {
      const float angle = (-3.0f - 0.0491f * static_cast<float>(k)) * Engine::Deg2Rad; // game angle, clockwise < 0
      const Vec2 up{-std::sin(angle), std::cos(angle)};
      const Vec2 along{up.y, -up.x}; // clockwise, the way play runs
      ball.SetPosition(centre + up * (Radius + 1.2f));
      ball.SetVelocity(along * shot.speed - up * shot.descent);
      ball.SetAngularVelocity(0);
      golfBall.Play(false);
      driver.Seconds(0.4);
      const float height = glm::length(ball.position() - centre) - Radius;
      // The collider runs 0.1 under the drawn surface, which lies 0.3 to 0.6 above the radius here.
      if (height < 0.1f)
        fell.push_back("speed " + std::to_string(shot.speed) + " descent " + std::to_string(shot.descent) + " drive " +
                       std::to_string(k) + " ended " + std::to_string(height) + " from the radius");
    }
  }
  EXPECT_TRUE(fell.empty()) << fell.size() << " drives went under the ground, first: " << fell.front();
}

TEST_F(GroundHoldsBallTest, ABallThatStartsInsideTheGroundCanStillLeaveIt) {
  PlanetAsset planet = PlanetFixture::Planet({PlanetFixture::Arc(PlanetAsset::Kind::Fair, 2, 8)});
  PlanetLoader::Build(driver.scene(), nullptr, planet);
  Ball& ball = MakeBall(planet);
  const Vec2 up{-std::sin(-2 * Engine::Deg2Rad), std::cos(-2 * Engine::Deg2Rad)};
  ball.rigidbody->SetPosition(planet.center + up * (planet.radius - 1.0f));
  ball.rigidbody->SetVelocity(up * 60.0f); // out through the surface from below within one step
  driver.Frames(2);
  const float height = glm::length(ball.rigidbody->position() - planet.center) - planet.radius;
  EXPECT_GT(height, 0.5f) << "the ball was held under the surface it left";
}

TEST_F(GroundHoldsBallTest, ASunkBallStillSinksThroughThePondToItsFloor) {
  // The water's surface is a loop like the ground's, but the sunk ball's layer does not collide with it.
  PlanetAsset planet = PlanetFixture::Planet({PlanetFixture::Arc(PlanetAsset::Kind::Water, 2, 8)});
  PlanetLoader::Build(driver.scene(), nullptr, planet);
  Ball& ball = MakeBall(planet);
  const Vec2 up{-std::sin(-2 * Engine::Deg2Rad), std::cos(-2 * Engine::Deg2Rad)};
  ball.rigidbody->SetPosition(planet.center + up * (planet.radius + 0.5f));
  ball.StopInWater();
  ball.rigidbody->SetVelocity(-up * 30.0f); // thrown in hard: its centre crosses the surface within one step
  driver.Seconds(3);
  const float height = glm::length(ball.rigidbody->position() - planet.center) - planet.radius;
  // The water body's collider, and the pond's bottom: a chord between the pond's inner corners.
  const float surface = -0.35f - 0.1f, floor = -3.0f - planet.radius * (1 - std::cos(4 * Engine::Deg2Rad));
  EXPECT_LT(height, surface - 2.0f) << "the sunk ball stayed on the water";
  EXPECT_GT(height, floor) << "and rests on the pond floor";
  EXPECT_LT(glm::length(ball.rigidbody->velocity()), 0.1f);
}

} // namespace

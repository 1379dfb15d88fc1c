// A collider on its body's own object sits exactly at the body's origin however far out and turned the body
// was when the collider was built: a game must not play differently because its ball's shape was last rebuilt
// at the end of an earlier game, far out on the planet.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/HeadlessDriver.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::Physics;

namespace {

struct Drop {
  b2Vec2 shapeCentre{1, 1};
  b2Vec2 massCentre{1, 1};
  std::vector<b2Vec2> path;
};

// Flies the ball (under a turned holder, as the game's objects sit in its hierarchy) out with `velocity` and
// `spin` for a second, rebuilds its shape there, then drops it from the same place onto a floor and follows it.
Drop DropBallBuiltAfter(Vec2 velocity, float spin) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("Test", [](Scene&) {});
  EXPECT_TRUE(driver.LoadScene("Test"));
  Scene& scene = driver.scene();
  GameObject& floor = scene.CreateObject("Floor");
  floor.transform().SetPosition({0, -1, 0});
  floor.AddComponent<CircleCollider2D>(0.5f);
  GameObject& holder = scene.CreateObject("Holder");
  holder.transform().SetPosition({0.37f, -0.21f, 0});
  holder.transform().SetRotationZ(23.9f);
  GameObject& ball = scene.CreateObject("Ball");
  ball.transform().SetParent(&holder.transform());
  auto& body = ball.AddComponent<Rigidbody2D>();
  body.SetGravityScale(0);
  auto& circle = ball.AddComponent<CircleCollider2D>(0.1f);
  driver.Frames(1);
  body.SetVelocity(velocity);
  body.SetAngularVelocity(spin);
  driver.Frames(60);
  circle.SetRadius(0.1f + 1e-3f); // rebuilt out there
  driver.Frames(1);
  circle.SetRadius(0.1f);
  driver.Frames(1);

  ball.transform().SetPosition({0.003f, 0.2f, 0});
  ball.transform().SetRotationZ(0);
  body.SetVelocity({0, -0.5f}); // wakes a ball that slept at home
  body.SetAngularVelocity(0);
  body.SetGravityScale(1);
  driver.Frames(1);
  Drop drop;
  for (b2Body* b = driver.app().physics().native().GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_dynamicBody) continue;
    const auto* shape = static_cast<const b2CircleShape*>(b->GetFixtureList()->GetShape());
    drop.shapeCentre = shape->m_p;
    drop.massCentre = b->GetLocalCenter();
  }
  for (int i = 0; i < 40; ++i) {
    driver.Frames(1);
    drop.path.push_back({ball.transform().position().x, ball.transform().position().y});
  }
  return drop;
}

} // namespace

TEST(PhysicsOwnObjectCollider, AShapeBuiltFarOutAndTurnedIsCentredOnItsBodyExactly) {
  const Drop home = DropBallBuiltAfter({0, 0}, 0);
  struct Case {
    const char* name;
    Vec2 velocity;
    float spin;
  };
  const Case cases[] = {{"far out on the planet", {301.7f, -417.3f}, 0},
                        {"far out and spinning", {-466.1f, 129.9f}, 743.7f},
                        {"spinning at the tee", {0, 0}, -371.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drop drop = DropBallBuiltAfter(c.velocity, c.spin);
    EXPECT_EQ(drop.shapeCentre.x, 0.0f);
    EXPECT_EQ(drop.shapeCentre.y, 0.0f);
    EXPECT_EQ(drop.massCentre.x, 0.0f);
    EXPECT_EQ(drop.massCentre.y, 0.0f);
    ASSERT_EQ(drop.path.size(), home.path.size());
    for (std::size_t i = 0; i < drop.path.size(); ++i) {
      ASSERT_EQ(drop.path[i].x, home.path[i].x) << "step " << i;
      ASSERT_EQ(drop.path[i].y, home.path[i].y) << "step " << i;
    }
  }
}

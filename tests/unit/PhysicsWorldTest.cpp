/*
 * Runs the physics components in a headless engine and checks what a game would see: where bodies
 * end up, what queries hit and which shapes get built. The fixture loads an empty scene for each
 * test and its helpers fill it; the test then lets the driver run for frames or seconds and reads
 * transforms, bodies or query results. Where no frame has run yet, SyncTransforms brings the world
 * up to date first. The determinism test stands apart: it runs a scene of its own twice and
 * compares the recorded poses.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Physics;

namespace {

// A U open at the top, walls `wall` thick, bottom at y = 0.
std::vector<Vec2> Cup(float width, float height, float wall) {
  // The cup is centred on x = 0. Cup(4, 3, 0.3) has its outer walls at x = -2 and 2, its inner
  // walls at -1.7 and 1.7 and its inner floor at y = 0.3.
  float h = width / 2;
  return {
      {-h, 0},     {h, 0}, {h, height}, {h - wall, height}, {h - wall, wall}, {-h + wall, wall}, {-h + wall, height},
      {-h, height}};
}

std::vector<Vec2> Circle(float radius, int points) {
  std::vector<Vec2> p;
  for (int i = 0; i < points; ++i) {
    float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(points);
    p.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return p;
}

// Pulls its body towards a centre every physics step, as the game's ball does around its planet.
class CentralPull final : public Component {
public:
  explicit CentralPull(Vec2 centre) : m_centre(centre) {}
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody2D>();
    Vec2 d = m_centre - rb->position();
    float len = glm::length(d);
    // Scaling by the mass makes each ball accelerate at 9.81 whatever its mass. At the centre
    // there is no direction to pull in, and dividing by a length of zero would feed NaN into the
    // body.
    if (len > 1e-5f) rb->AddForce(d / len * 9.81f * rb->mass());
  }

private:
  Vec2 m_centre;
};

class PhysicsWorldFixture : public ::testing::Test {
protected:
  Testing::HeadlessDriver driver;
  void SetUp() override {
    driver.RegisterScene("Test", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Test"));
  }
  PhysicsWorld& world() { return driver.app().physics(); }
  GameObject& Object(const std::string& name, Vec2 at, int layer = 0) {
    GameObject& go = driver.scene().CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition({at.x, at.y, 0});
    return go;
  }
  GameObject& Ball(const std::string& name, Vec2 at, float radius = 0.25f) {
    GameObject& go = Object(name, at);
    go.AddComponent<Rigidbody2D>();
    go.AddComponent<CircleCollider2D>(radius);
    return go;
  }
  // Highest y the ball reaches within `seconds`.
  float Peak(GameObject& ball, double seconds) {
    // Starts below the heights used here, so the first frame replaces it. Heights are read once a
    // frame, 90 times for 1.5 seconds, so a top between two frames is seen slightly too low.
    float peak = -1e9f;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      driver.Frames(1);
      peak = std::max(peak, ball.transform().position().y);
    }
    return peak;
  }
};

} // namespace

TEST_F(PhysicsWorldFixture, ChangingASharedMaterialRetunesEveryColliderThatUsesIt) {
  auto ground = PhysicsMaterial2D::Create(0.4f, 0.0f, "ground");
  for (float x : {-5.0f, 5.0f})
    Object(x < 0 ? "Left" : "Right", {x, 0}).AddComponent<BoxCollider2D>(Vec2{4, 1}).SetSharedMaterial(ground);
  EXPECT_EQ(ground->userCount(), 2u);
  GameObject& resting = Ball("Resting", {-5, 3});
  GameObject& dropped = Ball("Dropped", {5, 20});
  dropped.GetComponent<Rigidbody2D>()->SetGravityScale(0); // held up until the material has changed

  // No bounce at first: a ball pushed into the ground stays down.
  driver.Seconds(2);
  float restY = resting.transform().position().y;
  // The box is 1 high around y = 0, so its top is at 0.5 and the ball of radius 0.25 rests at
  // 0.75.
  EXPECT_NEAR(restY, 0.75f, 0.02f);
  auto* rb = resting.GetComponent<Rigidbody2D>();
  rb->SetVelocity({0, -8});
  EXPECT_LT(Peak(resting, 1.5), restY + 0.05f);

  // Now the ground turns bouncy. The resting ball's contact already exists: it must take the new value too.
  ground->SetBounciness(0.8f);
  for (const char* name : {"Left", "Right"})
    EXPECT_FLOAT_EQ(driver.Find(name)->GetComponent<Collider2D>()->bounciness(), 0.8f);
  driver.Seconds(1);
  rb->SetVelocity({0, -8});
  EXPECT_GT(Peak(resting, 1.5), restY + 1.5f); // 0.8 * 8 = 6.4 up: about 2.1 units high

  // A collider built before the change bounces a fresh landing the same way.
  auto* drb = dropped.GetComponent<Rigidbody2D>();
  drb->SetPosition({5, 3});
  drb->SetGravityScale(1);
  driver.Seconds(0.8); // falls 2.25 and bounces
  // The ball lands after about 0.68 seconds at a speed of 6.6 and leaves at 0.8 of that, 5.3. This
  // lifts it some 1.4 above 0.75, to about 2.2, and the top comes after the wait above, so Peak
  // still sees it.
  EXPECT_GT(Peak(dropped, 1.0), 1.9f);
}

namespace {
// One scene, run from scratch: balls of several sizes, boxes and a concave body tumble into a cup under a
// central pull. Returns every body's pose at every step.
std::vector<float> RunTumbleScene() {
  Testing::HeadlessDriver d;
  d.RegisterScene("Tumble", [](Scene& s) {
    GameObject& cup = s.CreateObject("Cup");
    cup.AddComponent<PolygonCollider2D>().SetPath(0, Cup(8, 6, 0.5f));
    for (int i = 0; i < 12; ++i) {
      GameObject& b = s.CreateObject("Ball" + std::to_string(i));
      b.transform().SetPosition({-3.0f + 0.5f * static_cast<float>(i), 4.0f + 0.7f * static_cast<float>(i % 4), 0});
      auto& rb = b.AddComponent<Rigidbody2D>();
      // CentralPull takes the place of the world's gravity for these balls; the boxes and the hook
      // keep the ordinary one.
      rb.SetGravityScale(0);
      rb.SetVelocity({static_cast<float>(i % 3) - 1.0f, -2});
      b.AddComponent<CircleCollider2D>(0.1f + 0.03f * static_cast<float>(i))
          .SetSharedMaterial(PhysicsMaterial2D::Create(0.3f, 0.4f));
      b.AddComponent<CentralPull>(Vec2{0, -20});
    }
    for (int i = 0; i < 4; ++i) {
      GameObject& b = s.CreateObject("Box" + std::to_string(i));
      b.transform().SetPosition({-2.0f + 1.3f * static_cast<float>(i), 8, 0});
      b.transform().SetLocalRotationZ(17.0f * static_cast<float>(i));
      b.AddComponent<Rigidbody2D>();
      b.AddComponent<BoxCollider2D>(Vec2{0.6f, 0.3f});
    }
    GameObject& hook = s.CreateObject("Hook");
    hook.transform().SetPosition({0, 10, 0});
    hook.AddComponent<Rigidbody2D>();
    hook.AddComponent<PolygonCollider2D>().SetPath(0, Cup(1.5f, 1, 0.2f));
  });
  d.LoadScene("Tumble");
  std::vector<float> trace;
  // Taken once, so a body keeps its place in each frame's block: 12 balls, 4 boxes and the hook
  // make 17 bodies of 3 numbers, 51 per frame.
  std::vector<Rigidbody2D*> bodies = d.scene().FindObjectsOfType<Rigidbody2D>();
  for (int frame = 0; frame < 240; ++frame) {
    d.Frames(1);
    for (Rigidbody2D* rb : bodies) {
      trace.push_back(rb->position().x);
      trace.push_back(rb->position().y);
      trace.push_back(rb->rotation());
    }
  }
  return trace;
}
} // namespace

TEST(PhysicsDeterminism, TheSameSceneGivesBitIdenticalTrajectories) {
  std::vector<float> first = RunTumbleScene();
  std::vector<float> second = RunTumbleScene();
  ASSERT_EQ(first.size(), second.size());
  ASSERT_FALSE(first.empty());
  // Comparing bytes catches a difference in the last bit that a tolerance would hide. The size
  // check has to come first, as memcmp reads first.size() floats from both.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // And something did happen: the bodies moved.
  std::size_t perFrame = first.size() / 240;
  // Compares the first body's y after the last frame with its y after the first. Without this, a
  // scene in which nothing moves would pass as deterministic.
  EXPECT_GT(std::fabs(first[first.size() - perFrame + 1] - first[1]), 1.0f);
}

class ConcaveCup : public PhysicsWorldFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ConcaveCup, ABallComesToRestInsideTheCup) {
  bool dynamicCup = GetParam();
  GameObject& cup = Object("Cup", {0, 0});
  auto& collider = cup.AddComponent<PolygonCollider2D>();
  collider.SetPath(0, Cup(4, 3, 0.3f));
  if (dynamicCup) {
    // The top of this box meets the cup's bottom at y = 0; without it the dynamic cup would fall
    // away.
    Object("Floor", {0, -0.5f}).AddComponent<BoxCollider2D>(Vec2{20, 1});
    cup.AddComponent<Rigidbody2D>().SetMass(5);
  }
  GameObject& ball = Ball("Ball", {0.8f, 5}, 0.3f);
  driver.Seconds(5);

  world().SyncTransforms();
  // A Box2D polygon is convex, so the moving cup has to be made of several pieces, hence more than
  // one fixture. The static cup is built as a loop along its outline, which leaves the hollow
  // open.
  EXPECT_EQ(collider.builtAsLoop(), !dynamicCup);
  EXPECT_GT(collider.fixtureCount(), dynamicCup ? 1u : 0u);
  Vec3 p = cup.transform().InverseTransformPoint(ball.transform().position());
  // The inner wall is at 1.7 and the ball's radius is 0.3, so its centre can get to 1.4; the limit
  // of 1.45 leaves a little slack.
  EXPECT_LT(std::fabs(p.x), 2.0f - 0.3f - 0.25f) << "between the walls";
  EXPECT_NEAR(p.y, 0.3f + 0.3f, 0.05f) << "on the cup's floor";
  EXPECT_LT(glm::length(ball.GetComponent<Rigidbody2D>()->velocity()), 0.05f);
  EXPECT_TRUE(ball.GetComponent<Rigidbody2D>()->IsTouching(collider));
  if (dynamicCup) {
    EXPECT_NEAR(cup.transform().position().y, 0.0f, 0.05f) << "the cup stands on the floor";
  }
}

INSTANTIATE_TEST_SUITE_P(StaticAndDynamic, ConcaveCup, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DynamicCup" : "StaticCup"; });

TEST_F(PhysicsWorldFixture, BodiesAndTransformsFollowEachOther) {
  GameObject& ball = Ball("Ball", {0, 0});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  GameObject& arm = driver.scene().CreateObject("Arm", &ball.transform());
  arm.transform().SetLocalPosition({2, 0, 0});
  // The arm has no Rigidbody2D of its own, so its collider belongs to the ball's body and rides 2
  // units to its right.
  auto& tip = arm.AddComponent<CircleCollider2D>(0.5f);

  // Code moves the transform: the body jumps there, keeping z on the transform untouched.
  ball.transform().SetPosition({3, 4, -0.1f});
  driver.Frames(1);
  EXPECT_EQ(rb->position(), Vec2(3, 4));
  EXPECT_EQ(tip.attachedRigidbody(), rb);
  // The body moves: the transform follows, and the child collider with it.
  rb->SetVelocity({6, 0});
  driver.Seconds(0.5);
  Vec3 p = ball.transform().position();
  // Half a second at speed 6 takes x from 3 to 6, which puts the tip at (8, 4). The ray down at x
  // = 8 therefore meets its circle of radius 0.5 at y = 4.5.
  EXPECT_NEAR(p.x, 6.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 4.0f);
  EXPECT_FLOAT_EQ(p.z, -0.1f);
  RaycastHit2D hit = world().Raycast({8, 10}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, &tip);
  EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);

  // A static collider moved or scaled by code goes along.
  GameObject& block = Object("Block", {0, -10});
  block.AddComponent<BoxCollider2D>(Vec2{1, 1});
  EXPECT_TRUE(world().Raycast({0, -5}, {0, -1}, 10));
  // No frame runs between these changes and the rays, so a query has to take up moved transforms
  // by itself. The scale makes the box 2 high, with its top at -10 + 1 = -9.
  block.transform().SetPosition({20, -10, 0});
  block.transform().SetLocalScale({2, 2, 1});
  EXPECT_FALSE(world().Raycast({0, -5}, {0, -1}, 10));
  hit = world().Raycast({20, -5}, {0, -1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.y, -9.0f, 1e-3f);

  // Out of the simulation, the body neither moves nor is found; back in, it carries on.
  rb->SetSimulated(false);
  EXPECT_FALSE(world().Raycast({8, 10}, {0, -1}));
  driver.Seconds(0.5);
  EXPECT_NEAR(ball.transform().position().x, 6.0f, 1e-3f);
  rb->SetSimulated(true);
  EXPECT_TRUE(world().Raycast({8, 10}, {0, -1}));

  // Deactivating the body's object takes it out of the world; reactivating keeps its motion.
  ball.SetActive(false);
  EXPECT_FALSE(world().Raycast({8, 10}, {0, -1}));
  driver.Seconds(0.5);
  ball.SetActive(true);
  EXPECT_EQ(rb->velocity(), Vec2(6, 0));
  driver.Seconds(0.5);
  // Only the last half second counts: 6 + 6 * 0.5 = 9. Had the body moved while inactive, x would
  // be 12.
  EXPECT_NEAR(ball.transform().position().x, 9.0f, 1e-3f);
}

TEST_F(PhysicsWorldFixture, CollidersHangOnTheNearestRigidbody) {
  GameObject& crate = Object("Crate", {0, 5});
  auto& box = crate.AddComponent<BoxCollider2D>(Vec2{1, 1});
  world().SyncTransforms();
  EXPECT_EQ(box.attachedRigidbody(), nullptr) << "alone, the collider is static";

  auto& rb = crate.AddComponent<Rigidbody2D>();
  driver.Frames(1);
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  driver.Seconds(0.5);
  EXPECT_LT(crate.transform().position().y, 4.0f) << "now it falls";

  GameObject::Destroy(&rb);
  driver.Frames(2);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  float y = crate.transform().position().y;
  driver.Seconds(0.5);
  EXPECT_EQ(crate.transform().position().y, y) << "static again once the body is gone";
}

TEST_F(PhysicsWorldFixture, FastAndSpinningBodiesAreNotSlowedByTheStepLimits) {
  // Box2D moves a body at most 2 units and a quarter turn per step; an upgraded drive goes well beyond.
  GameObject& ball = Ball("Ball", {0, 0});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetAngularDrag(0);
  // At 60 steps a second this is 5 units per step, which takes three sub-steps of at most 2. The
  // spin is about 167 degrees per step, two quarter turns at most, so the travel sets the count.
  rb->SetVelocity({300, 0});
  rb->SetAngularVelocity(-10000);
  driver.Seconds(1);
  EXPECT_NEAR(ball.transform().position().x, 300.0f, 0.5f);
  EXPECT_NEAR(rb->rotation(), -10000.0f, 1.0f);
  EXPECT_GE(world().lastSubSteps(), 3);
}

TEST_F(PhysicsWorldFixture, DragMassAndImpulsesBehaveAsDocumented) {
  const float dt = driver.app().time().fixedDeltaTime;
  for (float drag : {0.0f, 1.0f, 10.0f}) {
    GameObject& ball = Ball("Ball", {0, 0});
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetDrag(drag);
    rb->SetVelocity({10, 0});
    driver.Frames(1);
    // Box2D's damping formula for one step, so the frame above must run exactly one. With a step
    // of 1/60 and a drag of 10 the speed falls from 10 to 10 / 1.1667, about 8.57.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + dt * drag), 1e-4f) << "drag " << drag;
    GameObject::Destroy(&ball);
    driver.Frames(1);
  }
  // Mass is the body's own, whatever the size of its shape.
  for (float radius : {0.1f, 2.0f}) {
    GameObject& ball = Ball("Heavy", {50, 0}, radius);
    auto* rb = ball.GetComponent<Rigidbody2D>();
    rb->SetMass(4);
    // The shape is in the world before the impulse, so a mass worked out from its area would show:
    // the two areas differ by a factor of 400. The speed must be 2 / 4 = 0.5 both times.
    world().SyncTransforms();
    rb->AddForce({2, 0}, Rigidbody2D::ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-5f) << "radius " << radius;
    GameObject::Destroy(&ball);
    driver.Frames(1);
  }
}

TEST_F(PhysicsWorldFixture, QueriesSeeLoopsFromInsideAndHonourLayerMasks) {
  GameObject& planet = Object("Planet", {0, 0}, 2);
  planet.AddComponent<PolygonCollider2D>().SetPath(0, Circle(50, 3600));
  GameObject& crate = Object("Crate", {0, 60}, 3);
  crate.AddComponent<BoxCollider2D>(Vec2{1, 1});
  GameObject& cloud = Object("Cloud", {0, 80}, 3);
  cloud.AddComponent<CircleCollider2D>(1.0f).SetTrigger(true);
  auto* ground = planet.GetComponent<Collider2D>();

  // A Box2D chain has no inside, so a point deep within the loop is found only if the world tests
  // the outline itself.
  EXPECT_EQ(world().OverlapPoint({0, 0}), ground) << "deep inside the loop";
  EXPECT_EQ(world().OverlapPoint({0, 49.5f}), ground);
  EXPECT_EQ(world().OverlapPoint({0, 55}), nullptr);
  EXPECT_EQ(world().OverlapPoint({0, 60}), crate.GetComponent<Collider2D>());
  EXPECT_EQ(world().OverlapPoint({0, 60}, LayerBit(2)), nullptr);
  // The circle reaches down to 49.5, half a unit into the planet. The next one spans 49 to 61,
  // which takes in planet and crate but not the cloud, whose lowest point is 79.
  EXPECT_EQ(world().OverlapCircle({0, 52}, 2.5f), ground);
  EXPECT_EQ(world().OverlapCircleAll({0, 55}, 6).size(), 2u);

  RaycastHit2D hit = world().Raycast({0, 100}, {0, -1}, 200);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, cloud.GetComponent<Collider2D>());
  // Stays off for the rest of the test: the rays below pass through the cloud, so RaycastAll finds
  // two colliders instead of three.
  world().queriesHitTriggers = false;
  hit = world().Raycast({0, 100}, {0, -1}, 200);
  EXPECT_EQ(hit.collider, crate.GetComponent<Collider2D>());
  EXPECT_NEAR(hit.point.y, 60.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 39.5f, 1e-3f);
  hit = world().Raycast({0, 100}, {0, -1}, 200, LayerBit(2));
  EXPECT_EQ(hit.collider, ground);
  EXPECT_NEAR(hit.point.y, 50.0f, 0.01f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  auto all = world().RaycastAll({0, 100}, {0, -1}, 200);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, crate.GetComponent<Collider2D>());
  EXPECT_EQ(all[1].collider, ground);
  EXPECT_FALSE(world().Raycast({0, 100}, {0, -1}, 20)) << "too short";
  EXPECT_FALSE(world().Raycast({0, 100}, {0, 0})) << "no direction";
}

TEST_F(PhysicsWorldFixture, BadShapesAreLeftOutWithoutBringingTheGameDown) {
  // Box2D asserts on degenerate shapes; content like this must only be logged.
  GameObject& body = Object("Body", {0, 0});
  body.AddComponent<Rigidbody2D>();
  auto& flat = body.AddComponent<PolygonCollider2D>();
  // Points on one line enclose no area, the second triangle is smaller than Box2D's slop of 0.005,
  // and the third has a NaN coordinate. All sit on one collider, which must end with no fixture.
  flat.SetPath(0, {{0, 0}, {1, 0}, {2, 0}});
  flat.SetPath(1, {{0, 0}, {0.001f, 0}, {0, 0.001f}});
  flat.SetPath(2, {{0, 0}, {NAN, 1}, {1, 1}});
  auto& emptyBox = body.AddComponent<BoxCollider2D>(Vec2{0, 0});
  auto& noCircle = body.AddComponent<CircleCollider2D>(-1.0f);
  auto& crossing = body.AddComponent<PolygonCollider2D>();
  crossing.SetPath(0, {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}});
  GameObject& still = Object("Still", {5, 0});
  // There is no Rigidbody2D here, so the tiny outline and the zero-length edge are tried as static
  // shapes, where outlines become loops instead of polygons.
  auto& dot = still.AddComponent<PolygonCollider2D>();
  dot.SetPath(0, {{0, 0}, {0.002f, 0}, {0.002f, 0.002f}});
  auto& edge = still.AddComponent<EdgeCollider2D>(std::vector<Vec2>{{0, 0}, {0, 0}});

  driver.Seconds(0.5);
  EXPECT_EQ(flat.fixtureCount(), 0u);
  EXPECT_EQ(emptyBox.fixtureCount(), 0u);
  EXPECT_EQ(noCircle.fixtureCount(), 0u);
  EXPECT_EQ(dot.fixtureCount(), 0u);
  EXPECT_EQ(edge.fixtureCount(), 0u);
  EXPECT_GT(crossing.fixtureCount(), 0u) << "a crossing outline keeps what could be built";
  EXPECT_TRUE(std::isfinite(body.transform().position().y));
}

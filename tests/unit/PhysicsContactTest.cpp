#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Physics;

namespace {

// Writes down every contact hook it receives, and the body's velocity as FixedUpdate last saw it (the
// velocity going into the physics step that follows).
class ContactLog final : public Component {
public:
  struct Entry {
    std::string kind;
    std::string other;
    Vec2 relativeVelocity{0, 0};
    Vec2 normal{0, 0};
    Vec2 point{0, 0};
    int contactCount = 0;
    Vec2 velocityIntoStep{0, 0};
    bool otherIsRigidbody = false;
  };
  std::vector<Entry> entries;
  Vec2 velocityIntoStep{0, 0};
  std::function<void(const Collision2D&)> onEnter;
  int* enterTally = nullptr; // outlives the log when the object is destroyed

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries)
      n += e.kind == kind;
    return n;
  }
  const Entry* First(const std::string& kind) const {
    for (const auto& e : entries)
      if (e.kind == kind) return &e;
    return nullptr;
  }

  void FixedUpdate() override {
    if (auto* rb = GetComponent<Rigidbody2D>()) velocityIntoStep = rb->velocity();
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Record("enter", c);
    if (enterTally) ++*enterTally;
    if (onEnter) onEnter(c);
  }
  void OnCollisionExit2D(const Collision2D& c) override { Record("exit", c); }
  void OnTriggerEnter2D(Collider2D& other) override { entries.push_back({"trigger-enter", other.gameObject().name()}); }
  void OnTriggerExit2D(Collider2D& other) override { entries.push_back({"trigger-exit", other.gameObject().name()}); }

private:
  void Record(const char* kind, const Collision2D& c) {
    Entry e{kind, c.collider->gameObject().name(), c.relativeVelocity};
    e.contactCount = c.contactCount();
    if (c.contactCount() > 0) {
      e.normal = c.GetContact(0).normal;
      e.point = c.GetContact(0).point;
    }
    e.velocityIntoStep = velocityIntoStep;
    e.otherIsRigidbody = c.rigidbody != nullptr;
    entries.push_back(e);
  }
};

struct PhysicsContacts : ::testing::Test {
  Testing::HeadlessDriver driver;
  void SetUp() override {
    driver.RegisterScene("Test", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Test"));
  }
  PhysicsWorld& world() { return driver.app().physics(); }

  GameObject& Ball(const std::string& name, Vec2 at, float radius = 0.25f, int layer = 0) {
    GameObject& go = driver.scene().CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition({at.x, at.y, 0});
    go.AddComponent<Rigidbody2D>();
    go.AddComponent<CircleCollider2D>(radius);
    return go;
  }
  GameObject& Floor(const std::string& name, Vec2 at, Vec2 size, int layer = 0) {
    GameObject& go = driver.scene().CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition({at.x, at.y, 0});
    go.AddComponent<BoxCollider2D>(size);
    return go;
  }
};

} // namespace

TEST_F(PhysicsContacts, EnterReportsTheVelocityFromBeforeTheBounce) {
  auto bouncy = PhysicsMaterial2D::Create(0.4f, 0.6f);
  GameObject& floor = Floor("Floor", {0, 0}, {20, 1});
  floor.GetComponent<Collider2D>()->SetSharedMaterial(bouncy);
  auto& floorLog = floor.AddComponent<ContactLog>();
  GameObject& ball = Ball("Ball", {0, 5});
  auto& log = ball.AddComponent<ContactLog>();
  auto* rb = ball.GetComponent<Rigidbody2D>();

  ASSERT_TRUE(driver.FramesUntil([&] { return log.Count("enter") > 0; }, 120));
  const auto& e = *log.First("enter");
  EXPECT_EQ(e.other, "Floor");
  EXPECT_FALSE(e.otherIsRigidbody);
  // Other minus self, with the floor still: the ball's incoming velocity reversed, exactly as it went into
  // the step, although the solver has already bounced the ball by the time the hook runs.
  EXPECT_EQ(e.relativeVelocity, -e.velocityIntoStep);
  EXPECT_GT(e.relativeVelocity.y, 8.0f); // fell about 4.25 units: sqrt(2 g h) = 9.1
  EXPECT_LT(e.relativeVelocity.y, 10.0f);
  EXPECT_GT(rb->velocity().y, 0.0f) << "the bounce happened in the same step";
  ASSERT_GE(e.contactCount, 1);
  EXPECT_NEAR(e.normal.x, 0.0f, 1e-4f);
  EXPECT_NEAR(e.normal.y, 1.0f, 1e-4f) << "normal points from the floor towards the ball";
  EXPECT_NEAR(e.point.y, 0.5f, 0.05f);

  // The floor hears of it too, from its own side.
  const auto* f = floorLog.First("enter");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->other, "Ball");
  EXPECT_TRUE(f->otherIsRigidbody);
  EXPECT_EQ(f->relativeVelocity, e.velocityIntoStep);
  EXPECT_NEAR(f->normal.y, -1.0f, 1e-4f);

  // It leaves the floor on the rebound.
  ASSERT_TRUE(driver.FramesUntil([&] { return log.Count("exit") > 0; }, 30));
  EXPECT_EQ(floorLog.Count("exit"), 1);
}

TEST_F(PhysicsContacts, RollingAcrossManyEdgesOfOneColliderIsOneCollision) {
  // A long flat strip whose top has 400 vertices: Box2D begins a contact on nearly every edge it crosses.
  std::vector<Vec2> strip;
  for (int i = 0; i <= 400; ++i)
    strip.push_back({-10.0f + 20.0f * static_cast<float>(i) / 400.0f, 0});
  strip.push_back({10, -1});
  strip.push_back({-10, -1});
  std::reverse(strip.begin(), strip.end()); // counter-clockwise or not, the collider does not mind
  GameObject& ground = driver.scene().CreateObject("Ground");
  ground.AddComponent<PolygonCollider2D>().SetPath(0, strip);

  GameObject& ball = Ball("Ball", {-9, 0.3f});
  auto& log = ball.AddComponent<ContactLog>();
  ball.GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
  driver.Seconds(6.5); // rolls the length of the strip and drops off its end
  EXPECT_LT(ball.transform().position().y, -2.0f);
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_EQ(log.Count("exit"), 1);
}

TEST_F(PhysicsContacts, TriggerEnterAndExitOncePerPairEvenForAConcaveTrigger) {
  // A concave trigger (an L, built of several convex pieces) that the ball falls straight through.
  GameObject& zone = driver.scene().CreateObject("Zone");
  auto& poly = zone.AddComponent<PolygonCollider2D>();
  poly.SetPath(0, {{-1, 0}, {1, 0}, {1, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 2}, {-1, 2}});
  poly.SetTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& ball = Ball("Ball", {-0.6f, 4}, 0.3f);
  auto& log = ball.AddComponent<ContactLog>();

  driver.Seconds(2);
  EXPECT_LT(ball.transform().position().y, -2.0f) << "a trigger does not stop the ball";
  EXPECT_EQ(log.Count("trigger-enter"), 1);
  EXPECT_EQ(log.Count("trigger-exit"), 1);
  EXPECT_EQ(log.Count("enter"), 0);
  EXPECT_EQ(zoneLog.Count("trigger-enter"), 1);
  EXPECT_EQ(zoneLog.Count("trigger-exit"), 1);
  ASSERT_EQ(zoneLog.entries.size(), 2u);
  EXPECT_EQ(zoneLog.entries[0].other, "Ball");
}

TEST_F(PhysicsContacts, KinematicBodiesSetOffStaticTriggers) {
  // The orbit shot carries the ball kinematically past birds that are static triggers.
  GameObject& bird = Floor("Bird", {0, 0}, {1, 1});
  bird.GetComponent<Collider2D>()->SetTrigger(true);
  auto& birdLog = bird.AddComponent<ContactLog>();
  GameObject& ball = Ball("Ball", {-3, 0});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  rb->SetBodyType(Rigidbody2D::BodyType::Kinematic);
  rb->SetVelocity({6, 0});
  auto& log = ball.AddComponent<ContactLog>();

  driver.Seconds(0.5);
  EXPECT_EQ(log.Count("trigger-enter"), 1);
  EXPECT_EQ(log.Count("trigger-exit"), 0);
  driver.Seconds(1);
  EXPECT_EQ(log.Count("trigger-enter"), 1);
  EXPECT_EQ(log.Count("trigger-exit"), 1);
  EXPECT_EQ(birdLog.Count("trigger-enter"), 1);
  EXPECT_EQ(birdLog.Count("trigger-exit"), 1);
}

TEST_F(PhysicsContacts, IgnoredLayerPairsNeverTouch) {
  constexpr int Ground = 5, Ghost = 3, Solid = 4;
  world().IgnoreLayerCollision(Ghost, Ground);
  EXPECT_TRUE(world().GetIgnoreLayerCollision(Ground, Ghost));
  EXPECT_FALSE(world().GetIgnoreLayerCollision(Solid, Ground));

  Floor("Floor", {0, 0}, {20, 1}, Ground);
  GameObject& ghost = Ball("Ghost", {-2, 3}, 0.25f, Ghost);
  GameObject& solid = Ball("Solid", {2, 3}, 0.25f, Solid);
  auto& ghostLog = ghost.AddComponent<ContactLog>();
  auto& solidLog = solid.AddComponent<ContactLog>();
  driver.Seconds(2);
  EXPECT_LT(ghost.transform().position().y, -5.0f);
  EXPECT_TRUE(ghostLog.entries.empty());
  EXPECT_NEAR(solid.transform().position().y, 0.75f, 0.05f);
  EXPECT_EQ(solidLog.Count("enter"), 1);

  // Moving a resting ball onto the ignored layer lets it drop through (a ball sinking through water).
  solid.SetLayer(Ghost);
  driver.Seconds(1);
  EXPECT_LT(solid.transform().position().y, -1.0f);
  EXPECT_EQ(solidLog.Count("exit"), 1);

  // And the pair collides again once the matrix allows it.
  world().IgnoreLayerCollision(Ghost, Ground, false);
  GameObject& late = Ball("Late", {0, 3}, 0.25f, Ghost);
  driver.Seconds(2);
  EXPECT_NEAR(late.transform().position().y, 0.75f, 0.05f);
}

TEST_F(PhysicsContacts, HooksMayDestroyOrDeactivateWhatTheyTouch) {
  GameObject& floor = Floor("Floor", {0, 0}, {20, 1});
  int floorEnters = 0;
  floor.AddComponent<ContactLog>().enterTally = &floorEnters;
  // Three balls land in the same step. The first destroys the floor from its hook; the second deactivates
  // itself; the third destroys its own collider. Every other hook of that step must still be safe.
  GameObject& a = Ball("A", {-3, 2});
  GameObject& b = Ball("B", {0, 2});
  GameObject& c = Ball("C", {3, 2});
  auto& logA = a.AddComponent<ContactLog>();
  auto& logB = b.AddComponent<ContactLog>();
  auto& logC = c.AddComponent<ContactLog>();
  logA.onEnter = [](const Collision2D& hit) { GameObject::Destroy(&hit.collider->gameObject()); };
  logB.onEnter = [&](const Collision2D&) { b.SetActive(false); };
  logC.onEnter = [&](const Collision2D& hit) { GameObject::Destroy(hit.otherCollider); };
  Ref<GameObject> floorRef(&floor);

  ASSERT_TRUE(driver.FramesUntil([&] { return !floorRef; }, 120));
  EXPECT_EQ(logA.Count("enter"), 1);
  EXPECT_EQ(logB.Count("enter"), 1);
  EXPECT_EQ(logC.Count("enter"), 1);
  // The floor hears of the landings delivered before it was marked for destruction, and of no more.
  EXPECT_GE(floorEnters, 1);
  driver.Seconds(1);
  EXPECT_LT(a.transform().position().y, -1.0f) << "the floor is gone";
  EXPECT_LT(c.transform().position().y, -1.0f) << "the ball lost its collider";
  EXPECT_EQ(logA.Count("exit"), 0) << "no exit names a collider that no longer exists";
  EXPECT_EQ(logC.Count("exit"), 0);
}

TEST_F(PhysicsContacts, DisablingAColliderEndsItsContacts) {
  GameObject& floor = Floor("Floor", {0, 0}, {20, 1});
  GameObject& ball = Ball("Ball", {0, 1});
  auto& log = ball.AddComponent<ContactLog>();
  driver.Seconds(1);
  ASSERT_EQ(log.Count("enter"), 1);
  auto* collider = floor.GetComponent<Collider2D>();
  EXPECT_TRUE(ball.GetComponent<Rigidbody2D>()->IsTouching(*collider));

  collider->SetEnabled(false);
  EXPECT_EQ(collider->fixtureCount(), 0u);
  driver.Frames(1);
  EXPECT_EQ(log.Count("exit"), 1);
  driver.Seconds(0.5);
  EXPECT_LT(ball.transform().position().y, 0.0f);

  collider->SetEnabled(true);
  world().SyncTransforms();
  EXPECT_GT(collider->fixtureCount(), 0u);
}

TEST_F(PhysicsContacts, TouchingQueriesAndContactListsSeeTheGround) {
  GameObject& floor = Floor("Floor", {0, 0}, {20, 1}, 6);
  GameObject& ball = Ball("Ball", {0, 1});
  auto* rb = ball.GetComponent<Rigidbody2D>();
  EXPECT_FALSE(rb->IsTouchingLayers());
  driver.Seconds(1);
  EXPECT_TRUE(rb->IsTouchingLayers());
  EXPECT_TRUE(rb->IsTouchingLayers(LayerBit(6)));
  EXPECT_FALSE(rb->IsTouchingLayers(LayerBit(7)));
  EXPECT_TRUE(ball.GetComponent<Collider2D>()->IsTouching(*floor.GetComponent<Collider2D>()));

  ContactPoint2D contacts[10];
  int n = rb->GetContacts(contacts);
  ASSERT_GE(n, 1);
  EXPECT_NEAR(contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_EQ(contacts[0].collider, floor.GetComponent<Collider2D>());
  EXPECT_EQ(contacts[0].otherRigidbody, rb);
  EXPECT_NEAR(contacts[0].point.y, 0.5f, 0.02f);
}

TEST_F(PhysicsContacts, TurningIntoATriggerWhileTouchingEndsTheCollisionAndBeginsTheOverlap) {
  GameObject& floor = Floor("Floor", {0, 0}, {20, 1});
  GameObject& ball = Ball("Ball", {0, 1});
  auto& log = ball.AddComponent<ContactLog>();
  driver.Seconds(1);
  ASSERT_EQ(log.Count("enter"), 1);
  floor.GetComponent<Collider2D>()->SetTrigger(true);
  driver.Frames(2);
  EXPECT_EQ(log.Count("exit"), 1);
  EXPECT_EQ(log.Count("trigger-enter"), 1);
  driver.Seconds(1);
  EXPECT_EQ(log.Count("trigger-exit"), 1) << "it falls through";
  EXPECT_EQ(log.Count("enter"), 1);
}

// A rebuilt physics world steps as a fresh one does, whatever happened in it before, and a rebuild in the
// middle of play changes nothing a player could see: bodies keep their poses and velocities, and pairs in touch
// stay in touch without a second enter.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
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

class Tally final : public Component {
public:
  int enters = 0, exits = 0, triggerEnters = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
  void OnCollisionExit2D(const Collision2D&) override { ++exits; }
  void OnTriggerEnter2D(Collider2D&) override { ++triggerEnters; }
};

struct Start {
  Rigidbody2D* body;
  Vec2 position;
  float rotation;
  Vec2 velocity;
};

// A heap of balls and boxes dropped onto a bumpy floor with a trigger in it, as a drive meets ground, sand and
// obstacles. With `history`, the world first plays a while with some bodies and the floor switched off and on
// again (as smashed elements are restored at a reset); then every body goes back to where it started.
std::vector<float> Tumble(bool history, bool rebuild) {
  Testing::HeadlessDriver d;
  std::vector<Start> starts;
  d.RegisterScene("Tumble", [&](Scene& s) {
    for (int i = 0; i < 8; ++i) {
      GameObject& bump = s.CreateObject("Floor" + std::to_string(i));
      bump.transform().SetPosition({-7.0f + 2.0f * static_cast<float>(i), 0.2f * static_cast<float>(i % 3), 0});
      bump.transform().SetLocalRotationZ(6.0f * static_cast<float>(i % 4) - 9.0f);
      bump.AddComponent<EdgeCollider2D>().SetPoints({{-1.2f, 0}, {1.2f, 0}});
    }
    GameObject& trigger = s.CreateObject("Trigger");
    trigger.transform().SetPosition({1, 1, 0});
    trigger.AddComponent<BoxCollider2D>(Vec2{2, 1}).SetTrigger(true);
    for (int i = 0; i < 10; ++i) {
      GameObject& b = s.CreateObject("Body" + std::to_string(i));
      b.transform().SetPosition({-4.0f + 0.8f * static_cast<float>(i), 3.0f + 0.6f * static_cast<float>(i % 3), 0});
      b.transform().SetLocalRotationZ(11.0f * static_cast<float>(i));
      auto& rb = b.AddComponent<Rigidbody2D>();
      rb.SetVelocity({static_cast<float>(i % 3) - 1.0f, -1});
      if (i % 2)
        b.AddComponent<CircleCollider2D>(0.2f + 0.02f * static_cast<float>(i));
      else
        b.AddComponent<BoxCollider2D>(Vec2{0.5f, 0.3f});
      b.GetComponent<Collider2D>()->SetSharedMaterial(PhysicsMaterial2D::Create(0.4f, 0.5f));
      starts.push_back({&rb, Vec2(b.transform().position()), b.transform().rotationZ(), rb.velocity()});
    }
  });
  d.LoadScene("Tumble");
  if (history) {
    d.Frames(40);
    for (const char* name : {"Body2", "Body5", "Floor3", "Floor6", "Trigger"})
      d.Find(name)->SetActive(false);
    d.Frames(20);
    for (const char* name : {"Floor6", "Body5", "Trigger", "Floor3", "Body2"})
      d.Find(name)->SetActive(true);
    d.Frames(20);
  }
  for (const Start& s : starts) {
    s.body->SetPosition(s.position);
    s.body->SetRotation(s.rotation);
    s.body->SetVelocity(s.velocity);
    s.body->SetAngularVelocity(0);
  }
  if (rebuild) d.app().physics().Rebuild();
  std::vector<float> trace;
  for (int frame = 0; frame < 180; ++frame) {
    d.Frames(1);
    for (const Start& s : starts) {
      trace.push_back(s.body->position().x);
      trace.push_back(s.body->position().y);
      trace.push_back(s.body->rotation());
    }
  }
  return trace;
}

} // namespace

TEST(PhysicsRebuild, AWorldWithAHistoryStepsAsAFreshOneOnceRebuilt) {
  const std::vector<float> fresh = Tumble(false, true);
  const std::vector<float> lived = Tumble(true, true);
  ASSERT_EQ(fresh.size(), lived.size());
  EXPECT_EQ(std::memcmp(fresh.data(), lived.data(), fresh.size() * sizeof(float)), 0);
  // The heap did tumble: the first body fell onto the floor.
  EXPECT_LT(fresh[fresh.size() - 30 + 1], 2.0f);
}

TEST(PhysicsRebuild, BodiesKeepTheirMotionAndRestingPairsStayInTouch) {
  Testing::HeadlessDriver d;
  d.RegisterScene("Rest", [](Scene& s) {
    GameObject& ground = s.CreateObject("Ground");
    ground.AddComponent<BoxCollider2D>(Vec2{20, 1});
    GameObject& zone = s.CreateObject("Zone");
    zone.transform().SetPosition({0, 1, 0});
    zone.AddComponent<BoxCollider2D>(Vec2{2, 1}).SetTrigger(true);
    GameObject& resting = s.CreateObject("Resting");
    resting.transform().SetPosition({0, 0.75f, 0});
    resting.AddComponent<Rigidbody2D>();
    resting.AddComponent<CircleCollider2D>(0.25f);
    resting.AddComponent<Tally>();
    GameObject& flying = s.CreateObject("Flying");
    flying.transform().SetPosition({-5, 6, 0});
    auto& rb = flying.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0);
    rb.SetVelocity({3, 0.5f});
    rb.SetAngularVelocity(90);
    flying.AddComponent<CircleCollider2D>(0.25f);
  });
  ASSERT_TRUE(d.LoadScene("Rest"));
  d.Seconds(1);
  auto* tally = d.Find("Resting")->GetComponent<Tally>();
  auto* resting = d.Find("Resting")->GetComponent<Rigidbody2D>();
  auto* flying = d.Find("Flying")->GetComponent<Rigidbody2D>();
  ASSERT_EQ(tally->enters, 1);
  ASSERT_EQ(tally->triggerEnters, 1);
  const Vec2 restAt = resting->position();
  const Vec2 flyAt = flying->position();
  const float flyTurn = flying->rotation();
  const Vec2 flySpeed = flying->velocity();
  const float flySpin = flying->angularVelocity();
  ASSERT_GT(flySpin, 45.0f);

  d.app().physics().Rebuild();
  EXPECT_EQ(d.app().physics().rebuildCount(), 1);
  EXPECT_EQ(resting->position(), restAt);
  EXPECT_EQ(flying->position(), flyAt);
  EXPECT_NEAR(flying->rotation(), flyTurn, 1e-3f);
  EXPECT_EQ(flying->velocity(), flySpeed);
  EXPECT_FLOAT_EQ(flying->angularVelocity(), flySpin);

  d.Seconds(1);
  EXPECT_EQ(tally->enters, 1);
  EXPECT_EQ(tally->exits, 0);
  EXPECT_EQ(tally->triggerEnters, 1);
  EXPECT_TRUE(resting->IsTouching(*d.Find("Ground")->GetComponent<Collider2D>()));
  EXPECT_NEAR(resting->position().y, restAt.y, 0.01f);
  EXPECT_NEAR(flying->position().x, flyAt.x + 3, 0.01f);

  // A pair that does not come back together after the rebuild parts as it would have.
  resting->SetPosition({8, 5});
  d.app().physics().Rebuild();
  d.Frames(2);
  EXPECT_EQ(tally->exits, 1);
}

// Colliders keep track of the body they hang on even though the world only looks it up again when bodies come
// and go or the hierarchy changes: moving under another body or out from under one re-homes them.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Physics;

TEST(PhysicsAttachment, AColliderMovedUnderABodyOrOutFromUnderItChangesHome) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("Test", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Test"));
  Scene& scene = driver.scene();
  GameObject& cart = scene.CreateObject("Cart");
  cart.transform().SetPosition({0, 10, 0});
  auto& body = cart.AddComponent<Rigidbody2D>();
  body.SetGravityScale(0);
  GameObject& crate = scene.CreateObject("Crate");
  crate.transform().SetPosition({5, 0, 0});
  auto& box = crate.AddComponent<BoxCollider2D>(Vec2{1, 1});
  // Moved by code for a while, alone: static, on a body of its own.
  for (int i = 0; i < 5; ++i) {
    crate.transform().Translate({0.1f, 0, 0});
    driver.Frames(1);
  }
  EXPECT_EQ(box.attachedRigidbody(), nullptr);

  crate.transform().SetParent(&cart.transform());
  driver.Frames(1);
  EXPECT_EQ(box.attachedRigidbody(), &body) << "under the cart, it rides the cart's body";
  body.SetVelocity({0, -3});
  driver.Seconds(0.5);
  EXPECT_LT(crate.transform().position().y, 9.0f);

  crate.transform().SetParent(nullptr);
  driver.Frames(1);
  EXPECT_EQ(box.attachedRigidbody(), nullptr) << "taken off, it is static again";
  const float y = crate.transform().position().y;
  driver.Seconds(0.5);
  EXPECT_EQ(crate.transform().position().y, y);
}

// A ring turning a body with child colliders (as the planets turn their flights of birds): the colliders ride
// the body, and a change below the body while the ring turns still reshapes or moves them.
TEST(PhysicsAttachment, CollidersUnderATurningBodyFollowChangesBelowIt) {
  struct Case {
    const char* name;
    void (*change)(Transform& flight, Transform& bird);
    Vec2 inside, outside; // after the ring turned a quarter: flight at (0, 10), bird 1 further out (unscaled)
  };
  const Case cases[] = {
      {"ring only", [](Transform&, Transform&) {}, {0, 11.4f}, {0, 11.7f}},
      {"bird moved out",
       [](Transform&, Transform& bird) {
         bird.Translate({1, 0, 0});
       },
       {0, 12.0f},
       {0, 11.2f}},
      {"bird grown",
       [](Transform&, Transform& bird) {
         bird.SetLocalScale({2, 2, 2});
       },
       {0, 11.8f},
       {0, 12.2f}},
      {"flight grown",
       [](Transform& flight, Transform&) {
         flight.SetLocalScale({2, 2, 2});
       },
       {0, 12.8f},
       {0, 10.9f}},
      {"ring grown", // above the body: the flight goes further out and the bird grows with it
       [](Transform& flight, Transform&) {
         flight.parent()->SetLocalScale({2, 2, 2});
       },
       {0, 22.8f},
       {0, 20.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::HeadlessDriver driver;
    driver.RegisterScene("Test", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Test"));
    Scene& scene = driver.scene();
    GameObject& ring = scene.CreateObject("Ring");
    GameObject& flight = scene.CreateObject("Flight", &ring.transform());
    flight.transform().SetLocalPosition({10, 0, 0});
    flight.AddComponent<Rigidbody2D>(Rigidbody2D::BodyType::Static);
    GameObject& bird = scene.CreateObject("Bird", &flight.transform());
    bird.transform().SetLocalPosition({1, 0, 0});
    auto& collider = bird.AddComponent<CircleCollider2D>(0.5f);
    driver.Frames(2);
    PhysicsWorld& physics = driver.app().physics();
    for (int i = 0; i < 9; ++i) {
      if (i == 4) c.change(flight.transform(), bird.transform());
      ring.transform().RotateZ(10);
      driver.Frames(1);
    }
    EXPECT_EQ(physics.OverlapPoint(c.inside), &collider);
    EXPECT_EQ(physics.OverlapPoint(c.outside), nullptr);
  }
}

// A flight handed from one ring to another mid-game follows the ring it hangs on now, and a bird added to a
// flight while its ring turns rides along with the others.
TEST(PhysicsAttachment, AFlightFollowsTheRingItHangsOnNow) {
  Testing::HeadlessDriver driver;
  driver.RegisterScene("Test", [](Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Test"));
  Scene& scene = driver.scene();
  GameObject& ringA = scene.CreateObject("RingA");
  GameObject& ringB = scene.CreateObject("RingB");
  ringB.transform().SetLocalPosition({100, 0, 0});
  GameObject& flight = scene.CreateObject("Flight", &ringA.transform());
  flight.transform().SetLocalPosition({10, 0, 0});
  flight.AddComponent<Rigidbody2D>(Rigidbody2D::BodyType::Static);
  GameObject& bird = scene.CreateObject("Bird", &flight.transform());
  auto& first = bird.AddComponent<CircleCollider2D>(0.5f);
  driver.Frames(2);
  PhysicsWorld& physics = driver.app().physics();
  for (int i = 0; i < 3; ++i) {
    ringA.transform().RotateZ(30);
    driver.Frames(1);
  }
  EXPECT_EQ(physics.OverlapPoint({0, 10}), &first) << "a quarter turn of ring A";

  flight.transform().SetParent(&ringB.transform(), false); // (10, 0) from ring B's centre
  driver.Frames(1);
  GameObject& late = scene.CreateObject("LateBird", &flight.transform());
  late.transform().SetLocalPosition({2, 0, 0});
  auto& second = late.AddComponent<CircleCollider2D>(0.5f);
  for (int i = 0; i < 3; ++i) {
    ringA.transform().RotateZ(30); // no longer carries the flight
    ringB.transform().RotateZ(30);
    driver.Frames(1);
  }
  EXPECT_EQ(physics.OverlapPoint({100, 10}), &first) << "a quarter turn of ring B";
  EXPECT_EQ(physics.OverlapPoint({100, 12}), &second);
  EXPECT_EQ(physics.OverlapPoint({0, 10}), nullptr);
  EXPECT_EQ(first.attachedRigidbody(), second.attachedRigidbody());
}

// Colliders keep track of the body they hang on even though the world only looks it up again when bodies come
// and go or the hierarchy changes: moving under another body or out from under one re-homes them.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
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

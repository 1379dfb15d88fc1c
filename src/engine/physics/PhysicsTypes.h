#pragma once
// What the physics layer hands to game code: contact points, the record of a collision passed to the
// contact hooks, ray hits, and layer masks (one bit per GameObject layer 0..31).
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <span>

namespace Engine {
class GameObject;
}

namespace Engine::Physics {

class Collider2D;
class Rigidbody2D;

constexpr int LayerCount = 32;
constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < LayerCount ? 1u << layer : 0u; }

// One point where two colliders touch, seen from one side ("this" side = otherCollider, as in the hooks).
struct ContactPoint2D {
  Vec2 point{0, 0};
  // Unit normal pointing from the other collider towards this one: for a ball on the ground it points up.
  Vec2 normal{0, 0};
  float separation = 0; // negative while the shapes overlap
  // The other body's velocity minus this body's (static colliders count as still).
  Vec2 relativeVelocity{0, 0};
  Collider2D* collider = nullptr;        // the other collider
  Collider2D* otherCollider = nullptr;   // this side's collider
  Rigidbody2D* rigidbody = nullptr;      // the other collider's body; null for a static collider
  Rigidbody2D* otherRigidbody = nullptr; // this side's body; null for a static collider
};

// Passed to OnCollisionEnter2D / OnCollisionExit2D. The pointers stay valid for the duration of the hook.
// Naming follows the usual convention of game engines: `collider` is the one that was hit, `otherCollider`
// belongs to the object receiving the hook.
struct Collision2D {
  static constexpr int MaxContacts = 4;

  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  // The other body's velocity minus this body's, both as they were before the step that produced the
  // contact (so before the bounce): for a ball hitting still ground it is the ball's incoming velocity
  // reversed. For an exit, the velocities after the step that separated them.
  Vec2 relativeVelocity{0, 0};

  int contactCount() const { return m_contactCount; }
  const ContactPoint2D& GetContact(int i) const { return m_contacts[static_cast<std::size_t>(i)]; }
  std::span<const ContactPoint2D> contacts() const {
    return {m_contacts.data(), static_cast<std::size_t>(m_contactCount)};
  }
  // The other collider's object.
  GameObject& gameObject() const;

  // Filled by the physics world.
  std::array<ContactPoint2D, MaxContacts> m_contacts{};
  int m_contactCount = 0;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
  float distance = 0;
  float fraction = 0; // of the cast length
  explicit operator bool() const { return collider != nullptr; }
};

} // namespace Engine::Physics

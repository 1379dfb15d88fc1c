#pragma once
// The shape of a game object in the 2D physics world. A collider hangs its Box2D fixtures on the nearest
// active Rigidbody2D on its own object or an ancestor; without one it gets a static body of its own that
// follows its Transform. Its collision layer is the GameObject's layer. Enabling or disabling the collider
// (or its object) adds or removes its fixtures; changing its geometry rebuilds them before the next step or
// query. Subclasses describe their geometry through a ShapeBuilder.
#include "engine/core/Component.h"
#include "engine/physics/Affine2D.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine::Physics {

class PhysicsMaterial2D;
class PhysicsWorld;
class Rigidbody2D;
class ShapeBuilder;

class Collider2D : public Component {
public:
  ~Collider2D() override;

  bool isTrigger() const { return m_isTrigger; }
  void SetTrigger(bool trigger);
  Vec2 offset() const { return m_offset; }
  void SetOffset(Vec2 offset);

  // Shared: changing the material's values changes every collider that uses it. Null = the defaults.
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return m_material; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  float friction() const;
  float bounciness() const;

  // The body the fixtures hang on; null while attached to a static body of its own (or not built).
  Rigidbody2D* attachedRigidbody() const { return m_rigidbody; }
  int layer() const;

  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(std::uint32_t layerMask = AllLayers) const;
  // Current solid contact points of this collider; returns how many were written.
  int GetContacts(std::span<ContactPoint2D> out) const;
  // Whether a world point lies inside the collider's area (edges have none).
  virtual bool OverlapPoint(Vec2 worldPoint) const;

  // Diagnostics: how many Box2D fixtures the collider is made of right now, and whether one is a loop.
  std::size_t fixtureCount() const { return m_fixtures.size(); }
  bool builtAsLoop() const { return m_builtLoop; }

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

protected:
  Collider2D() = default;
  // Describe the geometry in this collider's local frame (the offset is the subclass's to apply).
  virtual void BuildShapes(ShapeBuilder& builder) const = 0;
  // The geometry changed: rebuild before the next step or query.
  void MarkShapeDirty();

private:
  friend class PhysicsWorld;
  friend class PhysicsMaterial2D;
  friend class Rigidbody2D;

  // Physics world side.
  Rigidbody2D* FindRigidbody() const;
  void Rebuild();
  // Removes the fixtures; keeps the collider's own static body when `keepOwnBody`.
  void DestroyFixtures(bool keepOwnBody);
  // The body was destroyed under the fixtures (Rigidbody2D going away): forget them.
  void ForgetBody();
  void ApplyMaterial();
  void Refilter();
  static Collider2D* ColliderOf(const b2Fixture* fixture);

  PhysicsWorld* m_world = nullptr;
  std::shared_ptr<PhysicsMaterial2D> m_material;
  Vec2 m_offset{0, 0};
  bool m_isTrigger = false;

  Rigidbody2D* m_rigidbody = nullptr;
  b2Body* m_body = nullptr;
  bool m_ownsBody = false;
  std::vector<b2Fixture*> m_fixtures;
  bool m_builtLoop = false;
  Affine2D m_builtRelative; // collider frame in body frame when the fixtures were made
  std::uint64_t m_seenVersion = 0;
  std::uint64_t m_registration = 0; // when it joined the world: the world's lists run in this order
  // When the collider's frame in its body was last found unchanged: the local versions along the path from
  // the collider up to the body's object, and the body's frame epoch then (0 = never).
  std::uint64_t m_checkedPathStamp = 0;
  std::uint64_t m_checkedFrameEpoch = 0;
  // The body FindRigidbody last found, and the world's body and hierarchy versions it was found at.
  Rigidbody2D* m_home = nullptr;
  std::uint64_t m_homeBodiesVersion = 0;
  std::uint64_t m_homeHierarchyVersion = 0;
  std::uint64_t m_syncMark = 0; // the world's synchronisation that last took it
  int m_cachedLayer = 0;        // the layer the contact filter sees
  std::uint64_t m_serial = 0;
  bool m_registered = false;
  bool m_dirty = false; // queued for Rebuild
  bool m_shapeDirty = true;
};

} // namespace Engine::Physics

#pragma once
// The 2D physics world of one application: a Box2D world plus what the game needs around it. The frame loop
// calls Step(fixedDeltaTime) after the components' FixedUpdate and DeliverContacts() right after it.
//
// Step, in order: Transforms moved by code are pushed into their bodies; colliders whose geometry, body or
// layer changed are rebuilt; every body's velocity is copied (the "before" velocity of contacts); Box2D steps
// (in equal sub-steps when a body would otherwise hit Box2D's per-step limits of 2 units of travel or a
// quarter turn, which would silently slow fast shots and spinning balls); simulated poses go back to the
// Transforms. Box2D's callbacks only record: nothing touches the Box2D world inside them.
//
// Contacts are reported per pair of colliders, not per Box2D contact: a ball rolling along a loop of many
// edges touches one collider and gets one OnCollisionEnter2D when it lands and one OnCollisionExit2D when it
// leaves, however many edges it crosses. DeliverContacts calls the hooks of every active component on both
// colliders' objects (and on the bodies' objects when those differ), after the step, in the order the
// contacts began. A hook may destroy or deactivate anything: events whose colliders are gone are skipped.
//
// Bodies with the tunnelling guard (Rigidbody2D::SetTunnellingGuard) are followed over every sub-step: one
// whose centre crossed the front of a loop it collides with is put back against that surface, velocity kept.
//
// Layers: each collider collides on its GameObject's layer, filtered by a 32 x 32 matrix (all pairs collide
// until IgnoreLayerCollision says otherwise). Queries take a layer mask.
//
// Kinematic bodies: Box2D never pairs a kinematic body with a static or kinematic one, so the world itself
// looks for overlaps between kinematic bodies and non-dynamic triggers (or kinematic triggers and any
// non-dynamic collider) after each step, and reports them as trigger enter and exit like any other (the
// touching queries do not see these overlaps; only the hooks do).
//
// The same inputs give bit-identical results: bodies and colliders are stepped and synchronised in the order
// they were enabled, and every container that orders work is ordered.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace Engine {
class Transform;
}

namespace Engine::Physics {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld final {
public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Uniform 2D gravity for every body, times its gravityScale. Default (0, -9.81).
  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  // The world's gravity as the game sees it in 3D (effects such as particles fall along it). 2D bodies
  // ignore it. Default (0, -9.81, 0).
  const Vec3& globalGravity() const { return m_globalGravity; }
  void SetGlobalGravity(const Vec3& gravity) { m_globalGravity = gravity; }

  int velocityIterations = 8;
  int positionIterations = 3;
  // Upper bound of the sub-steps a fast step is split into (1 = never split).
  int maxSubSteps = 32;
  // Whether queries report triggers.
  bool queriesHitTriggers = true;
  // Normal speed below which contacts do not bounce. Applies to fixtures built after it is set.
  float bounceThreshold = 1.0f;

  // Layer collision matrix.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  std::uint32_t GetLayerCollisionMask(int layer) const;

  // Queries (colliders whose layer bit is in `layerMask`). Pending Transform moves are applied first.
  static constexpr float MaxQueryDistance = 1e5f;
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = MaxQueryDistance,
                       std::uint32_t layerMask = AllLayers);
  // Every collider hit, nearest first (one hit per collider).
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = MaxQueryDistance,
                                       std::uint32_t layerMask = AllLayers);
  Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = AllLayers);
  Collider2D* OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask = AllLayers);
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask = AllLayers);

  // One fixed step of `dt` seconds (nothing happens for dt <= 0 but the synchronisation).
  void Step(float dt);
  // Calls the contact hooks for what the last step(s) began and ended.
  void DeliverContacts();
  // Pushes Transforms moved by code and changed colliders into Box2D now (Step and queries do it anyway).
  void SyncTransforms();
  // Starts the Box2D world afresh and builds every body and collider into it again, in the order each first
  // joined the world, each where its Transform stands, with its velocity kept. Box2D's results depend on the
  // order of its bodies, proxies and contacts, which a world's history shuffles (an element switched off and
  // on again joins at the end): after this, the same scene steps the same way whatever came before. Pairs
  // touching now stay in touch without a new enter when they touch again in the next step.
  void Rebuild();
  // How many times the world was rebuilt.
  std::int64_t rebuildCount() const { return m_rebuildCount; }

  std::int64_t stepCount() const { return m_stepCount; }
  int lastSubSteps() const { return m_lastSubSteps; }
  // The Box2D world, for debug drawing and measurements. Changing it behind the layer's back is unsupported.
  b2World& native();

private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;
  struct ContactEvent;

  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void MarkDirty(Collider2D& collider);
  void FlushDirty();
  void SyncBodies();
  void SyncColliders();
  void SyncBody(Rigidbody2D& body);
  void SyncCollider(Collider2D& collider);
  bool SyncMoved();
  struct SubtreePlan;
  const SubtreePlan& PlanFor(const Transform& top);
  void CheckRiders(Rigidbody2D& body);
  std::uint64_t BodyFrameEpoch(Rigidbody2D& body);
  void WriteBack();
  void FindKinematicOverlaps();
  // The tunnelling guard (Rigidbody2D::SetTunnellingGuard): bodies that crossed a loop's front are put back.
  struct Guarded;
  void KeepOutOfLoops(std::vector<Guarded>& guarded);
  std::uint64_t NextSerial() { return ++m_serial; }

  // Contact bookkeeping (the Box2D callbacks land here; they only record).
  void RecordBegin(b2Contact* contact);
  void RecordBeginPair(Collider2D& x, Collider2D& y, bool trigger, b2Contact* contact);
  void RecordEnd(const std::tuple<std::uint64_t, std::uint64_t, bool>& pair);
  void Deliver(const ContactEvent& event);

  // Shared by Rigidbody2D and Collider2D (self = null: every fixture of the body).
  static bool Touching(const b2Body* body, const Collider2D* self, const Collider2D* other, std::uint32_t layerMask);
  static int CollectContacts(const b2Body* body, const Collider2D* self, std::span<ContactPoint2D> out);

  bool Accepts(const Collider2D* collider, const b2Fixture* fixture, std::uint32_t layerMask) const;
  std::vector<RaycastHit2D> Cast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask, bool all);
  // Fills `found` (cleared first).
  void Overlap(Vec2 center, float radius, std::uint32_t layerMask, bool first, std::vector<Collider2D*>& found);

  std::unique_ptr<Impl> m_impl;
  Vec3 m_globalGravity{0, -9.81f, 0};
  std::uint32_t m_layerMasks[LayerCount];
  std::int64_t m_stepCount = 0;
  std::int64_t m_rebuildCount = 0;
  // Changes whenever a body comes or goes: colliders re-check which body they hang on only then (or when the
  // hierarchy changed), not on every move.
  std::uint64_t m_bodiesVersion = 1;
  // Changes whenever a Box2D body is made or goes or changes type: the step's list of bodies that move comes
  // from it (static bodies keep still between steps and are left out of the step's per-body work).
  std::uint64_t m_bodyKinds = 1;
  const std::vector<Rigidbody2D*>& MovingBodies();
  int m_lastSubSteps = 0;
  std::uint64_t m_serial = 0;
  // The single-answer overlap queries' list, kept with its memory (a putt's aim asks on every frame of a drag).
  std::vector<Collider2D*> m_overlapScratch;
};

} // namespace Engine::Physics

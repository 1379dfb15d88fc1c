#pragma once
// The parts of PhysicsWorld shared by its source files (the world and its bodies, the step, the tunnelling
// guard, contacts and trigger overlaps, queries): the Box2D world with its listener, the pair bookkeeping and the
// small conversions. Only PhysicsWorld*.cpp include it.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <new>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine::Physics {

// Collider serials, lower first, and whether the pair is a trigger pair: a collider that turns into a trigger
// while touching ends its collision and begins a trigger overlap.
using PairKey = std::tuple<std::uint64_t, std::uint64_t, bool>;
inline PairKey MakeKey(std::uint64_t x, std::uint64_t y, bool trigger) {
  return x < y ? PairKey{x, y, trigger} : PairKey{y, x, trigger};
}

inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// What one pair of colliders did since contacts were last delivered.
struct PairState {
  Ref<Collider2D> a, b; // a has the lower serial
  Ref<Rigidbody2D> bodyA, bodyB;
  int touching = 0;        // Box2D contacts (or kinematic overlaps) touching now
  int touchingAtFlush = 0; // ... when contacts were last delivered
  bool dirty = false;
  bool began = false; // a contact began since the last delivery
  bool trigger = false;
  Vec2 velocityA{0, 0}, velocityB{0, 0}; // before the step in which the first contact began
  Vec2 normalAB{0, 0};                   // from a towards b
  std::array<Vec2, Collision2D::MaxContacts> points{};
  std::array<float, Collision2D::MaxContacts> separations{};
  int pointCount = 0;
};

// Gathers the colliders under an area from the broad-phase, one call per fixture child.
template <typename F> struct ProxyQuery {
  const b2BroadPhase& broadPhase;
  F fn;
  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    return fn(proxy->fixture, proxy->childIndex);
  }
};
template <typename F> inline void QueryProxies(const b2World& world, const b2AABB& box, F fn) {
  const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
  ProxyQuery<F> q{bp, std::move(fn)};
  bp.Query(&q, box);
}

struct PhysicsWorld::ContactEvent {
  bool enter = true;
  bool trigger = false;
  Ref<Collider2D> a, b;
  Ref<Rigidbody2D> bodyA, bodyB;
  Vec2 velocityA{0, 0}, velocityB{0, 0};
  Vec2 normalAB{0, 0};
  std::array<Vec2, Collision2D::MaxContacts> points{};
  std::array<float, Collision2D::MaxContacts> separations{};
  int pointCount = 0;
};

// A vector lent out of a spare one for the length of a scope and given back with its memory, so that work done
// every step allocates nothing once the vectors have grown. A nested borrow of the same spare gets a fresh
// vector; the larger one is kept.
template <typename T> struct Borrowed {
  explicit Borrowed(std::vector<T>& from) : spare(from), items(std::move(from)) { items.clear(); }
  ~Borrowed() {
    items.clear();
    if (items.capacity() > spare.capacity()) spare = std::move(items);
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  std::vector<T>& spare;
  std::vector<T> items;
};

struct PhysicsWorld::Guarded {
  Rigidbody2D* body;
  b2Vec2 from; // the body's centre before the sub-step
};

// What a moved transform carries, kept until its subtree or the world's membership changes: the bodies below
// it, and the colliders below it that do not ride on one of those (colliders riding on a body below only move
// with their body's frame, which the body checks for all of them at once).
struct PhysicsWorld::SubtreePlan {
  std::uint64_t subtreeVersion = 0;
  std::uint64_t epoch = 0;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
};

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
  explicit Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0.0f, -9.81f)) {
    Hook();
    // The components of a contact's two objects: room for them before the first contact of play.
    spareListeners.reserve(32);
  }
  void Hook() {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    // Forces added in FixedUpdate must act over every sub-step: cleared once after the whole step.
    world.SetAutoClearForces(false);
  }
  // A new, empty Box2D world with the same gravity in place of the old one (whose bodies go with it,
  // without callbacks).
  void Restart() {
    const b2Vec2 gravity = world.GetGravity();
    world.~b2World();
    new (&world) b2World(gravity);
    Hook();
  }
  ~Impl() override {
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
  }

  // Box2D callbacks: record only.
  void BeginContact(b2Contact* contact) override { owner.RecordBegin(contact); }
  void EndContact(b2Contact* contact) override {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (ca && cb) owner.RecordEnd(MakeKey(ca->m_serial, cb->m_serial, trigger));
  }
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* ca = ColliderOf(fa);
    const Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return true;
    return (owner.m_layerMasks[ca->m_cachedLayer] >> cb->m_cachedLayer) & 1u;
  }

  PhysicsWorld& owner;
  b2World world;
  std::vector<Rigidbody2D*> bodies; // in the order they were enabled; null where one left
  std::vector<Collider2D*> colliders;
  bool holes = false;
  std::vector<Collider2D*> dirty;
  std::map<PairKey, PairState> pairs;
  std::vector<PairKey> dirtyPairs;
  std::map<PairKey, std::pair<Collider2D*, Collider2D*>> kinematicOverlaps;

  // Memory kept from step to step: map nodes of pairs that parted (reused for the next pairs that touch) and
  // the vectors the step and the delivery work in.
  std::vector<std::map<PairKey, PairState>::node_type> spareNodes;
  std::vector<PairKey> spareKeys;
  std::vector<ContactEvent> spareEvents;
  std::vector<Ref<Component>> spareListeners;
  std::vector<Guarded> spareGuarded;

  // The transforms that changed since the last synchronisation at or above registered bodies and colliders:
  // most steps only the ball and the bird ring moved, and only what lies below those is looked at. After a
  // registration, a removal or a layer change, everything is walked once more.
  TransformMoves moves;
  std::vector<Transform*> moved;
  std::vector<Rigidbody2D*> movedBodies;
  std::vector<Collider2D*> movedColliders;
  std::vector<Rigidbody2D*> recheck;
  // The registered bodies that are not static, in the order of `bodies`, as of m_bodyKinds = movingKinds.
  std::vector<Rigidbody2D*> moving;
  std::uint64_t movingKinds = 0;
  std::unordered_map<const Transform*, SubtreePlan> plans;
  std::uint64_t planEpoch = 1; // moves on with every registration, removal and collider rebuild
  std::uint64_t syncMark = 0;  // marks what one synchronisation already took
  std::uint64_t registrations = 0;
  std::uint64_t layerVersionSeen = 0;
  bool walkAll = true;
};

} // namespace Engine::Physics

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace Engine::Physics {
namespace {

// Collider serials, lower first, and whether the pair is a trigger pair: a collider that turns into a trigger
// while touching ends its collision and begins a trigger overlap.
using PairKey = std::tuple<std::uint64_t, std::uint64_t, bool>;
PairKey MakeKey(std::uint64_t x, std::uint64_t y, bool trigger) {
  return x < y ? PairKey{x, y, trigger} : PairKey{y, x, trigger};
}

Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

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
template <typename F> void QueryProxies(const b2World& world, const b2AABB& box, F fn) {
  const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
  ProxyQuery<F> q{bp, std::move(fn)};
  bp.Query(&q, box);
}

} // namespace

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

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
  explicit Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    // Forces added in FixedUpdate must act over every sub-step: cleared once after the whole step.
    world.SetAutoClearForces(false);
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
};

struct PhysicsWorld::Guarded {
  Rigidbody2D* body;
  b2Vec2 from; // the body's centre before the sub-step
};

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>(*this)) {
  for (auto& m : m_layerMasks) m = AllLayers;
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world (the application tears scenes down first). Any that did not
  // must not keep pointers into the Box2D world that is about to go.
  for (Collider2D* c : m_impl->colliders)
    if (c) {
      c->m_fixtures.clear();
      c->m_body = nullptr;
      c->m_ownsBody = false;
      c->m_rigidbody = nullptr;
      c->m_registered = false;
      c->m_world = nullptr;
    }
  for (Rigidbody2D* r : m_impl->bodies)
    if (r) {
      r->m_body = nullptr;
      r->m_attached.clear();
      r->m_registered = false;
      r->m_world = nullptr;
    }
}

b2World& PhysicsWorld::native() { return m_impl->world; }

Vec2 PhysicsWorld::gravity() const { return V(m_impl->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) {
  if (!Finite(g)) {
    Log::Warn("Physics", "gravity ({}, {}) refused", g.x, g.y);
    return;
  }
  m_impl->world.SetGravity(b2Vec2(g.x, g.y));
}

// ---- layers -----------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) {
    Log::Warn("Physics", "IgnoreLayerCollision({}, {}): layers run from 0 to 31", layerA, layerB);
    return;
  }
  std::uint32_t before = m_layerMasks[layerA];
  if (ignore) {
    m_layerMasks[layerA] &= ~LayerBit(layerB);
    m_layerMasks[layerB] &= ~LayerBit(layerA);
  } else {
    m_layerMasks[layerA] |= LayerBit(layerB);
    m_layerMasks[layerB] |= LayerBit(layerA);
  }
  if (m_layerMasks[layerA] == before) return;
  // Every contact of the pair involves a collider of each layer, so refiltering one side is enough: take the
  // one with fewer fixtures (a planet's ground may be tens of thousands of edges).
  std::size_t countA = 0, countB = 0;
  for (Collider2D* c : m_impl->colliders)
    if (c) {
      if (c->m_cachedLayer == layerA) countA += c->m_fixtures.size();
      if (c->m_cachedLayer == layerB) countB += c->m_fixtures.size();
    }
  int side = countA <= countB ? layerA : layerB;
  for (Collider2D* c : m_impl->colliders)
    if (c && c->m_cachedLayer == side) c->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) return false;
  return (m_layerMasks[layerA] & LayerBit(layerB)) == 0;
}

std::uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
  return layer >= 0 && layer < LayerCount ? m_layerMasks[layer] : 0u;
}

// ---- registration -----------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody2D& body) {
  if (body.m_registered) return;
  body.m_registered = true;
  ++m_bodiesVersion;
  m_impl->bodies.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody2D& body) {
  if (!body.m_registered) return;
  body.m_registered = false;
  ++m_bodiesVersion;
  for (auto& b : m_impl->bodies)
    if (b == &body) b = nullptr;
  m_impl->holes = true;
}

void PhysicsWorld::Register(Collider2D& collider) {
  if (collider.m_registered) return;
  collider.m_registered = true;
  if (collider.m_serial == 0) collider.m_serial = NextSerial();
  m_impl->colliders.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider2D& collider) {
  if (!collider.m_registered) return;
  collider.m_registered = false;
  for (auto& c : m_impl->colliders)
    if (c == &collider) c = nullptr;
  if (collider.m_dirty) {
    for (auto& c : m_impl->dirty)
      if (c == &collider) c = nullptr;
    collider.m_dirty = false;
  }
  m_impl->holes = true;
}

void PhysicsWorld::MarkDirty(Collider2D& collider) {
  if (collider.m_dirty || !collider.m_registered) return;
  collider.m_dirty = true;
  m_impl->dirty.push_back(&collider);
}

void PhysicsWorld::FlushDirty() {
  while (!m_impl->dirty.empty()) {
    std::vector<Collider2D*> batch;
    batch.swap(m_impl->dirty);
    for (Collider2D* c : batch) {
      if (!c) continue;
      c->m_dirty = false;
      if (c->m_registered && c->isActiveAndEnabled()) c->Rebuild();
    }
  }
}

// ---- synchronisation --------------------------------------------------------------------------

void PhysicsWorld::SyncBodies() {
  for (Rigidbody2D* rb : m_impl->bodies) {
    if (!rb || !rb->m_body) continue;
    Transform& t = rb->transform();
    std::uint64_t version = t.version();
    if (version == rb->m_seenVersion) continue;
    rb->m_seenVersion = version;
    Vec3 p = t.position();
    float degrees = t.rotationZ();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(degrees)) {
      Log::Warn("Physics", "'{}': transform is not finite, body left where it was", rb->gameObject().name());
      continue;
    }
    // Read back only what code changed: what the world itself wrote stays exactly as simulated.
    b2Vec2 position = Vec2(p) == rb->m_transformPosition ? rb->m_body->GetPosition() : b2Vec2(p.x, p.y);
    float angle = degrees == rb->m_transformRotation ? rb->m_body->GetAngle() : degrees * Deg2Rad;
    if (position != rb->m_body->GetPosition() || angle != rb->m_body->GetAngle()) {
      rb->m_body->SetTransform(position, angle);
      rb->m_lastBodyPosition = V(position);
      rb->m_lastBodyAngle = angle;
    }
    rb->m_transformPosition = Vec2(p);
    rb->m_transformRotation = degrees;
  }
}

namespace {
// The inverse of a body's pose composed with `m`, from the rotation Box2D keeps (no trig).
Affine2D RelativeToBody(const b2Body& body, const Affine2D& m) {
  const b2Transform& xf = body.GetTransform();
  const float cs = xf.q.c, sn = xf.q.s;
  auto rot = [&](float x, float y) { return Vec2{cs * x + sn * y, -sn * x + cs * y}; };
  const b2Vec2& p = body.GetPosition();
  Vec2 col0 = rot(m.a, m.b), col1 = rot(m.c, m.d), t = rot(m.tx - p.x, m.ty - p.y);
  return {col0.x, col0.y, col1.x, col1.y, t.x, t.y};
}
} // namespace

std::uint64_t PhysicsWorld::BodyFrameEpoch(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  b2Body* body = rb.m_body;
  const Vec2 p = V(body->GetPosition());
  const float angle = body->GetAngle();
  if (rb.m_frameVersion == t.version() && rb.m_frameBody == body && rb.m_framePosition == p &&
      rb.m_frameAngle == angle)
    return rb.m_frameEpoch;
  rb.m_frameVersion = t.version();
  rb.m_frameBody = body;
  rb.m_framePosition = p;
  rb.m_frameAngle = angle;
  // A tighter tolerance than the colliders' own check, so that a collider riding on an unchanged epoch never
  // strays from its fixtures by more than that check allows.
  Affine2D frame = RelativeToBody(*body, Affine2D::FromMatrix(t.localToWorldMatrix()));
  if (!frame.Near(rb.m_frameRef, 2.5e-5f)) {
    rb.m_frameRef = frame;
    ++rb.m_frameEpoch;
  }
  return rb.m_frameEpoch;
}

void PhysicsWorld::SyncColliders() {
  for (Collider2D* c : m_impl->colliders) {
    if (!c || c->m_dirty) continue;
    int layer = c->gameObject().layer();
    if (layer != c->m_cachedLayer) {
      c->m_cachedLayer = layer;
      c->Refilter();
    }
    Transform& t = c->transform();
    std::uint64_t version = t.version();
    if (version == c->m_seenVersion) continue;
    c->m_seenVersion = version;
    if (c->m_homeBodiesVersion != m_bodiesVersion || c->m_homeHierarchyVersion != Transform::hierarchyVersion()) {
      c->m_home = c->FindRigidbody();
      c->m_homeBodiesVersion = m_bodiesVersion;
      c->m_homeHierarchyVersion = Transform::hierarchyVersion();
      c->m_checkedFrameEpoch = 0;
    }
    Rigidbody2D* rb = c->m_home;
    if (rb != c->m_rigidbody || !c->m_body) {
      MarkDirty(*c);
      continue;
    }
    if (rb) {
      // Most moves come from above the body (a ring turning its flights): when nothing between the collider
      // and the body's object changed and the body's own frame held, the collider's frame in the body held.
      const Transform& bodyTransform = rb->transform();
      std::uint64_t stamp = 0;
      for (const Transform* n = &t; n && n != &bodyTransform; n = n->parent()) stamp += n->localVersion();
      const std::uint64_t epoch = BodyFrameEpoch(*rb);
      if (c->m_checkedFrameEpoch == epoch && c->m_checkedPathStamp == stamp) continue;
      Affine2D rel = RelativeToBody(*rb->m_body, Affine2D::FromMatrix(t.localToWorldMatrix()));
      if (!rel.Near(c->m_builtRelative, 5e-5f)) {
        if (!rel.Near(c->m_builtRelative)) {
          c->m_shapeDirty = true;
          MarkDirty(*c);
          continue;
        }
        // Within the tolerance but close to its edge: checked in full next time too.
        c->m_checkedFrameEpoch = 0;
        continue;
      }
      c->m_checkedFrameEpoch = epoch;
      c->m_checkedPathStamp = stamp;
      continue;
    }
    Affine2D world = Affine2D::FromMatrix(t.localToWorldMatrix());
    Vec2 position{world.tx, world.ty};
    float angle = t.rotationZ() * Deg2Rad;
    Affine2D rel = Affine2D::RelativeToPose(position, angle, world);
    if (!rel.Near(c->m_builtRelative) || !Finite(position) || !std::isfinite(angle)) {
      c->m_shapeDirty = true;
      MarkDirty(*c);
    } else if (V(c->m_body->GetPosition()) != position || c->m_body->GetAngle() != angle) {
      c->m_body->SetTransform(b2Vec2(position.x, position.y), angle);
    }
  }
}

void PhysicsWorld::SyncTransforms() {
  if (m_impl->holes) {
    auto& b = m_impl->bodies;
    b.erase(std::remove(b.begin(), b.end(), nullptr), b.end());
    auto& c = m_impl->colliders;
    c.erase(std::remove(c.begin(), c.end(), nullptr), c.end());
    m_impl->holes = false;
  }
  SyncBodies();
  SyncColliders();
  FlushDirty();
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* rb : m_impl->bodies) {
    if (!rb || !rb->m_body || rb->m_body->GetType() == b2_staticBody) continue;
    Vec2 p = V(rb->m_body->GetPosition());
    float angle = rb->m_body->GetAngle();
    if (p == rb->m_lastBodyPosition && angle == rb->m_lastBodyAngle) continue;
    rb->m_lastBodyPosition = p;
    rb->m_lastBodyAngle = angle;
    Transform& t = rb->transform();
    if (!t.parent()) {
      // A root's world pose is its local pose: no matrices needed.
      t.SetLocalPosition({p.x, p.y, t.localPosition().z});
      const Vec3& e = t.localEulerAngles();
      t.SetLocalEulerAngles({e.x, e.y, angle * Rad2Deg});
      rb->m_transformPosition = p;
      rb->m_transformRotation = t.localEulerAngles().z;
    } else {
      t.SetPosition({p.x, p.y, t.position().z});
      t.SetRotationZ(angle * Rad2Deg);
      rb->m_transformPosition = Vec2(t.position());
      rb->m_transformRotation = t.rotationZ();
    }
    rb->m_seenVersion = t.version();
    // The colliders rode along; nothing about their shape changed.
    for (Collider2D* c : rb->m_attached) c->m_seenVersion = c->transform().version();
  }
}

// ---- stepping ---------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  SyncTransforms();
  if (!(dt > 0) || !std::isfinite(dt)) return;
  b2World& world = m_impl->world;

  // MovePosition / MoveRotation: the velocity that arrives in one step, restored afterwards.
  for (Rigidbody2D* rb : m_impl->bodies) {
    if (!rb || !rb->m_body || (!rb->m_movePosition && !rb->m_moveRotation)) continue;
    b2Body* body = rb->m_body;
    if (body->GetType() == b2_staticBody) {
      b2Vec2 p = rb->m_movePosition ? b2Vec2(rb->m_movePosition->x, rb->m_movePosition->y) : body->GetPosition();
      float a = rb->m_moveRotation ? *rb->m_moveRotation * Deg2Rad : body->GetAngle();
      body->SetTransform(p, a);
    } else {
      rb->m_savedVelocity = V(body->GetLinearVelocity());
      rb->m_savedAngular = body->GetAngularVelocity();
      rb->m_moving = true;
      if (rb->m_movePosition) {
        b2Vec2 d = b2Vec2(rb->m_movePosition->x, rb->m_movePosition->y) - body->GetPosition();
        body->SetLinearVelocity((1.0f / dt) * d);
      }
      if (rb->m_moveRotation) body->SetAngularVelocity((*rb->m_moveRotation * Deg2Rad - body->GetAngle()) / dt);
      body->SetAwake(true);
    }
    rb->m_movePosition.reset();
    rb->m_moveRotation.reset();
  }

  // The "before" velocities, and how finely the step must be cut so that no body hits Box2D's limits.
  float need = 1;
  for (Rigidbody2D* rb : m_impl->bodies) {
    if (!rb || !rb->m_body) continue;
    const b2Body* body = rb->m_body;
    rb->m_preStepVelocity = V(body->GetLinearVelocity());
    if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
    float travel = body->GetLinearVelocity().Length() * dt / (0.9f * b2_maxTranslation);
    float turn = std::fabs(body->GetAngularVelocity()) * dt / (0.9f * b2_maxRotation);
    need = std::max(need, std::max(travel, turn));
  }
  int subSteps = std::clamp(static_cast<int>(std::ceil(need)), 1, std::max(1, maxSubSteps));
  float h = dt / static_cast<float>(subSteps);
  std::vector<Guarded> guarded;
  for (Rigidbody2D* rb : m_impl->bodies)
    if (rb && rb->m_body && rb->m_tunnellingGuard) guarded.push_back({rb, {0, 0}});
  for (int i = 0; i < subSteps; ++i) {
    for (Guarded& g : guarded) g.from = g.body->m_body ? g.body->m_body->GetWorldCenter() : b2Vec2(0, 0);
    world.Step(h, velocityIterations, positionIterations);
    if (!guarded.empty()) KeepOutOfLoops(guarded);
  }
  world.ClearForces();
  m_lastSubSteps = subSteps;
  ++m_stepCount;

  for (Rigidbody2D* rb : m_impl->bodies) {
    if (!rb || !rb->m_body || !rb->m_moving) continue;
    rb->m_moving = false;
    rb->m_body->SetLinearVelocity(b2Vec2(rb->m_savedVelocity.x, rb->m_savedVelocity.y));
    rb->m_body->SetAngularVelocity(rb->m_savedAngular);
  }
  WriteBack();
  FindKinematicOverlaps();
}

namespace {
// The nearest loop edge whose front the segment from the body's old centre to its new one crosses, among the
// loops the body collides with. Only the front counts (a loop is solid from outside), so a body leaving a
// loop it started in is never caught. Box2D's own ray cast against a loop reports either side, so the
// broad-phase is walked here and each edge is cast as the one-sided edge it is in collisions.
struct LoopCrossing final {
  const b2BroadPhase* broadPhase = nullptr;
  const b2Body* self = nullptr;
  std::uint32_t layers = 0; // the layers the body's solid colliders collide with
  bool hit = false;
  b2Vec2 point{0, 0}, normal{0, 0};
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    const b2Fixture* fixture = proxy->fixture;
    if (fixture->GetBody() == self || fixture->IsSensor() || fixture->GetType() != b2Shape::e_chain)
      return input.maxFraction;
    b2EdgeShape edge;
    static_cast<const b2ChainShape*>(fixture->GetShape())->GetChildEdge(&edge, proxy->childIndex);
    b2RayCastOutput out;
    if (!edge.RayCast(&out, input, fixture->GetBody()->GetTransform(), 0)) return input.maxFraction;
    // The layers last: most edges near the body are not crossed at all.
    const Collider2D* c = ColliderOf(fixture);
    if (!c || (LayerBit(c->gameObject().layer()) & layers) == 0) return input.maxFraction;
    hit = true;
    point = input.p1 + out.fraction * (input.p2 - input.p1);
    normal = out.normal;
    return out.fraction; // keep looking for a nearer crossing
  }
};

// How far the body's solid shapes reach from its centre of mass.
float Reach(const b2Body& body) {
  float reach = 0;
  const b2Vec2 centre = body.GetLocalCenter();
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
      const auto* circle = static_cast<const b2CircleShape*>(shape);
      reach = std::max(reach, (circle->m_p - centre).Length() + circle->m_radius);
    } else if (shape->GetType() == b2Shape::e_polygon) {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      for (int32 i = 0; i < polygon->m_count; ++i)
        reach = std::max(reach, (polygon->m_vertices[i] - centre).Length() + polygon->m_radius);
    }
  }
  return reach;
}
} // namespace

void PhysicsWorld::KeepOutOfLoops(std::vector<Guarded>& guarded) {
  for (Guarded& g : guarded) {
    b2Body* body = g.body->m_body;
    if (!body || body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
    const b2Vec2 to = body->GetWorldCenter();
    if (b2DistanceSquared(g.from, to) < b2_epsilon * b2_epsilon) continue;
    LoopCrossing crossing;
    crossing.broadPhase = &m_impl->world.GetContactManager().m_broadPhase;
    crossing.self = body;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
      if (!f->IsSensor())
        if (const Collider2D* c = ColliderOf(f)) crossing.layers |= GetLayerCollisionMask(c->gameObject().layer());
    if (crossing.layers == 0) continue;
    b2RayCastInput input;
    input.p1 = g.from;
    input.p2 = to;
    input.maxFraction = 1.0f;
    crossing.broadPhase->RayCast(&crossing, input);
    if (!crossing.hit) continue;
    // Back against the surface it crossed, resting on it as a contact does (a slop deep), moving as it was:
    // the next step meets the surface with the body's own velocity and answers as for any landing.
    const b2Vec2 centre = crossing.point + (Reach(*body) + b2_polygonRadius - b2_linearSlop) * crossing.normal;
    body->SetTransform(centre - b2Mul(body->GetTransform().q, body->GetLocalCenter()), body->GetAngle());
  }
}

void PhysicsWorld::FindKinematicOverlaps() {
  auto& previous = m_impl->kinematicOverlaps;
  bool anyKinematic = false;
  for (Rigidbody2D* rb : m_impl->bodies)
    if (rb && rb->m_body && rb->m_body->GetType() == b2_kinematicBody) anyKinematic = true;
  if (!anyKinematic && previous.empty()) return;

  const b2World& world = m_impl->world;
  std::map<PairKey, std::pair<Collider2D*, Collider2D*>> now;
  for (Rigidbody2D* rb : m_impl->bodies) {
    if (!rb || !rb->m_body || rb->m_body->GetType() != b2_kinematicBody || !rb->m_body->IsEnabled()) continue;
    const b2Body* body = rb->m_body;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      Collider2D* cf = ColliderOf(f);
      if (!cf) continue;
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        QueryProxies(world, f->GetAABB(child), [&](b2Fixture* g, int32 gChild) {
          const b2Body* other = g->GetBody();
          Collider2D* cg = ColliderOf(g);
          if (other == body || !cg || other->GetType() == b2_dynamicBody || !other->IsEnabled()) return true;
          if (!f->IsSensor() && !g->IsSensor()) return true;
          if (!((m_layerMasks[cf->m_cachedLayer] >> cg->m_cachedLayer) & 1u)) return true;
          PairKey key = MakeKey(cf->m_serial, cg->m_serial, true);
          if (now.count(key)) return true;
          if (b2TestOverlap(f->GetShape(), child, g->GetShape(), gChild, body->GetTransform(), other->GetTransform()))
            now.emplace(key, std::make_pair(cf, cg));
          return true;
        });
      }
    }
  }
  for (const auto& [key, colliders] : now)
    if (!previous.count(key)) RecordBeginPair(*colliders.first, *colliders.second, true, nullptr);
  for (const auto& [key, colliders] : previous)
    if (!now.count(key)) RecordEnd(key);
  previous = std::move(now);
}

// ---- contact recording (called from inside Box2D: no changes to the world here) -----------------

void PhysicsWorld::RecordBegin(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  RecordBeginPair(*ca, *cb, trigger, contact);
}

void PhysicsWorld::RecordBeginPair(Collider2D& x, Collider2D& y, bool trigger, b2Contact* contact) {
  bool xFirst = x.m_serial < y.m_serial;
  Collider2D& a = xFirst ? x : y;
  Collider2D& b = xFirst ? y : x;
  PairKey key{a.m_serial, b.m_serial, trigger};
  auto [it, inserted] = m_impl->pairs.try_emplace(key);
  PairState& s = it->second;
  if (inserted) {
    s.a = Ref<Collider2D>(&a);
    s.b = Ref<Collider2D>(&b);
    s.bodyA = Ref<Rigidbody2D>(a.m_rigidbody);
    s.bodyB = Ref<Rigidbody2D>(b.m_rigidbody);
    s.trigger = trigger;
  }
  ++s.touching;
  if (!s.dirty) {
    s.dirty = true;
    m_impl->dirtyPairs.push_back(key);
  }
  if (s.touchingAtFlush > 0) return; // already in touch: no enter to describe
  if (!s.began) {
    s.began = true;
    s.bodyA = Ref<Rigidbody2D>(a.m_rigidbody);
    s.bodyB = Ref<Rigidbody2D>(b.m_rigidbody);
    s.velocityA = a.m_rigidbody ? a.m_rigidbody->m_preStepVelocity : Vec2{0, 0};
    s.velocityB = b.m_rigidbody ? b.m_rigidbody->m_preStepVelocity : Vec2{0, 0};
    s.pointCount = 0;
  }
  if (trigger || !contact || s.pointCount >= Collision2D::MaxContacts) return;
  int n = contact->GetManifold()->pointCount;
  if (n <= 0) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  // Box2D's normal points from its fixture A to B.
  bool aIsFixtureA = ColliderOf(contact->GetFixtureA()) == &a;
  if (s.pointCount == 0) s.normalAB = aIsFixtureA ? V(wm.normal) : -V(wm.normal);
  for (int i = 0; i < n && s.pointCount < Collision2D::MaxContacts; ++i) {
    s.points[static_cast<std::size_t>(s.pointCount)] = V(wm.points[i]);
    s.separations[static_cast<std::size_t>(s.pointCount)] = wm.separations[i];
    ++s.pointCount;
  }
}

void PhysicsWorld::RecordEnd(const PairKey& key) {
  auto it = m_impl->pairs.find(key);
  if (it == m_impl->pairs.end()) return;
  PairState& s = it->second;
  if (s.touching > 0) --s.touching;
  if (!s.dirty) {
    s.dirty = true;
    m_impl->dirtyPairs.push_back(key);
  }
}

// ---- delivery ---------------------------------------------------------------------------------

void PhysicsWorld::DeliverContacts() {
  std::vector<ContactEvent> events;
  std::vector<PairKey> keys;
  keys.swap(m_impl->dirtyPairs);
  for (const PairKey& key : keys) {
    auto it = m_impl->pairs.find(key);
    if (it == m_impl->pairs.end()) continue;
    PairState& s = it->second;
    s.dirty = false;
    int before = s.touchingAtFlush, after = s.touching;
    bool brief = before == 0 && after == 0 && s.began; // touched and parted within one delivery
    bool enter = (before == 0 && after > 0) || brief;
    bool exit = (before > 0 && after == 0) || brief;
    auto make = [&](bool isEnter) {
      ContactEvent e;
      e.enter = isEnter;
      e.trigger = s.trigger;
      e.a = s.a;
      e.b = s.b;
      e.bodyA = s.bodyA;
      e.bodyB = s.bodyB;
      if (isEnter) {
        e.velocityA = s.velocityA;
        e.velocityB = s.velocityB;
        e.normalAB = s.normalAB;
        e.points = s.points;
        e.separations = s.separations;
        e.pointCount = s.pointCount;
      } else {
        Rigidbody2D* ra = s.bodyA.Get();
        Rigidbody2D* rb = s.bodyB.Get();
        e.velocityA = ra ? ra->velocity() : Vec2{0, 0};
        e.velocityB = rb ? rb->velocity() : Vec2{0, 0};
      }
      return e;
    };
    if (enter) events.push_back(make(true));
    if (exit) events.push_back(make(false));
    s.touchingAtFlush = after;
    s.began = false;
    s.pointCount = 0;
    if (after == 0) m_impl->pairs.erase(it);
  }
  for (const ContactEvent& e : events) Deliver(e);
}

void PhysicsWorld::Deliver(const ContactEvent& e) {
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider2D>& selfRef = side == 0 ? e.a : e.b;
    const Ref<Collider2D>& otherRef = side == 0 ? e.b : e.a;
    const Ref<Rigidbody2D>& selfBodyRef = side == 0 ? e.bodyA : e.bodyB;
    const Ref<Rigidbody2D>& otherBodyRef = side == 0 ? e.bodyB : e.bodyA;
    Collider2D* self = selfRef.Get();
    if (!self || !otherRef) return; // one of them is gone: nothing sensible to tell

    // Everyone who hears about it, fixed before the first hook runs (hooks may add or remove components).
    std::vector<Ref<Component>> listeners;
    auto addObject = [&](GameObject& object) {
      for (const auto& c : object.components()) listeners.emplace_back(c.get());
    };
    addObject(self->gameObject());
    if (Rigidbody2D* body = selfBodyRef.Get(); body && &body->gameObject() != &self->gameObject())
      addObject(body->gameObject());

    Vec2 vSelf = side == 0 ? e.velocityA : e.velocityB;
    Vec2 vOther = side == 0 ? e.velocityB : e.velocityA;
    Vec2 normal = side == 0 ? -e.normalAB : e.normalAB; // from the other collider towards this one
    for (const Ref<Component>& ref : listeners) {
      Component* component = ref.Get();
      Collider2D* me = selfRef.Get();
      Collider2D* other = otherRef.Get();
      if (!me || !other) return;
      if (!component || !component->isActiveAndEnabled()) continue;
      if (e.trigger) {
        if (e.enter)
          component->OnTriggerEnter2D(*other);
        else
          component->OnTriggerExit2D(*other);
        continue;
      }
      Collision2D collision;
      collision.collider = other;
      collision.otherCollider = me;
      collision.rigidbody = otherBodyRef.Get();
      collision.otherRigidbody = selfBodyRef.Get();
      collision.relativeVelocity = vOther - vSelf;
      collision.m_contactCount = e.pointCount;
      for (int i = 0; i < e.pointCount; ++i) {
        ContactPoint2D& cp = collision.m_contacts[static_cast<std::size_t>(i)];
        cp.point = e.points[static_cast<std::size_t>(i)];
        cp.separation = e.separations[static_cast<std::size_t>(i)];
        cp.normal = normal;
        cp.relativeVelocity = collision.relativeVelocity;
        cp.collider = other;
        cp.otherCollider = me;
        cp.rigidbody = collision.rigidbody;
        cp.otherRigidbody = collision.otherRigidbody;
      }
      if (e.enter)
        component->OnCollisionEnter2D(collision);
      else
        component->OnCollisionExit2D(collision);
    }
  }
}

// ---- contact queries --------------------------------------------------------------------------

namespace {
const b2Fixture* OtherFixture(const b2Contact* contact, const b2Body* body, const Collider2D* self,
                              bool& selfIsA) {
  const b2Fixture* fa = contact->GetFixtureA();
  const b2Fixture* fb = contact->GetFixtureB();
  if (self) {
    if (ColliderOf(fa) == self) {
      selfIsA = true;
      return fb;
    }
    if (ColliderOf(fb) == self) {
      selfIsA = false;
      return fa;
    }
    return nullptr;
  }
  selfIsA = fa->GetBody() == body;
  return selfIsA ? fb : fa;
}
} // namespace

bool PhysicsWorld::Touching(const b2Body* body, const Collider2D* self, const Collider2D* other,
                            std::uint32_t layerMask) {
  if (!body) return false;
  for (const b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    const b2Contact* contact = ce->contact;
    if (!contact->IsTouching()) continue;
    bool selfIsA = false;
    const b2Fixture* of = OtherFixture(contact, body, self, selfIsA);
    if (!of) continue;
    const Collider2D* oc = ColliderOf(of);
    if (!oc) continue;
    if (other ? oc == other : (LayerBit(oc->gameObject().layer()) & layerMask) != 0) return true;
  }
  return false;
}

int PhysicsWorld::CollectContacts(const b2Body* body, const Collider2D* self, std::span<ContactPoint2D> out) {
  if (!body) return 0;
  int count = 0;
  for (const b2ContactEdge* ce = body->GetContactList(); ce && count < static_cast<int>(out.size()); ce = ce->next) {
    const b2Contact* contact = ce->contact;
    if (!contact->IsTouching() || !contact->IsEnabled()) continue;
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
    int n = contact->GetManifold()->pointCount;
    if (n <= 0) continue;
    bool selfIsA = false;
    const b2Fixture* of = OtherFixture(contact, body, self, selfIsA);
    if (!of) continue;
    const b2Fixture* sf = selfIsA ? contact->GetFixtureA() : contact->GetFixtureB();
    Collider2D* me = ColliderOf(sf);
    Collider2D* oc = ColliderOf(of);
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Vec2 normal = selfIsA ? -V(wm.normal) : V(wm.normal);
    Vec2 rel = V(of->GetBody()->GetLinearVelocity()) - V(sf->GetBody()->GetLinearVelocity());
    for (int i = 0; i < n && count < static_cast<int>(out.size()); ++i) {
      ContactPoint2D& cp = out[static_cast<std::size_t>(count++)];
      cp.point = V(wm.points[i]);
      cp.normal = normal;
      cp.separation = wm.separations[i];
      cp.relativeVelocity = rel;
      cp.collider = oc;
      cp.otherCollider = me;
      cp.rigidbody = oc ? oc->attachedRigidbody() : nullptr;
      cp.otherRigidbody = me ? me->attachedRigidbody() : nullptr;
    }
  }
  return count;
}

// ---- queries ----------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider2D* c, const b2Fixture* f, std::uint32_t layerMask) const {
  if (!c || !c->isActiveAndEnabled()) return false;
  if (f->IsSensor() && !queriesHitTriggers) return false;
  return (LayerBit(c->gameObject().layer()) & layerMask) != 0;
}

std::vector<RaycastHit2D> PhysicsWorld::Cast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                                             bool all) {
  SyncTransforms();
  std::vector<RaycastHit2D> hits;
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!Finite(origin) || !std::isfinite(len) || len <= 1e-9f || !(distance > 0)) return hits;
  distance = std::min(distance, MaxQueryDistance);
  Vec2 dir = direction / len;
  b2Vec2 p1(origin.x, origin.y), p2(origin.x + dir.x * distance, origin.y + dir.y * distance);

  struct Callback final : b2RayCastCallback {
    PhysicsWorld* world;
    std::uint32_t mask;
    bool all;
    std::vector<RaycastHit2D>* hits;
    float distance;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      if (!world->Accepts(c, f, mask)) return -1.0f;
      RaycastHit2D hit;
      hit.collider = c;
      hit.rigidbody = c->attachedRigidbody();
      hit.point = V(point);
      hit.normal = V(normal);
      hit.fraction = fraction;
      hit.distance = fraction * distance;
      if (!all) {
        hits->assign(1, hit);
        return fraction; // clip: only nearer hits from now on
      }
      hits->push_back(hit);
      return 1.0f;
    }
  } cb;
  cb.world = this;
  cb.mask = layerMask;
  cb.all = all;
  cb.hits = &hits;
  cb.distance = distance;
  m_impl->world.RayCast(&cb, p1, p2);
  if (all) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    // One hit per collider (a loop reports each edge): keep the nearest.
    std::vector<RaycastHit2D> unique;
    for (const RaycastHit2D& h : hits)
      if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit2D& u) { return u.collider == h.collider; }))
        unique.push_back(h);
    hits.swap(unique);
  }
  return hits;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
  std::vector<RaycastHit2D> hits = Cast(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   std::uint32_t layerMask) {
  return Cast(origin, direction, distance, layerMask, true);
}

std::vector<Collider2D*> PhysicsWorld::Overlap(Vec2 center, float radius, std::uint32_t layerMask, bool first) {
  SyncTransforms();
  std::vector<Collider2D*> found;
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) return found;
  auto add = [&](Collider2D* c) {
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
  };
  b2CircleShape circle;
  circle.m_p.SetZero();
  circle.m_radius = std::max(radius, b2_linearSlop * 0.1f);
  b2Transform at(b2Vec2(center.x, center.y), b2Rot(0));
  b2AABB box;
  float r = radius + b2_linearSlop;
  box.lowerBound.Set(center.x - r, center.y - r);
  box.upperBound.Set(center.x + r, center.y + r);
  QueryProxies(m_impl->world, box, [&](b2Fixture* f, int32 child) {
    Collider2D* c = ColliderOf(f);
    if (!Accepts(c, f, layerMask)) return true;
    if (std::find(found.begin(), found.end(), c) != found.end()) return true;
    bool hit = radius <= 0 ? f->TestPoint(b2Vec2(center.x, center.y))
                           : b2TestOverlap(&circle, 0, f->GetShape(), child, at, f->GetBody()->GetTransform());
    if (hit) add(c);
    return !(first && hit);
  });
  if (first && !found.empty()) return found;
  // Loops have no inside as far as Box2D knows: a point deep within a loop collider touches no edge.
  for (Collider2D* c : m_impl->colliders) {
    if (!c || !c->m_builtLoop || !c->m_body || !c->m_body->IsEnabled() || c->m_fixtures.empty()) continue;
    if (!Accepts(c, c->m_fixtures.front(), layerMask)) continue;
    if (std::find(found.begin(), found.end(), c) != found.end()) continue;
    if (c->OverlapPoint(center)) {
      add(c);
      if (first) break;
    }
  }
  return found;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  std::vector<Collider2D*> found = Overlap(point, 0, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
  std::vector<Collider2D*> found = Overlap(center, radius, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask) {
  return Overlap(center, radius, layerMask, false);
}

} // namespace Engine::Physics

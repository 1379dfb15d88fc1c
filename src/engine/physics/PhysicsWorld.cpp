#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine::Physics {

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>(*this)) {
  for (auto& m : m_layerMasks)
    m = AllLayers;
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world (the application tears scenes down first). Any that did not
  // must not keep pointers into the Box2D world that is about to go.
  for (Collider2D* c : m_impl->colliders)
    if (c) {
      if (c->m_registered) c->transform().Unwatch();
      c->m_fixtures.clear();
      c->m_body = nullptr;
      c->m_ownsBody = false;
      c->m_rigidbody = nullptr;
      c->m_registered = false;
      c->m_world = nullptr;
    }
  for (Rigidbody2D* r : m_impl->bodies)
    if (r) {
      if (r->m_registered) r->transform().Unwatch();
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
  ++m_bodyKinds;
  if (body.m_serial == 0) body.m_serial = NextSerial();
  ++m_bodiesVersion;
  m_impl->bodies.push_back(&body);
  body.m_registration = ++m_impl->registrations;
  body.transform().Watch(m_impl->moves);
  m_impl->walkAll = true;
  ++m_impl->planEpoch;
}

void PhysicsWorld::Unregister(Rigidbody2D& body) {
  if (!body.m_registered) return;
  body.m_registered = false;
  ++m_bodyKinds;
  ++m_bodiesVersion;
  body.transform().Unwatch();
  m_impl->walkAll = true;
  ++m_impl->planEpoch;
  for (auto& b : m_impl->bodies)
    if (b == &body) b = nullptr;
  m_impl->holes = true;
}

void PhysicsWorld::Register(Collider2D& collider) {
  if (collider.m_registered) return;
  collider.m_registered = true;
  if (collider.m_serial == 0) collider.m_serial = NextSerial();
  m_impl->colliders.push_back(&collider);
  collider.m_registration = ++m_impl->registrations;
  collider.transform().Watch(m_impl->moves);
  m_impl->walkAll = true;
  ++m_impl->planEpoch;
}

void PhysicsWorld::Unregister(Collider2D& collider) {
  if (!collider.m_registered) return;
  collider.m_registered = false;
  collider.transform().Unwatch();
  m_impl->walkAll = true;
  ++m_impl->planEpoch;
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
  if (collider.m_rigidbody) collider.m_rigidbody->m_ridersClean = false;
  collider.m_dirty = true;
  m_impl->dirty.push_back(&collider);
}

void PhysicsWorld::FlushDirty() {
  while (!m_impl->dirty.empty()) {
    std::vector<Collider2D*> batch;
    batch.swap(m_impl->dirty);
    ++m_impl->planEpoch; // a rebuilt collider may hang on another body
    for (Collider2D* c : batch) {
      if (!c) continue;
      c->m_dirty = false;
      if (c->m_registered && c->isActiveAndEnabled()) c->Rebuild();
    }
  }
}

// ---- synchronisation --------------------------------------------------------------------------

void PhysicsWorld::SyncBodies() {
  for (Rigidbody2D* rb : m_impl->bodies)
    if (rb) SyncBody(*rb);
}

void PhysicsWorld::SyncBody(Rigidbody2D& body) {
  Rigidbody2D* rb = &body;
  if (!rb->m_body) return;
  Transform& t = rb->transform();
  std::uint64_t version = t.version();
  if (version == rb->m_seenVersion) return;
  rb->m_seenVersion = version;
  const Vec2 p = t.worldRows2D().col[3];
  float degrees = t.rotationZ();
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(degrees)) {
    Log::Warn("Physics", "'{}': transform is not finite, body left where it was", rb->gameObject().name());
    return;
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
  if (rb.m_frameVersion == t.version() && rb.m_frameBody == body && rb.m_framePosition == p && rb.m_frameAngle == angle)
    return rb.m_frameEpoch;
  rb.m_frameVersion = t.version();
  rb.m_frameBody = body;
  rb.m_framePosition = p;
  rb.m_frameAngle = angle;
  // A tighter tolerance than the colliders' own check, so that a collider riding on an unchanged epoch never
  // strays from its fixtures by more than that check allows.
  Affine2D frame = RelativeToBody(*body, Affine2D::FromRows(t.worldRows2D().col));
  if (!frame.Near(rb.m_frameRef, 2.5e-5f)) {
    rb.m_frameRef = frame;
    ++rb.m_frameEpoch;
  }
  return rb.m_frameEpoch;
}

void PhysicsWorld::SyncColliders() {
  for (Collider2D* c : m_impl->colliders)
    if (c) SyncCollider(*c);
}

void PhysicsWorld::SyncCollider(Collider2D& collider) {
  Collider2D* c = &collider;
  if (c->m_rigidbody) c->m_rigidbody->m_ridersClean = false; // its body checks its riders again
  if (c->m_dirty) return;
  int layer = c->gameObject().layer();
  if (layer != c->m_cachedLayer) {
    c->m_cachedLayer = layer;
    c->Refilter();
  }
  Transform& t = c->transform();
  std::uint64_t version = t.version();
  if (version == c->m_seenVersion) return;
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
    return;
  }
  if (rb) {
    // Most moves come from above the body (a ring turning its flights): when nothing between the collider
    // and the body's object changed and the body's own frame held, the collider's frame in the body held.
    const Transform& bodyTransform = rb->transform();
    std::uint64_t stamp = 0;
    for (const Transform* n = &t; n && n != &bodyTransform; n = n->parent())
      stamp += n->localVersion();
    const std::uint64_t epoch = BodyFrameEpoch(*rb);
    if (c->m_checkedFrameEpoch == epoch && c->m_checkedPathStamp == stamp) return;
    Affine2D rel = RelativeToBody(*rb->m_body, Affine2D::FromMatrix(t.localToWorldMatrix()));
    if (!rel.Near(c->m_builtRelative, 5e-5f)) {
      if (!rel.Near(c->m_builtRelative)) {
        c->m_shapeDirty = true;
        MarkDirty(*c);
        return;
      }
      // Within the tolerance but close to its edge: checked in full next time too.
      c->m_checkedFrameEpoch = 0;
      return;
    }
    c->m_checkedFrameEpoch = epoch;
    c->m_checkedPathStamp = stamp;
    return;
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

void PhysicsWorld::SyncTransforms() {
  if (m_impl->holes) {
    auto& b = m_impl->bodies;
    b.erase(std::remove(b.begin(), b.end(), nullptr), b.end());
    auto& c = m_impl->colliders;
    c.erase(std::remove(c.begin(), c.end(), nullptr), c.end());
    m_impl->holes = false;
  }
  if (!SyncMoved()) {
    m_impl->moves.Clear();
    SyncBodies();
    SyncColliders();
    m_impl->walkAll = false;
    m_impl->layerVersionSeen = GameObject::layerVersion();
  }
  FlushDirty();
}

namespace {
std::uint64_t PathStamp(const Transform& from, const Transform& body) {
  std::uint64_t stamp = 0;
  for (const Transform* n = &from; n && n != &body; n = n->parent())
    stamp += n->localVersion();
  return stamp;
}
} // namespace

// What lies below a moved transform, found again when its subtree or the world's membership changed.
const PhysicsWorld::SubtreePlan& PhysicsWorld::PlanFor(const Transform& top) {
  Impl& m = *m_impl;
  if (m.plans.size() > 256 + 2 * (m.bodies.size() + m.colliders.size())) m.plans.clear(); // old transforms
  SubtreePlan& plan = m.plans[&top];
  if (plan.subtreeVersion == top.subtreeVersion() && plan.epoch == m.planEpoch) return plan;
  plan.subtreeVersion = top.subtreeVersion();
  plan.epoch = m.planEpoch;
  plan.bodies.clear();
  plan.colliders.clear();
  auto gather = [&](auto& self, const Transform& t) -> void {
    if (t.watchesBelow() == 0) return;
    for (const auto& component : t.gameObject().components()) {
      if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get())) {
        if (rb->m_registered && rb->m_world == this) plan.bodies.push_back(rb);
      } else if (auto* c = dynamic_cast<Collider2D*>(component.get())) {
        // A rider of a body below `top` moves with its body's frame; any other moves with `top`.
        if (c->m_registered && c->m_world == this && !(c->m_rigidbody && c->m_rigidbody->transform().IsChildOf(top)))
          plan.colliders.push_back(c);
      }
    }
    for (const Transform* child : t.children())
      self(self, *child);
  };
  gather(gather, top);
  // In the order they joined, as the step takes them (one moved transform then needs no sorting).
  const auto joinedFirst = [](const auto* a, const auto* b) { return a->m_registration < b->m_registration; };
  std::sort(plan.bodies.begin(), plan.bodies.end(), joinedFirst);
  std::sort(plan.colliders.begin(), plan.colliders.end(), joinedFirst);
  return plan;
}

// Whether every collider riding on `rb` was found unchanged against the body's current frame epoch, with its
// path to the body as it was then: while that holds and the epoch stays, a move of the body changes none of
// them, and they are not looked at one by one.
void PhysicsWorld::CheckRiders(Rigidbody2D& rb) {
  rb.m_ridersClean = false;
  if (!rb.m_body || rb.m_attached.empty()) return;
  const Transform& t = rb.transform();
  if (rb.m_frameVersion != t.version() || rb.m_frameBody != rb.m_body ||
      rb.m_framePosition != V(rb.m_body->GetPosition()) || rb.m_frameAngle != rb.m_body->GetAngle())
    return; // the epoch was not taken for the body as it is
  for (const Collider2D* c : rb.m_attached)
    if (c->m_dirty || c->m_rigidbody != &rb || c->m_home != &rb || c->m_body != rb.m_body ||
        c->m_homeBodiesVersion != m_bodiesVersion || c->m_checkedFrameEpoch != rb.m_frameEpoch ||
        c->m_checkedPathStamp != PathStamp(c->transform(), t))
      return;
  rb.m_ridersClean = true;
  rb.m_ridersEpoch = rb.m_frameEpoch;
  rb.m_ridersBodiesVersion = m_bodiesVersion;
}

// Looks only at what lies below the transforms that changed since the last synchronisation, in the order the
// whole walk would take it (what did not change would do nothing there). False when everything must be walked
// instead: after a registration, a removal or a layer change.
bool PhysicsWorld::SyncMoved() {
  Impl& m = *m_impl;
  if (m.walkAll || m.layerVersionSeen != GameObject::layerVersion()) return false;
  m.moves.Take(m.moved);
  m.movedBodies.clear();
  m.movedColliders.clear();
  const std::uint64_t mark = ++m.syncMark;
  for (Transform* t : m.moved) {
    if (!t) continue;
    const SubtreePlan& plan = PlanFor(*t);
    for (Rigidbody2D* rb : plan.bodies)
      if (rb->m_syncMark != mark) {
        rb->m_syncMark = mark;
        m.movedBodies.push_back(rb);
      }
    for (Collider2D* c : plan.colliders)
      if (c->m_syncMark != mark) {
        c->m_syncMark = mark;
        m.movedColliders.push_back(c);
      }
  }
  const auto joinedFirst = [](const auto* a, const auto* b) { return a->m_registration < b->m_registration; };
  // Each plan comes sorted: mostly a few out of place (the ball after the ring's flights), put in by insertion.
  const auto inOrder = [&](auto& v) {
    if (std::is_sorted(v.begin(), v.end(), joinedFirst)) return;
    if (v.size() > 256) return std::sort(v.begin(), v.end(), joinedFirst);
    for (std::size_t i = 1; i < v.size(); ++i)
      for (std::size_t j = i; j > 0 && joinedFirst(v[j], v[j - 1]); --j)
        std::swap(v[j], v[j - 1]);
  };
  inOrder(m.movedBodies);
  for (Rigidbody2D* rb : m.movedBodies)
    SyncBody(*rb);
  // The colliders riding on the moved bodies: all of them when their body's frame may have changed under them.
  m.recheck.clear();
  for (Rigidbody2D* rb : m.movedBodies) {
    if (!rb->m_body || rb->m_attached.empty()) continue;
    const std::uint64_t version = rb->m_seenVersion;  // SyncBody just took it
    if (version == rb->m_ridersSeenVersion) continue; // nothing moved the body since its riders were seen
    rb->m_ridersSeenVersion = version;
    if (rb->m_ridersClean && rb->m_ridersBodiesVersion == m_bodiesVersion && BodyFrameEpoch(*rb) == rb->m_ridersEpoch)
      continue;
    for (Collider2D* c : rb->m_attached)
      if (c->m_syncMark != mark) {
        c->m_syncMark = mark;
        m.movedColliders.push_back(c);
      }
    m.recheck.push_back(rb);
  }
  inOrder(m.movedColliders);
  for (Collider2D* c : m.movedColliders) {
    SyncCollider(*c);
    if (c->m_rigidbody && !c->m_rigidbody->m_ridersClean) m.recheck.push_back(c->m_rigidbody);
  }
  inOrder(m.recheck);
  m.recheck.erase(std::unique(m.recheck.begin(), m.recheck.end()), m.recheck.end());
  for (Rigidbody2D* rb : m.recheck)
    CheckRiders(*rb);
  return true;
}

void PhysicsWorld::Rebuild() {
  SyncTransforms(); // no gaps in the lists, every collider built
  Impl& m = *m_impl;
  const auto firstJoinedFirst = [](const auto* a, const auto* b) { return a->m_serial < b->m_serial; };
  std::sort(m.bodies.begin(), m.bodies.end(), firstJoinedFirst);
  std::sort(m.colliders.begin(), m.colliders.end(), firstJoinedFirst);
  for (Rigidbody2D* rb : m.bodies) {
    if (rb->m_body) {
      rb->m_velocity = V(rb->m_body->GetLinearVelocity());
      rb->m_angularVelocityRad = rb->m_body->GetAngularVelocity();
    }
    rb->m_body = nullptr;
    rb->m_attached.clear();
    rb->m_movePosition.reset();
    rb->m_moveRotation.reset();
    rb->m_moving = false;
    rb->m_frameBody = nullptr;
    rb->m_registration = ++m.registrations;
  }
  for (Collider2D* c : m.colliders) {
    c->m_fixtures.clear();
    c->m_builtLoop = false;
    c->m_body = nullptr;
    c->m_ownsBody = false;
    c->m_rigidbody = nullptr;
    c->m_shapeDirty = true;
    c->m_registration = ++m.registrations;
  }
  m.Restart();
  ++m_bodiesVersion;
  ++m_bodyKinds;
  // Pairs in touch now are in touch again after the next step: their contacts are counted afresh, and one that
  // does not come back ends as if it had parted.
  for (auto& [key, s] : m.pairs) {
    if (s.touching == 0) continue;
    s.touching = 0;
    if (!s.dirty) {
      s.dirty = true;
      m.dirtyPairs.push_back(key);
    }
  }
  for (Rigidbody2D* rb : m.bodies)
    rb->CreateBody();
  for (Collider2D* c : m.colliders)
    MarkDirty(*c);
  m.walkAll = true;
  ++m.planEpoch;
  FlushDirty();
  ++m_rebuildCount;
}

const std::vector<Rigidbody2D*>& PhysicsWorld::MovingBodies() {
  Impl& m = *m_impl;
  if (m.movingKinds == m_bodyKinds) return m.moving;
  m.movingKinds = m_bodyKinds;
  m.moving.clear();
  for (Rigidbody2D* rb : m.bodies) {
    if (!rb || !rb->m_body) continue;
    if (rb->m_body->GetType() != b2_staticBody)
      m.moving.push_back(rb);
    else
      rb->m_preStepVelocity = V(rb->m_body->GetLinearVelocity()); // Box2D never changes it while static
  }
  return m.moving;
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* rb : MovingBodies()) {
    if (!rb->m_body || rb->m_body->GetType() == b2_staticBody) continue;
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
    rb->m_ridersSeenVersion = rb->m_seenVersion;
    // The colliders rode along; nothing about their shape changed.
    for (Collider2D* c : rb->m_attached)
      c->m_seenVersion = c->transform().version();
  }
}

} // namespace Engine::Physics

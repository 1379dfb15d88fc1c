/*
 * Turns a collider's geometry into Box2D fixtures, on a rigidbody's body or on a static body it
 * owns. Changes set the dirty flag and queue the collider with the world; Rebuild then finds the
 * home body, drops the old fixtures, works out the collider's frame relative to that body and lets
 * the subclass fill a ShapeBuilder. m_body is borrowed while m_rigidbody is set and owned while
 * m_ownsBody is, which decides what DestroyFixtures destroys. Material changes bypass the rebuild
 * and edit the live fixtures.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/runtime/Application.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine::Physics {

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }

Collider2D::~Collider2D() {
  if (m_world) {
    DestroyFixtures(false);
    m_world->Unregister(*this);
  }
  // The material lists its users by raw pointer, so the entry must go before this object does.
  if (m_material) m_material->RemoveUser(*this);
}

int Collider2D::layer() const { return gameObject().layer(); }

void Collider2D::SetTrigger(bool trigger) {
  if (trigger == m_isTrigger) return;
  m_isTrigger = trigger;
  MarkShapeDirty(); // a trigger needs area: its path may have to be built differently
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  MarkShapeDirty();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  if (material == m_material) return;
  if (m_material) m_material->RemoveUser(*this);
  m_material = std::move(material);
  if (m_material) m_material->AddUser(*this);
  ApplyMaterial();
}

float Collider2D::friction() const { return m_material ? m_material->friction() : PhysicsMaterial2D::DefaultFriction; }
float Collider2D::bounciness() const {
  return m_material ? m_material->bounciness() : PhysicsMaterial2D::DefaultBounciness;
}

void Collider2D::ApplyMaterial() {
  // Without fixtures there is nothing to update: Rebuild reads the material when it makes them.
  if (m_fixtures.empty()) return;
  float f = friction(), r = bounciness();
  for (b2Fixture* fixture : m_fixtures) {
    fixture->SetFriction(f);
    fixture->SetRestitution(r);
  }
  // Box2D mixes the values when a contact starts: refresh the contacts already touching.
  for (b2ContactEdge* ce = m_body->GetContactList(); ce; ce = ce->next) {
    b2Contact* contact = ce->contact;
    if (ColliderOf(contact->GetFixtureA()) == this || ColliderOf(contact->GetFixtureB()) == this) {
      contact->ResetFriction();
      contact->ResetRestitution();
    }
  }
}

Collider2D* Collider2D::ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

void Collider2D::Refilter() {
  for (b2Fixture* f : m_fixtures)
    f->Refilter();
}

void Collider2D::MarkShapeDirty() {
  m_shapeDirty = true;
  // An unregistered collider keeps just the flag; OnEnable queues it later.
  if (m_world && m_registered) m_world->MarkDirty(*this);
}

void Collider2D::OnEnable() {
  m_world = &app().physics();
  m_world->Register(*this);
  m_cachedLayer = gameObject().layer();
  m_shapeDirty = true;
  m_world->MarkDirty(*this);
}

void Collider2D::OnDisable() {
  if (!m_world) return;
  DestroyFixtures(false);
  m_world->Unregister(*this);
}

void Collider2D::OnDestroy() { OnDisable(); }

Rigidbody2D* Collider2D::FindRigidbody() const {
  // The walk starts at the collider's own object, so the nearest body wins; one that is inactive
  // or has no Box2D body yet is passed over and the search goes on upwards.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->m_body && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider2D::Rebuild() {
  Rigidbody2D* rb = FindRigidbody();
  // With no rigidbody, home is unchanged only if the collider already has its own static body.
  bool sameHome = rb ? rb == m_rigidbody : m_ownsBody;
  if (sameHome && m_body && !m_shapeDirty) return;

  // The own static body is kept for reuse when no rigidbody was found, and destroyed when the
  // collider moves to one.
  DestroyFixtures(rb == nullptr);
  Transform& t = transform();
  Affine2D world = Affine2D::FromMatrix(t.localToWorldMatrix());
  b2Body* body = nullptr;
  if (rb) {
    body = rb->m_body;
    m_rigidbody = rb;
    rb->Attach(*this);
  } else {
    // A body's pose holds position and rotation but no scale, so scale stays in the relative frame
    // below and is built into the fixtures.
    Vec2 position{world.tx, world.ty};
    float angle = t.rotationZ() * Deg2Rad;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(angle)) {
      Log::Warn("Physics", "'{}': transform is not finite, collider left out", gameObject().name());
      position = {0, 0};
      angle = 0;
    }
    if (!m_body) {
      b2BodyDef def;
      def.type = b2_staticBody;
      m_body = m_world->native().CreateBody(&def);
      m_ownsBody = true;
    }
    m_body->SetTransform(b2Vec2(position.x, position.y), angle);
    body = m_body;
  }
  m_body = body;
  // For example, a body at (10, 5) turned 90 degrees with a collider at (10, 7) gives a
  // translation of (2, 0) in the body's frame.
  Affine2D rel = Affine2D::RelativeToPose({body->GetPosition().x, body->GetPosition().y}, body->GetAngle(), world);
  if (rb && &rb->transform() == &t) {
    // On the body's own object the collider sits exactly at the body's origin. Worked out through the world
    // pose, the offset picks up rounding that depends on where the body happened to be (a ball rebuilt far out
    // on the planet got its circle a few millionths off centre), and a game would then play differently from
    // the same game started afresh.
    const Vec3 scale = t.lossyScale();
    rel = {scale.x, 0, 0, scale.y, 0, 0};
  }
  ShapeBuilder::Surface surface;
  surface.friction = friction();
  surface.bounciness = bounciness();
  surface.bounceThreshold = m_world->bounceThreshold;
  surface.sensor = m_isTrigger;
  // The fourth argument is true just for solid colliders on static or kinematic bodies.
  ShapeBuilder builder(*body, *this, rel, body->GetType() != b2_dynamicBody && !m_isTrigger, surface, m_fixtures);
  BuildShapes(builder);
  m_builtLoop = builder.builtLoop();
  m_builtRelative = rel;
  m_seenVersion = t.version();
  m_checkedFrameEpoch = 0; // the next move is checked in full against the new fixtures
  m_cachedLayer = gameObject().layer();
  m_shapeDirty = false;
  // The body's mass is recomputed last, once the new fixtures exist.
  if (rb) rb->ApplyMass();
}

void Collider2D::DestroyFixtures(bool keepOwnBody) {
  // Fixtures go first, while m_body is still known; Box2D frees a body's remaining fixtures with
  // it, so the reverse order would leave dangling pointers.
  if (m_body)
    for (b2Fixture* f : m_fixtures)
      m_body->DestroyFixture(f);
  m_fixtures.clear();
  m_builtLoop = false;
  if (m_rigidbody) {
    // The members are cleared before the calls, so the collider already reads as unattached during
    // Detach and ApplyMass; the local copy keeps the rigidbody reachable.
    Rigidbody2D* rb = m_rigidbody;
    m_rigidbody = nullptr;
    m_body = nullptr;
    rb->Detach(*this);
    rb->ApplyMass();
  } else if (m_ownsBody && !keepOwnBody) {
    if (m_world && m_body) m_world->native().DestroyBody(m_body);
    m_body = nullptr;
    m_ownsBody = false;
  }
}

void Collider2D::ForgetBody() {
  // The fixtures died with their body, so the pointers are dropped without calling Box2D. The
  // dirty flag makes the next Rebuild start afresh.
  m_fixtures.clear();
  m_builtLoop = false;
  m_body = nullptr;
  m_rigidbody = nullptr;
  m_shapeDirty = true;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  return PhysicsWorld::Touching(m_body, this, &other, AllLayers);
}

bool Collider2D::IsTouchingLayers(std::uint32_t layerMask) const {
  return PhysicsWorld::Touching(m_body, this, nullptr, layerMask);
}

int Collider2D::GetContacts(std::span<ContactPoint2D> out) const {
  return PhysicsWorld::CollectContacts(m_body, this, out);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  b2Vec2 p(worldPoint.x, worldPoint.y);
  // A collider may consist of several fixtures, and a hit in one is enough; with none built the
  // answer is false.
  return std::any_of(m_fixtures.begin(), m_fixtures.end(), [&](const b2Fixture* f) { return f->TestPoint(p); });
}

} // namespace Engine::Physics

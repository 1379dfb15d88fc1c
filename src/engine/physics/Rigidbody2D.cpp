#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine::Physics {
namespace {
b2BodyType ToBox2D(Rigidbody2D::BodyType type) {
  switch (type) {
  case Rigidbody2D::BodyType::Kinematic:
    return b2_kinematicBody;
  case Rigidbody2D::BodyType::Static:
    return b2_staticBody;
  case Rigidbody2D::BodyType::Dynamic:
    break;
  }
  return b2_dynamicBody;
}
b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
constexpr float MinMass = 1e-4f;
} // namespace

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::Rigidbody2D(BodyType type) : m_bodyType(type) {}

Rigidbody2D::~Rigidbody2D() {
  // A component that was never enabled has no world and therefore nothing to give back.
  if (m_world) {
    DestroyBody();
    m_world->Unregister(*this);
  }
}

bool Rigidbody2D::Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// True means the value must not be used, so callers return at once and keep their old state.
bool Rigidbody2D::Refuse(Vec2 v, const char* what) const {
  if (Finite(v)) return false;
  Log::Warn("Physics", "'{}': {} ({}, {}) refused", gameObject().name(), what, v.x, v.y);
  return true;
}

bool Rigidbody2D::Refuse(float v, const char* what) const {
  if (std::isfinite(v)) return false;
  Log::Warn("Physics", "'{}': {} {} refused", gameObject().name(), what, v);
  return true;
}

// ---- lifecycle --------------------------------------------------------------------------------

void Rigidbody2D::OnEnable() {
  // Must be set before CreateBody, which asks the world for the body.
  m_world = &app().physics();
  CreateBody();
  m_world->Register(*this);
  // Colliders below now belong to this body (unless a nearer one holds them).
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
    m_world->MarkDirty(*c);
}

void Rigidbody2D::OnDisable() {
  if (!m_world) return;
  DestroyBody();
  m_world->Unregister(*this);
}

void Rigidbody2D::OnDestroy() { OnDisable(); }

void Rigidbody2D::CreateBody() {
  if (m_body) return;
  Transform& t = transform();
  Vec3 p = t.position();
  float degrees = t.rotationZ();
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(degrees)) {
    Log::Warn("Physics", "'{}': transform is not finite, body starts at the origin", gameObject().name());
    p = {0, 0, 0};
    degrees = 0;
  }
  b2BodyDef def;
  def.type = ToBox2D(m_bodyType);
  def.position.Set(p.x, p.y);
  def.angle = degrees * Deg2Rad;
  def.linearVelocity = B2(m_velocity);
  def.angularVelocity = m_angularVelocityRad;
  def.linearDamping = m_drag;
  def.angularDamping = m_angularDrag;
  def.gravityScale = m_gravityScale;
  def.fixedRotation = m_freezeRotation;
  def.enabled = m_simulated;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  m_body = m_world->native().CreateBody(&def);
  ++m_world->m_bodyKinds;
  m_seenVersion = t.version();
  m_lastBodyPosition = V(def.position);
  m_lastBodyAngle = def.angle;
  m_transformPosition = Vec2(p);
  m_transformRotation = degrees;
  ApplyMass();
}

void Rigidbody2D::DestroyBody() {
  if (!m_body) return;
  m_velocity = V(m_body->GetLinearVelocity());
  m_angularVelocityRad = m_body->GetAngularVelocity();
  m_movePosition.reset();
  m_moveRotation.reset();
  std::vector<Collider2D*> attached;
  attached.swap(m_attached);
  m_ridersClean = false;
  for (Collider2D* c : attached)
    c->ForgetBody();
  b2Body* body = m_body;
  m_body = nullptr;
  ++m_world->m_bodyKinds;
  m_world->native().DestroyBody(body); // ends its contacts (recorded, delivered after the next step)
  // Colliders that stay active fall back to a body further up, or to a static body of their own.
  for (Collider2D* c : attached)
    if (c->isActiveAndEnabled()) m_world->MarkDirty(*c);
}

void Rigidbody2D::Attach(Collider2D& collider) {
  m_ridersClean = false;
  if (std::find(m_attached.begin(), m_attached.end(), &collider) == m_attached.end()) m_attached.push_back(&collider);
}

void Rigidbody2D::Detach(Collider2D& collider) {
  m_ridersClean = false;
  m_attached.erase(std::remove(m_attached.begin(), m_attached.end(), &collider), m_attached.end());
}

void Rigidbody2D::MarkCollidersDirty() {
  for (Collider2D* c : m_attached) {
    // MarkDirty alone is used when a collider changes body; here the shapes themselves must be
    // built again as well.
    c->m_shapeDirty = true;
    m_world->MarkDirty(*c);
  }
}

// The shapes place the centre of mass and shape the inertia; the mass itself is ours.
void Rigidbody2D::ApplyMass() {
  // In Box2D only dynamic bodies have mass.
  if (!m_body || m_body->GetType() != b2_dynamicBody) return;
  // Recomputes from the fixtures first; otherwise GetMassData would return the mass set here last
  // time and not that of the shapes.
  m_body->ResetMassData();
  b2MassData shapes;
  m_body->GetMassData(&shapes);
  b2MassData md;
  md.mass = m_mass;
  md.center = shapes.center;
  md.I = 0;
  float c2 = b2Dot(shapes.center, shapes.center);
  if (!m_freezeRotation && shapes.mass > 0) {
    // Box2D gives inertia about the body's origin. It is moved to the centre of mass, scaled by
    // the mass ratio and moved back. With a shape mass of 2, I = 10, c2 = 1 and m_mass = 6, that
    // is 10 - 2 = 8 about the centre, then 8 * 3 + 6 = 30. Doubles limit the loss when two close
    // numbers are subtracted.
    double aboutCentre = static_cast<double>(shapes.I) - static_cast<double>(shapes.mass) * c2;
    if (aboutCentre > 0) {
      md.I = static_cast<float>(aboutCentre * (m_mass / static_cast<double>(shapes.mass)) +
                                m_mass * static_cast<double>(c2));
      // Box2D insists the inertia about the centre stays positive after its own float arithmetic.
      if (!(md.I - md.mass * c2 > 1e-7f * md.I)) md.I = 0;
    }
  }
  // With an inertia of 0 the body still moves but cannot be turned by forces.
  m_body->SetMassData(&md);
}

// ---- properties -------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(BodyType type) {
  if (type == m_bodyType) return;
  m_bodyType = type;
  if (!m_body) return;
  ++m_world->m_bodyKinds;
  m_body->SetType(ToBox2D(type));
  ApplyMass();
  MarkCollidersDirty(); // a path may need a different form on a dynamic body
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated == m_simulated) return;
  m_simulated = simulated;
  // Without a body only the flag changes, and CreateBody picks it up.
  if (m_body) m_body->SetEnabled(simulated);
}

Vec2 Rigidbody2D::position() const { return m_body ? V(m_body->GetPosition()) : Vec2(transform().position()); }

void Rigidbody2D::SetPosition(Vec2 p) {
  if (Refuse(p, "position")) return;
  if (m_body) {
    m_body->SetTransform(B2(p), m_body->GetAngle());
    m_lastBodyPosition = p;
  }
  Transform& t = transform();
  t.SetPosition({p.x, p.y, t.position().z});
  // Read back and not copied from p, so it equals what the transform itself will report.
  m_transformPosition = Vec2(t.position());
  // Taken last, after the write above, so that this change is already counted as seen.
  m_seenVersion = t.version();
}

float Rigidbody2D::rotation() const { return m_body ? m_body->GetAngle() * Rad2Deg : transform().rotationZ(); }

void Rigidbody2D::SetRotation(float degrees) {
  if (Refuse(degrees, "rotation")) return;
  if (m_body) {
    m_body->SetTransform(m_body->GetPosition(), degrees * Deg2Rad);
    m_lastBodyAngle = degrees * Deg2Rad;
  }
  Transform& t = transform();
  t.SetRotationZ(degrees);
  // Stored as the transform reports it, which may differ slightly from the degrees passed in.
  m_transformRotation = t.rotationZ();
  m_seenVersion = t.version();
}

void Rigidbody2D::MovePosition(Vec2 p) {
  // Only remembers the target; the next step turns it into a velocity. A second call before then
  // replaces the first, and a refused one leaves the earlier target standing.
  if (!Refuse(p, "move target")) m_movePosition = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!Refuse(degrees, "move rotation")) m_moveRotation = degrees;
}

Vec2 Rigidbody2D::velocity() const { return m_body ? V(m_body->GetLinearVelocity()) : m_velocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (Refuse(v, "velocity")) return;
  // Stored as well as passed on, so a velocity set before the body exists is not lost.
  m_velocity = v;
  if (m_body) m_body->SetLinearVelocity(B2(v));
}

float Rigidbody2D::angularVelocity() const {
  // Box2D and the member work in radians, the interface in degrees.
  return (m_body ? m_body->GetAngularVelocity() : m_angularVelocityRad) * Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (Refuse(degreesPerSecond, "angular velocity")) return;
  m_angularVelocityRad = degreesPerSecond * Deg2Rad;
  if (m_body) m_body->SetAngularVelocity(m_angularVelocityRad);
}

void Rigidbody2D::SetMass(float mass) {
  if (Refuse(mass, "mass")) return;
  // Zero and negative masses are raised to the minimum: SetMass(0) stores 0.0001.
  m_mass = std::max(mass, MinMass);
  ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
  if (Refuse(drag, "drag")) return;
  // Negative damping would speed the body up, so it is held at 0.
  m_drag = std::max(drag, 0.0f);
  if (m_body) m_body->SetLinearDamping(m_drag);
}

void Rigidbody2D::SetAngularDrag(float angularDrag) {
  if (Refuse(angularDrag, "angular drag")) return;
  m_angularDrag = std::max(angularDrag, 0.0f);
  if (m_body) m_body->SetAngularDamping(m_angularDrag);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (Refuse(scale, "gravity scale")) return;
  // Not clamped: a negative scale reverses gravity for this body.
  m_gravityScale = scale;
  if (m_body) m_body->SetGravityScale(scale);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  if (freeze == m_freezeRotation) return;
  m_freezeRotation = freeze;
  if (m_body) {
    // Box2D recomputes the mass from the shapes here, so ApplyMass must come afterwards to restore
    // ours.
    m_body->SetFixedRotation(freeze);
    ApplyMass();
  }
}

Vec2 Rigidbody2D::worldCenterOfMass() const { return m_body ? V(m_body->GetWorldCenter()) : position(); }

// ---- forces -----------------------------------------------------------------------------------

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  // Unlike a velocity, a force given while there is no body is dropped, not kept for later.
  if (!m_body || Refuse(force, "force")) return;
  // An impulse changes the velocity at once, 6 on a mass of 2 adding 3, while a force acts over
  // the time stepped. Both wake the body.
  if (mode == ForceMode::Impulse)
    m_body->ApplyLinearImpulseToCenter(B2(force), true);
  else
    m_body->ApplyForceToCenter(B2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
  // Away from the centre of mass the push also turns the body, so the point has to be finite as
  // well.
  if (!m_body || Refuse(force, "force") || Refuse(worldPoint, "force position")) return;
  if (mode == ForceMode::Impulse)
    m_body->ApplyLinearImpulse(B2(force), B2(worldPoint), true);
  else
    m_body->ApplyForce(B2(force), B2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  if (!m_body || Refuse(torque, "torque")) return;
  if (mode == ForceMode::Impulse)
    m_body->ApplyAngularImpulse(torque, true);
  else
    m_body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return m_body && m_body->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (m_body) m_body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  if (m_body) m_body->SetAwake(false);
}

// ---- contacts ---------------------------------------------------------------------------------

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
  return PhysicsWorld::Touching(m_body, nullptr, &other, AllLayers);
}

bool Rigidbody2D::IsTouchingLayers(std::uint32_t layerMask) const {
  return PhysicsWorld::Touching(m_body, nullptr, nullptr, layerMask);
}

int Rigidbody2D::GetContacts(std::span<ContactPoint2D> out) const {
  return PhysicsWorld::CollectContacts(m_body, nullptr, out);
}

int Rigidbody2D::GetContacts(std::vector<ContactPoint2D>& out) const {
  out.clear();
  if (!m_body) return 0;
  // Counts room for the most points each contact can have, as the real number is known only after
  // collecting: three contacts reserve 3 * b2_maxManifoldPoints entries.
  int capacity = 0;
  for (const b2ContactEdge* ce = m_body->GetContactList(); ce; ce = ce->next)
    capacity += b2_maxManifoldPoints;
  out.resize(static_cast<std::size_t>(capacity));
  int n = PhysicsWorld::CollectContacts(m_body, nullptr, out);
  // Cuts off the entries that were reserved but not filled.
  out.resize(static_cast<std::size_t>(n));
  return n;
}

} // namespace Engine::Physics

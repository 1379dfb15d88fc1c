/*
 * Holds friction and bounciness and pushes accepted changes to the colliders that use them. The
 * setters run through Checked and notify on a real change, whereupon each registered collider
 * rewrites its fixtures and touching contacts. The user list holds raw pointers, so a collider
 * must remove itself before it goes.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace Engine::Physics {
namespace {
float Checked(float value, float fallback, const char* what, const std::string& name) {
  // A setter passing -0.5 while the value is 0.4 gets 0.4 back, finds it equal and notifies
  // nobody.
  if (std::isfinite(value) && value >= 0) return value;
  Log::Warn("Physics", "material '{}': {} {} refused, keeping {}", name, what, value, fallback);
  return fallback;
}
} // namespace

// m_name is declared first, so it is already set when Checked logs it for the other two.
PhysicsMaterial2D::PhysicsMaterial2D(float friction, float bounciness, std::string name)
    : m_name(std::move(name)), m_friction(Checked(friction, DefaultFriction, "friction", m_name)),
      m_bounciness(Checked(bounciness, DefaultBounciness, "bounciness", m_name)) {}

// Colliders keep their material alive, so nobody can still be registered here.
PhysicsMaterial2D::~PhysicsMaterial2D() = default;

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Create(float friction, float bounciness, std::string name) {
  return std::make_shared<PhysicsMaterial2D>(friction, bounciness, std::move(name));
}

void PhysicsMaterial2D::SetFriction(float friction) {
  float v = Checked(friction, m_friction, "friction", m_name);
  if (v == m_friction) return;
  m_friction = v;
  NotifyUsers();
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
  float v = Checked(bounciness, m_bounciness, "bounciness", m_name);
  if (v == m_bounciness) return;
  m_bounciness = v;
  NotifyUsers();
}

void PhysicsMaterial2D::AddUser(Collider2D& collider) {
  if (std::find(m_users.begin(), m_users.end(), &collider) == m_users.end()) m_users.push_back(&collider);
}

void PhysicsMaterial2D::RemoveUser(Collider2D& collider) {
  m_users.erase(std::remove(m_users.begin(), m_users.end(), &collider), m_users.end());
}

void PhysicsMaterial2D::NotifyUsers() {
  for (Collider2D* c : m_users)
    c->ApplyMaterial();
}

} // namespace Engine::Physics

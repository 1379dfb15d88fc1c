// PhysicsWorld::Step: one fixed step of the world, cut into sub-steps no body outruns.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace Engine::Physics {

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

  // The "before" velocities, and how finely the step must be cut so that no body hits Box2D's limits (static
  // bodies keep theirs from when the list was made).
  float need = 1;
  for (Rigidbody2D* rb : MovingBodies()) {
    if (!rb->m_body) continue;
    const b2Body* body = rb->m_body;
    rb->m_preStepVelocity = V(body->GetLinearVelocity());
    if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
    float travel = body->GetLinearVelocity().Length() * dt / (0.9f * b2_maxTranslation);
    float turn = std::fabs(body->GetAngularVelocity()) * dt / (0.9f * b2_maxRotation);
    need = std::max(need, std::max(travel, turn));
  }
  int subSteps = std::clamp(static_cast<int>(std::ceil(need)), 1, std::max(1, maxSubSteps));
  float h = dt / static_cast<float>(subSteps);
  Borrowed<Guarded> borrowedGuarded(m_impl->spareGuarded);
  std::vector<Guarded>& guarded = borrowedGuarded.items;
  for (Rigidbody2D* rb : m_impl->bodies)
    if (rb && rb->m_body && rb->m_tunnellingGuard) guarded.push_back({rb, {0, 0}});
  for (int i = 0; i < subSteps; ++i) {
    for (Guarded& g : guarded)
      g.from = g.body->m_body ? g.body->m_body->GetWorldCenter() : b2Vec2(0, 0);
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

} // namespace Engine::Physics

// The tunnelling guard (Rigidbody2D::SetTunnellingGuard): a body that crossed the front of a loop within one
// sub-step is put back against the surface it crossed.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace Engine::Physics {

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

} // namespace Engine::Physics

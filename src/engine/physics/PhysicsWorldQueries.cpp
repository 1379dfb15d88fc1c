// Queries of the world: ray casts and overlaps, filtered by layer.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace Engine::Physics {

// ---- queries ----------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider2D* c, const b2Fixture* f, std::uint32_t layerMask) const {
  // The null test comes first because the queries below pass on ColliderOf's result unchecked and
  // rely on this rejection.
  if (!c || !c->isActiveAndEnabled()) return false;
  if (f->IsSensor() && !queriesHitTriggers) return false;
  // One shared bit is enough; a mask of 0 accepts nothing.
  return (LayerBit(c->gameObject().layer()) & layerMask) != 0;
}

std::vector<RaycastHit2D> PhysicsWorld::Cast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                                             bool all) {
  SyncTransforms();
  std::vector<RaycastHit2D> hits;
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // Written as !(distance > 0) so that NaN is refused too. An infinite distance passes and is cut
  // to MaxQueryDistance below. The length test keeps the division from blowing up on a zero
  // direction.
  if (!Finite(origin) || !std::isfinite(len) || len <= 1e-9f || !(distance > 0)) return hits;
  distance = std::min(distance, MaxQueryDistance);
  Vec2 dir = direction / len;
  // With the direction normalised, distance is in world units: direction (3, 4) and distance 10
  // give dir (0.6, 0.8) and an end 6 right and 8 up of the origin. A hit at fraction 0.25 is then
  // 2.5 away.
  b2Vec2 p1(origin.x, origin.y), p2(origin.x + dir.x * distance, origin.y + dir.y * distance);

  struct Callback final : b2RayCastCallback {
    PhysicsWorld* world;
    std::uint32_t mask;
    bool all;
    std::vector<RaycastHit2D>* hits;
    float distance;
    // The return value steers Box2D's cast: -1 ignores this fixture, a fraction shortens the ray
    // to that point, and 1 goes on with the ray at its full length.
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
        // Replaces the earlier hit. The ray was clipped there, so a later report is no farther
        // away and the last one stored is the nearest.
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
    // Box2D reports fixtures in no particular order, so nearness has to be established here; hits
    // at an equal fraction keep the order they were reported in.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    // One hit per collider (a loop reports each edge): keep the nearest.
    std::vector<RaycastHit2D> unique;
    // Since the list is sorted, the first entry of a collider is its nearest: A at 0.2, B at 0.3,
    // A at 0.6 becomes A at 0.2, B at 0.3.
    for (const RaycastHit2D& h : hits)
      if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit2D& u) { return u.collider == h.collider; }))
        unique.push_back(h);
    hits.swap(unique);
  }
  return hits;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
  std::vector<RaycastHit2D> hits = Cast(origin, direction, distance, layerMask, false);
  // A miss comes back as a default-constructed hit.
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   std::uint32_t layerMask) {
  return Cast(origin, direction, distance, layerMask, true);
}

void PhysicsWorld::Overlap(Vec2 center, float radius, std::uint32_t layerMask, bool first,
                           std::vector<Collider2D*>& found) {
  SyncTransforms();
  found.clear();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) return;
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
  if (first && !found.empty()) return;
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
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  Overlap(point, 0, layerMask, true, m_overlapScratch);
  return m_overlapScratch.empty() ? nullptr : m_overlapScratch.front();
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
  Overlap(center, radius, layerMask, true, m_overlapScratch);
  return m_overlapScratch.empty() ? nullptr : m_overlapScratch.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask) {
  std::vector<Collider2D*> found;
  Overlap(center, radius, layerMask, false, found);
  return found;
}

} // namespace Engine::Physics

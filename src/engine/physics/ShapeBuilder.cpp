/*
 * Maps each outline into the body's frame before checking or simplifying it, so the tolerances
 * apply at the size Box2D will see. What survives goes through Create, which makes the fixture and
 * appends it to the caller's list; one Add call may append none, one or several. Boxes that
 * SetAsBox does not suit fall back to AddConvex, and paths that may not be loops are cut into
 * convex pieces, so every general polygon passes the checks in AddConvexInBody. Body, owner and
 * list are held by reference and must outlive the builder.
 */
#include "engine/physics/ShapeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonDecomposition.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Engine::Physics {
namespace {
// Box2D refuses loop edges shorter than b2_linearSlop; weld a little above it.
constexpr float Weld = b2_linearSlop * 1.05f;
// Box2D's own polygon welding distance, and the smallest area its mass computation accepts (with margin).
constexpr float PolygonWeld = 0.5f * b2_linearSlop;
constexpr float MinPolygonArea = 8.0f * b2_epsilon;

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
} // namespace

ShapeBuilder::ShapeBuilder(b2Body& body, Collider2D& owner, const Affine2D& toBody, bool loopsAllowed,
                           const Surface& surface, std::vector<b2Fixture*>& out)
    : m_body(body), m_owner(owner), m_toBody(toBody), m_loopsAllowed(loopsAllowed), m_surface(surface), m_out(out) {}

std::vector<Vec2> ShapeBuilder::ToBody(std::span<const Vec2> points) const {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points)
    out.push_back(m_toBody.Apply(p));
  return out;
}

// CreateFixture clones the shape, so callers can pass a local one. Box2D asserts if this runs
// while the world is stepping. The fixture keeps the owner's bare address, so the collider must
// not go away before its fixtures do.
void ShapeBuilder::Create(const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.friction = m_surface.friction;
  def.restitution = m_surface.bounciness;
  def.restitutionThreshold = m_surface.bounceThreshold;
  def.density = 1.0f; // the body's mass is set from Rigidbody2D::mass; density only places the centre
  def.isSensor = m_surface.sensor;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&m_owner);
  m_out.push_back(m_body.CreateFixture(&def));
}

void ShapeBuilder::AddCircle(Vec2 center, float radius) {
  Vec2 c = m_toBody.Apply(center);
  // A Box2D circle cannot become an ellipse, so one factor scales the radius even under uneven
  // scale: radius 0.5 with a MaxScale of 3 gives 1.5.
  float r = radius * m_toBody.MaxScale();
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(r) || r <= 0) {
    Log::Warn("Physics", "'{}': circle of radius {} left out", m_owner.gameObject().name(), radius);
    return;
  }
  b2CircleShape shape;
  shape.m_p = B2(c);
  shape.m_radius = r;
  Create(shape);
}

void ShapeBuilder::AddBox(Vec2 center, Vec2 size) {
  Vec2 h = size * 0.5f;
  // The images of the collider's axes: their lengths are the scales and their dot product is zero
  // while they stay perpendicular. With a = 2, d = 3 and b = c = 0, a 1 by 1 box gets half extents
  // 1 and 1.5.
  Vec2 x{m_toBody.a, m_toBody.b}, y{m_toBody.c, m_toBody.d};
  float lx = std::sqrt(x.x * x.x + x.y * x.y), ly = std::sqrt(y.x * y.x + y.y * y.y);
  float skew = x.x * y.x + x.y * y.y;
  float hx = std::fabs(h.x) * lx, hy = std::fabs(h.y) * ly;
  bool mirrored = x.x * y.y - x.y * y.x < 0;
  // The skew limit is relative to both lengths, so it bounds the angle whatever the scale. The
  // negated comparisons are also true for NaN, which therefore takes the corner route too.
  if (std::fabs(skew) > 1e-6f * lx * ly || mirrored || !(hx > b2_linearSlop) || !(hy > b2_linearSlop) ||
      !std::isfinite(hx) || !std::isfinite(hy)) {
    Vec2 corners[4] = {center + Vec2{-h.x, -h.y}, center + Vec2{h.x, -h.y}, center + Vec2{h.x, h.y},
                       center + Vec2{-h.x, h.y}};
    AddConvex(corners);
    return;
  }
  Vec2 c = m_toBody.Apply(center);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, B2(c), std::atan2(x.y, x.x));
  Create(shape);
}

void ShapeBuilder::AddConvex(std::span<const Vec2> points) {
  std::vector<Vec2> body = ToBody(points);
  AddConvexInBody(Geometry::ConvexHull(body, PolygonWeld));
}

void ShapeBuilder::AddConvexInBody(std::span<const Vec2> hull) {
  // Written as a negated comparison so that a NaN area is refused as well as a flat or negatively
  // wound hull.
  if (hull.size() < 3 || !(Geometry::SignedArea(hull) > MinPolygonArea)) {
    Log::Debug("Physics", "'{}': degenerate polygon piece left out", m_owner.gameObject().name());
    return;
  }
  if (hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
    // A fan of pieces around the first point; each piece is convex because the whole is.
    for (std::size_t start = 1; start + 1 < hull.size(); start += b2_maxPolygonVertices - 2) {
      // With a limit of 8, a hull of 12 points gives 0 to 7, then 0 and 7 to 11: neighbours share
      // the edge from 0 to 7. Stepping by the limit minus 2 makes that overlap, and the loop
      // condition leaves at least three points per piece, so the recursion goes one level deep.
      std::vector<Vec2> piece{hull[0]};
      for (std::size_t k = start; k < hull.size() && piece.size() < static_cast<std::size_t>(b2_maxPolygonVertices);
           ++k)
        piece.push_back(hull[k]);
      AddConvexInBody(piece);
    }
    return;
  }
  b2Vec2 v[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < hull.size(); ++i)
    v[i] = B2(hull[i]);
  b2PolygonShape shape;
  shape.Set(v, static_cast<int32>(hull.size()));
  Create(shape);
}

void ShapeBuilder::AddPath(std::span<const Vec2> path) {
  std::vector<Vec2> body = ToBody(path);
  if (m_loopsAllowed) {
    std::vector<Vec2> ring = Geometry::CleanRing(body, Weld, false);
    if (ring.size() < 3) {
      Log::Warn("Physics", "'{}': path of {} points is degenerate, left out", m_owner.gameObject().name(), path.size());
      return;
    }
    std::vector<b2Vec2> v(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i)
      v[i] = B2(ring[i]);
    b2ChainShape chain;
    // CreateLoop copies the points and joins the last to the first itself, so the ring must not
    // repeat its first point.
    chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
    Create(chain);
    m_builtLoop = true;
    return;
  }
  bool complete = true;
  auto pieces = Geometry::DecomposeConvex(body, b2_maxPolygonVertices, Weld, &complete);
  if (!complete)
    Log::Warn("Physics", "'{}': path of {} points crosses itself; only part of it collides",
              m_owner.gameObject().name(), path.size());
  if (pieces.empty()) {
    Log::Warn("Physics", "'{}': path of {} points is degenerate, left out", m_owner.gameObject().name(), path.size());
    return;
  }
  // The pieces are already in the body's frame; passing them to AddConvex would apply the
  // transform a second time.
  for (const auto& piece : pieces)
    AddConvexInBody(Geometry::ConvexHull(piece, PolygonWeld));
}

void ShapeBuilder::AddEdges(std::span<const Vec2> points) {
  std::vector<Vec2> body = ToBody(points);
  // Nothing joins the last point to the first: three points give two edges, and fewer than two
  // give none. A segment that is too short or not finite is skipped alone, without a log line.
  for (std::size_t i = 0; i + 1 < body.size(); ++i) {
    Vec2 a = body[i], b = body[i + 1];
    Vec2 d = b - a;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
        d.x * d.x + d.y * d.y <= Weld * Weld)
      continue;
    b2EdgeShape edge;
    edge.SetTwoSided(B2(a), B2(b));
    Create(edge);
  }
}

} // namespace Engine::Physics

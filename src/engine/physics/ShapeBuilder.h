#pragma once
// Turns a collider's geometry, given in the collider's own frame, into Box2D fixtures on its body. Every
// shape is checked first (finite, not degenerate, within Box2D's limits), because Box2D asserts on bad
// shapes and content must never bring the game down: what cannot be built is logged and left out.
//
// Closed paths become, depending on where they live:
//   - a closed b2ChainShape loop, when the body is static or kinematic and the collider is solid. Loops take
//     any number of points and any concave outline (a whole planet's ground in one fixture), and the ball
//     rolls smoothly across their vertices. The loop is wound counter-clockwise, so its edges face outward:
//     the path is solid from outside; a body that somehow starts inside can leave.
//   - convex b2PolygonShapes (ear clipping, then neighbouring triangles merged while convex, at most
//     b2_maxPolygonVertices points each), when the body is dynamic (a loop has no area, hence no mass, and
//     Box2D does not collide loops with loops) or the collider is a trigger (an overlap needs area).
#include "engine/physics/Affine2D.h"

#include <span>
#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;

namespace Engine::Physics {

class Collider2D;

class ShapeBuilder final {
public:
  struct Surface {
    float friction = 0.4f;
    float bounciness = 0;
    float bounceThreshold = 1;
    bool sensor = false;
  };
  ShapeBuilder(b2Body& body, Collider2D& owner, const Affine2D& toBody, bool loopsAllowed, const Surface& surface,
               std::vector<b2Fixture*>& out);

  bool loopsAllowed() const { return m_loopsAllowed; }
  void AddCircle(Vec2 center, float radius);
  // A rectangle centred on `center` (Box2D's own box when the collider's frame is not skewed).
  void AddBox(Vec2 center, Vec2 size);
  // A convex outline (the hull of the points is used; more than Box2D takes is split).
  void AddConvex(std::span<const Vec2> points);
  // A closed outline, concave allowed.
  void AddPath(std::span<const Vec2> path);
  // An open polyline; each segment collides on both sides.
  void AddEdges(std::span<const Vec2> points);

  bool builtLoop() const { return m_builtLoop; }

private:
  std::vector<Vec2> ToBody(std::span<const Vec2> points) const;
  void AddConvexInBody(std::span<const Vec2> points);
  void Create(const b2Shape& shape);

  b2Body& m_body;
  Collider2D& m_owner;
  Affine2D m_toBody;
  bool m_loopsAllowed;
  Surface m_surface;
  std::vector<b2Fixture*>& m_out;
  bool m_builtLoop = false;
};

} // namespace Engine::Physics

#pragma once
// Plane geometry the colliders need before handing shapes to Box2D: cleaning a closed path, cutting a concave
// path into convex pieces small enough for a Box2D polygon, hulls and point-in-path tests. Pure functions, no
// physics state, so they can be checked on their own.
#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace Engine::Physics::Geometry {

// Twice-signed area / 2: positive for a counter-clockwise ring.
float SignedArea(std::span<const Vec2> ring);

// Drops points closer than `weld` to the previous kept one (the ring is closed, so the last is also compared
// with the first) and, when asked, points lying on the straight line between their neighbours. Returns the
// ring counter-clockwise, or empty when less than a proper triangle remains or a point is not finite.
std::vector<Vec2> CleanRing(std::span<const Vec2> ring, float weld, bool dropCollinear);

// Convex pieces of a simple (possibly concave) polygon, each counter-clockwise with at most `maxVertices`
// points: ear-clipping triangulation, then neighbouring pieces merged while the result stays convex
// (Hertel-Mehlhorn). A self-intersecting ring yields the pieces found before the clipping got stuck, and
// `complete` (if given) is set false. Pieces together cover the polygon exactly.
std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> ring, int maxVertices, float weld,
                                               bool* complete = nullptr);

// Counter-clockwise convex hull, collinear and repeated (closer than `weld`) points removed.
std::vector<Vec2> ConvexHull(std::span<const Vec2> points, float weld);

// Even-odd rule, so nested paths cut holes the way a multi-path collider expects.
bool PointInRing(Vec2 p, std::span<const Vec2> ring);

} // namespace Engine::Physics::Geometry

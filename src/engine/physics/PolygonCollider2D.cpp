/*
 * Keeps the closed paths of an area in local coordinates and either turns them into collision
 * shapes or tests a point against them. The setters store points and mark the shape dirty;
 * BuildShapes later hands each path that has points, moved by the offset, to the builder.
 * OverlapPoint reads the stored paths directly, so it answers for a new path before any shape has
 * been rebuilt.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/ShapeBuilder.h"

namespace Engine::Physics {

void PolygonCollider2D::SetPathCount(std::size_t count) {
  if (count == m_paths.size()) return;
  m_paths.resize(count);
  MarkShapeDirty();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(std::size_t index) const {
  // Static, so the reference returned for an index out of range stays valid after the call.
  static const std::vector<Vec2> empty;
  return index < m_paths.size() ? m_paths[index] : empty;
}

void PolygonCollider2D::SetPath(std::size_t index, std::vector<Vec2> points) {
  if (index >= m_paths.size()) m_paths.resize(index + 1);
  m_paths[index] = std::move(points);
  MarkShapeDirty();
}

std::size_t PolygonCollider2D::GetTotalPointCount() const {
  std::size_t n = 0;
  for (const auto& p : m_paths)
    n += p.size();
  return n;
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vec2> shifted;
  for (const auto& path : m_paths) {
    if (path.empty()) continue;
    shifted.clear();
    for (Vec2 p : path)
      shifted.push_back(p + offset());
    builder.AddPath(shifted);
  }
}

bool PolygonCollider2D::OverlapPoint(Vec2 worldPoint) const {
  // The collider's own z is used, so the point lies in its plane before being taken into local
  // space.
  Vec3 local3 = transform().InverseTransformPoint({worldPoint.x, worldPoint.y, transform().position().z});
  // The offset comes off the point once instead of being added to every path, the reverse of
  // BuildShapes.
  Vec2 local = Vec2(local3) - offset();
  bool inside = false;
  for (const auto& path : m_paths)
    if (path.size() >= 3 && Geometry::PointInRing(local, path)) inside = !inside;
  return inside;
}

} // namespace Engine::Physics

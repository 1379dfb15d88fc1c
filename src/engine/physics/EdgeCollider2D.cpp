/*
 * Adds the offset to a copy of the points and builds edges from it; setting points marks the shape
 * dirty without comparing.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/ShapeBuilder.h"

namespace Engine::Physics {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  m_points = std::move(points);
  MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vec2> shifted;
  shifted.reserve(m_points.size());
  for (Vec2 p : m_points)
    shifted.push_back(p + offset());
  builder.AddEdges(shifted);
}

} // namespace Engine::Physics

/*
 * Passes a disc's offset and radius to the shape builder; setting an equal radius causes no
 * rebuild.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/ShapeBuilder.h"

namespace Engine::Physics {

void CircleCollider2D::SetRadius(float radius) {
  if (radius == m_radius) return;
  m_radius = radius;
  MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const { builder.AddCircle(offset(), m_radius); }

} // namespace Engine::Physics

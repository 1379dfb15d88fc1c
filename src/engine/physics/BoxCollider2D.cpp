/*
 * Passes a rectangle's offset and size to the shape builder; a changed size marks the shape dirty.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/ShapeBuilder.h"

namespace Engine::Physics {

void BoxCollider2D::SetSize(Vec2 size) {
  if (size == m_size) return;
  m_size = size;
  MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const { builder.AddBox(offset(), m_size); }

} // namespace Engine::Physics

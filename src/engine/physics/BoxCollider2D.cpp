#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/ShapeBuilder.h"

#include <array>

namespace Engine::Physics {

void BoxCollider2D::SetSize(Vec2 size) {
  if (size == m_size) return;
  m_size = size;
  MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const {
  Vec2 h = m_size * 0.5f, o = offset();
  std::array<Vec2, 4> corners{o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
  builder.AddConvex(corners);
}

} // namespace Engine::Physics

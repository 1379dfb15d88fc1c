#pragma once
// An axis-aligned rectangle in the object's frame (it turns and scales with the object).
#include "engine/physics/Collider2D.h"

namespace Engine::Physics {

class BoxCollider2D final : public Collider2D {
public:
  explicit BoxCollider2D(Vec2 size = {1, 1}) : m_size(size) {}
  Vec2 size() const { return m_size; }
  void SetSize(Vec2 size);

private:
  void BuildShapes(ShapeBuilder& builder) const override;
  Vec2 m_size;
};

} // namespace Engine::Physics

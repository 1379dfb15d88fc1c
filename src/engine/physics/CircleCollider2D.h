#pragma once
// A disc: the golf ball's shape. The radius grows with the larger axis of the object's scale.
#include "engine/physics/Collider2D.h"

namespace Engine::Physics {

class CircleCollider2D final : public Collider2D {
public:
  explicit CircleCollider2D(float radius = 0.5f) : m_radius(radius) {}
  float radius() const { return m_radius; }
  void SetRadius(float radius);

private:
  void BuildShapes(ShapeBuilder& builder) const override;
  float m_radius;
};

} // namespace Engine::Physics

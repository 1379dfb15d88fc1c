#pragma once
// An open line of segments (a ledge, a rim): solid from both sides, no area.
#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine::Physics {

class EdgeCollider2D final : public Collider2D {
public:
  EdgeCollider2D() = default;
  explicit EdgeCollider2D(std::vector<Vec2> points) : m_points(std::move(points)) {}
  const std::vector<Vec2>& points() const { return m_points; }
  void SetPoints(std::vector<Vec2> points);
  bool OverlapPoint(Vec2) const override { return false; }

private:
  void BuildShapes(ShapeBuilder& builder) const override;
  std::vector<Vec2> m_points;
};

} // namespace Engine::Physics

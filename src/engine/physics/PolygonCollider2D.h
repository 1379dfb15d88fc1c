#pragma once
// An area bounded by one or more closed paths, set at run time (the terrain meshes hand over the outline
// they generated). Paths may be concave. The collider's area is what lies inside an odd number of paths, as
// OverlapPoint reports it; for collisions each path is built on its own, as a loop on static and kinematic
// bodies and as convex pieces on dynamic bodies and triggers (see ShapeBuilder). All paths are rebuilt
// together before the next step, however many are set in between.
#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine::Physics {

class PolygonCollider2D final : public Collider2D {
public:
  PolygonCollider2D() = default;

  std::size_t pathCount() const { return m_paths.size(); }
  // Grows or shrinks the list of paths (new ones are empty until set).
  void SetPathCount(std::size_t count);
  const std::vector<Vec2>& GetPath(std::size_t index) const;
  // Sets path `index`, growing the list when needed.
  void SetPath(std::size_t index, std::vector<Vec2> points);
  // The first path (the usual single-outline case).
  const std::vector<Vec2>& points() const { return GetPath(0); }
  void SetPoints(std::vector<Vec2> points) { SetPath(0, std::move(points)); }
  std::size_t GetTotalPointCount() const;

  bool OverlapPoint(Vec2 worldPoint) const override;

private:
  void BuildShapes(ShapeBuilder& builder) const override;
  std::vector<std::vector<Vec2>> m_paths;
};

} // namespace Engine::Physics

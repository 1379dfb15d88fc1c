#pragma once
// A pond: a flat water surface the ball lands on (and sinks through once it is in the water) and a basin
// under it, one unit thick, whose inner face follows the pond's sloped banks and bottom, for the sunk ball to
// rest on. Generated once before the planet's first frame.
#include "engine/core/Component.h"
#include "world/TerrainGeometry.h"

namespace Engine {
namespace Physics {
class PolygonCollider2D;
}
namespace Render {
class MeshFilter;
}
} // namespace Engine

class WaterMesh final : public Engine::Component, public ArcShape {
public:
  Engine::Render::MeshFilter* m_meshFilter = nullptr;
  Engine::Physics::PolygonCollider2D* m_collider = nullptr;      // the water body
  Engine::Physics::PolygonCollider2D* m_floorCollider = nullptr; // the basin

  void Start() override;
  void GenerateMesh();
  void Configure(float startAngle, float angle, float endRadius);
  void Reset();

  ArcShape shape() const;
  void SetShape(const ArcShape& arc);
  bool generated() const { return m_generated; }

private:
  bool m_generated = false;
};

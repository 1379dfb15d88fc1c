#pragma once
// The planet's ground disc (or a ring of it): drawn only, no collider. Its endRadius is the planet radius
// every other part of the game measures from.
#include "engine/core/Component.h"
#include "world/TerrainGeometry.h"

namespace Engine::Render {
class MeshFilter;
}

class PlanetMesh final : public Engine::Component {
public:
  int precision = 60;
  float startAngle = 0;
  float angle = 0.1f;
  float startRadius = 0;
  float endRadius = 1000;
  Engine::Render::MeshFilter* m_meshFilter = nullptr;

  void Start() override;
  void GenerateMesh();
  void Reset();
  bool generated() const { return m_generated; }

private:
  bool m_generated = false;
};

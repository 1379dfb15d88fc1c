#pragma once
// The planet's ground disc (or a ring of it): drawn only, no collider. Its endRadius is the planet radius
// every other part of the game measures from.
#include "engine/core/Component.h"
#include "world/TerrainGeometry.h"

namespace Engine::Render {
class MeshFilter;
}

// The ground has no narrowing: its angleDiff stays 0.
class PlanetMesh final : public Engine::Component, public ArcShape {
public:
  Engine::Render::MeshFilter* m_meshFilter = nullptr;

  void Start() override;
  void GenerateMesh();
  void Reset();
  bool generated() const { return m_generated; }

private:
  bool m_generated = false;
};

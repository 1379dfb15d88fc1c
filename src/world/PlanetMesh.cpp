/*
 * Builds the ground mesh from the component's own ArcShape fields; without a mesh filter
 * GenerateMesh returns early and leaves m_generated as it was.
 */
#include "world/PlanetMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

void PlanetMesh::Start() { GenerateMesh(); }

void PlanetMesh::GenerateMesh() {
  if (!m_meshFilter) return;
  TerrainMeshData data;
  TerrainGeometry::BuildPlanet(*this, data);
  TerrainGeometry::Upload(data, m_meshFilter->mesh());
  m_generated = true;
}

void PlanetMesh::Reset() {
  if (m_meshFilter) m_meshFilter->sharedMesh = std::make_shared<Engine::Render::Mesh>(gameObject().name());
}

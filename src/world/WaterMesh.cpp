/*
 * Builds a pond from its ArcShape fields: BuildWater makes the mesh, the surface outline and the
 * basin outline, and GenerateMesh hands each to its target if that pointer is set.
 */
#include "world/WaterMesh.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"

ArcShape WaterMesh::shape() const { return *this; }

// Only stores the fields; the mesh and the colliders change at the next GenerateMesh.
void WaterMesh::SetShape(const ArcShape& a) { static_cast<ArcShape&>(*this) = a; }

void WaterMesh::Start() { GenerateMesh(); }

void WaterMesh::GenerateMesh() {
  TerrainMeshData data;
  std::vector<Engine::Vec2> surface, floor;
  TerrainGeometry::BuildWater(shape(), data, surface, floor);
  if (m_collider) {
    m_collider->SetPathCount(1);
    m_collider->SetPath(0, std::move(surface));
  }
  if (m_floorCollider) {
    m_floorCollider->SetPathCount(1);
    m_floorCollider->SetPath(0, std::move(floor));
  }
  if (m_meshFilter) TerrainGeometry::Upload(data, m_meshFilter->mesh());
  m_generated = true;
}

void WaterMesh::Configure(float start, float width, float radius) {
  startAngle = start;
  angle = width;
  endRadius = radius;
  // ConfigureWater works on a copy here, so precision has to be copied back before GenerateMesh
  // reads it.
  ArcShape arc = shape();
  TerrainGeometry::ConfigureWater(arc);
  precision = arc.precision;
  if (m_meshFilter) m_meshFilter->sharedMesh = std::make_shared<Engine::Render::Mesh>(gameObject().name());
  GenerateMesh();
}

void WaterMesh::Reset() {
  if (m_meshFilter) m_meshFilter->sharedMesh = std::make_shared<Engine::Render::Mesh>(gameObject().name());
}

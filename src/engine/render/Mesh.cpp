/*
 * Keeps code-built geometry and hands it to the render context. Bounds are stored, not derived on
 * demand, so they go stale until RecalculateBounds runs; MeshFilter owns or shares the mesh that
 * MeshRenderer reads.
 */
#include "engine/render/Mesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"

#include <algorithm>

namespace Engine::Render {

void Mesh::Clear() {
  vertices.clear();
  triangles.clear();
  colors.clear();
  uv.clear();
  m_min = m_max = {0, 0, 0};
  // A refilled mesh may warn again.
  m_reported = false;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    m_min = m_max = {0, 0, 0};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  m_min = m_max = vertices.front();
  for (const Vec3& v : vertices) {
    m_min = glm::min(m_min, v);
    m_max = glm::max(m_max, v);
  }
}

bool Mesh::Validate() const {
  bool ok = triangles.size() % 3 == 0 && (colors.empty() || colors.size() == vertices.size()) &&
            (uv.empty() || uv.size() == vertices.size());
  for (int i : triangles)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) ok = false;
  if (!ok && !m_reported) {
    m_reported = true;
    Log::Warn("render",
              "mesh \"{}\" is inconsistent ({} vertices, {} indices, {} colours, {} uvs): bad parts are skipped", name,
              vertices.size(), triangles.size(), colors.size(), uv.size());
  }
  return ok;
}

Mesh& MeshFilter::mesh() {
  if (!sharedMesh) sharedMesh = std::make_shared<Mesh>(gameObject().name());
  return *sharedMesh;
}

void MeshRenderer::Draw(RenderContext& context) {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  const Mesh& mesh = *filter->sharedMesh;
  if (mesh.vertices.empty() || mesh.triangles.size() < 3) return;
  // Called for its one-time warning only: the result does not stop the draw, and the length checks
  // below leave out a mismatched array.
  mesh.Validate();
  RenderContext::Mesh2D m;
  m.positions = mesh.vertices;
  m.indices = mesh.triangles;
  if (mesh.uv.size() == mesh.vertices.size()) m.uvs = mesh.uv;
  if (mesh.colors.size() == mesh.vertices.size()) m.colors = mesh.colors;
  context.DrawMesh(m, transform().localToWorldMatrix(), sharedMaterial.get(), color);
}

} // namespace Engine::Render

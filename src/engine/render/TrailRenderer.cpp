#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/runtime/Application.h"

#include <cmath>

namespace Engine::Render {

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  // Points left from before a disable would otherwise join the old place to the new one.
  m_points.clear();
}

void TrailRenderer::Age() {
  const double now = app().time().time();
  const double life = std::max(0.0f, time);
  std::size_t old = 0;
  while (old < m_points.size() && now - m_points[old].born >= life)
    ++old;
  if (old > 0) m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(old));
}

void TrailRenderer::LateUpdate() {
  // Runs before the emitting check, so an existing trail still fades out after emission stops.
  Age();
  if (!emitting || time <= 0.0f) return;
  const Vec3 p = transform().position();
  // Distance ignores z. The small floor keeps an object at rest from dropping a point every frame
  // when minVertexDistance is 0.
  if (m_points.empty() || glm::distance(Vec2(m_points.back().position), Vec2(p)) >= std::max(1e-5f, minVertexDistance))
    m_points.push_back({p, app().time().time()});
}

void TrailRenderer::Draw(RenderContext& context) {
  if (m_points.empty() || time <= 0.0f) return;
  // The ribbon runs from the object (head) back to the oldest point.
  std::vector<Vec3>& path = m_path;
  path.clear();
  const Vec3 head = transform().position();
  if (emitting && glm::distance(Vec2(head), Vec2(m_points.back().position)) > 1e-5f) path.push_back(head);
  for (auto it = m_points.rbegin(); it != m_points.rend(); ++it)
    path.push_back(it->position);
  if (path.size() < 2) return;

  std::vector<float>& along = m_along;
  along.assign(path.size(), 0.0f);
  for (std::size_t i = 1; i < path.size(); ++i)
    along[i] = along[i - 1] + glm::distance(Vec2(path[i]), Vec2(path[i - 1]));
  const float total = along.back() > 0 ? along.back() : 1.0f;

  m_positions.clear();
  m_colors.clear();
  m_uvs.clear();
  m_indices.clear();
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec2 prev = Vec2(path[i == 0 ? 0 : i - 1]), next = Vec2(path[i + 1 < path.size() ? i + 1 : i]);
    Vec2 dir = next - prev;
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len > 1e-6f ? dir / len : Vec2(1, 0);
    const Vec2 normal{-dir.y, dir.x};
    const float t = along[i] / total;
    const float halfWidth = 0.5f * widthMultiplier * widthCurve.Evaluate(t);
    const Color c = colorGradient.Evaluate(t);
    const Vec2 p = Vec2(path[i]);
    m_positions.push_back(Vec3(p + normal * halfWidth, path[i].z));
    m_positions.push_back(Vec3(p - normal * halfWidth, path[i].z));
    m_colors.push_back(c);
    m_colors.push_back(c);
    m_uvs.push_back({t, 0});
    m_uvs.push_back({t, 1});
    if (i + 1 < path.size()) {
      const int a = static_cast<int>(i * 2);
      m_indices.insert(m_indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  RenderContext::Mesh2D mesh{m_positions, m_indices, m_uvs, m_colors};
  context.DrawMesh(mesh, Mat4(1.0f), sharedMaterial.get(), Color::White());
}

} // namespace Engine::Render

#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void UIMeshPart::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  int base = static_cast<int>(vertices.size());
  // Texture rows run top-down: the rect's top edge samples uvMin.y.
  vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color});
  vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color});
  vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color});
  vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color});
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void Graphic::Awake() { m_rect = &RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const {
  if (!m_rect) const_cast<Graphic*>(this)->m_rect = &RectTransform::Of(gameObject());
  return *m_rect;
}

bool Graphic::Raycast(Vec2 screen) const { return rectTransform().ContainsScreenPoint(screen); }

const UIMesh& Graphic::mesh() {
  Rect r = rectTransform().rect();
  if (m_dirty || !(r == m_meshRect) || NeedsRebuild()) {
    m_mesh.clear();
    PopulateMesh(m_mesh, r);
    m_meshRect = r;
    m_dirty = false;
  }
  return m_mesh;
}

} // namespace Engine::UI

/*
 * Caches a graphic's triangles in local space and writes them, transformed and coloured, into a
 * draw list. Draw asks mesh() for the parts, which calls the subclass's PopulateMesh only when
 * something has made the cache stale. Colour, tint and alpha are applied at draw time and so never
 * touch the cache.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void UIMeshPart::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  // Indices count from the vertices already in the part, so quads can be appended: with 4 present,
  // the new ones are 4, 5, 6 and 4, 6, 7.
  int base = static_cast<int>(vertices.size());
  // Texture rows run top-down: the rect's top edge samples uvMin.y.
  vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color});
  vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color});
  vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color});
  vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color});
  for (int i : {0, 1, 2, 0, 2, 3})
    indices.push_back(base + i);
}

void Graphic::Awake() { m_rect = &RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const {
  // Covers callers that arrive before Awake has run.
  if (!m_rect) const_cast<Graphic*>(this)->m_rect = &RectTransform::Of(gameObject());
  return *m_rect;
}

float Graphic::canvasScale() const {
  if (m_canvasScale > 0) return m_canvasScale;
  Canvas* c = rectTransform().canvas();
  return c ? c->scaleFactor() : 1.0f;
}

bool Graphic::Raycast(Vec2 screen) const { return rectTransform().ContainsScreenPoint(screen); }

const UIMesh& Graphic::mesh() {
  Rect r = rectTransform().rect();
  // The starting m_meshRect has a size of -1, and m_dirty starts true, so the first call builds.
  // Clearing first matters because PopulateMesh appends.
  if (m_dirty || !(r == m_meshRect) || NeedsRebuild()) {
    m_mesh.clear();
    PopulateMesh(m_mesh, r);
    m_meshRect = r;
    m_dirty = false;
  }
  return m_mesh;
}

void Graphic::Draw(Render::DrawList& list, float screenHeight, float alpha) {
  const UIMesh& parts = mesh();
  if (parts.empty()) return;
  Color base{m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a * alpha};
  if (base.a <= 0) return;
  // The 2D part of the world matrix: canvas units around the pivot to screen pixels (y up), then flip y.
  const Mat4& m = transform().localToWorldMatrix();
  // With scale 2, translation (100, 50) and a screen 720 high, the vertex (10, 5) lands at x = 120
  // and y = 720 - 60 = 660.
  const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1], tx = m[3][0], ty = m[3][1];
  for (const UIMeshPart& part : parts) {
    if (part.indices.empty()) continue;
    Color k = part.ownColor ? Color{1, 1, 1, base.a} : base;
    auto r =
        list.Reserve(part.texture.get(), static_cast<int>(part.vertices.size()), static_cast<int>(part.indices.size()));
    for (std::size_t i = 0; i < part.vertices.size(); ++i) {
      const UIVertex& v = part.vertices[i];
      Render::Vertex& out = r.vertices[i];
      out.position.x = a * v.position.x + c * v.position.y + tx;
      out.position.y = screenHeight - (b * v.position.x + d * v.position.y + ty);
      out.color = Render::ToSdl({v.color.r * k.r, v.color.g * k.g, v.color.b * k.b, v.color.a * k.a});
      out.tex_coord.x = v.uv.x;
      out.tex_coord.y = v.uv.y;
    }
    for (std::size_t i = 0; i < part.indices.size(); ++i)
      r.indices[i] = r.baseIndex + part.indices[i];
  }
}

} // namespace Engine::UI

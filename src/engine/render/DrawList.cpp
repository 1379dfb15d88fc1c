#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Engine::Render {

SDL_Color ToSdl(const Color& c) {
  // Clamped first, since a value outside 0..1 would wrap in a byte; 0.5 becomes 128.
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

void DrawList::Clear() {
  m_vertices.clear();
  m_indices.clear();
  m_commands.clear();
  m_clips.clear();
  m_culling = false;
}

void DrawList::SetCullArea(const Rect& area) {
  m_cull = area;
  m_culling = true;
}

bool DrawList::Outside(const Vertex& a, const Vertex& b, const Vertex& c) const {
  if (!m_culling) return false;
  return Outside(
      std::min({a.position.x, b.position.x, c.position.x}), std::min({a.position.y, b.position.y, c.position.y}),
      std::max({a.position.x, b.position.x, c.position.x}), std::max({a.position.y, b.position.y, c.position.y}));
}

void DrawList::ShrinkLast(int unusedVertices, int unusedIndices) {
  if (m_commands.empty()) return;
  DrawCommand& c = m_commands.back();
  unusedVertices = std::clamp(unusedVertices, 0, c.vertexCount);
  unusedIndices = std::clamp(unusedIndices, 0, c.indexCount);
  c.vertexCount -= unusedVertices;
  c.indexCount -= unusedIndices;
  m_vertices.resize(m_vertices.size() - unusedVertices);
  m_indices.resize(m_indices.size() - unusedIndices);
  if (c.vertexCount == 0 && c.indexCount == 0) m_commands.pop_back();
}

void DrawList::PushClipRect(const Rect& r) {
  // Rounds outwards so partly covered pixels stay visible: x 10.4 with width 5.2 becomes 10 with
  // width 6.
  SDL_Rect rect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                static_cast<int>(std::ceil(r.x + r.w) - std::floor(r.x)),
                static_cast<int>(std::ceil(r.y + r.h) - std::floor(r.y))};
  rect.w = std::max(0, rect.w);
  rect.h = std::max(0, rect.h);
  if (!m_clips.empty()) {
    SDL_Rect out{0, 0, 0, 0};
    // Without overlap an empty rectangle is still pushed, which keeps pushes and pops paired and
    // hides everything nested inside.
    if (!SDL_IntersectRect(&m_clips.back(), &rect, &out)) out = {rect.x, rect.y, 0, 0};
    rect = out;
  }
  m_clips.push_back(rect);
}

void DrawList::PopClipRect() {
  assert(!m_clips.empty());
  if (!m_clips.empty()) m_clips.pop_back();
}

// Only the last command is compared: merging into an earlier one would change the order in which
// overlapping shapes are drawn.
DrawCommand& DrawList::CommandFor(const Texture* texture, bool grey) {
  const bool clip = !m_clips.empty();
  const SDL_Rect rect = clip ? m_clips.back() : SDL_Rect{0, 0, 0, 0};
  if (!m_commands.empty()) {
    DrawCommand& last = m_commands.back();
    bool sameClip =
        last.clipped == clip &&
        (!clip || (last.clip.x == rect.x && last.clip.y == rect.y && last.clip.w == rect.w && last.clip.h == rect.h));
    if (last.texture == texture && last.grey == grey && sameClip) return last;
  }
  DrawCommand c;
  c.texture = texture;
  c.grey = grey;
  c.clipped = clip;
  c.clip = rect;
  c.firstVertex = static_cast<int>(m_vertices.size());
  c.firstIndex = static_cast<int>(m_indices.size());
  m_commands.push_back(c);
  return m_commands.back();
}

namespace {

// Room for `size` elements, doubling what the list already holds: a frame's list starts empty (Clear keeps the
// memory), and growing from its current size would allocate again whenever a frame draws a little more than
// any frame before it.
template <typename T> void Grow(std::vector<T>& v, std::size_t size) {
  if (size > v.capacity()) v.reserve(std::max(size, v.capacity() * 2));
}

} // namespace

DrawList::Reservation DrawList::Reserve(const Texture* texture, int vertexCount, int indexCount, bool grey) {
  DrawCommand& c = CommandFor(texture, grey);
  const int base = c.vertexCount;
  const std::size_t v0 = m_vertices.size(), i0 = m_indices.size();
  Grow(m_vertices, v0 + vertexCount);
  Grow(m_indices, i0 + indexCount);
  m_vertices.resize(v0 + vertexCount);
  m_indices.resize(i0 + indexCount);
  c.vertexCount += vertexCount;
  c.indexCount += indexCount;
  return {m_vertices.data() + v0, m_indices.data() + i0, base};
}

void DrawList::AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                            bool grey) {
  if (vertices.empty() || indices.size() < 3) return;
  // Indices beyond the last full triangle are dropped: of 8, 6 are used.
  Reservation r = Reserve(texture, static_cast<int>(vertices.size()), static_cast<int>(indices.size() / 3 * 3), grey);
  std::copy(vertices.begin(), vertices.end(), r.vertices);
  const int n = static_cast<int>(vertices.size());
  for (std::size_t i = 0; i < indices.size() / 3 * 3; ++i) {
    int index = indices[i];
    // A bad index would read outside the batch; fold it onto the first vertex (a degenerate triangle).
    r.indices[i] = r.baseIndex + ((index >= 0 && index < n) ? index : 0);
  }
}

void DrawList::AddQuad(const Texture* texture, const Vec2 corners[4], const Vec4& uv, const Color& color, bool grey) {
  if (m_culling && Outside(std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                           std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}),
                           std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                           std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y})))
    return;
  Reservation r = Reserve(texture, 4, 6, grey);
  const SDL_Color c = ToSdl(color);
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  for (int i = 0; i < 4; ++i)
    r.vertices[i] = Vertex{{corners[i].x, corners[i].y}, c, {uvs[i].x, uvs[i].y}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i)
    r.indices[i] = r.baseIndex + idx[i];
}

void DrawList::AddImage(const Texture* texture, const Rect& dst, const Color& color, const Vec4& uv) {
  const Vec2 corners[4] = {
      {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
  AddQuad(texture, corners, uv, color);
}

} // namespace Engine::Render

#include "engine/render/RenderContext.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Render {
namespace {

Vertex LerpVertex(const Vertex& a, const Vertex& b, float t) {
  // The subtraction is done in int, so a falling channel works too: 200 to 100 at 0.25 gives 175.
  auto lc = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
  return Vertex{
      {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
      {lc(a.color.r, b.color.r), lc(a.color.g, b.color.g), lc(a.color.b, b.color.b), lc(a.color.a, b.color.a)},
      {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t, a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

float Coord(const Vertex& v, int axis) { return axis == 0 ? v.tex_coord.x : v.tex_coord.y; }

// Keeps the part of a convex polygon on one side of the line (u or v) == k.
void ClipPolygon(std::vector<Vertex>& poly, int axis, float k, bool keepAbove, std::vector<Vertex>& out) {
  // The output is emptied before the input is read, so the two must be different vectors.
  out.clear();
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vertex& a = poly[i];
    const Vertex& b = poly[(i + 1) % n];
    const float da = Coord(a, axis) - k, db = Coord(b, axis) - k;
    const bool ina = keepAbove ? da >= 0 : da <= 0;
    const bool inb = keepAbove ? db >= 0 : db <= 0;
    if (ina) out.push_back(a);
    // Where an edge crosses the line, the crossing point is added: da = -0.5 and db = 1.5 give t =
    // 0.25. The ends lie on different sides, so the divisor cannot be zero.
    if (ina != inb) out.push_back(LerpVertex(a, b, da / (da - db)));
  }
}

} // namespace

RenderContext::RenderContext(DrawList& list, const Camera& camera, int screenWidth, int screenHeight, bool cull)
    : m_list(list), m_camera(camera) {
  Mat4 ndcToScreen(1.0f);
  ndcToScreen[0][0] = screenWidth * 0.5f;
  ndcToScreen[1][1] = -screenHeight * 0.5f;
  ndcToScreen[3][0] = screenWidth * 0.5f;
  ndcToScreen[3][1] = screenHeight * 0.5f;
  m_worldToScreen = ndcToScreen * camera.worldToClipMatrix();
  // What lies wholly off the screen is not sent: a pixel of margin keeps every triangle that can touch an edge.
  if (cull) m_list.SetCullArea({-1.0f, -1.0f, screenWidth + 2.0f, screenHeight + 2.0f});
}

Vec2 RenderContext::ToScreen(const Mat4& m, const Vec3& p) const {
  const float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
  const float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
  const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  // The perspective divide is skipped when w is 1, where it changes nothing, and when w is 0,
  // where it is undefined.
  if (w != 1.0f && w != 0.0f) return {x / w, y / w};
  return {x, y};
}

void RenderContext::DrawMesh(const Mesh2D& mesh, const Mat4& objectToWorld, const Material* material, const Color& tint,
                             const Texture* texture) {
  const std::size_t n = mesh.positions.size();
  if (n == 0 || mesh.indices.size() < 3) return;
  if (!texture && material && material->mainTexture) texture = material->mainTexture.get();
  const bool grey = material && material->greyscale;
  Color base = tint;
  Vec2 uvScale{1, 1}, uvOffset{0, 0};
  if (material) {
    base = {tint.r * material->color.r, tint.g * material->color.g, tint.b * material->color.b,
            tint.a * material->color.a};
    uvScale = material->mainTextureScale;
    uvOffset = material->mainTextureOffset;
  }
  const Mat4 m = m_worldToScreen * objectToWorld;
  std::vector<Vertex>& scratch = m_list.scratch();
  scratch.resize(n);
  bool outside = false;
  Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 s = ToScreen(m, mesh.positions[i]);
    scratch[i].position = {s.x, s.y};
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  if (m_list.Outside(lo.x, lo.y, hi.x, hi.y)) return;
  // A mesh reaching past the screen (the planet's rings) sends only the triangles that touch it.
  const bool partly = m_list.Outside(lo.x, lo.y, lo.x, lo.y) || m_list.Outside(hi.x, hi.y, hi.x, hi.y);
  for (std::size_t i = 0; i < n; ++i) {
    Vertex& v = scratch[i];
    Color c = base;
    if (i < mesh.colors.size()) {
      const Color& vc = mesh.colors[i];
      c = {c.r * vc.r, c.g * vc.g, c.b * vc.b, c.a * vc.a};
    }
    if (grey) {
      // The grey look covers what vertex colours paint (sky, hills) as well as textures.
      const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
      c = {l, l, l, c.a};
    }
    v.color = ToSdl(c);
    Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
    uv = uv * uvScale + uvOffset;
    v.tex_coord = {uv.x, uv.y};
    if (texture && (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1)) outside = true;
  }
  const bool repeat = texture && texture->wrapMode == Texture::WrapMode::Repeat && outside;
  if (!repeat) {
    // Clamped textures and in-range coordinates go straight through as one batch.
    DrawList::Reservation r =
        m_list.Reserve(texture, static_cast<int>(n), static_cast<int>(mesh.indices.size() / 3 * 3), grey);
    std::copy(scratch.begin(), scratch.end(), r.vertices);
    const bool clamp = texture && outside;
    if (clamp)
      for (std::size_t i = 0; i < n; ++i) {
        r.vertices[i].tex_coord.x = std::clamp(r.vertices[i].tex_coord.x, 0.0f, 1.0f);
        r.vertices[i].tex_coord.y = std::clamp(r.vertices[i].tex_coord.y, 0.0f, 1.0f);
      }
    const std::size_t count = mesh.indices.size() / 3 * 3;
    auto index = [&](std::size_t i) {
      const int idx = mesh.indices[i];
      return (idx >= 0 && static_cast<std::size_t>(idx) < n) ? idx : 0;
    };
    if (!partly) {
      for (std::size_t i = 0; i < count; ++i)
        r.indices[i] = r.baseIndex + index(i);
      return;
    }
    std::size_t kept = 0;
    for (std::size_t t = 0; t < count; t += 3) {
      const int a = index(t), b = index(t + 1), c = index(t + 2);
      if (m_list.Outside(scratch[a], scratch[b], scratch[c])) continue;
      r.indices[kept++] = r.baseIndex + a;
      r.indices[kept++] = r.baseIndex + b;
      r.indices[kept++] = r.baseIndex + c;
    }
    m_list.ShrinkLast(kept == 0 ? static_cast<int>(n) : 0, static_cast<int>(count - kept));
    return;
  }
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Vertex tri[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      const int idx = mesh.indices[t + k];
      if (idx < 0 || static_cast<std::size_t>(idx) >= n)
        ok = false;
      else
        tri[k] = scratch[idx];
    }
    if (ok && !(partly && m_list.Outside(tri[0], tri[1], tri[2]))) EmitWrapped(texture, grey, tri);
  }
}

void RenderContext::EmitWrapped(const Texture* texture, bool grey, const Vertex tri[3]) {
  float minU = std::min({tri[0].tex_coord.x, tri[1].tex_coord.x, tri[2].tex_coord.x});
  float maxU = std::max({tri[0].tex_coord.x, tri[1].tex_coord.x, tri[2].tex_coord.x});
  float minV = std::min({tri[0].tex_coord.y, tri[1].tex_coord.y, tri[2].tex_coord.y});
  float maxV = std::max({tri[0].tex_coord.y, tri[1].tex_coord.y, tri[2].tex_coord.y});
  // The whole-number cells the triangle touches: u from -0.25 to 1.5 gives u0 = -1 and u1 = 2, so
  // cells -1, 0 and 1.
  const int u0 = static_cast<int>(std::floor(minU)), u1 = static_cast<int>(std::ceil(maxU));
  const int v0 = static_cast<int>(std::floor(minV)), v1 = static_cast<int>(std::ceil(maxV));
  // A triangle spanning very many cells (a huge tiling factor) would explode into pieces: draw it clamped.
  if ((u1 - u0) * (v1 - v0) > 256) {
    Vertex clamped[3] = {tri[0], tri[1], tri[2]};
    for (Vertex& v : clamped) {
      v.tex_coord.x = std::clamp(v.tex_coord.x - u0, 0.0f, 1.0f);
      v.tex_coord.y = std::clamp(v.tex_coord.y - v0, 0.0f, 1.0f);
    }
    const int idx[3] = {0, 1, 2};
    m_list.AddTriangles(texture, clamped, idx, grey);
    return;
  }
  std::vector<Vertex> column, piece, tmp;
  std::vector<Vertex> poly(tri, tri + 3);
  // When all three u values are the same whole number, u0 equals u1; the maximum still gives one
  // column, so the triangle is not lost. The rows below do the same for v.
  for (int cu = u0; cu < std::max(u1, u0 + 1); ++cu) {
    ClipPolygon(poly, 0, static_cast<float>(cu), true, tmp);
    ClipPolygon(tmp, 0, static_cast<float>(cu + 1), false, column);
    // Fewer than three corners enclose no area in this column.
    if (column.size() < 3) continue;
    for (int cv = v0; cv < std::max(v1, v0 + 1); ++cv) {
      ClipPolygon(column, 1, static_cast<float>(cv), true, tmp);
      ClipPolygon(tmp, 1, static_cast<float>(cv + 1), false, piece);
      if (piece.size() < 3) continue;
      const int count = static_cast<int>(piece.size());
      // A convex piece with n corners makes n - 2 triangles: five corners need 9 indices.
      DrawList::Reservation r = m_list.Reserve(texture, count, (count - 2) * 3, grey);
      for (int i = 0; i < count; ++i) {
        Vertex v = piece[i];
        // Moves the piece into the 0..1 range, so u = 1.3 in cell 1 becomes 0.3; the clamp catches
        // rounding just past the cut.
        v.tex_coord.x = std::clamp(v.tex_coord.x - cu, 0.0f, 1.0f);
        v.tex_coord.y = std::clamp(v.tex_coord.y - cv, 0.0f, 1.0f);
        r.vertices[i] = v;
      }
      // A fan around the first corner covers the piece without gaps because clipping a triangle
      // leaves it convex.
      for (int i = 0; i < count - 2; ++i) {
        r.indices[i * 3 + 0] = r.baseIndex;
        r.indices[i * 3 + 1] = r.baseIndex + i + 1;
        r.indices[i * 3 + 2] = r.baseIndex + i + 2;
      }
    }
  }
}

} // namespace Engine::Render

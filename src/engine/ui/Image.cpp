/*
 * Builds the mesh for a sprite or flat colour in one of three ways: a single quad, a nine-slice,
 * or a partial fill. PopulateMesh picks the builder and hands it an empty part, which joins the
 * mesh only if it received triangles. Sliced and Filled fall back to Simple when there is nothing
 * to slice or a radial fill is complete. Setters mark the mesh dirty, so the work happens at the
 * next request for it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {
namespace {

// A point on the border of the square [-1, 1]^2 in direction `degrees` (counter-clockwise from +x).
Vec2 OnSquare(float degrees) {
  float rad = degrees * Deg2Rad;
  Vec2 d{std::cos(rad), std::sin(rad)};
  // Dividing by the larger component pushes the point out to the border: 45 degrees gives (1, 1)
  // and 0 degrees gives (1, 0). Sine and cosine are never both zero, so the divisor isn't either.
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

float Wrap360(float d) {
  // fmod keeps the sign of its input, so -90 needs the extra turn to become 270.
  d = std::fmod(d, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

} // namespace

void Image::SetSprite(Render::Sprite sprite) {
  m_sprite = std::move(sprite);
  // The cached mesh holds the old texture and coordinates, so it must be rebuilt.
  SetVerticesDirty();
}

void Image::SetSprite(const std::string& resourcePath) { SetSprite(Render::Sprite::Load(resourcePath)); }

void Image::SetNativeSize() {
  if (!m_sprite) return;
  RectTransform& rt = rectTransform();
  rt.SetSizeWithCurrentAnchors(Axis::Horizontal, m_sprite.rect.w);
  rt.SetSizeWithCurrentAnchors(Axis::Vertical, m_sprite.rect.h);
}

float Image::LayoutPreferredSize(Axis axis) const {
  if (!m_sprite) return 0;
  return axis == Axis::Horizontal ? m_sprite.rect.w : m_sprite.rect.h;
}

Rect Image::AspectFitted(const Rect& rect) const {
  if (!m_sprite || m_sprite.rect.w <= 0 || m_sprite.rect.h <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  Rect r = rect;
  Vec2 pivot = rectTransform().pivot();
  float spriteRatio = m_sprite.rect.w / m_sprite.rect.h;
  // Shrink the long side and keep the shrunk picture where the pivot says (centred for a centred pivot).
  if (spriteRatio > r.width / r.height) {
    // A 200x100 sprite in a 100x100 rectangle becomes 50 high, and a pivot of 0.5 moves it up by
    // 25.
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::PopulateMesh(UIMesh& mesh, const Rect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  UIMeshPart part;
  part.texture = m_sprite.texture;
  switch (m_type) {
  case Type::Simple:
    Simple(part, m_preserveAspect ? AspectFitted(rect) : rect);
    break;
  case Type::Sliced:
    Sliced(part, rect);
    break;
  case Type::Filled:
    Filled(part, m_preserveAspect ? AspectFitted(rect) : rect);
    break;
  }
  if (!part.indices.empty()) mesh.push_back(std::move(part));
}

void Image::Simple(UIMeshPart& part, const Rect& r) const {
  Vec4 uv = m_sprite.uv();
  part.AddQuad(r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::Sliced(UIMeshPart& part, const Rect& r) const {
  if (!m_sprite || m_border == Vec4(0, 0, 0, 0)) return Simple(part, r);
  float left = m_border.x, bottom = m_border.y, right = m_border.z, top = m_border.w;
  // Borders wider than the rectangle shrink together so the corners still meet.
  if (left + right > r.width && left + right > 0) {
    // Borders of 20 and 20 on a width of 30 are scaled by 0.75 to 15 each, leaving no middle
    // column.
    float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float texW = static_cast<float>(m_sprite.texture->width()),
              texH = static_cast<float>(m_sprite.texture->height());
  Vec4 uv = m_sprite.uv();
  const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
  // Uses the unshrunk border, so a squeezed corner still shows its whole picture. Dividing by the
  // texture's size, not the sprite's, matches coordinates that span the whole texture.
  const float us[4] = {uv.x, uv.x + m_border.x / texW, uv.z - m_border.z / texW, uv.z};
  // Texture rows run downwards: the bottom of the rectangle is the bottom (v1) of the sprite.
  const float vs[4] = {uv.w, uv.w - m_border.y / texH, uv.y + m_border.w / texH, uv.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !m_fillCenter) continue;
      // Zero borders and fully squeezed middles leave cells without area, which are skipped.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      part.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
    }
}

void Image::Filled(UIMeshPart& part, const Rect& r) const {
  float fill = m_fillAmount;
  if (fill <= 0) return;
  Vec4 uv = m_sprite.uv();
  const float u0 = uv.x, v0 = uv.y, u1 = uv.z, v1 = uv.w;
  if (m_fillMethod == FillMethod::Horizontal) {
    // Rectangle and texture are cut by the same share, so the picture is cropped and not squashed:
    // 0.25 of a 200-wide image draws 50 units with a quarter of the sprite.
    float w = r.width * fill, du = (u1 - u0) * fill;
    if (m_fillOrigin == Right)
      part.AddQuad({r.xMax() - w, r.y}, r.max(), {u1 - du, v0}, {u1, v1});
    else
      part.AddQuad(r.min(), {r.x + w, r.yMax()}, {u0, v0}, {u0 + du, v1});
    return;
  }
  if (m_fillMethod == FillMethod::Vertical) {
    float h = r.height * fill, dv = (v1 - v0) * fill;
    if (m_fillOrigin == Top)
      part.AddQuad({r.x, r.yMax() - h}, r.max(), {u0, v0}, {u1, v0 + dv});
    else
      part.AddQuad(r.min(), {r.xMax(), r.y + h}, {u0, v1 - dv}, {u1, v1});
    return;
  }
  if (fill >= 1) return Simple(part, r);

  // Radial: a fan from the centre over the part of the square the hand has swept, corners included.
  static const float StartAngle[4] = {-90, 0, 90, 180}; // bottom, right, top, left
  // An origin outside 0 to 3 is clamped, which keeps the table lookup in range.
  float start = StartAngle[std::clamp(m_fillOrigin, 0, 3)];
  float sweep = fill * 360.0f;
  float dir = m_fillClockwise ? -1.0f : 1.0f;
  std::vector<Vec2> points{{0, 0}, OnSquare(start)};
  // The square's corners the hand passes, in the order it passes them (at most three before it is full).
  std::vector<float> corners;
  for (int k = 0; k < 4; ++k) {
    float c = 45.0f + 90.0f * static_cast<float>(k);
    // Degrees the hand travels from the start to this corner, positive in either direction. A
    // clockwise quarter from the bottom starts at -90; the corner at 225 is 45 along and is kept,
    // while the others lie at 135 or more.
    float along = m_fillClockwise ? Wrap360(start - c) : Wrap360(c - start);
    if (along > 0 && along < sweep) corners.push_back(along);
  }
  // Corners were gathered in angle order, but the fan needs them in sweep order or its triangles
  // would overlap.
  std::sort(corners.begin(), corners.end());
  for (float along : corners)
    points.push_back(OnSquare(start + dir * along));
  points.push_back(OnSquare(start + dir * sweep));

  int base = static_cast<int>(part.vertices.size());
  for (const Vec2& q : points) {
    // Working on a square and stretching afterwards makes the diagonals meet the corners of a
    // rectangle of any shape.
    Vec2 t = (q + Vec2(1, 1)) * 0.5f; // 0..1 across the rectangle
    part.vertices.push_back(
        {{r.x + t.x * r.width, r.y + t.y * r.height}, {u0 + t.x * (u1 - u0), v1 - t.y * (v1 - v0)}});
  }
  // Every triangle shares the centre, point 0. The clockwise quarter has 4 points and gives (0, 1,
  // 2) and (0, 2, 3).
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    part.indices.push_back(base);
    part.indices.push_back(base + i);
    part.indices.push_back(base + i + 1);
  }
}

} // namespace Engine::UI

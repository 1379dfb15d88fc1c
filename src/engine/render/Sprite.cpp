/*
 * Builds sprites and turns their pixel rectangle into texture coordinates. Load and the
 * whole-texture Create both end in the Create that takes a rectangle, so its scale check covers
 * them too.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace Engine::Render {

Sprite Sprite::Create(TexturePtr texture, float pixelsPerUnit, Vec2 pivot) {
  // Measured before the texture is moved from; no texture gives an empty rectangle.
  Rect r{0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f};
  return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

Sprite Sprite::Create(TexturePtr texture, const Rect& rect, Vec2 pivot, float pixelsPerUnit) {
  Sprite s;
  s.name = texture ? texture->name() : std::string();
  s.texture = std::move(texture);
  s.rect = rect;
  s.pivot = pivot;
  // size() divides by this, so zero or less becomes 100.
  s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return s;
}

Sprite Sprite::Load(const std::string& resourcePath, float pixelsPerUnit, Vec2 pivot) {
  return Create(Texture::Load(resourcePath), pixelsPerUnit, pivot);
}

Vec4 Sprite::uv() const {
  if (!texture) return {0, 0, 1, 1};
  // A 128 pixel span starting at x = 64 in a 256 pixel wide texture gives u from 0.25 to 0.75.
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {std::clamp(rect.x / w, 0.0f, 1.0f), std::clamp(rect.y / h, 0.0f, 1.0f),
          std::clamp((rect.x + rect.w) / w, 0.0f, 1.0f), std::clamp((rect.y + rect.h) / h, 0.0f, 1.0f)};
}

} // namespace Engine::Render

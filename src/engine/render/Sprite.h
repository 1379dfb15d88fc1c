#pragma once
// A picture to put in the world: a texture, the rectangle of it to show (pixels, origin top-left), the pivot
// the picture turns around (0..1 of the rectangle, (0.5, 0.5) its centre, y up) and how many texture pixels
// make one world unit.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <string>

namespace Engine::Render {

struct Sprite {
  TexturePtr texture;
  Rect rect;              // in texture pixels
  Vec2 pivot{0.5f, 0.5f}; // normalised within rect, y up
  float pixelsPerUnit = 100.0f;
  std::string name;

  // The whole texture.
  static Sprite Create(TexturePtr texture, float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});
  static Sprite Create(TexturePtr texture, const Rect& rect, Vec2 pivot, float pixelsPerUnit = 100.0f);
  // By resource path ("art/ball"); the placeholder when the art is missing.
  static Sprite Load(const std::string& resourcePath, float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});

  explicit operator bool() const { return texture != nullptr; }
  // Size in world units.
  Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  // Texture coordinates (u0, v0, u1, v1) of the rectangle.
  Vec4 uv() const;
};

} // namespace Engine::Render

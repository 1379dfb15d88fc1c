#pragma once
// Draws a sprite on its object's transform, tinted by its colour and its material's colour, optionally
// mirrored. The material's grey flag switches to the texture's grey copy (the grey look of a world).
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine::Render {

class SpriteRenderer final : public Renderer {
public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  void Draw(RenderContext& context) override;
};

} // namespace Engine::Render

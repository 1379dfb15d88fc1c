/*
 * Turns a sprite into one screen-space quad. The corners are laid out around the pivot in local
 * units, then go through the object's matrix and the camera's, and the tinted result is added to
 * the context's draw list.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace Engine::Render {

void SpriteRenderer::Draw(RenderContext& context) {
  if (!sprite || color.a <= 0.0f) return;
  const Vec2 size = sprite.size();
  // The pivot lands on the local origin: a 1 x 0.5 unit sprite with a centred pivot spans
  // -0.5..0.5 by -0.25..0.25.
  const float left = -sprite.pivot.x * size.x, bottom = -sprite.pivot.y * size.y;
  const float right = left + size.x, top = bottom + size.y;
  const Mat4 m = context.worldToScreen() * transform().localToWorldMatrix();
  Vec2 corners[4] = {context.ToScreen(m, {left, top, 0}), context.ToScreen(m, {right, top, 0}),
                     context.ToScreen(m, {right, bottom, 0}), context.ToScreen(m, {left, bottom, 0})};
  Vec4 uv = sprite.uv();
  // Mirroring swaps texture coordinates only, so the corners stay put even with an off-centre
  // pivot.
  if (flipX) std::swap(uv.x, uv.z);
  if (flipY) std::swap(uv.y, uv.w);
  const Color mc = MaterialColor();
  Color tint{color.r * mc.r, color.g * mc.g, color.b * mc.b, color.a * mc.a};
  const bool grey = MaterialGrey();
  if (grey) {
    // A tinted sprite (grass in the world's colours) turns grey with its picture.
    const float l = 0.299f * tint.r + 0.587f * tint.g + 0.114f * tint.b;
    tint = {l, l, l, tint.a};
  }
  context.list().AddQuad(sprite.texture.get(), corners, uv, tint, grey);
}

} // namespace Engine::Render

#pragma once
// Anything the canvas draws and the pointer can hit: images, texts and invisible hit areas (a touch surface is
// a Graphic that draws nothing). A graphic builds its mesh in its own rectangle's space (canvas units around
// the pivot) and keeps it until its rectangle or its look changes; per frame the canvas only transforms the
// cached vertices to the screen and multiplies in the colour, the button tint and the canvas groups' alpha, so
// fades and colour tweens cost no rebuild.
#include "engine/core/Math.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIRect.h"

#include <memory>
#include <vector>

namespace Engine::Render {
class DrawList;
class Texture;
} // namespace Engine::Render

namespace Engine::UI {

class RectTransform;
class Canvas;

// A vertex in the graphic's local space; `color` multiplies the graphic's colour (white for plain images,
// per-run colours for rich text).
struct UIVertex {
  Vec2 position;
  Vec2 uv;
  Color color = Color::White();
};

// Triangles sharing one texture; a graphic may hold several (a text run per font texture).
struct UIMeshPart {
  std::shared_ptr<Render::Texture> texture; // null: untextured (flat colour)
  // Vertex colours that are final (outlines, rich-text colours) take only the graphic's alpha.
  bool ownColor = false;
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color = Color::White());
};
using UIMesh = std::vector<UIMeshPart>;

class Graphic : public UIComponent {
public:
  Kind uiKind() const override { return Kind::Graphic; }

  const Color& color() const { return m_color; }
  void SetColor(const Color& c) { m_color = c; }
  float alpha() const { return m_color.a; }
  void SetAlpha(float a) { m_color.a = a; }
  // A second colour multiplied in, owned by the control driving this graphic (button states), so the
  // graphic's own colour stays the designer's.
  const Color& tint() const { return m_tint; }
  void SetTint(const Color& c) { m_tint = c; }

  // Whether the pointer can hit this graphic. An invisible graphic with raycastTarget still catches presses.
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  // Forces the mesh to be rebuilt before it is next drawn.
  void SetVerticesDirty() { m_dirty = true; }

  // Is the screen point (pixels, y up) on this graphic? The default tests its rectangle.
  virtual bool Raycast(Vec2 screen) const;
  // The mesh for the current rectangle, rebuilt when needed.
  const UIMesh& mesh();
  // Appends the graphic to `list`, screen pixels y down (`screenHeight` flips the axis), alpha multiplied in.
  void Draw(Render::DrawList& list, float screenHeight, float alpha);

  // Screen pixels per canvas unit of the canvas drawing this graphic (set by the canvas at each rebuild).
  float canvasScale() const;

  void Awake() override;

protected:
  // Fills `mesh` for `rect` (local canvas units). Graphics that draw nothing leave it empty.
  virtual void PopulateMesh(UIMesh& mesh, const Rect& rect) = 0;
  // The canvas' scale changed (texts re-render their glyphs at the new pixel size).
  virtual bool NeedsRebuild() const { return false; }

private:
  friend class Canvas;
  Color m_color = Color::White();
  float m_canvasScale = 0; // 0: not yet drawn by a canvas
  Color m_tint = Color::White();
  RectTransform* m_rect = nullptr;
  UIMesh m_mesh;
  Rect m_meshRect{0, 0, -1, -1};
  bool m_dirty = true;
};

// A graphic that draws nothing but catches the pointer: full-screen touch areas, click blockers.
class HitArea : public Graphic {
protected:
  void PopulateMesh(UIMesh&, const Rect&) override {}
};

} // namespace Engine::UI

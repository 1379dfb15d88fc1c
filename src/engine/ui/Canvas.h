#pragma once
// The root of a screen-space UI: it covers the whole screen and scales its children from a reference
// resolution (1080 x 1920 portrait by default), so a layout made for that size fits any phone. With
// `ScaleWithScreenSize` the factor follows the screen's width, its height, or a blend of the two in log space
// (`matchWidthOrHeight` 0 = width, 1 = height); `ConstantPixelSize` uses `constantScaleFactor`.
//
// Every frame the canvas lays itself out (content size fitters and layout groups, top-down), writes the
// rectangles into the Transforms and collects, in drawing order, what it shows: each graphic with the alpha of
// its canvas groups, whether raycasts reach it, and the clip rectangle of its masks. Later siblings draw on
// top; raycasts walk the same list backwards, so the topmost graphic is tested first. Canvases with a higher
// `sortingOrder` draw above (and catch the pointer before) lower ones.
#include "engine/core/Ref.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIRect.h"

#include <unordered_map>
#include <vector>

namespace Engine::Render {
class DrawList;
}

namespace Engine::UI {

class Graphic;
class RectTransform;
class CanvasGroup;
class RectMask;
class LayoutGroup;
class ContentSizeFitter;

// One graphic as the canvas will draw it.
struct CanvasElement {
  Graphic* graphic = nullptr;
  float alpha = 1;         // product of the canvas groups above it
  bool raycastable = true; // no canvas group above blocks raycasts
  bool clipped = false;    // inside a RectMask
  Rect clip;               // screen pixels, y up (valid when clipped)
};

class Canvas final : public UIComponent {
public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  Kind uiKind() const override { return Kind::Canvas; }

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0; // 0: follow the width, 1: follow the height
  float constantScaleFactor = 1;
  int sortingOrder = 0;

  // Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The screen the canvas covers, in pixels (the application's drawable size).
  Vec2 screenSize() const;
  RectTransform& rectTransform();

  // Places the canvas over the screen, runs the layout and refreshes the element list.
  void Rebuild();
  // What the last Rebuild collected, in drawing order.
  const std::vector<CanvasElement>& elements() const { return m_elements; }
  // The topmost raycastable graphic under the screen point (pixels, y up) in the last Rebuild, or nullptr.
  Graphic* Raycast(Vec2 screen) const;
  // Appends this canvas' graphics (after a Rebuild) to `list`, in screen pixels, y down.
  void Draw(Render::DrawList& list) const;

  // Order of creation among canvases, to break sortingOrder ties (later on top).
  std::uint64_t creationIndex() const { return m_creationIndex; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  // The UI components of one object, found once and reused while its component list stays the same (same
  // count, same last component), so the per-frame walk does not probe every component's type.
  struct NodeParts {
    Ref<GameObject> object;
    std::size_t count = 0;
    Ref<Component> last;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Graphic* graphics[4] = {};
    int graphicCount = 0;
    std::uint64_t seen = 0;
  };
  NodeParts& PartsOf(GameObject& go);
  void PlaceOnScreen();
  void Visit(Transform& node, float alpha, bool raycastable, bool clipped, const Rect& clip);

  std::vector<CanvasElement> m_elements;
  std::unordered_map<const GameObject*, NodeParts> m_parts;
  std::uint64_t m_rebuilds = 0;
  RectTransform* m_rect = nullptr;
  std::uint64_t m_creationIndex = 0;
};

} // namespace Engine::UI

#pragma once
// The rectangle a UI object occupies, described relative to its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), the pivot's offset from the anchors and a size on top of the anchors'
// span. The usual rules:
//   size          = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivot in parent = parentMin + lerp(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition
//   rect (local)  = (-pivot * size, size)
//
// It is a component that drives the object's Transform rather than replacing it: the layout writes the pivot's
// position into the Transform's local position (x, y; z is left alone), so rotation, scale, world matrices,
// tweens and animations keep working on the Transform as for any other object. A local position written by
// someone else (a tween sliding a panel, an animation) is taken back into anchoredPosition the next time the
// rectangle is read or laid out, so both views stay one value. Canvas units: one unit is one pixel of the
// canvas' reference resolution; the canvas' scale turns them into screen pixels (y up, origin bottom-left).
#include "engine/core/Ref.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIRect.h"

#include <array>

namespace Engine::UI {

class Canvas;

class RectTransform final : public UIComponent {
public:
  Kind uiKind() const override { return Kind::RectTransform; }
  // The RectTransform of `object`, added when it has none.
  static RectTransform& Of(GameObject& object);

  Vec2 anchorMin() const { return m_anchorMin; }
  Vec2 anchorMax() const { return m_anchorMax; }
  Vec2 pivot() const { return m_pivot; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return m_sizeDelta; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // Corner offsets from the anchors: the rect's lower-left corner minus anchorMin's point, and the upper-right
  // corner minus anchorMax's point. Setting one keeps the other corner where it is.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // Convenience setups: stretch over the whole parent with insets, or sit at a point with a fixed size.
  void StretchToParent(const Padding& insets = {});
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own local space (relative to the pivot), canvas units.
  Rect rect() const;
  // The parent's rectangle in the parent's local space; empty at the origin when the parent is not a UI object.
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;
  // The canvas this object is drawn by (the nearest Canvas up the hierarchy), or nullptr.
  Canvas* canvas() const;

  // Corners in world space (screen pixels, y up): lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  std::array<Vec3, 4> GetLocalCorners() const;
  // The world corners' bounding box (screen pixels, y up).
  Rect WorldBounds() const;
  // Is the screen point (pixels, y up) inside the rectangle, rotation and scale included?
  bool ContainsScreenPoint(Vec2 screen) const;
  // The rectangle's centre in pointer coordinates (screen pixels from the top-left, y down): where a test or a
  // tool presses to hit this object.
  Vec2 PointerPosition() const;
  // Screen point (pixels, y up) into this rectangle's local space (canvas units relative to the pivot).
  Vec2 ScreenToLocal(Vec2 screen) const;

  // Writes the pivot's position into the Transform (done by setters and by the canvas' layout pass; call it
  // after changing a parent's size by hand if you read world positions before the next layout).
  void SyncTransform();
  // Syncs this node and every ancestor, outermost first, so world matrices match the current rectangles.
  void SyncChain();

  void Awake() override;
  void OnDestroy() override;

  // Invalidates every cached rectangle (something that sizes rectangles changed).
  static void MarkLayoutChanged();

private:
  Vec2 PivotPositionInParent() const;
  // Takes a local position written by someone else back into anchoredPosition.
  void Absorb() const;

  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_pivot{0.5f, 0.5f};
  mutable Vec2 m_anchoredPosition{0, 0};
  Vec2 m_sizeDelta{100, 100};
  mutable Vec2 m_written{0, 0}; // the x, y we last wrote into the Transform
  // rect() is read many times a frame; it is kept until any rectangle's size, anchors or pivot change
  // anywhere, or this node's Transform changes (moving, reparenting it or an ancestor), which in a still
  // frame is never.
  mutable Rect m_cachedRect;
  mutable std::uint64_t m_cachedEpoch = 0;
  mutable std::uint64_t m_cachedVersion = 0;
  // The parent's RectTransform, looked up again only when the parent changes or it is destroyed.
  mutable const Transform* m_parentSeen = nullptr;
  mutable Ref<RectTransform> m_parentRect;
  mutable bool m_hasWritten = false;
};

} // namespace Engine::UI

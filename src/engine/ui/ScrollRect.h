#pragma once
// A scroll view: dragging moves `content` inside `viewport` (the scroll view's own rectangle by default);
// released, it keeps gliding and slows down (`inertia`, `decelerationRate` = fraction of speed kept per
// second), and content pulled past its edges stretches with resistance and springs back in about
// `elasticity` seconds (Elastic), stops at the edge (Clamped) or goes anywhere (Unrestricted). Runs on real
// time, so menus scroll while the game is paused. Snap helpers bring a child of the content to the centre of
// the view, at once or over a short glide.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIRect.h"

namespace Engine::UI {

class RectTransform;

class ScrollRect final : public UIComponent,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Raised with the normalized position whenever the content moved.
  Event<Vec2> onValueChanged;

  RectTransform* content() const { return m_content.Get(); }
  void SetContent(RectTransform* content) { m_content = Ref<RectTransform>(content); }
  RectTransform& viewport() const;
  void SetViewport(RectTransform* viewport) { m_viewport = Ref<RectTransform>(viewport); }

  Vec2 velocity() const { return m_velocity; }
  void SetVelocity(Vec2 v) { m_velocity = v; }
  void StopMovement();
  bool isDragging() const { return m_dragging; }

  // 0 at the left / bottom end of the content, 1 at the right / top end.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  void SetNormalizedPosition(Axis axis, float value);

  // The normalized position that centres `child` (a descendant of the content) in the view, within 0..1.
  Vec2 NormalizedPositionFor(const RectTransform& child) const;
  // Moves the content so `child` sits in the middle of the view (as far as the content's edges allow), at once
  // when `seconds` is 0, else gliding there in that many seconds of real time.
  void SnapTo(const RectTransform& child, float seconds = 0);
  // The content's direct child whose centre is closest to the view's centre.
  RectTransform* NearestChild() const;
  bool isSnapping() const { return m_snapping; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

  // How far past an edge the content appears when pulled `overStretch` beyond it in a view of `viewSize`.
  static float RubberDelta(float overStretch, float viewSize);

private:
  struct Bounds {
    Rect view, content;
  };
  Bounds ComputeBounds() const;
  // How much the content must move to be back inside after moving by `delta`.
  Vec2 CalculateOffset(Vec2 delta) const;
  Vec2 ContentPosition() const;
  void SetContentPosition(Vec2 p);
  Vec2 OffsetToCentre(const RectTransform& child) const;

  Ref<RectTransform> m_content;
  Ref<RectTransform> m_viewport;
  Vec2 m_velocity{0, 0};
  Vec2 m_prevPosition{0, 0};
  bool m_hasPrev = false;
  bool m_dragging = false;
  int m_dragFinger = -1;
  Vec2 m_pointerStart{0, 0};
  Vec2 m_contentStart{0, 0};
  bool m_snapping = false;
  Vec2 m_snapFrom{0, 0}, m_snapTo{0, 0};
  float m_snapTime = 0, m_snapLength = 0;
};

} // namespace Engine::UI

#pragma once
// What the event system tells a UI component about a finger, and the interfaces a component implements to be
// told. A component receives an event when it sits on the object the pointer hit or on one of its ancestors
// (the nearest object with a handler for that event takes it), so a press on a button's label reaches the
// button. Components implement only the interfaces they care about:
//
//   class Knob final : public Engine::UI::HitArea, public Engine::UI::IDragHandler {
//     void OnDrag(Engine::UI::PointerEventData& e) override { Turn(e.delta.x); }
//   };
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

struct PointerEventData {
  int pointerId = 0;        // finger id; the mouse is finger 0
  Vec2 position{0, 0};      // screen pixels, origin bottom-left, y up (the canvas' space)
  Vec2 delta{0, 0};         // movement since the previous event of this finger
  Vec2 pressPosition{0, 0}; // where the finger went down, same space
  Vec2 rawPosition{0, 0};   // the platform's position: origin top-left, y down
  bool dragging = false;    // a drag has begun (moved past the drag threshold)
  bool eligibleForClick = false;
  bool useDragThreshold = true;   // a handler of OnInitializePotentialDrag may clear it to drag at once
  Ref<GameObject> pointerPress;   // the object that took the press (down or click handler), if any
  Ref<GameObject> pointerDrag;    // the object that takes the drag, if any
  Ref<GameObject> pointerCurrent; // what the pointer is over now (the hit graphic's object)
  bool onTouchSurface = false;    // the press landed on no UI and went to the touch surface
};

class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Up on the same object that took the press, with no drag taken over by another object in between.
class IPointerClickHandler {
public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// At the press, for the object that would take a drag (scroll views stop their inertia here).
class IInitializePotentialDragHandler {
public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
// Once per drag, at the release wherever it happens (outside the window included) or when the finger is lost.
class IEndDragHandler {
public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

} // namespace Engine::UI

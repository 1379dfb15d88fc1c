#pragma once
// The invisible surface under every screen that the game is played on with one finger. A press that lands on
// no button or panel falls through to it: it becomes the drive tap (raised a hundredth of a second after the
// finger touches), the drag of a putt (the vector from the finger back to where it touched down, in pixels and
// in fractions of the screen) and its release (when the last finger lifts).
//
// Only the first finger counts. A finger that was down when the game went to the background is forgotten
// when it comes back, so its late lift neither releases nor leaves the surface thinking a finger is down.
// Players without a touch screen tap with Space, Enter or a gamepad's A button: that is a press and a release
// at once, and only while no finger is down.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace MobileJoyPad {

// The press-and-hold control of the in-game advertising placements sets this while a hold is in progress, so
// that holding on an advertisement does not also tee off. Without such placements it stays clear.
struct HoldToClick {
  static inline bool IsHoldingActive = false;
};

class ShotArea final : public Engine::Component,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler,
                       public Engine::UI::IDragHandler {
public:
  using MoveEvent = Engine::Event<Engine::Vec2>;

  // How long after touch-down the press is raised.
  static constexpr double PressDelay = 0.01;

  Engine::Event<> onPress;
  Engine::Event<> onRelease;
  MoveEvent onValueChange;       // drag vector in pixels
  MoveEvent onValueChangeScreen; // drag vector in screen fractions
  // The input that reached the surface, for the game's recording: the finger it follows touched down (its
  // pointer id), and a key tap it took.
  Engine::Event<int> onFingerTaken;
  Engine::Event<> onKeyTap;

  // Touch-down point minus the current point: pixels, and x / screen width, y / screen height.
  Engine::Vec2 axis() const { return m_axis; }
  Engine::Vec2 axisScreen() const { return m_axisScreen; }
  Engine::Vec2 StartPos() const { return _startPos; }
  Engine::Vec2 LastPos() const { return _lastPos; }
  Engine::Vec2 StartPosScreen() const { return _startPosScreen; }
  Engine::Vec2 LastPosScreen() const { return _lastPosScreen; }
  // The finger has moved away from where it touched down.
  bool Moved() const;
  // Fingers down on the surface.
  int touches() const { return _touches; }

  // --- Pointer handlers (the event system calls them for presses that fall through to the surface).
  // Positions are screen pixels with the origin bottom-left, y up.
  void OnPointerDown(Engine::UI::PointerEventData& e) override;
  void OnDrag(Engine::UI::PointerEventData& e) override;
  void OnPointerUp(Engine::UI::PointerEventData& e) override;
  // The application went to the background (false) or came back (true).
  void OnApplicationPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

private:
  Engine::Vec2 ToScreenFraction(Engine::Vec2 p) const;
  Engine::Routine DelayPress();
  void KeyTap();

  Engine::Vec2 m_axis{0, 0};
  Engine::Vec2 m_axisScreen{0, 0};
  int _touches = 0;
  Engine::Vec2 _startPos{0, 0}, _lastPos{0, 0};
  Engine::Vec2 _startPosScreen{0, 0}, _lastPosScreen{0, 0};
  // The fingers counted in _touches; the first is the one whose drag is followed.
  std::vector<int> m_fingers;
  Engine::EventHandle m_focusHandle = 0;
  bool m_focusSubscribed = false;
};

} // namespace MobileJoyPad

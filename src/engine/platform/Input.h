#pragma once
// What the player did this frame: pointer presses, moves and releases (mouse as finger 0, touches with their
// finger ids), the back key, the primary tap key, focus changes. Fed by the window's event pump or by the
// headless driver; read by the UI event system and gameplay.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int fingerId = 0;
  Vec2 position{0, 0}; // screen pixels, origin top-left, y down
};

// Keys that move the keyboard / gamepad focus between controls (Tab, Shift+Tab, arrows, D-pad).
enum class NavKey { Next, Previous, Left, Right, Up, Down };

struct Pointer {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

class Input final {
public:
  // Room for a few fingers' events and fingers, so the first touches of play do not grow the lists.
  Input() {
    m_queued.reserve(16);
    m_events.reserve(16);
    m_pointers.reserve(10);
  }
  // Platform side: queue what happened; it becomes visible at the next BeginFrame.
  void QueuePointer(const PointerEvent& e) { m_queued.push_back(e); }
  void QueueBack() { m_queuedBack = true; }
  void QueuePrimary() { m_queuedPrimary = true; }
  void QueueFocus(bool focused) { m_queuedFocus.push_back(focused); }
  void QueueQuit() { m_queuedQuit = true; }
  void QueueNav(NavKey key) { m_queuedNav.push_back(key); }
  // The window's picture was lost (uncovered, resized): the next frame is drawn even if nothing changed.
  void QueueRedraw() { m_queuedRedraw = true; }

  // Frame loop: applies the queue to this frame's state and raises focus notifications.
  void BeginFrame();

  const std::vector<PointerEvent>& pointerEvents() const { return m_events; }
  const std::vector<Pointer>& pointers() const { return m_pointers; } // fingers currently down
  const Pointer* GetPointer(int fingerId) const;
  int touchCount() const { return static_cast<int>(m_pointers.size()); }
  bool backPressed() const { return m_back; }
  bool primaryPressed() const { return m_primary; }
  bool quitRequested() const { return m_quit; }
  bool focused() const { return m_focused; }
  bool redrawRequested() const { return m_redraw; }
  // Focus keys pressed this frame, in order.
  const std::vector<NavKey>& navKeys() const { return m_nav; }
  // The UI took the key this frame: later readers (gameplay) see it as not pressed.
  void ConsumeBack() { m_back = false; }
  void ConsumePrimary() { m_primary = false; }

  // Raised with false when the application loses focus (pause) and true when it regains it.
  Event<bool> onFocusChanged;

private:
  std::vector<PointerEvent> m_queued;
  std::vector<PointerEvent> m_events;
  std::vector<Pointer> m_pointers;
  std::vector<bool> m_queuedFocus;
  std::vector<NavKey> m_queuedNav, m_nav;
  bool m_queuedBack = false, m_queuedPrimary = false, m_queuedQuit = false;
  bool m_back = false, m_primary = false, m_quit = false;
  bool m_queuedRedraw = false, m_redraw = false;
  bool m_focused = true;
};

} // namespace Engine

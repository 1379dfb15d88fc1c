#include "engine/platform/Input.h"

#include <algorithm>

namespace Engine {

void Input::BeginFrame() {
  m_events.clear();
  m_events.swap(m_queued);
  // Released fingers leave the list one frame after their release.
  m_pointers.erase(
      std::remove_if(m_pointers.begin(), m_pointers.end(), [](const Pointer& p) { return p.releasedThisFrame; }),
      m_pointers.end());
  for (Pointer& p : m_pointers)
    p.pressedThisFrame = false;
  for (const PointerEvent& e : m_events) {
    auto it =
        std::find_if(m_pointers.begin(), m_pointers.end(), [&](const Pointer& p) { return p.fingerId == e.fingerId; });
    switch (e.kind) {
    case PointerEvent::Kind::Down:
      if (it == m_pointers.end()) {
        m_pointers.push_back({e.fingerId, e.position, e.position, true, false});
      } else {
        it->position = it->pressPosition = e.position;
        it->pressedThisFrame = true;
        it->releasedThisFrame = false;
      }
      break;
    case PointerEvent::Kind::Move:
      if (it != m_pointers.end()) it->position = e.position;
      break;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
      if (it != m_pointers.end()) {
        it->position = e.position;
        it->releasedThisFrame = true;
      }
      break;
    }
  }
  m_nav.clear();
  m_nav.swap(m_queuedNav);
  m_back = m_queuedBack;
  m_primary = m_queuedPrimary;
  m_quit = m_quit || m_queuedQuit;
  m_redraw = m_queuedRedraw;
  m_queuedBack = m_queuedPrimary = m_queuedQuit = m_queuedRedraw = false;
  std::vector<bool> focus;
  focus.swap(m_queuedFocus);
  for (bool f : focus) {
    if (f == m_focused) continue;
    m_focused = f;
    onFocusChanged.Raise(f);
  }
}

const Pointer* Input::GetPointer(int fingerId) const {
  for (const Pointer& p : m_pointers)
    if (p.fingerId == fingerId) return &p;
  return nullptr;
}

} // namespace Engine

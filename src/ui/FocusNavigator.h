#pragma once
// Keyboard and gamepad focus for a scene's interface: Tab / Shift+Tab step through the interactable controls
// of the top-most popup (or, without one, of the shown panels) in reading order, the arrows and the D-pad
// go to the nearest control that way, Enter / Space / A press the focused control. A ring drawn above the
// scene's canvases marks it.
//
// Nothing has the focus until a focus key is pressed, so Space and Enter stay the game's tap key (the drive's
// arrow) while no control is focused; a press with the mouse or a finger drops the focus. Once the keyboard
// has been used, a popup that opens takes the focus on its first control. Owned by the AUIManager, which feeds
// it the frame's keys before any Update.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Input.h"

#include <vector>

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Selectable;
}

namespace Quillo::UI {

class AUIManager;
class AUIPopup;

class FocusNavigator {
public:
  explicit FocusNavigator(AUIManager& manager) : m_manager(manager) {}
  ~FocusNavigator();

  // The controls the keys move between now, in reading order (top to bottom, then left to right).
  std::vector<Engine::UI::Selectable*> Controls() const;
  Engine::UI::Selectable* focused() const;
  void SetFocus(Engine::UI::Selectable* control);
  void Clear();
  // One focus key: moves the focus (the first key only shows it on the first control).
  void Move(Engine::NavKey key);
  // Presses the focused control; false when nothing has the focus.
  bool Activate();
  // The frame's keys (called by the manager at input delivery); consumes the primary key it uses.
  void HandleKeys(Engine::Input& input);
  // The ring's object once it exists (named "FocusRing").
  Engine::GameObject* ring() const { return m_ring.Get(); }

private:
  void PlaceRing();

  AUIManager& m_manager;
  Engine::Ref<Engine::UI::Selectable> m_focused;
  Engine::Ref<Engine::GameObject> m_ringCanvas, m_ring;
  AUIPopup* m_lastPopup = nullptr;
  bool m_keyboardUsed = false;
};

} // namespace Quillo::UI

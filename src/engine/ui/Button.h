#pragma once
// A control that raises `onClick` when the finger lifts on it after pressing it, while interactable.
// A drag that a scroll view around the button takes over cancels the click.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  // Raises onClick as a click would (when interactable): keyboard shortcuts, tests.
  void Press();

protected:
  // What a click does once it is accepted (active and interactable): raise onClick. Buttons with their own
  // click behaviour (animations, sounds) override it.
  virtual void Click() { onClick.Raise(); }
};

} // namespace Engine::UI

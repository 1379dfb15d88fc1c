/*
 * Pointer clicks and direct calls pass the same active-and-interactable check before Click runs.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Click();
}

} // namespace Engine::UI

/*
 * Changes of state pass through SetIsOnWithoutNotify, which stores the flag and enables or
 * disables the graphic to match; SetIsOn adds the event when the value differs.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool on) {
  if (on == m_isOn) return;
  SetIsOnWithoutNotify(on);
  // Raised last, so listeners already find the new state and graphic.
  onValueChanged.Raise(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  m_isOn = on;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* g) {
  m_graphic = Ref<Graphic>(g);
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = m_graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!m_isOn);
}

} // namespace Engine::UI

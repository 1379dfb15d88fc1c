#pragma once
// An on/off switch: a click flips `isOn` and raises `onValueChanged`; `graphic` (a check mark) is shown only
// while on.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Graphic;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
  Event<bool> onValueChanged;

  bool isOn() const { return m_isOn; }
  void SetIsOn(bool on);
  // For restoring saved settings without side effects.
  void SetIsOnWithoutNotify(bool on);

  Graphic* graphic() const { return m_graphic.Get(); }
  void SetGraphic(Graphic* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;

private:
  void ShowGraphic();
  bool m_isOn = true;
  Ref<Graphic> m_graphic;
};

} // namespace Engine::UI

#pragma once
// The part buttons and toggles share: interactability (its own flag and the canvas groups above it), and the
// look of the target graphic in each state: a colour tint, or a sprite swap, and optionally a press scale on
// the control's own transform. The colour fades over `fadeDuration` seconds of real time, so a paused game's
// menus still respond.
#include "engine/render/Sprite.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIComponent.h"

#include <memory>
#include <string>

namespace Engine::UI {

class Graphic;

struct ColorBlock {
  Color normal = Color::White();
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;
};

class Selectable : public UIComponent, public IPointerDownHandler, public IPointerUpHandler {
public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class State { Normal, Pressed, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // Sprite swap: what the target image shows while pressed and while disabled (empty: keep its own).
  Render::Sprite pressedSprite, disabledSprite;
  // Scale of the control while it is held (1 = none).
  float pressScale = 1;

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);

  bool interactable() const { return m_interactable; }
  void SetInteractable(bool on);
  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  bool isPressed() const { return m_pressed; }
  State currentState() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

protected:
  // Applies the look of the current state; `instant` skips the fade.
  void ApplyState(bool instant);

private:
  void ApplyScale(bool pressed);

  Ref<Graphic> m_target;
  bool m_targetSet = false;
  bool m_interactable = true;
  bool m_pressed = false;
  int m_pressingFinger = -1;
  State m_shown = State::Normal;
  bool m_lastInteractable = true;
  Color m_fadeFrom = Color::White(), m_fadeTo = Color::White();
  float m_fadeTime = 0, m_fadeLength = 0;
  Render::Sprite m_normalSprite;
  bool m_swapped = false;
  Vec3 m_baseScale{1, 1, 1};
  bool m_scaled = false;
};

} // namespace Engine::UI

/*
 * Keeps a control's look in step with whether it can be used and whether it is held. Pointer
 * events, enabling and the interactable flag lead to ApplyState, which works out the state afresh
 * and puts a tint or sprite on the target graphic, while ApplyScale handles the press scale
 * separately. Update polls the canvas groups, then advances any colour fade that ApplyState
 * started.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine::UI {

void Selectable::Awake() {
  // A target set before Awake wins, even a null one.
  if (!m_targetSet) m_target = Ref<Graphic>(GetComponent<Graphic>());
}

Graphic* Selectable::targetGraphic() const { return m_target.Get(); }

void Selectable::SetTargetGraphic(Graphic* g) {
  // Later states reach only the new target, so the old one must not keep a state tint.
  if (Graphic* old = m_target.Get()) old->SetTint(Color::White());
  m_target = Ref<Graphic>(g);
  m_targetSet = true;
  ApplyState(true);
}

void Selectable::SetInteractable(bool on) {
  if (m_interactable == on) return;
  m_interactable = on;
  if (!on) {
    m_pressed = false;
    ApplyScale(false);
  }
  // A fade needs Update to advance it, so an inactive control takes its new look at once.
  ApplyState(!isActiveAndEnabled());
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(gameObject()); }

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  return m_pressed ? State::Pressed : State::Normal;
}

void Selectable::OnEnable() {
  m_lastInteractable = IsInteractable();
  ApplyState(true);
}

void Selectable::OnDisable() {
  m_pressed = false;
  m_pressingFinger = -1;
  ApplyScale(false);
  ApplyState(true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable() || m_pressed) return;
  m_pressed = true;
  m_pressingFinger = e.pointerId;
  ApplyScale(true);
  ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Only the finger that began the press ends it: while finger 0 holds, releasing finger 1 changes
  // nothing.
  if (!m_pressed || e.pointerId != m_pressingFinger) return;
  m_pressed = false;
  m_pressingFinger = -1;
  ApplyScale(false);
  ApplyState(false);
}

void Selectable::ApplyScale(bool pressed) {
  // The base scale is saved once per press; saving it again would make the pressed scale the one
  // restored.
  if (pressed && pressScale != 1 && !m_scaled) {
    m_baseScale = transform().localScale();
    transform().SetLocalScale(m_baseScale * Vec3(pressScale, pressScale, 1));
    m_scaled = true;
  } else if (!pressed && m_scaled) {
    transform().SetLocalScale(m_baseScale);
    m_scaled = false;
  }
}

void Selectable::ApplyState(bool instant) {
  State s = currentState();
  m_shown = s;
  Graphic* g = m_target.Get();
  if (!g) return;
  if (transition == Transition::SpriteSwap) {
    g->SetTint(Color::White());
    auto* image = dynamic_cast<Image*>(g);
    if (!image) return;
    const Render::Sprite& want = s == State::Disabled  ? disabledSprite
                                 : s == State::Pressed ? pressedSprite
                                                       : m_normalSprite;
    if (s == State::Normal || !want) {
      if (m_swapped) image->SetSprite(m_normalSprite);
      m_swapped = false;
      return;
    }
    // Saved only when leaving the normal look: going from pressed straight to disabled, the image
    // holds pressedSprite, which must not become the sprite restored later.
    if (!m_swapped) m_normalSprite = image->sprite();
    m_swapped = true;
    image->SetSprite(want);
    return;
  }
  if (transition != Transition::ColorTint) {
    g->SetTint(Color::White());
    return;
  }
  Color want = s == State::Disabled ? colors.disabled : s == State::Pressed ? colors.pressed : colors.normal;
  if (instant || colors.fadeDuration <= 0) {
    g->SetTint(want);
    m_fadeLength = 0;
    return;
  }
  // Starting from the tint on show lets a release halfway through a fade turn back without a jump.
  m_fadeFrom = g->tint();
  m_fadeTo = want;
  m_fadeTime = 0;
  m_fadeLength = colors.fadeDuration;
}

void Selectable::Update() {
  // Canvas groups above may have changed interactability without telling us.
  bool now = IsInteractable();
  if (now != m_lastInteractable) {
    m_lastInteractable = now;
    if (!now && m_pressed) {
      m_pressed = false;
      ApplyScale(false);
    }
    ApplyState(false);
  }
  if (m_fadeLength > 0) {
    m_fadeTime += app().time().unscaledDeltaTime();
    float t = Clamp01(m_fadeTime / m_fadeLength);
    if (Graphic* g = m_target.Get()) g->SetTint(Lerp(m_fadeFrom, m_fadeTo, t));
    if (t >= 1) m_fadeLength = 0;
  }
}

} // namespace Engine::UI

/*
 * Adds press animation, repeat on hold, idle shine and bounce, and fading to the engine's button.
 * A change of the interactable flag goes through Refresh to ApplyInteractable, which starts or
 * stops the idle effects. Clicks and hold repeats both end in PushClick, which animates, plays the
 * shared sound, raises onClick and reports the click. The press and bounce animations work on the
 * same scale and are based on the one recorded in Awake, so whoever stops a bounce also restores
 * that scale. The availability of rewarded videos is one flag shared by all ad buttons.
 */
#include "ui/PushButton.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/OVAnalytics.h"

namespace Quillo::UI {

using namespace Engine;
using namespace Engine::Tweening;

namespace {
bool s_canWatch = false;
}

bool RewardedAvailability::canWatch() { return s_canWatch; }
void RewardedAvailability::Set(bool available) {
  // Listeners hear only real changes, and the flag is stored before the event, so canWatch()
  // already agrees with the value they are given.
  if (available == s_canWatch) return;
  s_canWatch = available;
  onChange().Raise(available);
}
Event<bool>& RewardedAvailability::onChange() {
  static Event<bool> event;
  return event;
}

std::function<void()>& PushButton::clickSound() {
  // One sound for all push buttons; while it is empty, clicks are silent.
  static std::function<void()> sound;
  return sound;
}

void PushButton::SetParts(Engine::UI::Image* image, Engine::UI::Text* text, Engine::UI::Image* icon,
                          Engine::UI::Image* disableImage, Engine::UI::Image* shineImage) {
  m_image = image;
  m_text = text;
  m_icon = icon;
  m_disableImage = disableImage;
  m_shineImage = shineImage;
  if (image) SetTargetGraphic(image);
  // The parts may arrive before or after the first Refresh, so the disabled look is matched to the
  // current state here.
  if (disableImage) disableImage->gameObject().SetActive(!m_effective);
  if (shineImage) shineImage->raycastTarget = false;
}

void PushButton::Awake() {
  Button::Awake();
  // The rest scale, taken before any animation has run; the scale tweens multiply this value and
  // not the current scale, so repeated presses cannot make the button drift in size.
  m_unitScale = transform().localScale();
  m_canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
  if (!m_canvasGroup) m_canvasGroup = &gameObject().AddComponent<Engine::UI::CanvasGroup>();
  m_hold.delay = holdDelay;
  m_hold.frequency = holdFrequency;
  // Read once: `adButton` must be set before Awake for the button to follow later changes of
  // availability.
  if (adButton)
    m_adHandle = RewardedAvailability::onChange().Subscribe([this](bool available) {
      m_isAdAvailable = available;
      Refresh();
    });
  // Holding ends when the game is sent to the background.
  m_focusHandle = app().input().onFocusChanged.Subscribe([this](bool focused) {
    if (!focused) m_hold.End();
  });
}

void PushButton::OnEnable() {
  Button::OnEnable();
  if (adButton) m_isAdAvailable = RewardedAvailability::canWatch();
  // Forgetting the last state forces Refresh to apply it again. Without this an unchanged flag
  // would return early, and the shine and bounce stopped by OnDisable would not come back.
  m_effectiveKnown = false;
  Refresh();
}

void PushButton::OnDisable() {
  Button::OnDisable();
  m_hold.End();
  StopShining();
  StopBouncing();
  m_clickScale.Kill();
  // The animations may have been cut off halfway, so the scale is put back for the next time the
  // button is shown.
  transform().SetLocalScale(m_unitScale);
}

void PushButton::OnDestroy() {
  // The subscribed functions hold this button's pointer and must be gone before it is. A handle of
  // 0 means no subscription, as for buttons without ads.
  if (m_adHandle) RewardedAvailability::onChange().Unsubscribe(m_adHandle);
  if (m_focusHandle) app().input().onFocusChanged.Unsubscribe(m_focusHandle);
  m_adHandle = m_focusHandle = 0;
}

void PushButton::SetInteractable(bool on) {
  m_isInteractable = on;
  // On an inactive button only the flag changes; OnEnable applies it later. This keeps the idle
  // effects from starting on a hidden button.
  if (isActiveAndEnabled()) Refresh();
}

// Ad buttons are interactable by their own flag too: the availability is only remembered (a button offering
// a video that is not ready says so when clicked rather than greying out).
void PushButton::Refresh() {
  const bool effective = m_isInteractable;
  if (m_effectiveKnown && effective == m_effective) return;
  m_effectiveKnown = true;
  m_effective = effective;
  ApplyInteractable(effective);
}

void PushButton::ApplyInteractable(bool on) {
  // The base method is called by name: this class's own SetInteractable would lead back into
  // Refresh.
  Button::SetInteractable(on);
  if (on) {
    if (isShining) StartShining();
    if (isBouncing) StartBouncing();
    if (auto* d = m_disableImage.Get()) d->gameObject().SetActive(false);
  } else {
    StopShining();
    StopBouncing();
    if (auto* d = m_disableImage.Get()) d->gameObject().SetActive(true);
    // Ends a hold in progress, or a button disabled under the finger would go on clicking.
    m_hold.End();
  }
}

std::string PushButton::text() const { return m_text ? m_text->text() : std::string(); }
void PushButton::SetText(const std::string& text) {
  if (m_text) m_text->SetText(text);
}
Color PushButton::textColor() const { return m_text ? m_text->color() : Color::White(); }
void PushButton::SetTextColor(const Color& color) {
  if (m_text) m_text->SetColor(color);
}
Engine::UI::Image* PushButton::icon() const { return m_icon.Get(); }
Color PushButton::iconColor() const { return m_icon ? m_icon->color() : Color::White(); }
void PushButton::SetIconColor(const Color& color) {
  if (m_icon) m_icon->SetColor(color);
}
Engine::UI::Text* PushButton::label() const { return m_text.Get(); }

// --- press, release, click ---------------------------------------------------------------------------------

void PushButton::ScaleTo(float factor, float duration, Ease ease) {
  // The running press animation is ended first, since two of them would both write the scale.
  m_clickScale.Kill();
  m_clickScale = Sequence::Create();
  m_clickScale.Append(Tween::Scale(transform(), m_unitScale * factor, duration).SetEase(ease)).SetUpdate(true);
}

void PushButton::OnPointerDown(Engine::UI::PointerEventData& e) {
  Button::OnPointerDown(e);
  // Cleared at the start of each press, even on a disabled button, so OnPointerUp sees only clicks
  // made since this one.
  m_isClicked = false;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Must come before ScaleTo: stopping the bounce sets the scale back to rest, and the shrink to
  // 85% starts from there.
  if (isBouncing) StopBouncing();
  if (bounceOnClick) ScaleTo(0.85f, 0.1f, Ease::OutCubic);
  if (repeatOnHold) {
    // Copied again at each press, so changes made to the timings after Awake take effect.
    m_hold.delay = holdDelay;
    m_hold.frequency = holdFrequency;
    m_hold.Begin();
  }
}

void PushButton::OnPointerUp(Engine::UI::PointerEventData& e) {
  Button::OnPointerUp(e);
  m_hold.End();
  if (isBouncing && IsInteractable()) StartBouncing();
  if (bounceOnClick) {
    m_clickScale.Kill();
    m_clickScale = Sequence::Create();
    // The swell to 110% is added only when a click has run since the press, for instance a repeat
    // while holding; otherwise the button just returns from 85% to its rest scale.
    if (m_isClicked) m_clickScale.Append(Tween::Scale(transform(), m_unitScale * 1.1f, 0.1f).SetEase(Ease::OutCubic));
    m_clickScale.Append(Tween::Scale(transform(), m_unitScale, 0.1f).SetEase(Ease::OutBounce)).SetUpdate(true);
  }
  m_isClicked = false;
}

void PushButton::Click() { PushClick(); }

void PushButton::PushClick() {
  m_isClicked = true;
  if (bounceOnClick) {
    m_clickScale.Kill();
    m_clickScale = Sequence::Create();
    m_clickScale.Append(Tween::Scale(transform(), m_unitScale * 1.1f, 0.05f).SetEase(Ease::OutCubic))
        .Append(Tween::Scale(transform(), m_unitScale, 0.05f).SetEase(Ease::OutBounce))
        .SetUpdate(true);
  }
  // Sound first, then the listeners, then the analytics event, which carries the object's name.
  // Each repeat of a hold passes here too, so it sounds and is reported as a click of its own.
  if (clickSound()) clickSound()();
  onClick.Raise();
  Orvane::OVAnalytics::NewDesignEvent(gameObject().name() + " clicked", 0);
}

void PushButton::Update() {
  Button::Update();
  if (!repeatOnHold || !m_hold.holding) return;
  // Unscaled time keeps the repeat going while the game's clock is stopped. A frame yields at most
  // one click, however long it took.
  if (m_hold.Step(app().time().unscaledDeltaTime())) PushClick();
}

// --- idle shine and bounce ---------------------------------------------------------------------------------

void PushButton::StartShining() {
  Engine::UI::Image* shine = m_shineImage.Get();
  // An active sequence is left alone, so repeated calls do not restart the sweep.
  if (!shine || m_shine.IsActive()) return;
  const float width = Engine::UI::RectTransform::Of(gameObject()).rect().width;
  Transform& t = shine->transform();
  const Vec3 start = t.localPosition();
  t.SetLocalPosition({-width, start.y, start.z});
  shine->gameObject().SetActive(true);
  m_shine = Sequence::Create();
  // The strip crosses from one button width left to one width right: at a width of 200, from -200
  // to 200. It waits out the pause on the right and is then put back on the left for the next
  // loop.
  m_shine.Append(Tween::LocalMoveX(t, width, shineDuration).SetEase(Ease::InOutQuad))
      .AppendInterval(shinePauseDuration)
      .AppendCallback([&t, width] {
        t.SetLocalPosition({-width, t.localPosition().y, t.localPosition().z});
      })
      .SetLoops(-1)
      .SetDelay(shineStartDelay)
      .SetUpdate(true);
}

void PushButton::StopShining() {
  if (!m_shine.IsActive()) return;
  m_shine.Kill();
  if (Engine::UI::Image* shine = m_shineImage.Get()) {
    const float width = Engine::UI::RectTransform::Of(gameObject()).rect().width;
    Vec3 p = shine->transform().localPosition();
    // Parks the strip at its start position, since it may have been stopped in the middle of the
    // button.
    shine->transform().SetLocalPosition({-width, p.y, p.z});
  }
}

void PushButton::StartBouncing() {
  if (m_bounce.IsActive()) return;
  m_bounce = Sequence::Create();
  // The punch is a tenth of the rest scale, so the effect stays in proportion on buttons of other
  // sizes.
  m_bounce.Append(Tween::PunchScale(transform(), m_unitScale * 0.1f, bounceDuration, 10, 0.6f))
      .AppendInterval(bouncePauseDuration)
      .SetLoops(-1)
      .SetDelay(bounceStartDelay)
      .SetUpdate(true);
}

void PushButton::StopBouncing() {
  // Without a running bounce the scale is not touched, so a press animation in progress is not cut
  // short by this call.
  if (!m_bounce.IsActive()) return;
  m_bounce.Kill();
  transform().SetLocalScale(m_unitScale);
}

// --- hide, show, fade --------------------------------------------------------------------------------------

void PushButton::FadeGraphics(float alpha, float time, bool catchTouchesAtEnd) {
  Engine::UI::Graphic* graphics[] = {m_image.Get(), m_disableImage.Get(), m_text.Get(), m_icon.Get()};
  bool first = true;
  for (Engine::UI::Graphic* g : graphics) {
    if (!g) continue;
    // Ends an earlier fade of the same graphic; a Show during a Hide would otherwise have two
    // tweens pulling its alpha in opposite directions.
    Tween::KillByTarget(g);
    Tween tween = Tween::To(
                      g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, time)
                      .SetEase(Ease::InSine)
                      .SetUpdate(true);
    // One callback is enough for the whole fade, so it goes on the first part that exists. With no
    // parts at all the touch flag stays as it is.
    if (first) {
      // Held as a reference and checked when the fade ends, since the image may be gone by then.
      Ref<Engine::UI::Image> disable = m_disableImage;
      tween.OnComplete([disable, catchTouchesAtEnd] {
        if (auto* d = disable.Get()) d->raycastTarget = catchTouchesAtEnd;
      });
      first = false;
    }
  }
}

void PushButton::Hide(float fadeTime) {
  // Clicks stop at once, before the fade; the disabled image gives up its touches only when the
  // fade is complete.
  SetInteractable(false);
  FadeGraphics(0, fadeTime, false);
}

void PushButton::Show(float fadeTime) {
  SetInteractable(true);
  FadeGraphics(1, fadeTime, true);
}

void PushButton::Fade(float fadeValue, float time) {
  Engine::UI::CanvasGroup* group = m_canvasGroup.Get();
  if (!group) return;
  // Fades the whole button through its group, apart from the alphas of the single graphics that
  // Hide and Show change, and leaves the interactable flag alone.
  Tween::To(
      this, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, fadeValue, time)
      .SetUpdate(true);
}

} // namespace Quillo::UI

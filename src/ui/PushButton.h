#pragma once
// The game's button, on top of the toolkit's Button.
//
//   auto& b = go.AddComponent<PushButton>();
//   b.SetParts(&image, &label);          // target image, text (and optionally icon, disable image, shine)
//   b.onClick.Subscribe([] { ... });     // raised after the click feedback
//   b.SetInteractable(false);            // greys it out (disable image shown), stops shine, bounce and holds
//   b.Hide(0.3f); b.Show(0.3f); b.Fade(0.5f, 0.2f);
//   b.bounceOnClick = true; b.repeatOnHold = true; b.holdDelay = 0.5f; b.holdFrequency = 0.1f;
//
// A click scales the button (with bounceOnClick), plays the click sound (PushButton::clickSound, filled by
// the sound manager), raises onClick and sends the analytics design event "<object name> clicked" (value 0).
// With repeatOnHold a held button clicks again every holdFrequency seconds once it has been held holdDelay
// seconds; the release still brings the toolkit's own click. Ad buttons (`adButton`) follow the rewarded
// video's availability (see RewardedAvailability) but stay interactable as their own flag says.
#include "data/GameDatasLanguage.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>

namespace Engine::UI {
class Image;
class Text;
class CanvasGroup;
} // namespace Engine::UI

namespace Quillo::UI {

// Whether a rewarded video can be watched right now: the application manager feeds it, ad buttons read it.
struct RewardedAvailability {
  static bool canWatch();
  static void Set(bool available); // raises onChange when the value changes
  static Engine::Event<bool>& onChange();
};

// The hold-to-repeat clock of a button, apart from the button so its timing can be checked frame by frame.
struct HoldRepeater {
  float delay = 0;     // seconds held before repeating
  float frequency = 0; // seconds between repeats (a repeat comes once more than this has passed)
  bool holding = false;
  float holdTimer = 0, frequencyTimer = 0;
  void Begin() {
    holding = true;
    holdTimer = 0;
    frequencyTimer = frequency;
  }
  void End() { holding = false; }
  // Advances one frame of `dt` seconds; true when the frame repeats the click.
  bool Step(float dt) {
    if (!holding) return false;
    holdTimer += dt;
    if (holdTimer < delay) return false;
    frequencyTimer += dt;
    if (frequencyTimer <= frequency) return false;
    frequencyTimer = 0;
    return true;
  }
};

class PushButton : public Engine::UI::Button {
public:
  // The click sound every push button plays (set by the sound manager; empty: silent).
  static std::function<void()>& clickSound();

  // Timing and behaviour; set before the button is first shown.
  bool isShining = false;
  float shineStartDelay = 0.5f, shinePauseDuration = 2, shineDuration = 2;
  bool isBouncing = false;
  float bounceStartDelay = 0.5f, bouncePauseDuration = 2, bounceDuration = 0.4f;
  bool bounceOnClick = false;
  bool repeatOnHold = false;
  float holdFrequency = 0, holdDelay = 0;
  bool adButton = false;

  // The parts it drives (any may be null): the target image (the toolkit's target graphic), its label, an
  // icon, the picture shown while not interactable, the moving shine (a child clipped by the button).
  void SetParts(Engine::UI::Image* image, Engine::UI::Text* text, Engine::UI::Image* icon = nullptr,
                Engine::UI::Image* disableImage = nullptr, Engine::UI::Image* shineImage = nullptr);

  bool isInteractable() const { return m_isInteractable; }
  void SetInteractable(bool on);
  bool isAdButton() const { return adButton; }
  bool isAdAvailable() const { return m_isAdAvailable; }
  bool isHolding() const { return m_hold.holding; }
  std::string text() const;
  void SetText(const std::string& text);
  Engine::Color textColor() const;
  void SetTextColor(const Engine::Color& color);
  Engine::UI::Image* icon() const;
  Engine::Color iconColor() const;
  void SetIconColor(const Engine::Color& color);
  Engine::UI::Text* label() const;

  // Not interactable and faded out (the disable image stops catching touches at the end).
  void Hide(float fadeTime);
  // Interactable and faded in.
  void Show(float fadeTime);
  // Fades the button's canvas group to `fadeValue`.
  void Fade(float fadeValue, float time);
  void StartShining();
  void StopShining();
  void StartBouncing();
  void StopBouncing();
  void InvokeOnClick() { onClick.Raise(); }
  void ResetOnClick() { onClick.Clear(); }

  void OnPointerDown(Engine::UI::PointerEventData& e) override;
  void OnPointerUp(Engine::UI::PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

protected:
  void Click() override;
  // The push button's click: feedback, sound, onClick, analytics.
  void PushClick();

private:
  void Refresh();
  void ApplyInteractable(bool on);
  void ScaleTo(float factor, float duration, Engine::Tweening::Ease ease);
  void FadeGraphics(float alpha, float time, bool catchTouchesAtEnd);

  bool m_isInteractable = true;
  bool m_effective = true;
  bool m_effectiveKnown = false;
  bool m_isAdAvailable = false;
  bool m_isClicked = false;
  HoldRepeater m_hold;
  Engine::Vec3 m_unitScale{1, 1, 1};
  Engine::Ref<Engine::UI::Image> m_image, m_icon, m_disableImage, m_shineImage;
  Engine::Ref<Engine::UI::Text> m_text;
  Engine::Ref<Engine::UI::CanvasGroup> m_canvasGroup;
  Engine::Tweening::Sequence m_shine, m_bounce;
  Engine::Tweening::Sequence m_clickScale;
  Engine::EventHandle m_adHandle = 0, m_focusHandle = 0;
};

// A language choice: its click raises only onClick with its language (no feedback, sound or event).
class LanguageButton : public PushButton {
public:
  Types::Language language = Types::Language::English;
  Engine::Event<Types::Language> onClick;

protected:
  void Click() override { onClick.Raise(language); }
};

} // namespace Quillo::UI

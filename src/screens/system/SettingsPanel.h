#pragma once
// The settings: sound and vibration switches, music and effects volumes (the mixer's "Music" and "Sfx" at
// value x 80 - 80 dB), the waiting-coins notification, the day-time theme of the first world, the terms page,
// the language popup, the version label, and the accessibility group: reduced motion, shake strength, a slower
// aim arrow, larger text, colour-blind-safe colours and the ghost ball. Every choice acts at once and is kept:
// the data's settings through the player's data, the accessibility keys in the shared preferences (both saved
// when the panel closes).
#include "data/GameDatasLanguage.h"
#include "engine/core/Ref.h"
#include "ui/UIPanel.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Engine::UI {
class Text;
}

namespace Quillo::UI {
class LanguageButton;
}

namespace Quillo::Screens {

class IMainScene;

// A switch: one push button whose label says the current state.
class UISettingsButton : public Engine::Component {
public:
  UI::PushButton* m_button = nullptr;
  std::string m_enableTooltip, m_disableTooltip; // terms of the two states
  void SetState(bool enabled);
  std::string shownText() const;
};

// The accessibility preferences and their steps (shake strength cycles full, half, none).
namespace AccessibilitySettings {
inline constexpr const char* GhostEnabledKey = "ghost.enabled";
bool ReducedMotion();
void SetReducedMotion(bool on);
float ShakeStrength();
// 1 -> 0.5 -> 0 -> 1; returns the new strength.
float CycleShakeStrength();
bool SlowAimArrow();
void SetSlowAimArrow(bool on);
bool LargerText();
void SetLargerText(bool on);
bool ColourSafe();
void SetColourSafe(bool on);
bool GhostEnabled();
void SetGhostEnabled(bool on);
} // namespace AccessibilitySettings

class SettingsPanel : public UI::AUIPanel {
public:
  static constexpr const char* PolicyAddressKey = "system.policyAddress";
  static constexpr const char* DefaultPolicyAddress = "https://example.com/quillo-golf/terms";
  static constexpr float VolumeStep = 0.1f;

  IMainScene* main = nullptr;
  UISettingsButton* m_enableSoundButton = nullptr;
  UISettingsButton* m_enableVibrationButton = nullptr;
  UISettingsButton* m_notificationsButton = nullptr;
  UI::PushButton* m_termsOfUsesButton = nullptr;
  UI::PushButton* m_languageButton = nullptr;
  Engine::UI::Text* m_musicValue = nullptr;
  Engine::UI::Text* m_sfxValue = nullptr;
  UI::PushButton *m_musicDown = nullptr, *m_musicUp = nullptr, *m_sfxDown = nullptr, *m_sfxUp = nullptr;
  // Toggle i stands for day time i + 1: Day, Night, SunSet, Grey.
  std::array<UI::PushButton*, 4> m_daytimeToggles{};
  std::array<Engine::Color, 4> m_dayTints{};
  // The chosen swatch's gold ring and tick: the choice reads without telling the colours apart.
  std::array<Engine::GameObject*, 4> m_dayMarks{};
  Engine::GameObject* m_themePickerDeactivator = nullptr;
  Engine::UI::Text* m_versionText = nullptr;
  UISettingsButton *m_reducedMotionButton = nullptr, *m_slowArrowButton = nullptr, *m_largerTextButton = nullptr,
                   *m_colourSafeButton = nullptr, *m_ghostButton = nullptr;
  UI::PushButton* m_shakeButton = nullptr;
  // What the terms button opens (tests replace it); unset: the platform's browser.
  std::function<bool(const std::string&)> openAddress;

  void Setup(IMainScene& mainScene);
  // The day time whose toggle is on (1..4), 0 when none is.
  int shownDayTime() const;
  bool themeLocked() const;
  void SetDayTime(int dayTime);

  bool OnBackAction() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void Refresh();
  void ShowDayTime(int dayTime);
  void StepVolume(bool music, float delta);
  std::array<bool, 4> m_dayOn{};
};

// The seven languages; closing after a change reloads the main scene so every text is rebuilt.
class LanguagePopup : public UI::AClosablePopup {
public:
  IMainScene* main = nullptr;
  std::vector<UI::LanguageButton*> m_languageButtons; // indexed by language value
  std::vector<Engine::GameObject*> m_languageTicks;   // the tick on each button, shown on the current language
  Engine::Color m_onColor{1, 1, 1, 1}, m_offColor{1, 1, 1, 0.45f};
  // Reloads the main scene (tests replace it); unset: a save and a reload of the active scene.
  std::function<void()> reloadScene;

  void Setup(IMainScene& mainScene);
  Types::Language openedLanguage() const { return m_openedLanguage; }
  void OnEnable() override;

protected:
  void OnClose() override;

private:
  void Choose(Types::Language language);
  void Mark();
  Types::Language m_openedLanguage = Types::Language::English;
};

// Makes every text under its object LargerTextScale bigger while the larger-text choice is on, at once and for
// texts built later (it looks again every few frames).
class TextScaleApplier : public Engine::Component {
public:
  void Update() override;
  float appliedScale() const { return m_applied; }

private:
  void Apply(float scale, bool onlyNew);
  float m_applied = 1;
  int m_frames = 0;
  std::vector<std::pair<Engine::Ref<Engine::UI::Text>, int>> m_base; // a text and its unscaled size
};

} // namespace Quillo::Screens

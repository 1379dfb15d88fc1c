#include "screens/system/SettingsPanel.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/Comfort.h"
#include "gameplay/GameManager.h"
#include "screens/MainSceneOps.h"
#include "ui/PushButton.h"
#include "ui/ScreenOverlays.h"

#include <cmath>
#include <cstdio>

namespace Quillo::Screens {

using Feedback::Comfort;

namespace {
Engine::Preferences& Prefs() { return Engine::Preferences::Shared(); }
bool Flag(const char* key, int fallback = 0) { return Prefs().GetInt(key, fallback) != 0; }
void SetFlag(const char* key, bool on) { Prefs().SetInt(key, on ? 1 : 0); }
std::string Term(const std::string& key, const std::string& fallback) {
  return Engine::Localization::Shared().TryGetTerm(key).value_or(fallback);
}
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }
} // namespace

// --- switches ------------------------------------------------------------------------------------------------

void UISettingsButton::SetState(bool enabled) {
  if (m_button) m_button->SetText(Term(enabled ? m_enableTooltip : m_disableTooltip, enabled ? "ON" : "OFF"));
}

std::string UISettingsButton::shownText() const { return m_button ? m_button->text() : std::string(); }

namespace AccessibilitySettings {
bool ReducedMotion() { return Flag(Comfort::ReducedMotionKey); }
void SetReducedMotion(bool on) { SetFlag(Comfort::ReducedMotionKey, on); }
float ShakeStrength() { return Comfort::ShakeStrength(); }
float CycleShakeStrength() {
  const float now = ShakeStrength();
  const float next = now > 0.75f ? 0.5f : (now > 0.25f ? 0.0f : 1.0f);
  Prefs().SetFloat(Comfort::ShakeStrengthKey, next);
  return next;
}
bool SlowAimArrow() { return Flag(Comfort::SlowAimArrowKey); }
void SetSlowAimArrow(bool on) { SetFlag(Comfort::SlowAimArrowKey, on); }
bool LargerText() { return Flag(Comfort::LargerTextKey); }
void SetLargerText(bool on) { SetFlag(Comfort::LargerTextKey, on); }
bool ColourSafe() { return Flag(Comfort::ColourSafeKey); }
void SetColourSafe(bool on) { SetFlag(Comfort::ColourSafeKey, on); }
bool GhostEnabled() { return Flag(GhostEnabledKey, 1); }
void SetGhostEnabled(bool on) { SetFlag(GhostEnabledKey, on); }
} // namespace AccessibilitySettings

// --- the panel -----------------------------------------------------------------------------------------------

void SettingsPanel::Setup(IMainScene& mainScene) {
  main = &mainScene;
  namespace A = AccessibilitySettings;
  auto wire = [this](UISettingsButton* b, std::function<void()> onClick) {
    if (b && b->m_button)
      b->m_button->onClick.Subscribe([this, onClick] {
        onClick();
        Refresh();
      });
  };
  GameDatas& d = main->datas();
  wire(m_enableSoundButton, [&d] { d.SetIsSoundActive(!d.isSoundActive()); });
  wire(m_enableVibrationButton, [&d] { d.SetIsVibrationActive(!d.isVibrationActive()); });
  wire(m_notificationsButton, [&d] { d.SetEnableOENotifications(!d.enableOENotifications()); });
  wire(m_reducedMotionButton, [] { A::SetReducedMotion(!A::ReducedMotion()); });
  wire(m_slowArrowButton, [] { A::SetSlowAimArrow(!A::SlowAimArrow()); });
  wire(m_largerTextButton, [] { A::SetLargerText(!A::LargerText()); });
  wire(m_colourSafeButton, [] { A::SetColourSafe(!A::ColourSafe()); });
  wire(m_ghostButton, [] { A::SetGhostEnabled(!A::GhostEnabled()); });
  if (m_shakeButton)
    m_shakeButton->onClick.Subscribe([this] {
      A::CycleShakeStrength();
      Refresh();
    });
  if (m_musicDown) m_musicDown->onClick.Subscribe([this] { StepVolume(true, -VolumeStep); });
  if (m_musicUp) m_musicUp->onClick.Subscribe([this] { StepVolume(true, VolumeStep); });
  if (m_sfxDown) m_sfxDown->onClick.Subscribe([this] { StepVolume(false, -VolumeStep); });
  if (m_sfxUp) m_sfxUp->onClick.Subscribe([this] { StepVolume(false, VolumeStep); });
  if (m_termsOfUsesButton)
    m_termsOfUsesButton->onClick.Subscribe([this] {
      std::string address = Prefs().GetString(PolicyAddressKey, DefaultPolicyAddress);
      if (!Engine::Browser::IsAcceptable(address)) {
        Engine::Log::Warn("settings", "the terms address '{}' is not an http(s) address; the default opens", address);
        address = DefaultPolicyAddress;
      }
      const bool opened = openAddress ? openAddress(address) : Engine::Browser::Open(address);
      if (!opened) Engine::Log::Warn("settings", "the terms page could not be opened");
    });
  if (m_languageButton) m_languageButton->onClick.Subscribe([this] { main->OpenPopupNamed("LanguagePopup"); });
  for (std::size_t i = 0; i < m_daytimeToggles.size(); ++i)
    if (m_daytimeToggles[i])
      m_daytimeToggles[i]->onClick.Subscribe([this, i] {
        if (!themeLocked()) SetDayTime(static_cast<int>(i) + 1);
      });
  if (m_versionText) {
    const ApplicationConfig& a = main->config().application;
    m_versionText->SetText("v" + a.version + ", gpp" + " prod" + ". j:" + a.jsonID);
  }
  Refresh();
}

void SettingsPanel::StepVolume(bool music, float delta) {
  GameDatas& d = main->datas();
  float v = (music ? d.musicVolume() : d.sfxVolume()) + delta;
  // Steps of a tenth, kept on the grid so ten steps always reach 0 or 1 exactly.
  v = std::round(v * 10.0f) / 10.0f;
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (music)
    d.SetMusicVolume(v);
  else
    d.SetSfxVolume(v);
  Refresh();
}

void SettingsPanel::Refresh() {
  if (!main) return;
  namespace A = AccessibilitySettings;
  const GameDatas& d = main->datas();
  if (m_enableSoundButton) m_enableSoundButton->SetState(d.isSoundActive());
  if (m_enableVibrationButton) m_enableVibrationButton->SetState(d.isVibrationActive());
  if (m_notificationsButton) m_notificationsButton->SetState(d.enableOENotifications());
  if (m_reducedMotionButton) m_reducedMotionButton->SetState(A::ReducedMotion());
  if (m_slowArrowButton) m_slowArrowButton->SetState(A::SlowAimArrow());
  if (m_largerTextButton) m_largerTextButton->SetState(A::LargerText());
  if (m_colourSafeButton) m_colourSafeButton->SetState(A::ColourSafe());
  if (m_ghostButton) m_ghostButton->SetState(A::GhostEnabled());
  if (m_shakeButton) m_shakeButton->SetText(Percent(A::ShakeStrength()));
  if (m_musicValue) m_musicValue->SetText(Percent(d.musicVolume()));
  if (m_sfxValue) m_sfxValue->SetText(Percent(d.sfxVolume()));
  if (m_musicDown) m_musicDown->SetInteractable(d.musicVolume() > 0);
  if (m_musicUp) m_musicUp->SetInteractable(d.musicVolume() < 1);
  if (m_sfxDown) m_sfxDown->SetInteractable(d.sfxVolume() > 0);
  if (m_sfxUp) m_sfxUp->SetInteractable(d.sfxVolume() < 1);
}

bool SettingsPanel::themeLocked() const { return m_themePickerDeactivator && m_themePickerDeactivator->activeSelf(); }

int SettingsPanel::shownDayTime() const {
  for (std::size_t i = 0; i < m_dayOn.size(); ++i)
    if (m_dayOn[i]) return static_cast<int>(i) + 1;
  return 0;
}

void SettingsPanel::ShowDayTime(int dayTime) {
  for (std::size_t i = 0; i < m_daytimeToggles.size(); ++i) {
    m_dayOn[i] = static_cast<int>(i) + 1 == dayTime;
    if (m_daytimeToggles[i] && m_daytimeToggles[i]->icon())
      m_daytimeToggles[i]->icon()->SetColor(
          {m_dayTints[i].r, m_dayTints[i].g, m_dayTints[i].b, m_dayOn[i] ? 1.0f : 0.55f});
    if (m_dayMarks[i]) m_dayMarks[i]->SetActive(m_dayOn[i]);
  }
}

void SettingsPanel::OnEnable() {
  AUIPanel::OnEnable();
  if (!main) return;
  Refresh();
  // The theme is chosen for the first world only; elsewhere the picker is covered and shows the first look.
  const bool firstWorld = main->datas().selectedWorldId() == 0;
  if (m_themePickerDeactivator) m_themePickerDeactivator->SetActive(!firstWorld);
  int shown = firstWorld ? main->datas().dayTime() : 1;
  if (shown < 1 || shown > 4) shown = 1;
  ShowDayTime(shown);
}

bool SettingsPanel::OnBackAction() {
  // Leaving saves, even when nothing changed.
  if (main) {
    main->RequestSave();
    main->datas().SaveDatas();
  }
  Prefs().Save();
  return true;
}

void SettingsPanel::OnDisable() {
  // The main scene may be going away with this panel: only the shared preferences are written here.
  Prefs().Save();
  AUIPanel::OnDisable();
}

void SettingsPanel::SetDayTime(int dayTime) {
  if (dayTime < 1 || dayTime > 4) return;
  ShowDayTime(dayTime);
  // Stored here as well: the planet's look may be missing (a headless tool), the choice is kept all the same.
  main->datas().SetDayTime(dayTime);
  if (GameManager* gm = main->gameManager()) gm->ChangeDayTime(static_cast<DaytimeMaterial::DayTime>(dayTime));
}

} // namespace Quillo::Screens

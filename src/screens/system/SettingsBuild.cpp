// The settings panel's layout (one column of labelled rows on the reference screen) and the language popup.
#include "data/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/system/SettingsPanel.h"
#include "screens/system/SystemBuilders.h"
#include "screens/system/SystemWidgets.h"
#include "ui/PushButton.h"

namespace Quillo::Screens {

using namespace SystemUI;
using Engine::GameObject;

namespace {

constexpr float RowHeight = 108;
constexpr float FirstRow = -300;

std::string Term(const std::string& key, const std::string& fallback) {
  return Engine::Localization::Shared().TryGetTerm(key).value_or(fallback);
}

float RowY(int row) { return FirstRow - RowHeight * static_cast<float>(row); }

void RowLabel(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, int row,
              const std::string& text) {
  GameObject& go = Place(scene, name, parent, {0.5f, 1}, {-200, RowY(row)}, {580, 96});
  auto& label = Label(go, text, 42, Cream);
  label.SetAlignment(Engine::UI::Alignment::MiddleLeft);
  label.SetEffect(Engine::UI::Text::Effect::Outline, Ink, {2, -2});
}

UISettingsButton& Switch(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, int row,
                         const std::string& label, const std::string& onTerm, const std::string& offTerm) {
  RowLabel(scene, name + "Label", parent, row, label);
  UI::PushButton& button = Button(scene, name, parent, {0.5f, 1}, {300, RowY(row)}, "", {340, 96}, 40);
  auto& settings = button.gameObject().AddComponent<UISettingsButton>();
  settings.m_button = &button;
  settings.m_enableTooltip = onTerm;
  settings.m_disableTooltip = offTerm;
  return settings;
}

} // namespace

SettingsPanel& BuildSettingsScreens(ScreenBuild& build) {
  Engine::Scene& scene = build.scene;
  GameObject& root = Backdrop(scene, "SettingsPanel", build.canvasRoot, 0.85f);
  auto& panel = root.AddComponent<SettingsPanel>();
  Engine::Transform& t = root.transform();

  Label(Place(scene, "SettingsTitle", t, {0.5f, 1}, {0, -150}, {660, 130}), Term("settings_title", "SETTINGS"), 88,
        Cream)
      .SetEffect(Engine::UI::Text::Effect::Outline, Ink, {4, -4});
  GameObject& backObject = Place(scene, "SettingsBackButton", t, {0, 1}, {110, -150}, {130, 130});
  auto& backImage = backObject.AddComponent<Engine::UI::Image>();
  backImage.SetSprite("art/ui/button_close");
  auto& back = backObject.AddComponent<UI::PushButton>();
  back.SetParts(&backImage, nullptr);
  panel.SetBackButton(&back);

  panel.m_enableSoundButton =
      &Switch(scene, "SettingsSoundButton", t, 0, Term("settings_sound", "Sound"), "sound_on", "sound_off");
  panel.m_enableVibrationButton = &Switch(scene, "SettingsVibrationButton", t, 1,
                                          Term("settings_vibration", "Vibration"), "vibration_on", "vibration_off");
  panel.m_notificationsButton = &Switch(scene, "SettingsNotificationsButton", t, 2,
                                        Term("settings_notifications", "Notifications"), "setting_on", "setting_off");

  // Volumes: minus, the value, plus.
  auto volume = [&](const std::string& name, int row, const std::string& label, UI::PushButton*& down,
                    Engine::UI::Text*& value, UI::PushButton*& up) {
    RowLabel(scene, name + "Label", t, row, label);
    down = &Button(scene, name + "Down", t, {0.5f, 1}, {170, RowY(row)}, "-", {96, 96}, 56);
    value = &Label(Place(scene, name + "Value", t, {0.5f, 1}, {300, RowY(row)}, {150, 96}), "100%", 42, Cream);
    up = &Button(scene, name + "Up", t, {0.5f, 1}, {430, RowY(row)}, "+", {96, 96}, 56);
  };
  volume("SettingsMusic", 3, Term("settings_music", "Music"), panel.m_musicDown, panel.m_musicValue, panel.m_musicUp);
  volume("SettingsSfx", 4, Term("settings_effects", "Effects"), panel.m_sfxDown, panel.m_sfxValue, panel.m_sfxUp);

  // The day-time theme: four swatches, covered on every world but the first.
  RowLabel(scene, "SettingsThemeLabel", t, 5, Term("settings_theme", "Theme"));
  const Engine::Color tints[4] = {Engine::Color::FromHex("#8FD3FF"), Engine::Color::FromHex("#2B2F6B"),
                                  Engine::Color::FromHex("#FF9F5A"), Engine::Color::FromHex("#A6A6A6")};
  for (int i = 0; i < 4; ++i) {
    GameObject& go = Place(scene, "SettingsDayTime" + std::to_string(i + 1), t, {0.5f, 1},
                           {130 + 112.0f * static_cast<float>(i), RowY(5)}, {96, 96});
    auto& image = go.AddComponent<Engine::UI::Image>();
    image.SetSprite("art/ui/swatch");
    auto& toggle = go.AddComponent<UI::PushButton>();
    toggle.SetParts(&image, nullptr, &image);
    GameObject& mark =
        Place(scene, "SettingsDayTimeMark" + std::to_string(i + 1), go.transform(), {0.5f, 0.5f}, {0, 0}, {118, 118});
    auto& ring = mark.AddComponent<Engine::UI::Image>();
    ring.SetSprite("art/ui/select_ring");
    ring.raycastTarget = false;
    auto& tick =
        Place(scene, "SettingsDayTimeTick" + std::to_string(i + 1), mark.transform(), {1, 1}, {-10, -10}, {52, 52})
            .AddComponent<Engine::UI::Image>();
    tick.SetSprite("art/ui/tick");
    tick.raycastTarget = false;
    mark.SetActive(false);
    panel.m_daytimeToggles[static_cast<std::size_t>(i)] = &toggle;
    panel.m_dayTints[static_cast<std::size_t>(i)] = tints[i];
    panel.m_dayMarks[static_cast<std::size_t>(i)] = &mark;
  }
  GameObject& cover = Place(scene, "SettingsThemeCover", t, {0.5f, 1}, {298, RowY(5)}, {460, 110});
  cover.AddComponent<Engine::UI::Image>().SetColor({Ink.r, Ink.g, Ink.b, 0.6f});
  panel.m_themePickerDeactivator = &cover;

  panel.m_languageButton = &Button(scene, "SettingsLanguageButton", t, {0.5f, 1}, {-200, RowY(6) - 10},
                                   Term("settings_language", "LANGUAGE"), {440, 100}, 40);
  panel.m_termsOfUsesButton = &Button(scene, "SettingsTermsButton", t, {0.5f, 1}, {280, RowY(6) - 10},
                                      Term("settings_terms", "TERMS"), {340, 100}, 40);

  Label(Place(scene, "SettingsAccessibilityTitle", t, {0.5f, 1}, {0, RowY(7) - 20}, {900, 100}),
        Term("accessibility", "ACCESSIBILITY"), 56, Gold)
      .SetEffect(Engine::UI::Text::Effect::Outline, Ink, {3, -3});
  panel.m_reducedMotionButton = &Switch(scene, "SettingsReducedMotionButton", t, 8,
                                        Term("acc_reduced_motion", "Reduced motion"), "setting_on", "setting_off");
  RowLabel(scene, "SettingsShakeLabel", t, 9, Term("acc_shake", "Shake strength"));
  panel.m_shakeButton = &Button(scene, "SettingsShakeButton", t, {0.5f, 1}, {300, RowY(9)}, "100%", {340, 96}, 40);
  panel.m_slowArrowButton = &Switch(scene, "SettingsSlowArrowButton", t, 10, Term("acc_slow_arrow", "Slower aim arrow"),
                                    "setting_on", "setting_off");
  panel.m_largerTextButton = &Switch(scene, "SettingsLargerTextButton", t, 11, Term("acc_larger_text", "Larger text"),
                                     "setting_on", "setting_off");
  panel.m_colourSafeButton = &Switch(scene, "SettingsColourSafeButton", t, 12,
                                     Term("acc_colour_safe", "Colour-blind safe"), "setting_on", "setting_off");
  panel.m_ghostButton =
      &Switch(scene, "SettingsGhostButton", t, 13, Term("acc_ghost", "Ghost ball"), "setting_on", "setting_off");

  auto& version = Label(Place(scene, "SettingsVersionText", t, {0.5f, 0}, {0, 60}, {900, 60}), "", 30, Cream);
  version.SetBold(false);
  panel.m_versionText = &version;
  panel.Setup(build.main);
  build.panels.push_back(&panel);

  // The language popup: a card with one button per language, each named in its own language.
  GameObject& popupRoot = Backdrop(scene, "LanguagePopup", build.canvasRoot);
  auto& popup = popupRoot.AddComponent<LanguagePopup>();
  GameObject& card = Card(scene, "LanguageCard", popupRoot.transform(), {0, 0}, {800, 1240});
  Label(Place(scene, "LanguageTitle", card.transform(), {0.5f, 1}, {0, -120}, {700, 110}),
        Term("settings_language", "LANGUAGE"), 64);
  const char* names[7] = {"English", "Français", "Deutsch", "Italiano", "Español", "Português", "日本語"};
  for (int i = 0; i < 7; ++i) {
    const Types::Language language = static_cast<Types::Language>(i);
    const std::string objectName = "LanguageButton" + std::string(Types::LanguageName(language));
    GameObject& go =
        Place(scene, objectName, card.transform(), {0.5f, 1}, {0, -260 - 130.0f * static_cast<float>(i)}, {560, 112});
    auto& image = go.AddComponent<Engine::UI::Image>();
    image.SetSprite("art/ui/button");
    image.SetType(Engine::UI::Image::Type::Sliced);
    image.SetBorder({56, 56, 56, 56});
    GameObject& labelObject = Stretch(scene, objectName + "Label", go.transform());
    auto& label = Label(labelObject, names[i], 48, Cream);
    label.SetEffect(Engine::UI::Text::Effect::Outline, Ink, {3, -3});
    auto& button = go.AddComponent<UI::LanguageButton>();
    button.SetParts(&image, &label, &image);
    button.language = language;
    popup.m_languageButtons.push_back(&button);
    GameObject& tick = Place(scene, objectName + "Tick", go.transform(), {1, 0.5f}, {-56, 4}, {76, 76});
    auto& tickImage = tick.AddComponent<Engine::UI::Image>();
    tickImage.SetSprite("art/ui/tick");
    tickImage.raycastTarget = false;
    tick.SetActive(false);
    popup.m_languageTicks.push_back(&tick);
  }
  popup.SetCloseButton(&CloseButton(scene, "LanguageCloseButton", card.transform()));
  popup.Setup(build.main);
  build.popups.push_back(&popup);

  // Larger text acts on every screen of the canvas.
  build.canvasRoot.gameObject().AddComponent<TextScaleApplier>();
  return panel;
}

} // namespace Quillo::Screens

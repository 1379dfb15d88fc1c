// The settings panel: every switch and volume acts at once (the mixer's dB values), is kept across a restart,
// the theme is chosen on the first world only, the language popup reloads the scene after a change, and the
// accessibility choices reach the aim arrow, the shakes and the texts.
#include "ScreensTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/Comfort.h"
#include "gameplay/AimArrow.h"
#include "screens/system/SettingsPanel.h"
#include "screens/system/SystemScreens.h"
#include "ui/PushButton.h"

#include <cmath>
#include <map>

namespace {

using namespace ScreensTest;
using Quillo::Feedback::Comfort;
using Quillo::Screens::LanguagePopup;
using Quillo::Screens::SettingsPanel;

class TestRootPanel final : public UI::AUIPanel {};

struct SettingsFixture : ScreensFixture {
  std::map<std::string, float> mixer;
  SettingsPanel* settings = nullptr;
  LanguagePopup* languages = nullptr;
  int reloads = 0;
  std::vector<std::string> opened;

  void SetUp() override {
    ScreensFixture::SetUp();
    Engine::Preferences::SetShared(prefs.get());
    // The player's data with its mixer hook, so the test hears what the mixer is told.
    GameDatas::Services services;
    services.setMixerParameter = [this](std::string_view p, float db) { mixer[std::string(p)] = db; };
    datas = std::make_unique<GameDatas>(folder.File("product.sav"), *prefs, services);
    datas->LoadDatas();
    main = std::make_unique<FakeMainScene>(*config, *assets, *datas);
    main->manager = ui;
    panels.push_back(&scene().CreateObject("Root", &canvas->transform()).AddComponent<TestRootPanel>());
    auto b = build();
    Screens::BuildSystemScreens(b);
    Register();
    settings = ui->GetPanel<SettingsPanel>();
    languages = ui->GetPopup<LanguagePopup>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(languages, nullptr);
    languages->reloadScene = [this] { ++reloads; };
    settings->openAddress = [this](const std::string& a) {
      opened.push_back(a);
      return true;
    };
  }
  void TearDown() override {
    Engine::Preferences::SetShared(nullptr);
    ScreensFixture::TearDown();
  }
  void Open() {
    main->OpenSettingsPanel();
    driver.Frames(2);
  }
  void Tap(const std::string& name) {
    ASSERT_TRUE(TapControl(name)) << name << " is not visible";
    driver.Frames(1);
  }
  std::string ButtonText(const std::string& name) {
    Engine::GameObject* go = driver.Find("Canvas/SettingsPanel/" + name);
    UI::PushButton* button = go ? go->GetComponent<UI::PushButton>() : nullptr;
    return button ? button->text() : "<missing>";
  }
};

TEST_F(SettingsFixture, SwitchesAndVolumesActAtOnceOnTheMixerAndSurviveARestart) {
  Open();
  struct Step {
    const char* tap;
    const char* parameter; // mixer parameter that must now hold `db`
    float db;
  };
  const Step steps[] = {
      {"SettingsSoundButton", "Master", -80},         {"SettingsSoundButton", "Master", 0},
      {"SettingsSoundButton", "Master", -80},         {"SettingsMusicDown", "Music", 0.9f * 80 - 80},
      {"SettingsMusicDown", "Music", 0.8f * 80 - 80}, {"SettingsMusicDown", "Music", 0.7f * 80 - 80},
      {"SettingsSfxDown", "Sfx", 0.9f * 80 - 80},     {"SettingsSfxUp", "Sfx", 0},
  };
  for (const Step& s : steps) {
    Tap(s.tap);
    EXPECT_NEAR(mixer[s.parameter], s.db, 1e-3) << s.tap;
  }
  EXPECT_FALSE(datas->isSoundActive());
  EXPECT_EQ(ButtonText("SettingsSoundButton"), Engine::Localization::Shared().GetTerm("sound_off"));
  EXPECT_EQ(driver.Find("Canvas/SettingsPanel/SettingsMusicValue")->GetComponent<Engine::UI::Text>()->text(), "70%");
  EXPECT_FALSE(driver.Find("Canvas/SettingsPanel/SettingsSfxUp")->GetComponent<UI::PushButton>()->isInteractable())
      << "at 100 % the effects cannot go higher";
  Tap("SettingsVibrationButton");
  Tap("SettingsNotificationsButton");
  EXPECT_FALSE(datas->isVibrationActive());
  EXPECT_TRUE(datas->enableOENotifications());
  // Ten steps down reach exactly nothing and stop there.
  for (int i = 0; i < 12; ++i)
    if (!TapControl("SettingsSfxDown")) break;
  driver.Frames(1);
  EXPECT_EQ(datas->sfxVolume(), 0.0f);
  EXPECT_FLOAT_EQ(mixer["Sfx"], -80);

  // Leaving the panel saves; a new start reads the same settings back.
  driver.Back();
  driver.Frames(2);
  Engine::Preferences reread(folder.File("prefs.json"));
  GameDatas restarted(folder.File("product.sav"), reread);
  restarted.LoadDatas();
  EXPECT_FALSE(restarted.isSoundActive());
  EXPECT_NEAR(restarted.musicVolume(), 0.7f, 1e-5);
  EXPECT_EQ(restarted.sfxVolume(), 0.0f);
  EXPECT_TRUE(restarted.enableOENotifications());
}

TEST_F(SettingsFixture, AccessibilityChoicesAreKeptAndReadAtOnce) {
  Open();
  struct Case {
    const char* button;
    const char* key;
    int onValue;
    std::function<bool()> applied;
  };
  const Case cases[] = {
      {"SettingsReducedMotionButton", Comfort::ReducedMotionKey, 1, [] { return Comfort::ReducedMotion(); }},
      {"SettingsSlowArrowButton", Comfort::SlowAimArrowKey, 1,
       [] { return Comfort::AimArrowSpeedFactor() == Comfort::SlowAimArrowFactor; }},
      {"SettingsLargerTextButton", Comfort::LargerTextKey, 1,
       [] { return Comfort::TextScale() == Comfort::LargerTextScale; }},
      {"SettingsColourSafeButton", Comfort::ColourSafeKey, 1, [] { return Comfort::ColourSafe(); }},
      {"SettingsGhostButton", "ghost.enabled", 0, [] { return !Screens::AccessibilitySettings::GhostEnabled(); }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.applied()) << c.button << ": the default changes nothing";
    Tap(c.button);
    EXPECT_EQ(prefs->GetInt(c.key, -1), c.onValue) << c.button;
    EXPECT_TRUE(c.applied()) << c.button;
    Tap(c.button);
    EXPECT_FALSE(c.applied()) << c.button << " turned back";
    Tap(c.button);
  }
  // Shake strength steps full, half, none and round again.
  const float strengths[] = {0.5f, 0.0f, 1.0f};
  for (float s : strengths) {
    Tap("SettingsShakeButton");
    EXPECT_FLOAT_EQ(Comfort::ShakeStrength(), s);
  }
  driver.Back();
  driver.Frames(2);
  Engine::Preferences reread(folder.File("prefs.json"));
  EXPECT_EQ(reread.GetInt(Comfort::ReducedMotionKey, 0), 1) << "kept across a restart";
  EXPECT_EQ(reread.GetInt("ghost.enabled", 1), 0);
}

TEST(SettingsComfort, ShakeStrengthReadsOnlySaneValues) {
  struct Case {
    std::function<void(Engine::Preferences&)> write;
    float strength;
  };
  const Case cases[] = {
      {[](Engine::Preferences&) {}, 1.0f},
      {[](Engine::Preferences& p) { p.SetFloat(Comfort::ShakeStrengthKey, 0.5f); }, 0.5f},
      {[](Engine::Preferences& p) { p.SetFloat(Comfort::ShakeStrengthKey, 7.0f); }, 1.0f},
      {[](Engine::Preferences& p) { p.SetFloat(Comfort::ShakeStrengthKey, -2.0f); }, 1.0f},
      {[](Engine::Preferences& p) { p.SetFloat(Comfort::ShakeStrengthKey, std::nanf("")); }, 1.0f},
      {[](Engine::Preferences& p) { p.SetInt(Comfort::ShakeStrengthKey, 0); }, 0.0f},
      {[](Engine::Preferences& p) { p.SetString(Comfort::ShakeStrengthKey, "loud"); }, 1.0f},
  };
  for (const Case& c : cases) {
    Engine::Preferences prefs;
    c.write(prefs);
    EXPECT_FLOAT_EQ(Comfort::ShakeStrength(prefs), c.strength);
  }
  EXPECT_NE(Comfort::PerfectBandColor(true), Comfort::PerfectBandColor(false));
  EXPECT_NE(Comfort::VerdictColor(Comfort::Verdict::Perfect, true),
            Comfort::VerdictColor(Comfort::Verdict::Miss, true));
}

TEST_F(SettingsFixture, TheAimArrowAndTheTextsFollowTheirChoicesAtOnce) {
  AimArrow& arrow = AimArrow::Build(scene());
  arrow.m_shotArrowSpeed = 1.5f;
  arrow.ResetGame();
  driver.Frames(2);
  ASSERT_NE(arrow.m_arrowAnimator, nullptr);
  EXPECT_FLOAT_EQ(arrow.m_arrowAnimator->GetFloat(AimArrow::SpeedParameter), 1.5f);
  const Engine::Color band = arrow.m_perfectBand->color();
  Open();
  Engine::GameObject* title = driver.Find("Canvas/SettingsPanel/SettingsTitle");
  ASSERT_NE(title, nullptr);
  const int size = title->GetComponent<Engine::UI::Text>()->fontSize();
  Tap("SettingsSlowArrowButton");
  Tap("SettingsColourSafeButton");
  Tap("SettingsLargerTextButton");
  driver.Frames(2);
  EXPECT_FLOAT_EQ(arrow.m_arrowAnimator->GetFloat(AimArrow::SpeedParameter), 1.5f * Comfort::SlowAimArrowFactor);
  EXPECT_NE(arrow.m_perfectBand->color(), band);
  EXPECT_EQ(title->GetComponent<Engine::UI::Text>()->fontSize(),
            static_cast<int>(std::lround(size * Comfort::LargerTextScale)));
  // The title fits its box at the larger size: it is drawn larger, not held at its old size by its fitting.
  title->GetComponent<Engine::UI::Text>()->mesh();
  EXPECT_EQ(title->GetComponent<Engine::UI::Text>()->appliedFontSize(),
            static_cast<int>(std::lround(size * Comfort::LargerTextScale)));
  // A new game writes its speed again: the slow choice still holds; stopping still stops.
  arrow.ResetGame();
  driver.Frames(2);
  EXPECT_FLOAT_EQ(arrow.m_arrowAnimator->GetFloat(AimArrow::SpeedParameter), 1.5f * Comfort::SlowAimArrowFactor);
  arrow.StopArrow();
  driver.Frames(2);
  EXPECT_FALSE(arrow.swinging());
  Tap("SettingsSlowArrowButton");
  Tap("SettingsLargerTextButton");
  Tap("SettingsColourSafeButton");
  arrow.ResetGame();
  driver.Frames(2);
  EXPECT_FLOAT_EQ(arrow.m_arrowAnimator->GetFloat(AimArrow::SpeedParameter), 1.5f);
  EXPECT_EQ(title->GetComponent<Engine::UI::Text>()->fontSize(), size);
  title->GetComponent<Engine::UI::Text>()->mesh();
  EXPECT_EQ(title->GetComponent<Engine::UI::Text>()->appliedFontSize(), size);
  EXPECT_EQ(arrow.m_perfectBand->color(), band);
}

TEST_F(SettingsFixture, ThemeIsPickedOnTheFirstWorldOnly) {
  datas->SetDayTime(2);
  Open();
  EXPECT_FALSE(settings->themeLocked());
  EXPECT_EQ(settings->shownDayTime(), 2);
  Tap("SettingsDayTime3");
  EXPECT_EQ(datas->dayTime(), 3);
  EXPECT_EQ(settings->shownDayTime(), 3);
  driver.Back();
  driver.Frames(2);
  datas->UnlockWorld(1);
  datas->SetSelectedWorldId(1);
  Open();
  EXPECT_TRUE(settings->themeLocked());
  EXPECT_EQ(settings->shownDayTime(), 1) << "elsewhere the first toggle shows, whatever is saved";
  TapControl("SettingsDayTime4");
  driver.Frames(1);
  EXPECT_EQ(datas->dayTime(), 3);
}

// The chosen theme and the current language are marked with a tick, not by their shade alone, and only they are.
TEST_F(SettingsFixture, TheChosenThemeAndLanguageCarryATick) {
  auto marked = [this](const std::string& path) {
    Engine::GameObject* go = driver.Find(path);
    return go && go->activeSelf();
  };
  Open();
  for (int chosen : {3, 1, 4, 2}) {
    Tap("SettingsDayTime" + std::to_string(chosen));
    for (int i = 1; i <= 4; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_EQ(marked("Canvas/SettingsPanel/SettingsDayTime" + n + "/SettingsDayTimeMark" + n), i == chosen)
          << "theme " << i << " after choosing " << chosen;
    }
  }
  const char* names[] = {"English", "French", "German", "Italian", "Spanish", "Portuguese", "Japanese"};
  Tap("SettingsLanguageButton");
  for (const char* chosen : {"Japanese", "German", "English"}) {
    Tap(std::string("LanguageButton") + chosen);
    for (const char* name : names) {
      const std::string button = std::string("LanguageButton") + name;
      EXPECT_EQ(marked("Canvas/LanguagePopup/LanguageCard/" + button + "/" + button + "Tick"),
                std::string(name) == chosen)
          << name << " after choosing " << chosen;
    }
  }
}

TEST_F(SettingsFixture, LanguageChangeReloadsTheSceneOnceAndTheSameLanguageDoesNot) {
  Open();
  struct Step {
    const char* choose; // nullptr: close without choosing
    Types::Language language;
    int reloads;
  };
  const Step steps[] = {
      {"LanguageButtonFrench", Types::Language::French, 1},     {"LanguageButtonFrench", Types::Language::French, 1},
      {"LanguageButtonJapanese", Types::Language::Japanese, 2}, {nullptr, Types::Language::Japanese, 2},
      {"LanguageButtonEnglish", Types::Language::English, 3},
  };
  for (const Step& s : steps) {
    Tap("SettingsLanguageButton");
    ASSERT_EQ(ui->activePopup(), languages);
    if (s.choose) Tap(s.choose);
    Tap("LanguageCloseButton");
    EXPECT_EQ(datas->language(), s.language) << (s.choose ? s.choose : "close");
    EXPECT_EQ(reloads, s.reloads) << (s.choose ? s.choose : "close");
    EXPECT_EQ(ui->activePopup(), nullptr);
  }
}

TEST_F(SettingsFixture, TermsOpenTheirSettingAndRefuseOtherSchemes) {
  Open();
  Tap("SettingsTermsButton");
  prefs->SetString(SettingsPanel::PolicyAddressKey, "https://example.org/policy");
  Tap("SettingsTermsButton");
  prefs->SetString(SettingsPanel::PolicyAddressKey, "file:///etc/passwd");
  Tap("SettingsTermsButton");
  EXPECT_EQ(opened, (std::vector<std::string>{SettingsPanel::DefaultPolicyAddress, "https://example.org/policy",
                                              SettingsPanel::DefaultPolicyAddress}));
  Engine::GameObject* version = driver.Find("Canvas/SettingsPanel/SettingsVersionText");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->GetComponent<Engine::UI::Text>()->text(),
            "v" + config->application.version + ", gpp prod. j:" + config->application.jsonID);
}

} // namespace

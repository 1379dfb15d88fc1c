// The application shell in a headless game: start-up order through the init scene, the one application
// manager, saving on its clocks, the rewarded-video watch, notifications, culture and text parameters.
#include "PlatformTempFolder.h"

#include "app/ApplicationManager.h"
#include "app/GameScenes.h"
#include "app/SceneManagers.h"
#include "app/ShellHooks.h"
#include "data/GameDatas.h"
#include "data/save/SaveFileFormat.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "sdk/OVCulture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

using Quillo::ApplicationManager;

// Gives each test its own data folder, preferences, frozen clock and hooks. All of these are
// reached through process-wide state, so TearDown has to put each one back or the next test would
// use objects that no longer exist.
class AppShell : public ::testing::Test {
protected:
  void SetUp() override {
    m_previousFolder = Engine::DataFolder::Path();
    Engine::DataFolder::Init(m_folder.path());
    m_prefs = std::make_unique<Engine::Preferences>(m_folder.File("prefs.json"));
    Engine::Preferences::SetShared(m_prefs.get());
    // The wall clock stands still while frames run, so stored times can be compared with m_now
    // exactly. Game time, which drives the save delay, still advances through the driver.
    Engine::Clock::Fake(m_now, /*frozen=*/true);
    Quillo::ShellHooks::Reset();
    // Left on, this would hold each first start at the consent panel; the tests about the panel
    // turn it on themselves.
    Quillo::Scene::InitSceneManager::askConsent = false;
    auto& hooks = Quillo::ShellHooks::Current();
    // The hooks are copied before they are replaced, because the wrappers below record the call
    // and then pass it on. Looking the hook up at call time would make a wrapper call itself.
    auto show = hooks.showLoadingScreen;
    auto hide = hooks.hideLoadingScreen;
    hooks.showLoadingScreen = [this, show](const std::string& t) {
      m_events.push_back("loading '" + t + "' in " + ApplicationManager::currentScene());
      show(t);
    };
    hooks.hideLoadingScreen = [this, hide] {
      m_events.push_back("hidden in " + ApplicationManager::currentScene());
      hide();
    };
  }
  void TearDown() override {
    // The game goes first, while the preferences, clock and folder it may use during shutdown are
    // still in place.
    m_driver.reset();
    ApplicationManager::SetRewardedAvailabilitySource(nullptr);
    Quillo::ShellHooks::Reset();
    Engine::Clock::SetSource(nullptr);
    Engine::Preferences::SetShared(nullptr);
    Engine::DataFolder::Init(m_previousFolder);
  }

  // Builds a fresh game on the current folder and preferences and loads one scene. A test that
  // starts twice must reset m_driver before the second call, as the assignment would otherwise
  // construct the new game while the old one is alive. The check inside is an EXPECT because a
  // fatal assertion cannot be used in a function that returns a value.
  Engine::Testing::HeadlessDriver& Start(const std::string& scene = "InitScene") {
    m_driver = std::make_unique<Engine::Testing::HeadlessDriver>();
    Quillo::RegisterGameScenes(m_driver->app().scenes());
    EXPECT_TRUE(m_driver->LoadScene(scene));
    return *m_driver;
  }
  // Runs frames until the main scene is the current one, and returns false if that takes more than
  // the given number.
  bool ReachMain(int frames = 30) {
    return m_driver->FramesUntil([this] { return m_driver->scene().name() == "MainScene"; }, frames);
  }

  // Declared first so that it is destroyed last, after the preferences and the game that keep
  // files in it.
  PlatformTest::TempFolder m_folder;
  std::string m_previousFolder;
  std::unique_ptr<Engine::Preferences> m_prefs;
  std::unique_ptr<Engine::Testing::HeadlessDriver> m_driver;
  std::vector<std::string> m_events;
  // 10 June 2025, 10:00 UTC. The midnight test counts its 16 hours from here.
  std::int64_t m_now = Orvane::DaysFromCivil(2025, 6, 10) * 86400 + 10 * 3600;
};

TEST_F(AppShell, StartUpGoesFromTheInitSceneThroughTheLoadingScreenToTheMainScene) {
  Start();
  ASSERT_NE(ApplicationManager::singleton(), nullptr);
  ASSERT_TRUE(ReachMain());
  // The loading screen is hidden from within the main scene, so a couple of frames there must pass
  // before the events are read.
  m_driver->Frames(2);
  const std::vector<std::string> expected = {"loading 'LOADING' in InitScene", "loading '' in InitScene",
                                             "hidden in MainScene"};
  EXPECT_EQ(m_events, expected);
  EXPECT_TRUE(ApplicationManager::singleton()->initialized());
  EXPECT_TRUE(ApplicationManager::utcInitialized);
  EXPECT_EQ(ApplicationManager::datas()->sessionCount(), 1);
  EXPECT_EQ(ApplicationManager::datas()->firstApplicationLaunchTime(), static_cast<std::uint32_t>(m_now));
  EXPECT_TRUE(Engine::Files::Exists(m_folder.File("product.sav")));
  EXPECT_NE(m_driver->Find("MainSceneManager"), nullptr);
  EXPECT_FALSE(Quillo::ShellHooks::loadingScreenShown());
}

TEST_F(AppShell, OpeningTheMainSceneDirectlyGoesThroughTheInitScene) {
  Start("MainScene");
  // The redirect happens on the first frame, not during the load, so no manager exists yet.
  EXPECT_EQ(ApplicationManager::singleton(), nullptr);
  m_driver->Frames(1);
  EXPECT_EQ(m_driver->scene().name(), "InitScene");
  ASSERT_NE(ApplicationManager::singleton(), nullptr);
  ASSERT_TRUE(ReachMain());
  EXPECT_TRUE(ApplicationManager::singleton()->initialized());
  EXPECT_EQ(ApplicationManager::datas()->sessionCount(), 1) << "the start-up ran once";
}

TEST_F(AppShell, ASecondApplicationManagerDestroysItselfAndStartUpGoesOnWithTheFirst) {
  Start();
  ASSERT_TRUE(ReachMain());
  ApplicationManager* first = ApplicationManager::singleton();
  // This scene brings an application manager of its own, while the first one lives on through
  // scene changes. The newcomer has to go without replacing the singleton or counting another
  // session.
  m_driver->app().scenes().LoadScene("InitScene");
  m_driver->Frames(1);
  EXPECT_EQ(m_driver->scene().name(), "InitScene");
  ASSERT_TRUE(ReachMain());
  m_driver->Frames(1);
  EXPECT_EQ(ApplicationManager::singleton(), first);
  // Counted over all loaded scenes, since the surviving manager need not belong to the current
  // one.
  int managers = 0;
  for (Engine::Scene* s : m_driver->app().scenes().scenes())
    managers += static_cast<int>(s->FindObjectsOfType<ApplicationManager>().size());
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(ApplicationManager::datas()->sessionCount(), 1);
}

// The session count comes from the save, which anyone can edit: a start never wraps it.
TEST_F(AppShell, TheSessionCountReadFromTheSaveSaturatesAtStartUp) {
  constexpr int Max = std::numeric_limits<int>::max();
  struct Case {
    int stored, expected;
  };
  for (const Case c : {Case{Max, Max}, Case{Max - 1, Max}, Case{6, 7}, Case{-3, 1}}) {
    SCOPED_TRACE(c.stored);
    m_driver.reset();
    for (const char* name : {"product.sav", "product.sav.sum", "product.sav.bak", "product.sav.bak.sum"})
      std::filesystem::remove(m_folder.File(name));
    Quillo::GameDatas::SavedDatas record;
    Quillo::GameDatas::Repair(record);
    record.sessionCount = c.stored;
    ASSERT_TRUE(Engine::Files::WriteAtomically(m_folder.File("product.sav"), Quillo::Save::Serialize(record)));
    Start();
    ASSERT_TRUE(ReachMain());
    EXPECT_EQ(ApplicationManager::datas()->sessionCount(), c.expected);
  }
}

TEST_F(AppShell, TheConsentPanelHoldsAFirstStartUntilAccepted) {
  Quillo::Scene::InitSceneManager::askConsent = true;
  Start();
  m_driver->Frames(20);
  EXPECT_EQ(m_driver->scene().name(), "InitScene");
  // The control is looked up by name as the player would see it, so an empty result also means
  // that the panel is not showing.
  const auto centre = Quillo::ShellHooks::Current().findVisibleControl(m_driver->app(), "GDPRPopupAccepted");
  ASSERT_TRUE(centre.has_value());
  m_driver->Tap(*centre);
  ASSERT_TRUE(ReachMain());
  EXPECT_TRUE(ApplicationManager::datas()->haveGDPRConsent());
  // Ends the first game but keeps its folder and preferences. askConsent is still on, so only the
  // saved consent can let the second start through.
  m_driver.reset();
  // A second start with the consent saved goes straight on.
  m_events.clear();
  Start();
  ASSERT_TRUE(ReachMain());
}

TEST_F(AppShell, TheConsentPanelAnswersTheKeyboard) {
  Quillo::Scene::InitSceneManager::askConsent = true;
  Start();
  m_driver->Frames(10);
  ASSERT_EQ(m_driver->scene().name(), "InitScene");
  // The primary action accepts the panel without any position being given, unlike the tap in the
  // test above.
  m_driver->Primary();
  ASSERT_TRUE(ReachMain());
  EXPECT_TRUE(ApplicationManager::datas()->haveGDPRConsent());
}

TEST_F(AppShell, SaveRequestsReachTheFileASecondAfterTheLast) {
  Start();
  ASSERT_TRUE(ReachMain());
  m_driver->Frames(5);
  const auto stamp = [this] { return std::filesystem::last_write_time(m_folder.File("product.sav")); };
  Quillo::GameDatas& datas = *ApplicationManager::datas();
  auto before = stamp();
  // Marks the data as changed; the dirty flag then tells whether the write has taken place.
  datas.SetDiamonds(5);
  ApplicationManager::SaveGameDatas();
  m_driver->Seconds(0.4);
  ApplicationManager::SaveGameDatas();
  m_driver->Seconds(0.4);
  ApplicationManager::SaveGameDatas();
  // Requests came at 0, 0.4 and 0.8 s, and each restarts the wait. At 1.7 s, long after the first
  // request, nothing may be written yet; at 1.9 s the last one is 1.1 s old and the file is saved.
  m_driver->Seconds(0.9);
  EXPECT_TRUE(datas.dirty()) << "not yet: a second after the last request";
  m_driver->Seconds(0.2);
  EXPECT_FALSE(datas.dirty());
  EXPECT_NE(stamp(), before);
}

TEST_F(AppShell, AChangeNobodyAskedToSaveStillReachesTheFile) {
  Start();
  ASSERT_TRUE(ReachMain());
  m_driver->Frames(5);
  Quillo::GameDatas& datas = *ApplicationManager::datas();
  datas.SetWorldBestScore(0, 4321); // leaves the dirty flag alone, as the drive does
  m_driver->Seconds(4);
  // A second object reads the file from disk, so the score cannot come from the running game's
  // memory.
  Quillo::GameDatas reread(m_folder.File("product.sav"), *m_prefs);
  reread.LoadDatas();
  EXPECT_EQ(reread.GetWorldBestScore(0), 4321);
}

TEST_F(AppShell, RewardedAvailabilityIsReportedWithinASecondOfChanging) {
  double readyAt = 10.0;
  Start();
  Engine::Application& app = m_driver->app();
  // The source reads readyAt by reference, so changing the variable later switches availability
  // while the game runs.
  ApplicationManager::SetRewardedAvailabilitySource([&app, &readyAt] { return app.time().time() >= readyAt; });
  std::vector<std::pair<bool, double>> changes;
  ApplicationManager::onRewardedVideoAvailabilityChange.Subscribe(
      [&changes, &app](bool available) { changes.emplace_back(available, app.time().time()); });
  m_driver->Seconds(12);
  // Moves the ready time out of reach, which makes the video unavailable again from 12 s on.
  readyAt = 1e9;
  m_driver->Seconds(2);
  // Exactly two reports: the unavailable state at the start is not announced, nor is a check that
  // finds nothing new.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].first);
  EXPECT_GE(changes[0].second, 10.0);
  // Availability may be noticed up to a second late. The extra 0.05 allows for the frame in which
  // the check falls.
  EXPECT_LE(changes[0].second, 11.05);
  EXPECT_FALSE(changes[1].first);
  EXPECT_LE(changes[1].second - 12.0, 1.05);
}

TEST_F(AppShell, PausingSchedulesTheOfflineEarningsNotification48HoursAhead) {
  Start();
  ASSERT_TRUE(ReachMain());
  m_driver->Pause();
  m_driver->Frames(2);
  ASSERT_NE(Engine::LocalNotifications::Shared(), nullptr);
  EXPECT_TRUE(Engine::LocalNotifications::Shared()->scheduled().empty()) << "notifications are off by default";
  m_driver->Resume();
  m_driver->Frames(2);
  // The setting is read at the time of the pause, so turning it on between two pauses is enough.
  ApplicationManager::datas()->SetEnableOENotifications(true);
  m_driver->Pause();
  m_driver->Frames(2);
  Engine::LocalNotifications* n = Engine::LocalNotifications::Shared();
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->scheduled().size(), 1u);
  // 48 hours are 172800 s, added to the frozen wall clock and not to game time.
  EXPECT_EQ(n->scheduled()[0].fireAtUtc, m_now + 48 * 3600);
  EXPECT_EQ(ApplicationManager::datas()->lastApplicationQuitTime(), static_cast<std::uint32_t>(m_now));
  // Kept in the data folder; a second pause replaces it rather than adding one.
  const auto file = nlohmann::json::parse(*Engine::Files::ReadAll(m_folder.File("notifications.json")));
  EXPECT_EQ(file.at("notifications").size(), 1u);
  m_driver->Resume();
  m_driver->Frames(2);
  m_driver->Pause();
  m_driver->Frames(2);
  EXPECT_EQ(n->scheduled().size(), 1u);
}

TEST_F(AppShell, AResumeAfterMidnightIsANewDayAndCountsTheAbsence) {
  Start();
  ASSERT_TRUE(ReachMain());
  // A first launch already counts as a new day, so the flag is lowered here to show that the
  // resume raises it.
  ApplicationManager::newDay = false;
  m_driver->Pause();
  m_driver->Frames(2);
  Engine::Clock::Fake(m_now + 16 * 3600, true); // 02:00 next day
  m_driver->Resume();
  m_driver->Frames(2);
  EXPECT_TRUE(ApplicationManager::newDay);
  EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit, 16 * 3600);
  // A clock set back before the pause: no negative absence.
  m_driver->Pause();
  m_driver->Frames(2);
  // The pause stored 02:00 on 11 June and the clock now reads 10:00 on the 10th. The difference of
  // -57600 s is reported as 0.
  Engine::Clock::Fake(m_now, true);
  m_driver->Resume();
  m_driver->Frames(2);
  EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit, 0);
}

TEST_F(AppShell, TextParametersNameTheWorldsAndTheDistanceUnit) {
  Start();
  ASSERT_TRUE(ReachMain());
  auto& loc = Engine::Localization::Shared();
  const auto& planets = ApplicationManager::assets().planets;
  ASSERT_GE(planets.size(), 2u);
  // With world 0 selected the player leaves planet 0 for planet 1, so the list needs at least two
  // entries.
  ApplicationManager::datas()->SetSelectedWorldId(0);
  EXPECT_EQ(loc.ApplyParameters("{[leaving_planet]}>{[new_planet]} {[distance_unit_abreviation]}"),
            loc.GetTerm(planets[0].name) + ">" + loc.GetTerm(planets[1].name) + " " +
                loc.GetTerm("distance_unit_abreviation"));
  ApplicationManager::datas()->SetSelectedWorldId(static_cast<int>(planets.size()) - 1);
  EXPECT_EQ(loc.ApplyParameters("{[new_planet]}"), loc.GetTerm(planets.back().name)) << "the last world: its own";
  // An unknown parameter stays in the text as written, brackets included, instead of turning into
  // an empty string.
  EXPECT_EQ(loc.ApplyParameters("{[no_such_parameter]}"), "{[no_such_parameter]}");
}

TEST(LocalNotifications, ACorruptScheduleIsKeptAsideAndRebuilt) {
  PlatformTest::TempFolder folder;
  const std::string path = folder.File("notifications.json");
  // The JSON breaks off in the middle of an object, as a half-written file would, so parsing it
  // must fail.
  ASSERT_TRUE(Engine::Files::WriteAtomically(path, "{\"notifications\": [ {\"title\": 3"));
  std::vector<std::string> shown;
  Engine::LocalNotifications n(path, [&shown](const Engine::LocalNotification& x) {
    shown.push_back(x.title);
    return true;
  });
  EXPECT_TRUE(n.scheduled().empty());
  bool keptAside = false;
  // rfind with position 0 tests for a prefix; whatever follows it in the name is left open.
  for (const std::string& e : folder.Entries())
    keptAside |= e.rfind("notifications.json.corrupt-", 0) == 0;
  EXPECT_TRUE(keptAside);
  n.Schedule({"Coins", "are waiting", 1000, "", "", ""});
  n.Schedule({"Later", "", 5000, "", "", ""});
  // Nothing was saved explicitly, so finding both entries shows that Schedule writes the file
  // itself.
  Engine::LocalNotifications reread(path);
  ASSERT_EQ(reread.scheduled().size(), 2u);
  // A notification is due from its exact second: none at 999, one at 1000. Poll returns how many
  // it showed.
  EXPECT_EQ(n.Poll(999), 0);
  EXPECT_EQ(n.Poll(1000), 1);
  EXPECT_EQ(shown, std::vector<std::string>{"Coins"});
  EXPECT_EQ(Engine::LocalNotifications(path).scheduled().size(), 1u) << "a shown notification leaves the file";
  n.CancelAll();
  EXPECT_TRUE(Engine::LocalNotifications(path).scheduled().empty());
}

TEST(LocalNotifications, WithoutASessionBusTheDesktopNotificationIsSkipped) {
  const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied at once, because the setenv below may invalidate the text that getenv points to.
  const std::string kept = previous ? previous : "";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillo-test-bus", 1);
  EXPECT_FALSE(Engine::DesktopNotifications::Show("Coins", "are waiting"));
  // The pointer is only tested for null here, never read. A variable that was unset is removed
  // again, not left behind as an empty one.
  if (previous)
    ::setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
  else
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(ApplicationManagerStatics, CultureIsTheFirstSpecificCultureNamedLikeTheLanguage) {
  const std::vector<std::pair<std::string, std::string>> cultures = {
      {"de-DE", "German (Germany)"}, {"en-GB", "English (United Kingdom)"}, {"en-US", "English (United States)"},
      {"fr-BE", "French (Belgium)"}, {"fr-FR", "French (France)"},          {"ja-JP", "Japanese (Japan)"}};
  // List order decides: both French entries match, and the Belgian one comes first.
  EXPECT_EQ(ApplicationManager::ChooseCulture("French", cultures), "fr-BE");
  EXPECT_EQ(ApplicationManager::ChooseCulture("Japanese", cultures), "ja-JP");
  // Without a match the result is en-GB, not the first entry of the list. An empty language
  // matches nothing, although every name begins with an empty string.
  EXPECT_EQ(ApplicationManager::ChooseCulture("Klingon", cultures), "en-GB");
  EXPECT_EQ(ApplicationManager::ChooseCulture("", cultures), "en-GB");
  // The real list depends on the installed ICU data, so the test looks for one known pair and
  // leaves length and order open.
  bool french = false;
  for (const auto& [id, name] : ApplicationManager::SpecificCultures())
    french |= id == "fr-FR" && name == "French (France)";
  EXPECT_TRUE(french) << "ICU's specific cultures carry their English names";
}

TEST(ApplicationManagerStatics, SdkLevelIsReadFromThePhoneFormOnly) {
  // The level is the number after "API-", not the Android version before it: 29 here, not 10.
  // Other systems, or a missing number, give -1.
  EXPECT_EQ(ApplicationManager::ParseSDKLevel("Android OS 10 / API-29 (QKQ1.190910.002/V12.0.3.0)"), 29);
  EXPECT_EQ(ApplicationManager::ParseSDKLevel("Android OS 7.0 / API-24 (NRD90M/G930FXXU1DQAS)"), 24);
  EXPECT_EQ(ApplicationManager::ParseSDKLevel("Linux 6.1.0-13-amd64 x86_64"), -1);
  EXPECT_EQ(ApplicationManager::ParseSDKLevel("Android OS / API-x"), -1);
  EXPECT_GE(ApplicationManager::GetSDKLevel(), 23) << "a desktop can show the notification";
}

} // namespace

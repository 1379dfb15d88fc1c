#include "app/ApplicationManager.h"

#include "sdk/OVCulture.h"

#include "app/AppClock.h"
#include "app/SceneManagers.h"
#include "app/ShellHooks.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Culture.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Application.h"
#include "screens/main/MainPanel.h"
#include "screens/system/OfflineEarningPopup.h"
#include "sdk/OVMediation.h"

#include <algorithm>
#include <limits>

namespace Quillo {
namespace {

ApplicationManager* s_singleton = nullptr;
// Not owned: scene managers are set and replaced through SetCurrentSceneManager, and OnDestroy
// clears the pointer.
Scene::ASceneManager* s_currentSceneManager = nullptr;
std::string s_currentCulture = "en-US";
std::function<bool()> s_rewardedSource;

// A fallback so the class-wide accessors never hand out a dangling object before the instance exists.
GameConfig& FallbackConfig() {
  static GameConfig config;
  return config;
}
GameAssets& FallbackAssets() {
  static GameAssets assets;
  return assets;
}

// Desktops have no API level in their system description. They answer the level from which the phone's
// notification features the game uses are all there: the desktop's notification service offers them.
constexpr int DesktopSDKLevel = 23;

} // namespace

bool ApplicationManager::utcInitialized = false;
std::uint32_t ApplicationManager::utcLaunchTime = 0;
bool ApplicationManager::newDay = false;
std::int64_t ApplicationManager::timeSinceFirstLaunch = 0;
std::int64_t ApplicationManager::timeSinceLastAppQuit = 0;
bool ApplicationManager::needOfflineEarningCheck = false;
bool ApplicationManager::canTakeOfflineEarning = true;
bool ApplicationManager::oeNeedToBeClaimed = false;
bool ApplicationManager::greetOnStart = true;
Engine::Event<bool> ApplicationManager::onRewardedVideoAvailabilityChange;
Engine::Event<> ApplicationManager::onUTCTimeUpdated;

ApplicationManager::ApplicationManager() = default;
ApplicationManager::~ApplicationManager() = default;

// --- class-wide ------------------------------------------------------------------------------------------

ApplicationManager* ApplicationManager::singleton() { return s_singleton; }
GameConfig& ApplicationManager::config() { return s_singleton ? s_singleton->m_gameConfig : FallbackConfig(); }
GameAssets& ApplicationManager::assets() { return s_singleton ? s_singleton->m_gameAssets : FallbackAssets(); }
// Null without an instance and also early in Awake, before the data is created, so callers must
// check it.
GameDatas* ApplicationManager::datas() { return s_singleton ? s_singleton->m_gameDatas.get() : nullptr; }
std::string ApplicationManager::applicationVersion() { return config().application.version; }
bool ApplicationManager::isAnalyticsEnabled() { return config().application.enableAnalytics; }
bool ApplicationManager::isAdsEnabled() { return config().application.enableAds; }
bool ApplicationManager::networkReachable() { return Engine::Reachability::IsReachable(); }

// An installed source has the final say. Otherwise all three conditions must hold, and the
// mediation is asked only when ads are enabled and the network is reachable.
bool ApplicationManager::canWatchRewardedVideo() {
  if (s_rewardedSource) return s_rewardedSource();
  return isAdsEnabled() && networkReachable() && Orvane::OVMediation::IsRewardedReady();
}

// Passing an empty function brings back the built-in test, because an empty std::function reads as
// false.
void ApplicationManager::SetRewardedAvailabilitySource(std::function<bool()> source) {
  s_rewardedSource = std::move(source);
}

std::string ApplicationManager::currentScene() {
  Engine::Application* app = Engine::Application::Current();
  return app ? app->scenes().activeScene().name() : std::string();
}

std::uint32_t ApplicationManager::utcTime() { return AppClock::ToUtcTime(Engine::Clock::UtcNow()); }
const std::string& ApplicationManager::currentCulture() { return s_currentCulture; }
Scene::ASceneManager* ApplicationManager::currentSceneManager() { return s_currentSceneManager; }
void ApplicationManager::SetCurrentSceneManager(Scene::ASceneManager* sceneManager) {
  s_currentSceneManager = sceneManager;
}

// Only files a request; the write happens in a later Update, once the saver's Tick returns true.
// Use SaveNow where the process may not live that long.
void ApplicationManager::SaveGameDatas() {
  if (s_singleton) s_singleton->m_saver.Request();
}

void ApplicationManager::LoadScene(int scene) {
  LoadScene(Scene::ASceneManager::SceneName(static_cast<Scene::ASceneManager::SceneId>(scene)));
}

// The loading screen raised here is taken down by the onSceneReady handler that Awake subscribes.
void ApplicationManager::LoadScene(const std::string& name) {
  SaveGameDatas();
  ShellHooks::Current().showLoadingScreen("");
  if (Engine::Application* app = Engine::Application::Current()) app->scenes().LoadScene(name);
}

// Runs Load without waiting in between. The m_initialized test keeps a second call from counting
// another session or applying the launch rules twice.
Engine::Routine ApplicationManager::ContinueLoading() {
  if (s_singleton && !s_singleton->m_initialized) s_singleton->Load();
  co_return;
}

void ApplicationManager::Quit() {
  Engine::Log::Info("app", "Quit: sending the game to the background");
  Engine::AppServices::SendToBackground();
}

// -80 dB is an amplitude factor of 10^(-80/20) = 0.0001, in practice silence.
void ApplicationManager::MuteSound() { Engine::Audio::AudioMixer::Main().SetFloat("Master", -80.0f); }

// Goes back to 0 dB only if the player's own sound setting is on; with sound switched off, or no
// data yet, the mixer stays at -80 dB.
void ApplicationManager::UnMuteSound() {
  const GameDatas* d = datas();
  Engine::Audio::AudioMixer::Main().SetFloat("Master", d && d->isSoundActive() ? 0.0f : -80.0f);
}

int ApplicationManager::ParseSDKLevel(const std::string& operatingSystem) {
  // "Android OS 10 / API-29 (QP1A...)": the piece after the first "-", up to the next space.
  if (operatingSystem.find("API-") == std::string::npos) return -1;
  // The "API-" test above guarantees a dash, so this is never npos.
  const std::size_t dash = operatingSystem.find('-');
  std::string second = operatingSystem.substr(dash + 1);
  const std::size_t nextDash = second.find('-');
  if (nextDash != std::string::npos) second.resize(nextDash);
  const std::size_t space = second.find(' ');
  if (space != std::string::npos) second.resize(space);
  try {
    std::size_t used = 0;
    const int level = std::stoi(second, &used);
    // std::stoi stops quietly at the first non-digit, so the whole piece must have been used: "29"
    // gives 29, while "29b" uses two of three characters and gives -1.
    return used == second.size() ? level : -1;
  } catch (const std::exception&) {
    // std::stoi throws when there is no number at all and when it does not fit an int; both count
    // as no level.
    return -1;
  }
}

int ApplicationManager::GetSDKLevel() {
  const int level = ParseSDKLevel(Engine::SystemInfo::Describe().operatingSystem);
  return level >= 0 ? level : DesktopSDKLevel;
}

// Looks for the system language first and for English second, and takes the first entry whose
// English name contains the word. The list order therefore picks the region: with "French
// (Canada)" ahead of "French (France)", "French" gives the Canadian id.
std::string ApplicationManager::ChooseCulture(const std::string& language,
                                              const std::vector<std::pair<std::string, std::string>>& cultures) {
  for (const char* wanted : {language.c_str(), "English"}) {
    // An empty word is contained in every name and would select whichever culture comes first.
    if (!*wanted) continue;
    for (const auto& [id, englishName] : cultures)
      if (englishName.find(wanted) != std::string::npos) return id;
  }
  return "en-US";
}

std::vector<std::pair<std::string, std::string>> ApplicationManager::SpecificCultures() {
  return Engine::Culture::SpecificCultures();
}

// --- instance ----------------------------------------------------------------------------------------------

void ApplicationManager::Awake() {
  // The duplicate returns before it sets m_isSingleton or creates any data, so its Update and
  // OnDestroy do nothing and the first instance's state is left alone.
  if (s_singleton && s_singleton != this) {
    Engine::Log::Info("app", "a second application manager destroys itself");
    Engine::GameObject::Destroy(&gameObject());
    return;
  }
  s_singleton = this;
  m_isSingleton = true;
  gameObject().DontDestroyOnLoad();
  m_readyHandle = Scene::ASceneManager::onSceneReady.Subscribe([] { ShellHooks::Current().hideLoadingScreen(); });

  m_gameConfig = GameConfig::Load();
  m_gameAssets = GameAssets::Load();
  ShellHooks::Current().showSplash(static_cast<float>(m_gameConfig.application.splashScreenDuration));
  ChooseCurrentCulture();
  // This callback and the focus one below capture the instance, so OnDestroy has to remove both.
  m_params = Engine::Localization::Shared().RegisterParameterProvider(
      [this](const std::string& name) { return GlobalParams(name); });
  m_gameConfig.Inititialize();

  GameDatas::Services services;
  services.currentLanguage = [] { return Engine::Localization::Shared().currentLanguage(); };
  services.isLanguageKnown = [](std::string_view name) {
    return Engine::Localization::Shared().HasLanguage(std::string(name));
  };
  services.setCurrentLanguage = [](std::string_view name) {
    Engine::Localization::Shared().SetCurrentLanguage(std::string(name));
  };
  Engine::Application* application = &app();
  services.randomRange = [application](int min, int max) { return application->random().Range(min, max); };
  services.setMixerParameter = [](std::string_view parameter, float db) {
    Engine::Audio::AudioMixer::Main().SetFloat(std::string(parameter), db);
  };
  // The counts are copied into the callbacks, so the assets must be loaded before this point and
  // later changes to the lists are not seen.
  const int golfers = static_cast<int>(m_gameAssets.golfers.size());
  services.golferCount = [golfers] { return golfers; };
  const int worlds = static_cast<int>(m_gameAssets.planets.size());
  services.worldCount = [worlds] { return worlds; };
  m_gameDatas =
      std::make_unique<GameDatas>(Engine::DataFolder::File("product.sav"), Engine::Preferences::Shared(), services);
  m_notifications = std::make_unique<Engine::LocalNotifications>(
      Engine::DataFolder::File("notifications.json"), Engine::DesktopNotifications::ForRun(app().headless()));
  // A service registered earlier stays the shared one; OnDestroy likewise withdraws only its own.
  if (!Engine::LocalNotifications::Shared()) Engine::LocalNotifications::SetShared(m_notifications.get());

  m_focusHandle = app().input().onFocusChanged.Subscribe([this](bool focused) { OnApplicationPause(!focused); });
  StartRoutine(RewardedWatch());
}

void ApplicationManager::ChooseCurrentCulture() {
  const std::string language = Engine::SystemInfo::SystemLanguage();
  s_currentCulture = ChooseCulture(language, SpecificCultures());
  Orvane::OVCulture::SetCurrent(Orvane::OVCulture::FromLocale(s_currentCulture)); // every number shown follows it
  Engine::Log::Info("app", "system language {}: number culture {}", language, s_currentCulture);
}

// Returns nullopt for a name it does not know, but an empty string for a known name with no planet
// to show. Without data, world 0 counts as selected.
std::optional<std::string> ApplicationManager::GlobalParams(const std::string& name) const {
  const GameDatas* d = m_gameDatas.get();
  const int selected = d ? d->selectedWorldId() : 0;
  const auto& planets = m_gameAssets.planets;
  auto term = [](const std::string& key) { return Engine::Localization::Shared().GetTerm(key); };
  if (name == "new_planet") {
    // After the last world no text shows it; its own name is the least surprising answer.
    const int next = selected + 1 < static_cast<int>(planets.size()) ? selected + 1 : selected;
    // With five planets, selected 3 gives 4, and selected 4 stays at 4. An empty list leaves next
    // at 0, which this test turns away.
    if (next < 0 || next >= static_cast<int>(planets.size())) return std::string();
    return term(planets[static_cast<std::size_t>(next)].name);
  }
  if (name == "leaving_planet") {
    if (selected < 0 || selected >= static_cast<int>(planets.size())) return std::string();
    return term(planets[static_cast<std::size_t>(selected)].name);
  }
  if (name == "distance_unit_abreviation") return term("distance_unit_abreviation");
  return std::nullopt;
}

void ApplicationManager::Load() {
  Engine::Log::Info("app", "rating prompt ready");
  // The count is read from the save, which anyone can edit: it saturates, and a negative one starts again.
  const int sessions = std::max(m_gameDatas->sessionCount(), 0);
  m_gameDatas->SetSessionCount(sessions < std::numeric_limits<int>::max() ? sessions + 1 : sessions);
  m_gameDatas->LoadSettings();
  const int rate = std::max(1, m_gameConfig.application.targetFrameRate);
  app().time().fixedDeltaTime = 1.0f / static_cast<float>(rate);
  CheckAppLaunchTimes();
  // A run with nobody to greet (a headless picture or check) starts straight on the tee: no daily gift now,
  // and none taken, so the next start still grants it.
  if (!greetOnStart) newDay = false;
  // The main panel's daily gift and offline-earnings check read the clocks kept here, and the offline
  // earnings popup reports its amount and its collection back here.
  Screens::MainPanel::clocks() = {&newDay,         &needOfflineEarningCheck, &canTakeOfflineEarning,
                                  &utcInitialized, &timeSinceLastAppQuit,    &onUTCTimeUpdated};
  Screens::OfflineEarningFlags::onNeedToBeClaimed() = [](bool waiting) { oeNeedToBeClaimed = waiting; };
  Screens::OfflineEarningFlags::onCollected() = [] { canTakeOfflineEarning = false; };
  if (m_notifications) m_notifications->Poll(Engine::Clock::UtcNow());
  m_seenRecord = m_gameDatas->savedDatas();
  m_initialized = true;
}

namespace {
AppClock::StoredTimes StoredOf(const GameDatas& d) {
  AppClock::StoredTimes s;
  s.firstApplicationLaunchTime = d.firstApplicationLaunchTime();
  s.lastApplicationLaunchTime = d.lastApplicationLaunchTime();
  s.lastApplicationQuitTime = d.lastApplicationQuitTime();
  s.lastDailyGiftTime = d.lastDailyGiftTime();
  s.consecutiveDaysLaunches = d.consecutiveDaysLaunches();
  return s;
}
// Calls a setter only for a value that differs. The quit and daily gift times are left out because
// neither OnLaunch nor OnResume changes them.
void WriteBack(GameDatas& d, const AppClock::StoredTimes& before, const AppClock::StoredTimes& s) {
  if (s.firstApplicationLaunchTime != before.firstApplicationLaunchTime)
    d.SetFirstApplicationLaunchTime(s.firstApplicationLaunchTime);
  if (s.lastApplicationLaunchTime != before.lastApplicationLaunchTime)
    d.SetLastApplicationLaunchTime(s.lastApplicationLaunchTime);
  if (s.consecutiveDaysLaunches != before.consecutiveDaysLaunches)
    d.SetConsecutiveDaysLaunches(s.consecutiveDaysLaunches);
}
} // namespace

void ApplicationManager::CheckAppLaunchTimes() {
  const std::int64_t raw = Engine::Clock::UtcNow();
  const AppClock::StoredTimes before = StoredOf(*m_gameDatas);
  // Validity is judged on the raw value, since the conversion hides the sign: -1 becomes
  // 4294967295, which looks like a date far ahead.
  const AppClock::ClockValues v = AppClock::OnLaunch(before, AppClock::ToUtcTime(raw), raw >= 0);
  WriteBack(*m_gameDatas, before, v.stored);
  timeSinceFirstLaunch = v.timeSinceFirstLaunch;
  utcLaunchTime = v.utcLaunchTime;
  if (v.newDay) newDay = true;
  timeSinceLastAppQuit = v.timeSinceLastAppQuit;
  needOfflineEarningCheck = true;
  utcInitialized = true;
}

// The resume counterpart of CheckAppLaunchTimes. It leaves timeSinceFirstLaunch and utcLaunchTime
// alone because OnResume does not fill them in.
void ApplicationManager::CheckAppFocusTimes() {
  const std::int64_t raw = Engine::Clock::UtcNow();
  const AppClock::StoredTimes before = StoredOf(*m_gameDatas);
  const AppClock::ClockValues v = AppClock::OnResume(before, AppClock::ToUtcTime(raw), raw >= 0);
  WriteBack(*m_gameDatas, before, v.stored);
  if (v.newDay) newDay = true;
  timeSinceLastAppQuit = v.timeSinceLastAppQuit;
  needOfflineEarningCheck = true;
  // Raised last, so subscribers read the updated absence and flags.
  onUTCTimeUpdated.Raise();
}

// Ignores everything before Load has finished, and repeated reports of the same state, which would
// otherwise move the quit stamp or measure the absence again.
void ApplicationManager::OnApplicationPause(bool paused) {
  if (!m_initialized || paused == m_paused) return;
  m_paused = paused;
  Engine::Log::Info("app", "OnApplicationPause : {}", paused ? "True" : "False");
  if (paused) {
    if (!oeNeedToBeClaimed) SetupOffineEarningValues();
  } else {
    // The absence runs from the stamp made at the pause: paused at 1000 and resumed at 1600 gives
    // 600 seconds.
    if (utcInitialized) CheckAppFocusTimes();
  }
  SaveNow();
}

void ApplicationManager::OnApplicationQuit() {
  // Update calls this on each frame while a quit is requested, and OnDestroy calls it again; only
  // the first call stamps the time and schedules.
  if (m_quitHandled) return;
  m_quitHandled = true;
  Engine::Log::Info("app", "OnApplicationQuit");
  if (m_initialized && !oeNeedToBeClaimed) SetupOffineEarningValues();
  SaveNow();
}

void ApplicationManager::SetupOffineEarningValues() {
  if (!utcInitialized) return;
  canTakeOfflineEarning = true;
  Engine::Log::Info("app", "Setup offline earnings");
  // Stamped before the notification checks below, so a player who has turned notifications off
  // still has the absence measured.
  m_gameDatas->SetLastApplicationQuitTime(utcTime());
  const int hours = Engine::RemoteSettings::Shared().GetInt("OfflineEarningNotificationTime", 48);
  if (!m_gameDatas->enableOENotifications()) return;
  const int level = GetSDKLevel();
  Engine::Log::Info("app", "SDK level {}", level);
  if (level < 23) return;
  Engine::LocalNotifications* notifications = Engine::LocalNotifications::Shared();
  if (!notifications) return;
  // Each pause schedules anew, so without this every pause would add another notification. It
  // clears everything the shared service holds, not just this one.
  notifications->CancelAll();
  Engine::LocalNotification n;
  n.title = Engine::Localization::Shared().GetTerm("offline_earnings");
  n.text = Engine::Localization::Shared().GetTerm("notification_content");
  // Widened to 64 bits before multiplying; the default 48 hours adds 172800 seconds. A clock
  // before 1970 counts as 0 here.
  n.fireAtUtc = std::max<std::int64_t>(Engine::Clock::UtcNow(), 0) + static_cast<std::int64_t>(hours) * 3600;
  n.largeIcon = "app_icon";
  n.smallIcon = "icon_bell";
  n.smallIconColor = "#FFFFFF";
  notifications->Schedule(std::move(n));
}

// Writes at once instead of waiting for the saver. Refreshing m_seenRecord keeps Update from
// taking the state just saved for a new change, and Saved() reports the write to the saver.
void ApplicationManager::SaveNow() {
  if (!m_gameDatas) return;
  m_gameDatas->SaveDatas();
  Engine::Preferences::Shared().Save();
  m_seenRecord = m_gameDatas->savedDatas();
  m_saver.Saved();
}

void ApplicationManager::Update() {
  if (!m_gameDatas) return;
  if (app().input().quitRequested()) OnApplicationQuit();
  // Unscaled time keeps the save and notification timers running when the game's time is slowed or
  // stopped.
  const float dt = app().time().unscaledDeltaTime();
  bool changed = false;
  if (m_initialized && m_gameDatas->savedDatas() != m_seenRecord) {
    m_seenRecord = m_gameDatas->savedDatas();
    changed = true;
  }
  if (m_saver.Tick(dt, changed)) {
    // A change without a request still has to reach the file; SaveDatas alone would skip it.
    if (m_initialized) m_gameDatas->SetDirty(true);
    m_gameDatas->SaveDatas();
    m_seenRecord = m_gameDatas->savedDatas();
  }
  // Preference keys written outside the data (the drive counters) follow within a couple of seconds; a
  // save of unchanged preferences writes nothing.
  m_prefsClock += dt;
  if (m_prefsClock >= 2.0f) {
    m_prefsClock = 0;
    Engine::Preferences::Shared().Save();
  }
  m_notificationClock += dt;
  if (m_notificationClock >= 5.0f && m_notifications) {
    m_notificationClock = 0;
    m_notifications->Poll(Engine::Clock::UtcNow());
  }
}

// Checks about once a second and raises the event only when the answer differs from the last one,
// so a change that reverts between two checks goes unnoticed.
Engine::Routine ApplicationManager::RewardedWatch() {
  for (;;) {
    const bool available = canWatchRewardedVideo();
    if (available != lastRewardedVideoAvailable) {
      // Stored before raising, so a handler that reads the field sees the new value.
      lastRewardedVideoAvailable = available;
      onRewardedVideoAvailabilityChange.Raise(available);
    }
    co_await Engine::WaitForSeconds(1.0);
  }
}

void ApplicationManager::OnDestroy() {
  if (!m_isSingleton) return;
  if (m_initialized) OnApplicationQuit();
  // Still needed after OnApplicationQuit, which does nothing if the quit was handled earlier; this
  // catches changes made since then.
  SaveNow();
  Scene::ASceneManager::onSceneReady.Unsubscribe(m_readyHandle);
  app().input().onFocusChanged.Unsubscribe(m_focusHandle);
  Engine::Localization::Shared().UnregisterParameterProvider(m_params);
  // Must happen while m_notifications is still alive, or the shared pointer would outlast the
  // service it points to.
  if (Engine::LocalNotifications::Shared() == m_notifications.get()) Engine::LocalNotifications::SetShared(nullptr);
  m_gameConfig.OnDisable();
  // From here config() and assets() answer with the fallbacks and datas() with null.
  s_singleton = nullptr;
  s_currentSceneManager = nullptr;
  utcInitialized = false;
}

} // namespace Quillo

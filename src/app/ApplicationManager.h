#pragma once
// The one object that lives for the whole run: it owns the tuning, the catalogue and the player's data, ends
// the start-up once the data is loaded, keeps the UTC clock values the daily gift and the offline earnings
// use, saves on pause, quit, scene change and shortly after any change, watches whether a rewarded video can
// be watched, chooses the number culture and answers the game's text parameters. It lives on the init
// scene's "ApplicationManager" object; a second one (a reloaded init scene) destroys itself at once.
#include "app/SaveScheduler.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/localization/Localization.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class LocalNotifications;
}

namespace Quillo {

namespace Scene {
class ASceneManager;
}

class ApplicationManager final : public Engine::Component {
public:
  ApplicationManager();
  ~ApplicationManager() override;

  // --- class-wide --------------------------------------------------------------------------------------
  static ApplicationManager* singleton();
  static bool isInitialized() { return singleton() != nullptr; }
  static GameConfig& config();
  static GameAssets& assets();
  static GameDatas* datas(); // null when no instance lives
  static std::string applicationVersion();
  static bool isAnalyticsEnabled();
  static bool isAdsEnabled();
  static bool networkReachable();
  static bool canWatchRewardedVideo();
  static std::string currentScene();
  static std::uint32_t utcTime();
  // The number culture ("fr-FR", "ja-JP"...), chosen at creation.
  static const std::string& currentCulture();
  static Scene::ASceneManager* currentSceneManager();
  static void SetCurrentSceneManager(Scene::ASceneManager* sceneManager);

  static bool utcInitialized;
  static std::uint32_t utcLaunchTime;
  static bool newDay;
  static std::int64_t timeSinceFirstLaunch; // seconds, never negative
  static std::int64_t timeSinceLastAppQuit; // seconds, never negative
  static bool needOfflineEarningCheck;
  static bool canTakeOfflineEarning;
  static bool oeNeedToBeClaimed;
  // False for a run with nobody to greet (headless without a script): the start shows no daily gift.
  static bool greetOnStart;

  static Engine::Event<bool> onRewardedVideoAvailabilityChange;
  static Engine::Event<> onUTCTimeUpdated;

  // Requests a save: written one second (unscaled) after the last request.
  static void SaveGameDatas();
  static void LoadScene(int scene); // ASceneManager::Scene value
  static void LoadScene(const std::string& name);
  // Runs Load to its end (the init scene waits on it).
  static Engine::Routine ContinueLoading();
  static void Quit();
  static void MuteSound();
  static void UnMuteSound();
  // The system's API level; see the .cpp for what a desktop answers.
  static int GetSDKLevel();
  static int ParseSDKLevel(const std::string& operatingSystem);

  // The first specific culture, in `cultures` order, whose English name contains `language`; else the first
  // containing "English"; else "en-US". Each entry is {locale id, English display name}.
  static std::string ChooseCulture(const std::string& language,
                                   const std::vector<std::pair<std::string, std::string>>& cultures);
  // ICU's specific locales (those with a country) with their English names.
  static std::vector<std::pair<std::string, std::string>> SpecificCultures();

  // --- seams for tests and runs ---------------------------------------------------------------------------
  // Replaces what canWatchRewardedVideo asks (tests); nullptr restores the real check.
  static void SetRewardedAvailabilitySource(std::function<bool()> source);

  // --- instance --------------------------------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool initialized() const { return m_initialized; }
  const SaveScheduler& saveScheduler() const { return m_saver; }
  bool lastRewardedVideoAvailable = false;
  bool paused() const { return m_paused; }

  // The platform's pause / resume / quit, in the order the game must react.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();
  // Prepares the offline earnings and the notification (background and quit).
  void SetupOffineEarningValues();

private:
  void Load();
  void CheckAppLaunchTimes();
  void CheckAppFocusTimes();
  void ChooseCurrentCulture();
  std::optional<std::string> GlobalParams(const std::string& name) const;
  Engine::Routine RewardedWatch();
  void SaveNow();

  GameConfig m_gameConfig;
  GameAssets m_gameAssets;
  std::unique_ptr<GameDatas> m_gameDatas;
  std::unique_ptr<Engine::LocalNotifications> m_notifications;
  SaveScheduler m_saver;
  GameDatas::SavedDatas m_seenRecord;
  float m_prefsClock = 0;
  float m_notificationClock = 0;
  bool m_initialized = false;
  bool m_paused = false;
  bool m_quitHandled = false;
  bool m_isSingleton = false;
  Engine::Localization::ProviderHandle m_params = 0;
  Engine::EventHandle m_readyHandle = 0, m_focusHandle = 0;
};

} // namespace Quillo

#pragma once
// The player's data: progress, currencies, unlocks, per-world state, clocks and settings. Two halves with two
// stores: `SavedDatas`, one record written whole to "product.sav" in the data folder, and `PlayerPrefDatas`,
// the audio and notification settings kept as separate preference keys. The rest of the game reads and changes
// the player's data only through the properties and operations here. A setter never touches the disk: it marks
// the data dirty, and the application decides when to save.
#include "data/GameDatasLanguage.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Preferences;
}

namespace Quillo {

namespace Save {
class SaveFile;
}

class GameDatas final {
public:
  // The file-backed record. Members keep the names, order and types the save file stores them under.
  struct SavedDatas {
    // One per unlocked world.
    struct WorldData {
      std::uint64_t coins = 0; // coins are kept per world
      int goldMultiplier = 1;
      int currentGoal = 0;
      int finishedGoal = 0;
      int highScore = 0;
      int strengthLevel = 0;
      int speedLevel = 0;
      int bounceLevel = 0;

      bool operator==(const WorldData&) const = default;
    };

    std::uint32_t lastApplicationLaunchTime = 0; // times: seconds since 1970 UTC, 0 = never
    std::uint32_t firstApplicationLaunchTime = 0;
    std::uint32_t lastApplicationQuitTime = 0;
    std::uint32_t consecutiveDaysLaunches = 0;
    std::uint32_t lastFreeGiftTime = 0;
    std::uint32_t lastDailyGiftTime = 0;
    std::uint32_t lastChristmasEventSeenTime = 0;
    bool firstLaunch = true;
    bool tutorialDone = false;
    int bestScore = 0; // older single best distance, only read by Repair
    int selectedCharacterId = 0;
    bool isSelectedCharacterPremium = false; // older form of the character type, only read by Repair
    int selectedCharacterType = 0;           // 0 golfers, 1 premium golfers, 2 the special golfer
    int coins = 0;                           // older single coin balance, only read by Repair
    int diamonds = 0;
    int strengthLevel = 0; // older single upgrade levels (levels are per world now)
    int speedLevel = 0;
    int bounceLevel = 0;
    int bonusLevel = 0;
    int characterLevel = 0; // older goal index, only read by Repair
    std::vector<int> unlockedCharacters{0};
    std::vector<int> unlockedBalls{0};
    std::vector<int> unlockedWorlds{0}; // in unlock order
    // Absent in records written before balls were used up per game; Repair fills it in.
    std::optional<std::map<int, int>> temporaryBallLaunches = std::map<int, int>{};
    int selectedWorldId = 0;
    int selectedBallId = 0;
    bool isFirstJackpot = true;
    int jackpotProgression = 0;
    int goldenBallCount = 0; // older golden-ball count, only read by Repair
    int lifetimeShots = 0;
    // Absent in records written before worlds had their own state; Repair fills it in.
    std::optional<std::map<int, WorldData>> worldDatas = std::map<int, WorldData>{{0, WorldData{}}};
    int dayTime = 1; // DaytimeMaterial::DayTime, 1 = Day
    bool GDPRConsent = false;
    bool alreadyUsedAGoldenBall = false;
    int rateboxShown = 0;
    int sessionCount = 0;
    bool isInstagramCharacterUnlocked = false;
    bool isInstagramShown = false;
    bool rvCount48sent = false;
    bool rvCount72sent = false;
    std::uint32_t lifetimeRewardedShown = 0;

    bool operator==(const SavedDatas&) const = default;
  };

  // The settings kept in the preference store.
  struct PlayerPrefDatas {
    bool soundActive = true;
    bool vibrationActive = true; // not stored: on at every start
    float sfxVolume = 1.0f;      // 0 to 1
    float musicVolume = 1.0f;    // 0 to 1
    Types::Language language = Types::Language::English;
    bool enableOENotifications = false;
    bool firstTimeOEPopup = true;
  };

  // Preference keys. They are what earlier installations stored the settings under: never change them.
  struct PlayerPrefKey {
    static constexpr const char* SoundActive = "muM46mbgv4674mblh353";
    static constexpr const char* SfxVolume = "35ljnmh3546754jkbj078jh";
    static constexpr const char* MusicVolume = "387649jvukg3563jv2gvhjkh";
    static constexpr const char* Language = "lhzgr8762lkhgL254386hkkdf";
    static constexpr const char* EnableOENotifications = "mihsd5fg74df2gh1df5g7h";
    static constexpr const char* FirstTimeOEPopup = "sfg57d3g496z8edf32g1sdhs";
  };

  // What the data reaches outside itself. Any hook may be left empty (tests, tools); the value is then only
  // stored. The application binds them to the audio mixer, the localisation, the catalogue and its random.
  struct Services {
    // Sets an exposed parameter of the audio mixer ("Master", "Music", "Sfx") in decibels.
    std::function<void(std::string_view parameter, float decibels)> setMixerParameter;
    // The localisation's current language name; whether it knows a language name; making one current.
    std::function<std::string()> currentLanguage;
    std::function<bool(std::string_view name)> isLanguageKnown;
    std::function<void(std::string_view name)> setCurrentLanguage;
    // Number of golfers of character type 0 in the catalogue.
    std::function<int()> golferCount;
    // Number of worlds in the catalogue (ids 0 to count - 1); unset: every world id is taken as known.
    std::function<int()> worldCount;
    // A uniform integer in [min, maxExclusive).
    std::function<int(int min, int maxExclusive)> randomRange;
  };

  // Raised once the save file has been read, by LoadDatas.
  static Engine::Event<> onLoadComplete;

  // `saveFilePath` is the data folder's "product.sav".
  GameDatas(std::string saveFilePath, Engine::Preferences& preferences, Services services = {});
  ~GameDatas();
  GameDatas(const GameDatas&) = delete;
  GameDatas& operator=(const GameDatas&) = delete;

  // --- loading and saving -----------------------------------------------------------------------------
  // Reads the preferences, then the save file (repaired and written back at once), then raises onLoadComplete.
  void LoadDatas();
  // Pushes the loaded settings to the mixer and the localisation; leaves the data clean.
  void LoadSettings();
  // When dirty: writes the save file (once loaded) and the preference keys. Dirty stays set when the file
  // could not be written, so the next save tries again. False when something could not be written.
  bool SaveDatas();
  bool ForceSave();
  // Brings a record read from disk up to date with what this build expects (older layouts, missing parts).
  static void Repair(SavedDatas& record);

  // --- properties -------------------------------------------------------------------------------------
  bool dirty() const { return m_dirty; }
  void SetDirty(bool dirty) { m_dirty = dirty; }

  bool enableOENotifications() const { return m_playerPrefDatas.enableOENotifications; }
  void SetEnableOENotifications(bool value);
  bool firstTimeOEPopup() const { return m_playerPrefDatas.firstTimeOEPopup; }
  void SetFirstTimeOEPopup(bool value);
  bool isSoundActive() const { return m_playerPrefDatas.soundActive; }
  void SetIsSoundActive(bool value);
  bool isVibrationActive() const { return m_playerPrefDatas.vibrationActive; }
  void SetIsVibrationActive(bool value);
  float musicVolume() const { return m_playerPrefDatas.musicVolume; }
  void SetMusicVolume(float value);
  float sfxVolume() const { return m_playerPrefDatas.sfxVolume; }
  void SetSfxVolume(float value);
  Types::Language language() const { return m_playerPrefDatas.language; }
  void SetLanguage(Types::Language value);

  bool alreadyUsedAGoldenBall() const { return m_savedDatas.alreadyUsedAGoldenBall; }
  void SetAlreadyUsedAGoldenBall(bool value);
  int sessionCount() const { return m_savedDatas.sessionCount; }
  void SetSessionCount(int value);
  bool haveGDPRConsent() const { return m_savedDatas.GDPRConsent; }
  void SetHaveGDPRConsent(bool value);
  int rateboxShown() const { return m_savedDatas.rateboxShown; }
  void SetRateboxShown(int value);
  bool rvCount48sent() const { return m_savedDatas.rvCount48sent; }
  void SetRvCount48sent(bool value);
  bool rvCount72sent() const { return m_savedDatas.rvCount72sent; }
  void SetRvCount72sent(bool value);

  std::uint32_t lastApplicationLaunchTime() const { return m_savedDatas.lastApplicationLaunchTime; }
  void SetLastApplicationLaunchTime(std::uint32_t value);
  std::uint32_t firstApplicationLaunchTime() const { return m_savedDatas.firstApplicationLaunchTime; }
  void SetFirstApplicationLaunchTime(std::uint32_t value);
  std::uint32_t lastApplicationQuitTime() const { return m_savedDatas.lastApplicationQuitTime; }
  void SetLastApplicationQuitTime(std::uint32_t value);
  std::uint32_t lastFreeGiftTime() const { return m_savedDatas.lastFreeGiftTime; }
  void SetLastFreeGiftTime(std::uint32_t value);
  std::uint32_t lastDailyGiftTime() const { return m_savedDatas.lastDailyGiftTime; }
  void SetLastDailyGiftTime(std::uint32_t value);
  std::uint32_t lastChristmasEventSeenTime() const { return m_savedDatas.lastChristmasEventSeenTime; }
  void SetLastChristmasEventSeenTime(std::uint32_t value);
  std::uint32_t consecutiveDaysLaunches() const { return m_savedDatas.consecutiveDaysLaunches; }
  void SetConsecutiveDaysLaunches(std::uint32_t value);
  std::uint32_t lifetimeRewardedShown() const { return m_savedDatas.lifetimeRewardedShown; }
  void SetLifetimeRewardedShown(std::uint32_t value);

  int bestScore() const { return m_savedDatas.bestScore; }
  void SetBestScore(int value);
  int diamonds() const { return m_savedDatas.diamonds; }
  void SetDiamonds(int value);
  bool isFirstJackpot() const { return m_savedDatas.isFirstJackpot; }
  void SetIsFirstJackpot(bool value);
  int jackpotProgression() const { return m_savedDatas.jackpotProgression; }
  void SetJackpotProgression(int value);
  int lifetimeShots() const { return m_savedDatas.lifetimeShots; }
  void SetLifetimeShots(int value);
  int dayTime() const { return m_savedDatas.dayTime; }
  void SetDayTime(int value);
  int selectedCharacterId() const { return m_savedDatas.selectedCharacterId; }
  void SetSelectedCharacterId(int value);
  int selectedCharacterType() const { return m_savedDatas.selectedCharacterType; }
  void SetSelectedCharacterType(int value);
  int selectedBallId() const { return m_savedDatas.selectedBallId; }
  void SetSelectedBallId(int value);
  int selectedWorldId() const { return m_savedDatas.selectedWorldId; }
  void SetSelectedWorldId(int value);
  bool isInstagramCharacterUnlocked() const { return m_savedDatas.isInstagramCharacterUnlocked; }
  void SetIsInstagramCharacterUnlocked(bool value);
  bool isInstagramShown() const { return m_savedDatas.isInstagramShown; }
  void SetIsInstagramShown(bool value);

  // The selected world's wallet and upgrade levels.
  std::uint64_t coins() const;
  void SetCoins(std::uint64_t value);
  int strengthLevel() const;
  void SetStrengthLevel(int value);
  int speedLevel() const;
  void SetSpeedLevel(int value);
  int bounceLevel() const;
  void SetBounceLevel(int value);

  int unlockedCharacterCount() const { return static_cast<int>(m_savedDatas.unlockedCharacters.size()); }
  int unlockedBallCount() const { return static_cast<int>(m_savedDatas.unlockedBalls.size()); }
  int unlockedWorldCount() const { return static_cast<int>(m_savedDatas.unlockedWorlds.size()); }

  // --- operations -------------------------------------------------------------------------------------
  // Upgrade types: 0 strength, 1 speed, 2 bounce; any other type reads 0 and writes nothing.
  int GetUpgradeLevel(int type) const;
  void SetUpgradeLevel(int type, int level);

  bool IsCharacterUnlocked(int id) const;
  void UnlockCharacter(int id); // leaves dirty alone
  // A golfer not yet unlocked, drawn uniformly, unlocked and returned; -1 when every golfer is unlocked.
  int UnlockRandomCharacter();

  bool IsBallUnlocked(int id) const; // the golden ball (1) is always available
  void UnlockBall(int id);

  // Launches left of the balls that are used up per game.
  int GetBallCount(int id) const;
  void AddBalls(int id, int count);
  // Uses one launch; returns what is left (0 and nothing changed when the ball has no entry).
  int RemoveBall(int id);

  bool IsWorldUnlocked(int id) const;
  void UnlockWorld(int id);
  int GetWorldMultiplier(int id) const;
  int GetWorldCurrentGoal(int id) const;
  void IncrementWorldCurrentGoal(int id); // leaves dirty alone
  int GetWorldBestScore(int id) const;
  void SetWorldBestScore(int id, int score); // leaves dirty alone

  // Read access for tools and tests; the game goes through the properties above.
  const SavedDatas& savedDatas() const { return m_savedDatas; }
  const PlayerPrefDatas& playerPrefDatas() const { return m_playerPrefDatas; }
  const std::string& saveFilePath() const { return m_saveFilePath; }

private:
  void LoadPreferences();
  void LoadSaveFile();
  void KeepSelectionInCatalogue();
  bool WriteSaveFile();
  void WritePreferences();
  SavedDatas::WorldData* SelectedWorld();
  const SavedDatas::WorldData* SelectedWorld() const;
  const SavedDatas::WorldData* World(int id) const;
  void SetMixer(std::string_view parameter, float decibels) const;

  std::string m_saveFilePath;
  Engine::Preferences& m_preferences;
  Services m_services;
  std::unique_ptr<Save::SaveFile> m_saveFile;
  SavedDatas m_savedDatas;
  PlayerPrefDatas m_playerPrefDatas;
  bool m_dirty = false;
  bool m_writePending = false;     // a write failed: dirty stays set until one succeeds
  bool m_savedDatasLoaded = false; // nothing is written over the file before it has been read
  Engine::Random m_fallbackRandom; // draws when no random source is bound
};

} // namespace Quillo

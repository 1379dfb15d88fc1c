#include "data/GameDatas.h"

#include "data/save/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Quillo {
namespace {

constexpr const char* Tag = "data";

// The mixer's volume range: 0 dB is full volume, -80 dB is silence.
constexpr float MixerSilence = -80.0f;
constexpr float MixerRange = 80.0f;

// The coins of records written before coins were kept per world were a signed 32-bit number that could wrap
// below zero; this is how such a balance is carried into the world's unsigned wallet.
constexpr std::int64_t LegacyCoinsWrap = 4'294'967'294LL;

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Launch counts come from the save, which anyone can edit: sums stay within what the count can hold.
int SaturatingAdd(int count, int add) {
  const std::int64_t sum = std::int64_t{count} + add;
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

Engine::Event<> GameDatas::onLoadComplete;

GameDatas::GameDatas(std::string saveFilePath, Engine::Preferences& preferences, Services services)
    : m_saveFilePath(std::move(saveFilePath)), m_preferences(preferences), m_services(std::move(services)),
      m_saveFile(std::make_unique<Save::SaveFile>(m_saveFilePath)) {}

GameDatas::~GameDatas() = default;

// --- loading and saving -------------------------------------------------------------------------------

void GameDatas::LoadDatas() {
  LoadPreferences();
  LoadSaveFile();
  onLoadComplete.Raise();
}

void GameDatas::LoadPreferences() {
  PlayerPrefDatas prefs;
  if (m_services.currentLanguage) {
    const std::string name = m_services.currentLanguage();
    if (auto language = Types::LanguageFromName(name))
      prefs.language = *language;
    else
      Engine::Log::Warn(Tag, "the current language '{}' is not one of the game's; using English", name);
  }
  // The stored language is written for the record but never read: the localisation's choice stands.
  const Engine::Preferences& store = m_preferences;
  if (store.HasKey(PlayerPrefKey::SoundActive)) prefs.soundActive = store.GetInt(PlayerPrefKey::SoundActive) != 0;
  if (store.HasKey(PlayerPrefKey::MusicVolume)) prefs.musicVolume = store.GetFloat(PlayerPrefKey::MusicVolume);
  if (store.HasKey(PlayerPrefKey::SfxVolume)) prefs.sfxVolume = store.GetFloat(PlayerPrefKey::SfxVolume);
  if (store.HasKey(PlayerPrefKey::EnableOENotifications))
    prefs.enableOENotifications = store.GetInt(PlayerPrefKey::EnableOENotifications) != 0;
  if (store.HasKey(PlayerPrefKey::FirstTimeOEPopup))
    prefs.firstTimeOEPopup = store.GetInt(PlayerPrefKey::FirstTimeOEPopup) != 0;
  m_playerPrefDatas = prefs;
}

void GameDatas::LoadSaveFile() {
  Save::SaveFile::Loaded loaded = m_saveFile->Load();
  m_savedDatas = std::move(loaded.record);
  m_savedDatasLoaded = true;
  Repair(m_savedDatas);
  KeepSelectionInCatalogue();
  // Written at once, dirty or not: a first start leaves its file, a repaired record replaces the old form.
  if (!WriteSaveFile()) {
    m_dirty = true;
    m_writePending = true;
  }
}

// Records of worlds the catalogue does not have (a later build's, or a damaged key) stay in the file as they
// are, written back untouched, but are never played: a selection of such a world moves to a world we have.
void GameDatas::KeepSelectionInCatalogue() {
  if (!m_services.worldCount) return;
  const int worlds = m_services.worldCount();
  const auto known = [worlds](int id) { return id >= 0 && id < worlds; };
  const int selected = m_savedDatas.selectedWorldId;
  if (known(selected) || worlds <= 0) return;
  int choice = 0;
  for (int id : m_savedDatas.unlockedWorlds)
    if (known(id) && World(id)) {
      choice = id;
      break;
    }
  if (!IsWorldUnlocked(choice)) m_savedDatas.unlockedWorlds.push_back(choice);
  m_savedDatas.worldDatas->emplace(choice, SavedDatas::WorldData{}); // keeps a record it already has
  Engine::Log::Warn(Tag, "selected world {} is not in the catalogue; selecting world {} (its record is kept)", selected,
                    choice);
  m_savedDatas.selectedWorldId = choice;
}

bool GameDatas::WriteSaveFile() {
  std::string error;
  if (m_saveFile->Save(m_savedDatas, &error)) return true;
  Engine::Log::Error(Tag, "cannot write the save file: {}", error);
  return false;
}

void GameDatas::WritePreferences() {
  const PlayerPrefDatas& p = m_playerPrefDatas;
  m_preferences.SetInt(PlayerPrefKey::SoundActive, p.soundActive ? 1 : 0);
  m_preferences.SetFloat(PlayerPrefKey::MusicVolume, p.musicVolume);
  m_preferences.SetFloat(PlayerPrefKey::SfxVolume, p.sfxVolume);
  m_preferences.SetInt(PlayerPrefKey::Language, static_cast<int>(p.language));
  m_preferences.SetInt(PlayerPrefKey::EnableOENotifications, p.enableOENotifications ? 1 : 0);
  m_preferences.SetInt(PlayerPrefKey::FirstTimeOEPopup, p.firstTimeOEPopup ? 1 : 0);
}

bool GameDatas::SaveDatas() {
  if (!m_dirty) return true;
  // Before the file has been read, writing would replace the player's progress with a blank record.
  const bool fileWritten = !m_savedDatasLoaded || WriteSaveFile();
  WritePreferences();
  const bool prefsWritten = m_preferences.Save();
  // Whatever could not be written is tried again by the next save.
  m_dirty = !(fileWritten && prefsWritten);
  m_writePending = m_dirty;
  return !m_dirty;
}

bool GameDatas::ForceSave() {
  m_dirty = true;
  return SaveDatas();
}

void GameDatas::LoadSettings() {
  const PlayerPrefDatas loaded = m_playerPrefDatas;
  SetIsSoundActive(loaded.soundActive);
  SetMusicVolume(loaded.musicVolume);
  SetSfxVolume(loaded.sfxVolume);
  SetLanguage(loaded.language);
  // Applying the settings changes nothing that needs writing, but a write that failed is still owed.
  m_dirty = m_writePending;
}

void GameDatas::Repair(SavedDatas& r) {
  if (!r.worldDatas) r.worldDatas.emplace();
  if (!r.temporaryBallLaunches) r.temporaryBallLaunches = std::map<int, int>{{0, 0}};

  if (r.unlockedWorlds.empty()) r.unlockedWorlds.push_back(0);
  if (r.unlockedBalls.empty()) r.unlockedBalls.push_back(0);

  // Records from before worlds kept their own state carry the goal and best score of the one world played.
  for (int id : r.unlockedWorlds) {
    if (r.worldDatas->count(id)) continue;
    SavedDatas::WorldData world;
    world.goldMultiplier = 1;
    world.currentGoal = r.characterLevel;
    world.highScore = id == r.selectedWorldId ? r.bestScore : 0;
    r.worldDatas->emplace(id, world);
  }
  // Every world property reads the selected world's record: a selection without one falls back to the first
  // unlocked world rather than leaving the wallet nowhere.
  if (!r.worldDatas->count(r.selectedWorldId)) {
    Engine::Log::Warn(Tag, "selected world {} has no record; selecting world {}", r.selectedWorldId,
                      r.unlockedWorlds.front());
    r.selectedWorldId = r.unlockedWorlds.front();
  }

  // Golden balls used to be counted apart; they are now launches of ball 1 (added to any already there).
  if (r.goldenBallCount > 0) {
    int& launches = (*r.temporaryBallLaunches)[1];
    launches = SaturatingAdd(launches, r.goldenBallCount);
    r.goldenBallCount = 0;
  }

  SavedDatas::WorldData& selected = r.worldDatas->at(r.selectedWorldId);
  if (r.coins < 0) {
    selected.coins = static_cast<std::uint64_t>(std::int64_t{r.coins} + LegacyCoinsWrap);
    r.coins = 0;
  } else if (r.coins > 0) {
    selected.coins = static_cast<std::uint64_t>(r.coins);
    r.coins = 0;
  }

  if (r.isSelectedCharacterPremium) {
    r.selectedCharacterType = 1;
    r.isSelectedCharacterPremium = false;
  }
}

// --- settings -----------------------------------------------------------------------------------------

void GameDatas::SetMixer(std::string_view parameter, float decibels) const {
  if (m_services.setMixerParameter) m_services.setMixerParameter(parameter, decibels);
}

void GameDatas::SetIsSoundActive(bool value) {
  m_playerPrefDatas.soundActive = value;
  m_dirty = true;
  SetMixer("Master", value ? 0.0f : MixerSilence);
}

void GameDatas::SetMusicVolume(float value) {
  m_playerPrefDatas.musicVolume = value;
  m_dirty = true;
  SetMixer("Music", value * MixerRange - MixerRange);
}

void GameDatas::SetSfxVolume(float value) {
  m_playerPrefDatas.sfxVolume = value;
  m_dirty = true;
  SetMixer("Sfx", value * MixerRange - MixerRange);
}

void GameDatas::SetLanguage(Types::Language value) {
  const std::string_view name = Types::LanguageName(value);
  const bool known = !name.empty() && (!m_services.isLanguageKnown || m_services.isLanguageKnown(name));
  if (!known) {
    Engine::Log::Error(Tag, "language {} does not exist",
                       name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name));
    return;
  }
  m_playerPrefDatas.language = value;
  m_dirty = true;
  if (m_services.setCurrentLanguage) m_services.setCurrentLanguage(name);
}

void GameDatas::SetIsVibrationActive(bool value) {
  m_playerPrefDatas.vibrationActive = value;
  m_dirty = true;
}
void GameDatas::SetEnableOENotifications(bool value) {
  m_playerPrefDatas.enableOENotifications = value;
  m_dirty = true;
}
void GameDatas::SetFirstTimeOEPopup(bool value) {
  m_playerPrefDatas.firstTimeOEPopup = value;
  m_dirty = true;
}

// --- saved properties ---------------------------------------------------------------------------------

#define QUILLO_SAVED_SETTER(Setter, member, Type)                                                                      \
  void GameDatas::Setter(Type value) {                                                                                 \
    m_savedDatas.member = value;                                                                                       \
    m_dirty = true;                                                                                                    \
  }

QUILLO_SAVED_SETTER(SetAlreadyUsedAGoldenBall, alreadyUsedAGoldenBall, bool)
QUILLO_SAVED_SETTER(SetSessionCount, sessionCount, int)
QUILLO_SAVED_SETTER(SetHaveGDPRConsent, GDPRConsent, bool)
QUILLO_SAVED_SETTER(SetRateboxShown, rateboxShown, int)
QUILLO_SAVED_SETTER(SetRvCount48sent, rvCount48sent, bool)
QUILLO_SAVED_SETTER(SetRvCount72sent, rvCount72sent, bool)
QUILLO_SAVED_SETTER(SetLastApplicationLaunchTime, lastApplicationLaunchTime, std::uint32_t)
QUILLO_SAVED_SETTER(SetFirstApplicationLaunchTime, firstApplicationLaunchTime, std::uint32_t)
QUILLO_SAVED_SETTER(SetLastApplicationQuitTime, lastApplicationQuitTime, std::uint32_t)
QUILLO_SAVED_SETTER(SetLastFreeGiftTime, lastFreeGiftTime, std::uint32_t)
QUILLO_SAVED_SETTER(SetLastDailyGiftTime, lastDailyGiftTime, std::uint32_t)
QUILLO_SAVED_SETTER(SetLastChristmasEventSeenTime, lastChristmasEventSeenTime, std::uint32_t)
QUILLO_SAVED_SETTER(SetConsecutiveDaysLaunches, consecutiveDaysLaunches, std::uint32_t)
QUILLO_SAVED_SETTER(SetLifetimeRewardedShown, lifetimeRewardedShown, std::uint32_t)
QUILLO_SAVED_SETTER(SetBestScore, bestScore, int)
QUILLO_SAVED_SETTER(SetDiamonds, diamonds, int)
QUILLO_SAVED_SETTER(SetIsFirstJackpot, isFirstJackpot, bool)
QUILLO_SAVED_SETTER(SetJackpotProgression, jackpotProgression, int)
QUILLO_SAVED_SETTER(SetLifetimeShots, lifetimeShots, int)
QUILLO_SAVED_SETTER(SetDayTime, dayTime, int)
QUILLO_SAVED_SETTER(SetSelectedCharacterId, selectedCharacterId, int)
QUILLO_SAVED_SETTER(SetSelectedCharacterType, selectedCharacterType, int)
QUILLO_SAVED_SETTER(SetSelectedBallId, selectedBallId, int)
QUILLO_SAVED_SETTER(SetSelectedWorldId, selectedWorldId, int)
QUILLO_SAVED_SETTER(SetIsInstagramCharacterUnlocked, isInstagramCharacterUnlocked, bool)
QUILLO_SAVED_SETTER(SetIsInstagramShown, isInstagramShown, bool)

#undef QUILLO_SAVED_SETTER

// --- the selected world -------------------------------------------------------------------------------

const GameDatas::SavedDatas::WorldData* GameDatas::World(int id) const {
  if (!m_savedDatas.worldDatas) return nullptr;
  const auto it = m_savedDatas.worldDatas->find(id);
  return it == m_savedDatas.worldDatas->end() ? nullptr : &it->second;
}

const GameDatas::SavedDatas::WorldData* GameDatas::SelectedWorld() const { return World(m_savedDatas.selectedWorldId); }

GameDatas::SavedDatas::WorldData* GameDatas::SelectedWorld() {
  auto* world = const_cast<SavedDatas::WorldData*>(std::as_const(*this).SelectedWorld());
  // Callers only select unlocked worlds, and loading gives every unlocked world a record.
  if (!world) Engine::Log::Error(Tag, "selected world {} has no record", m_savedDatas.selectedWorldId);
  return world;
}

std::uint64_t GameDatas::coins() const {
  const auto* w = SelectedWorld();
  return w ? w->coins : 0;
}
int GameDatas::strengthLevel() const { return GetUpgradeLevel(0); }
int GameDatas::speedLevel() const { return GetUpgradeLevel(1); }
int GameDatas::bounceLevel() const { return GetUpgradeLevel(2); }

void GameDatas::SetCoins(std::uint64_t value) {
  m_dirty = true;
  if (auto* w = SelectedWorld()) w->coins = value;
}
void GameDatas::SetStrengthLevel(int value) { SetUpgradeLevel(0, value); }
void GameDatas::SetSpeedLevel(int value) { SetUpgradeLevel(1, value); }
void GameDatas::SetBounceLevel(int value) { SetUpgradeLevel(2, value); }

int GameDatas::GetUpgradeLevel(int type) const {
  const auto* w = SelectedWorld();
  if (!w) return 0;
  switch (type) {
  case 0:
    return w->strengthLevel;
  case 1:
    return w->speedLevel;
  case 2:
    return w->bounceLevel;
  default:
    return 0;
  }
}

void GameDatas::SetUpgradeLevel(int type, int level) {
  if (type < 0 || type > 2) return;
  m_dirty = true;
  auto* w = SelectedWorld();
  if (!w) return;
  (type == 0 ? w->strengthLevel : type == 1 ? w->speedLevel : w->bounceLevel) = level;
}

// --- unlocks ------------------------------------------------------------------------------------------

bool GameDatas::IsCharacterUnlocked(int id) const { return Contains(m_savedDatas.unlockedCharacters, id); }

void GameDatas::UnlockCharacter(int id) {
  if (!IsCharacterUnlocked(id)) m_savedDatas.unlockedCharacters.push_back(id);
}

int GameDatas::UnlockRandomCharacter() {
  const int golfers = m_services.golferCount ? m_services.golferCount() : 0;
  // Count the golfers still locked rather than the list's length: ids of golfers no longer in the
  // catalogue must neither end the draws early nor make them go on for ever.
  int locked = 0;
  for (int id = 0; id < golfers; ++id)
    if (!IsCharacterUnlocked(id)) ++locked;
  if (locked == 0) return -1;
  int id = 0;
  do {
    id = m_services.randomRange ? m_services.randomRange(0, golfers) : m_fallbackRandom.Range(0, golfers);
  } while (IsCharacterUnlocked(id) || id < 0 || id >= golfers);
  m_savedDatas.unlockedCharacters.push_back(id);
  m_dirty = true;
  return id;
}

bool GameDatas::IsBallUnlocked(int id) const { return id == 1 || Contains(m_savedDatas.unlockedBalls, id); }

void GameDatas::UnlockBall(int id) {
  if (!Contains(m_savedDatas.unlockedBalls, id)) m_savedDatas.unlockedBalls.push_back(id);
  m_dirty = true;
}

int GameDatas::GetBallCount(int id) const {
  if (!m_savedDatas.temporaryBallLaunches) return 0;
  const auto it = m_savedDatas.temporaryBallLaunches->find(id);
  return it == m_savedDatas.temporaryBallLaunches->end() ? 0 : it->second;
}

void GameDatas::AddBalls(int id, int count) {
  if (!m_savedDatas.temporaryBallLaunches) m_savedDatas.temporaryBallLaunches.emplace();
  int& launches = (*m_savedDatas.temporaryBallLaunches)[id];
  launches = SaturatingAdd(launches, count);
  m_dirty = true;
}

int GameDatas::RemoveBall(int id) {
  if (!m_savedDatas.temporaryBallLaunches) return 0;
  const auto it = m_savedDatas.temporaryBallLaunches->find(id);
  if (it == m_savedDatas.temporaryBallLaunches->end()) return 0;
  it->second = SaturatingAdd(it->second, -1);
  m_dirty = true;
  return it->second;
}

bool GameDatas::IsWorldUnlocked(int id) const { return Contains(m_savedDatas.unlockedWorlds, id); }

void GameDatas::UnlockWorld(int id) {
  if (!IsWorldUnlocked(id)) {
    m_savedDatas.unlockedWorlds.push_back(id);
    if (!m_savedDatas.worldDatas) m_savedDatas.worldDatas.emplace();
    m_savedDatas.worldDatas->emplace(id, SavedDatas::WorldData{}); // keeps a record the world already has
  }
  m_dirty = true;
}

int GameDatas::GetWorldMultiplier(int id) const {
  const auto* w = World(id);
  return w ? w->goldMultiplier : 1;
}

int GameDatas::GetWorldCurrentGoal(int id) const {
  const auto* w = World(id);
  return w ? w->currentGoal : 0;
}

void GameDatas::IncrementWorldCurrentGoal(int id) {
  if (auto* w = const_cast<SavedDatas::WorldData*>(World(id))) ++w->currentGoal;
}

int GameDatas::GetWorldBestScore(int id) const {
  const auto* w = World(id);
  return w ? w->highScore : 0;
}

void GameDatas::SetWorldBestScore(int id, int score) {
  if (auto* w = const_cast<SavedDatas::WorldData*>(World(id))) w->highScore = score;
}

} // namespace Quillo

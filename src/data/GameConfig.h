#pragma once
// The tuning asset: application switches and the economy of the game (shot power, bounciness and upgrade
// prices by level, the jackpot table, hole-score pay, the gift wheel, the distance goals of a world). One
// instance lives as long as the application; everything reads it through the application manager. The
// formulas are pure: they read the fields and nothing else, so the same level always gives the same number.
#include "engine/core/Event.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ResourceStore;
}

namespace Quillo {

struct ApplicationConfig {
  std::string version = "1.0";
  std::string jsonID = "default"; // shown in the version text, so testers can tell tunings apart
  int targetFrameRate = 60;       // also the fixed physics rate
  int splashScreenDuration = 0;   // seconds the splash stays up at least
  bool enableRemoteSettings = false;
  bool enableAnalytics = false;
  bool enableAds = false; // while false no rewarded video is ever offered
  bool enableFacebook = false;
  bool enableOfflineEarning = false;

  bool operator==(const ApplicationConfig&) const = default;
};

// Diamond price of a ball in the club house, by ball id.
struct BallsCost {
  int coinsPrice = 0;
  int gemPrice = 0;
  bool useVideo = false;

  bool operator==(const BallsCost&) const = default;
};

// Growth factor of the upgrade price inside one tier.
struct PriceMultiplier {
  int startLevel = 0;
  float multiplier = 1;

  bool operator==(const PriceMultiplier&) const = default;
};

// Its startLevel is where a price tier begins.
struct PowerBonuses {
  int startLevel = 0;
  float bonus = 0;

  bool operator==(const PowerBonuses&) const = default;
};

// One row of the jackpot: its weight out of 100 draws and the coin multiplier it grants.
struct JackpotGain {
  int chance = 0;
  int multiplier = 1;

  bool operator==(const JackpotGain&) const = default;
};

enum class WheelGiftType : int {
  Diamond = 0,
  Gold = 1,
  GoldenBall = 2,
  RedBall = 3,
  BlueBall = 4,
  VioletBall = 5,
  OrangeBall = 6,
};

// One segment of the gift wheel.
struct WheelGift {
  WheelGiftType type = WheelGiftType::Diamond;
  int amount = 0;

  // The ball a ball segment hands out launches of (1 golden, 2 red, 3 violet, 4 blue, 5 orange); -1 for
  // diamonds and coins.
  int BallId() const;

  bool operator==(const WheelGift&) const = default;
};

// A fresh record carries the shipped tables except the price tiers (one tier of x1.15 here), so a game whose
// tuning file is lost still plays close to the real one.
struct GameSettings {
  // The wheel shows eight segments and the club house prices the six balls by id.
  static constexpr std::size_t WheelSegmentCount = 8;
  static constexpr std::size_t BallCount = 6;
  static constexpr std::size_t HoleScoreCount = 3; // Birdie, Eagle, Albatros

  float baseCoinMultiplier = 0.2f;
  std::vector<BallsCost> ballCosts = {{0, 0, false},   {0, 0, false},   {0, 150, false},
                                      {0, 400, false}, {0, 150, false}, {0, 100, false}};
  float worldDifficultyMultiplier = 1.25f;
  int worldEndedGoldMultiplier = 3;
  // Replaced once per main-scene start by the remote "CharacterUnlockDistance".
  std::vector<float> characterUnlockDistance = {400, 900, 1600, 2500};
  int upgradeBasePrice = 50;
  std::vector<PriceMultiplier> priceMultipliers = {{0, 1.15f}};
  float powerBase = 75;
  float powerPerLevel = 2.5f;
  float powerLevelMultiplier = 0.8f;
  std::vector<PowerBonuses> powerBonuses = {{0, 0}};
  float minBounciness = 0.1f;
  float maxBounciness = 0.8f;
  int gamesForJackpot = 10;
  std::vector<JackpotGain> jackpotMultipliers = {{40, 2}, {25, 3}, {15, 4}, {10, 5}, {6, 8}, {3, 15}, {1, 25}};
  std::vector<int> holescoreMultipliers = {2, 5, 10};
  int puttType = 0;
  int planetDifficulty = 1;
  float moneyMultiplier = 1;
  float upgradePriceMultiplier = 1;
  float upgradeValueMultiplier = 1;
  float ballSqrSpeedToDestroyObstacles = 100;
  float minPerfectAngle = 28;
  float maxPerfectAngle = 34;
  std::vector<WheelGift> wheelGifts = {
      {WheelGiftType::Gold, 2000},  {WheelGiftType::GoldenBall, 3}, {WheelGiftType::Diamond, 10},
      {WheelGiftType::RedBall, 3},  {WheelGiftType::Gold, 5000},    {WheelGiftType::BlueBall, 3},
      {WheelGiftType::Diamond, 30}, {WheelGiftType::OrangeBall, 3},
  };
  bool enableStartAnimation = false;
  bool enableChristmasEvent = false;
  bool enableInstagramPopup = true;
  bool useNewVideoIcon = false;
  bool useNewFXs = false;

  // Base shot power at a strength level.
  float GetPower(int level) const;
  // Extra shot power at a speed level.
  float GetBonusPower(int level) const;
  // `start` plus the power of `level` upgrade levels, times the upgrade value multiplier.
  float SumPowerLevels(float start, int level) const;
  // Restitution of the ground at a bounce level (times the ball's bounce factor): minBounciness at 0, rising
  // towards maxBounciness.
  float GetBounciness(int level) const;
  // Coins to buy the next level of an upgrade that is at `level`.
  std::uint64_t GetUpgradePrice(int level) const;
  // Coin multiplier of a jackpot draw from 0 to 99.
  int GetJackpotMultiplier(int randValue) const;

  // The distance a world is chasing when its goal index is `currentGoal` (0 when there are no goals).
  float GetGoalDistance(int currentGoal) const;
  // Every distance goal of a world is behind it.
  bool AreGoalsDone(int currentGoal) const;

  bool operator==(const GameSettings&) const = default;
};

class GameConfig final {
public:
  ApplicationConfig application;
  GameSettings game;
  // Raised when the remote-settings service reports new values.
  Engine::Event<> onDataLoaded;

  GameConfig() = default;
  GameConfig(ApplicationConfig app, GameSettings settings);
  ~GameConfig();
  GameConfig(const GameConfig&) = delete;
  GameConfig& operator=(const GameConfig&) = delete;
  // A moved configuration keeps listening to the remote settings at its new address.
  GameConfig(GameConfig&& other) noexcept;
  GameConfig& operator=(GameConfig&& other) noexcept;

  // The shipped tuning, "config/GameConfig.json" of the assets. Anything missing or broken keeps the
  // built-in default and is logged; a file that cannot be read at all gives the defaults.
  static GameConfig Load();
  static GameConfig Load(Engine::ResourceStore& store); // from that store's asset folders
  static GameConfig LoadFile(const std::string& path);
  static GameConfig FromText(std::string_view text, const std::string& source);
  static GameConfig FromJson(const nlohmann::json& root, const std::string& source);

  // Called once by the application manager when it is created: listens to the platform's remote settings
  // when they are enabled.
  void Inititialize();
  // The asset goes away: stop listening.
  void OnDisable();
  void OnRemoteSettingsUpdate();
  void LoadData() {}

  bool listensToRemoteSettings() const { return m_remoteHandle != 0; }

private:
  void Listen();
  void StopListening();

  Engine::EventHandle m_remoteHandle = 0;
};

} // namespace Quillo

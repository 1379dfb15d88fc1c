/*
 * Evaluates the economy formulas and builds the tuning that feeds them from JSON. Whichever load
 * route is used, the parsed root ends in FromJson, which starts from default-built records and
 * lets the file overwrite them field by field, so a bad value costs only its own field or table.
 * Range rules are enforced while reading, which is why the formulas carry few checks of their own.
 * The second job is the subscription to remote settings: its callback holds the address of this
 * object, so moving or destroying a configuration has to cancel it first.
 */
#include "data/GameConfig.h"

#include "data/GameConfigJson.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/RemoteSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillo {

namespace {
constexpr const char* Tag = "config";
} // namespace

// ---- formulas ---------------------------------------------------------------------------------------------

int WheelGift::BallId() const {
  // The mapping is spelled out because the two numberings differ: blue is gift type 4 and ball 4,
  // while violet is gift type 5 but ball 3. A fixed offset would swap them.
  switch (type) {
  case WheelGiftType::GoldenBall:
    return 1;
  case WheelGiftType::RedBall:
    return 2;
  case WheelGiftType::VioletBall:
    return 3;
  case WheelGiftType::BlueBall:
    return 4;
  case WheelGiftType::OrangeBall:
    return 5;
  case WheelGiftType::Diamond:
  case WheelGiftType::Gold:
    break;
  }
  return -1;
}

// Power grows by a linear and a quadratic part per level. It is summed step by step in float from its start, as
// it always has been, so shots keep exactly the strength players are used to.
float GameSettings::SumPowerLevels(float start, int level) const {
  // With the default tuning, level 2 from 75 has a quadratic share of 0.8 * 2 = 1.6 per step, so
  // two steps of 2.5 + 1.6 give 83.2. Folding the loop into one multiplication could change the
  // float rounding.
  float power = start;
  if (level >= 1) {
    // The share uses the final level, not the loop counter; adding it once per level is what makes
    // this part grow with the square of the level.
    const float quadratic = powerLevelMultiplier * static_cast<float>(level);
    for (int i = 0; i < level; ++i) {
      power = power + powerPerLevel;
      power = power + quadratic;
    }
  }
  return power * upgradeValueMultiplier;
}

float GameSettings::GetPower(int level) const { return SumPowerLevels(powerBase, level); }

// Starts from 0 instead of powerBase, so level 0 adds nothing and level 2 adds 8.2 with the
// default tuning.
float GameSettings::GetBonusPower(int level) const { return SumPowerLevels(0, level); }

// The curve is 1 - e^(-level / 10), scaled to the span between the two limits. With the defaults
// 0.1 and 0.8, level 10 gives 0.1 + 0.632 * 0.7, about 0.54. At very high levels the exponential
// becomes infinite in float, its inverse 0, and the result settles on maxBounciness.
float GameSettings::GetBounciness(int level) const {
  const float e = std::exp(static_cast<float>(level));
  const float a = std::pow(e, 0.1f);
  return minBounciness + (1.0f - 1.0f / a) * (maxBounciness - minBounciness);
}

// Compounds the base price once per level already bought. With the defaults, level 0 costs 50 and
// level 2 costs 50 * 1.15 * 1.15 = 66.125, cut to 66. The running price stays a double so
// fractions carry over between levels and are dropped only at the end.
std::uint64_t GameSettings::GetUpgradePrice(int level) const {
  double price = static_cast<double>(upgradeBasePrice);
  if (level >= 1) {
    std::size_t tier = 0;
    for (int j = 0; j < level; ++j) {
      // Only the current entry is compared, and at most one step is taken per level, so the start
      // levels must be ascending and distinct; a start level already passed is never matched and
      // the tier stays put.
      if (tier + 1 < powerBonuses.size() && powerBonuses[tier].startLevel == j) ++tier;
      // A tier without its own factor grows like the last one that has one; no factors at all: a flat price.
      if (!priceMultipliers.empty()) {
        price *= static_cast<double>(priceMultipliers[std::min(tier, priceMultipliers.size() - 1)].multiplier);
      }
    }
  }
  // Applied once to the finished price, not per level: a factor of 2 turns the 66.125 of level 2
  // into 132.25, paid as 132.
  price *= static_cast<double>(upgradePriceMultiplier);
  // Truncated toward zero; a price beyond what the wallet can count is the largest count, never a wrap.
  if (!(price > 0)) return 0;
  // The constant is 2 to the power 64, the first value that no longer fits. The test must come
  // before the cast, since converting an out-of-range double to an integer is undefined. The
  // negated test above also catches a price that is not a number.
  if (price >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(price);
}

// Walks the rows with a running sum and takes the first row whose sum exceeds the draw. With the
// default table, draws 0 to 39 give 2, 40 to 64 give 3, and 99 gives 25. Rows with chance 0 are
// passed over for draws of 0 or more.
int GameSettings::GetJackpotMultiplier(int randValue) const {
  if (jackpotMultipliers.empty()) return 1;
  std::int64_t sum = 0;
  for (const JackpotGain& gain : jackpotMultipliers) {
    sum += gain.chance;
    if (sum > randValue) return gain.multiplier;
  }
  return jackpotMultipliers.front().multiplier;
}

// An index outside the table is clamped: with the four default goals, index 4 still answers 2500,
// so callers need AreGoalsDone to learn that the last goal has been reached.
float GameSettings::GetGoalDistance(int currentGoal) const {
  if (characterUnlockDistance.empty()) return 0;
  const int last = static_cast<int>(characterUnlockDistance.size()) - 1;
  return characterUnlockDistance[static_cast<std::size_t>(std::clamp(currentGoal, 0, last))];
}

// The index counts finished goals, so with four goals 3 is still open and 4 is done. An empty
// table counts as done from index 0.
bool GameSettings::AreGoalsDone(int currentGoal) const {
  return currentGoal >= static_cast<int>(characterUnlockDistance.size());
}

// ---- reading the asset ------------------------------------------------------------------------------------

namespace {

using AssetJson::Fields;

// The two checked numbers go through a local that starts at the default. A value of the wrong type
// is reported by Read and leaves the local alone, so it passes the range test and is not reported
// twice.
void ReadApplication(Fields& f, ApplicationConfig& app) {
  f.Read("version", app.version);
  f.Read("jsonID", app.jsonID);
  int frameRate = app.targetFrameRate;
  f.Read("targetFrameRate", frameRate);
  // The physics step is 1 / this rate.
  if (frameRate >= 1) {
    app.targetFrameRate = frameRate;
  } else {
    f.Reject("targetFrameRate", "must be at least 1");
  }
  int splash = app.splashScreenDuration;
  f.Read("splashScreenDuration", splash);
  if (splash >= 0) {
    app.splashScreenDuration = splash;
  } else {
    f.Reject("splashScreenDuration", "must not be negative");
  }
  f.Read("enableRemoteSettings", app.enableRemoteSettings);
  f.Read("enableAnalytics", app.enableAnalytics);
  f.Read("enableAds", app.enableAds);
  f.Read("enableFacebook", app.enableFacebook);
  f.Read("enableOfflineEarning", app.enableOfflineEarning);
}

// Accepts the number or the exact, case-sensitive name. Numbers go through AsInt, so 3.0 counts as
// 3.
std::optional<WheelGiftType> AsWheelGiftType(const nlohmann::json& v) {
  // The position in this list is cast straight to the enum, so the order must follow the enum
  // values, with BlueBall (4) before VioletBall (5). A new gift type also needs both upper bounds
  // of 6 raised.
  static constexpr const char* Names[] = {"Diamond",  "Gold",       "GoldenBall", "RedBall",
                                          "BlueBall", "VioletBall", "OrangeBall"};
  if (std::optional<int> i = AssetJson::AsInt(v)) {
    if (*i >= 0 && *i <= 6) return static_cast<WheelGiftType>(*i);
    return std::nullopt;
  }
  if (std::optional<std::string> name = AssetJson::AsString(v)) {
    for (int i = 0; i <= 6; ++i) {
      if (*name == Names[i]) return static_cast<WheelGiftType>(i);
    }
  }
  return std::nullopt;
}

// Keeps `candidate` only when `valid` says so; otherwise logs why and leaves the default.
template <typename T, typename Valid>
void ReadChecked(Fields& f, const char* key, T& field, Valid valid, const char* rule) {
  if (!f.Has(key)) return;
  // Reading into a copy keeps the field untouched until the rule has been tested. If the type is
  // wrong, the copy still equals the default and is simply written back.
  T candidate = field;
  f.Read(key, candidate);
  if (valid(candidate)) {
    field = std::move(candidate);
  } else {
    f.Reject(key, rule);
  }
}

// The table counterpart of ReadChecked: the rule judges the table as a whole, so one bad row
// discards the file's entire table instead of mixing its rows with the defaults.
template <typename T, typename ReadOne, typename Valid>
void ReadRecordsChecked(Fields& f, const char* key, std::vector<T>& field, ReadOne readOne, Valid valid,
                        const char* rule) {
  if (!f.Has(key)) return;
  std::vector<T> candidate = field;
  f.ReadRecords(key, candidate, readOne);
  if (valid(candidate)) {
    field = std::move(candidate);
  } else {
    f.Reject(key, rule);
  }
}

void ReadGame(Fields& f, GameSettings& game) {
  f.Read("baseCoinMultiplier", game.baseCoinMultiplier);
  // At least six rows are required because ball ids index the table; further rows are accepted and
  // kept.
  ReadRecordsChecked(
      f, "ballCosts", game.ballCosts,
      [](Fields& r, BallsCost& c) {
        r.Read("coinsPrice", c.coinsPrice);
        r.Read("gemPrice", c.gemPrice);
        r.Read("useVideo", c.useVideo);
      },
      [](const std::vector<BallsCost>& v) { return v.size() >= GameSettings::BallCount; },
      "needs an entry for each of the six balls");
  f.Read("worldDifficultyMultiplier", game.worldDifficultyMultiplier);
  f.Read("worldEndedGoldMultiplier", game.worldEndedGoldMultiplier);
  // An empty list would make AreGoalsDone true from the start.
  ReadChecked(
      f, "characterUnlockDistance", game.characterUnlockDistance,
      [](const std::vector<float>& v) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [](float d) { return d > 0; });
      },
      "needs at least one goal and every goal above 0");
  f.Read("upgradeBasePrice", game.upgradeBasePrice);
  // A factor of 0 would bring the price to 0 for the levels after it, and a negative one would
  // flip its sign at every step.
  ReadRecordsChecked(
      f, "priceMultipliers", game.priceMultipliers,
      [](Fields& r, PriceMultiplier& m) {
        r.Read("startLevel", m.startLevel);
        r.Read("multiplier", m.multiplier);
      },
      [](const std::vector<PriceMultiplier>& v) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [](const PriceMultiplier& m) { return m.multiplier > 0; });
      },
      "needs at least one tier and every factor above 0");
  f.Read("powerBase", game.powerBase);
  f.Read("powerPerLevel", game.powerPerLevel);
  f.Read("powerLevelMultiplier", game.powerLevelMultiplier);
  f.ReadRecords("powerBonuses", game.powerBonuses, [](Fields& r, PowerBonuses& b) {
    r.Read("startLevel", b.startLevel);
    r.Read("bonus", b.bonus);
  });
  f.Read("minBounciness", game.minBounciness);
  f.Read("maxBounciness", game.maxBounciness);
  ReadChecked(
      f, "gamesForJackpot", game.gamesForJackpot, [](int g) { return g >= 1; }, "must be at least 1");
  // A negative chance would lower the running sum in GetJackpotMultiplier and distort the ranges
  // of the rows after it. The total is not enforced here, only warned about further down.
  ReadRecordsChecked(
      f, "jackpotMultipliers", game.jackpotMultipliers,
      [](Fields& r, JackpotGain& g) {
        r.Read("chance", g.chance);
        r.Read("multiplier", g.multiplier);
      },
      [](const std::vector<JackpotGain>& v) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [](const JackpotGain& g) { return g.chance >= 0; });
      },
      "needs at least one row and no negative chance");
  ReadChecked(
      f, "holescoreMultipliers", game.holescoreMultipliers,
      [](const std::vector<int>& v) { return v.size() == GameSettings::HoleScoreCount; },
      "needs exactly three entries (Birdie, Eagle, Albatros)");
  f.Read("puttType", game.puttType);
  ReadChecked(
      f, "planetDifficulty", game.planetDifficulty, [](int d) { return d >= 0; }, "must not be negative");
  f.Read("moneyMultiplier", game.moneyMultiplier);
  f.Read("upgradePriceMultiplier", game.upgradePriceMultiplier);
  f.Read("upgradeValueMultiplier", game.upgradeValueMultiplier);
  f.Read("ballSqrSpeedToDestroyObstacles", game.ballSqrSpeedToDestroyObstacles);
  f.Read("minPerfectAngle", game.minPerfectAngle);
  f.Read("maxPerfectAngle", game.maxPerfectAngle);
  ReadRecordsChecked(
      f, "wheelGifts", game.wheelGifts,
      [](Fields& r, WheelGift& g) {
        if (const nlohmann::json* type = r.Raw("type")) {
          if (std::optional<WheelGiftType> t = AsWheelGiftType(*type)) {
            g.type = *t;
          } else {
            // Only the type is refused: the amount below is still read, and the segment keeps the
            // type it had.
            r.Reject("type", "is not a wheel gift (0 to 6, or its name)");
          }
        }
        r.Read("amount", g.amount);
      },
      [](const std::vector<WheelGift>& v) { return v.size() == GameSettings::WheelSegmentCount; },
      "needs exactly eight segments");
  f.Read("enableStartAnimation", game.enableStartAnimation);
  f.Read("enableChristmasEvent", game.enableChristmasEvent);
  f.Read("enableInstagramPopup", game.enableInstagramPopup);
  f.Read("useNewVideoIcon", game.useNewVideoIcon);
  f.Read("useNewFXs", game.useNewFXs);

  // Tables that are each fine but do not fit together: the formulas cope, the designer should know.
  if (game.priceMultipliers.size() < game.powerBonuses.size()) {
    Engine::Log::Warn(Tag, "{}: {} price tiers but only {} price factors; the last factor covers the rest", f.where(),
                      game.powerBonuses.size(), game.priceMultipliers.size());
  }
  // These checks run after all reading because a table from the file may meet a default one: three
  // powerBonuses without any priceMultipliers leaves one factor for three tiers. They only log.
  // The sum is 64-bit so large chances cannot overflow it.
  std::int64_t chances = 0;
  for (const JackpotGain& g : game.jackpotMultipliers)
    chances += g.chance;
  if (chances != 100) {
    Engine::Log::Warn(Tag, "{}: jackpot chances add up to {}, not 100; draws past the sum give the first row",
                      f.where(), chances);
  }
  // Equal limits are reported too, as 30..30 leaves no room between them.
  if (!(game.minPerfectAngle < game.maxPerfectAngle)) {
    Engine::Log::Warn(Tag, "{}: the perfect window {}..{} is empty", f.where(), game.minPerfectAngle,
                      game.maxPerfectAngle);
  }
}

} // namespace

GameConfig::GameConfig(ApplicationConfig app, GameSettings settings)
    : application(std::move(app)), game(std::move(settings)) {}

// Finish has to follow the reads of its section, because it reports the keys that nobody asked
// for. The section name is added to the source so that a warning points to the right part of the
// file.
GameConfig GameConfig::FromJson(const nlohmann::json& root, const std::string& source) {
  ApplicationConfig app;
  GameSettings settings;
  if (root.is_object()) {
    Fields top(root, Tag, source);
    if (const nlohmann::json* section = top.Object("application")) {
      Fields f(*section, Tag, source + ":application");
      ReadApplication(f, app);
      f.Finish();
    }
    if (const nlohmann::json* section = top.Object("game")) {
      Fields f(*section, Tag, source + ":game");
      ReadGame(f, settings);
      f.Finish();
    }
    top.Finish();
  } else {
    Engine::Log::Error(Tag, "'{}' is not an object; using the built-in tuning", source);
  }
  return GameConfig(std::move(app), std::move(settings));
}

// ParseObject has already logged the reason when it returns nothing, so the defaults are returned
// silently.
GameConfig GameConfig::FromText(std::string_view text, const std::string& source) {
  std::optional<nlohmann::json> root = AssetJson::ParseObject(text, Tag, source);
  if (!root) return GameConfig();
  return FromJson(*root, source);
}

GameConfig GameConfig::LoadFile(const std::string& path) {
  std::optional<nlohmann::json> root = AssetJson::ReadFileObject(path, Tag, "the built-in tuning");
  return root ? FromJson(*root, path) : GameConfig();
}

GameConfig GameConfig::Load() { return Load(Engine::ResourceStore::Shared()); }

// The shared pointer keeps the parsed document alive while FromJson reads it.
GameConfig GameConfig::Load(Engine::ResourceStore& store) {
  const std::string path = "config/GameConfig";
  std::shared_ptr<const nlohmann::json> root = AssetJson::ReadResource(store, path, Tag, "the built-in tuning");
  return root ? FromJson(*root, path) : GameConfig();
}

// ---- remote settings --------------------------------------------------------------------------------------

GameConfig::~GameConfig() { StopListening(); }

// The source's subscription would call back into the old object, so it is cancelled and a new one
// made for this address. A source that was not listening leaves this one silent as well.
GameConfig::GameConfig(GameConfig&& other) noexcept
    : application(std::move(other.application)), game(std::move(other.game)),
      onDataLoaded(std::move(other.onDataLoaded)) {
  if (other.m_remoteHandle != 0) {
    other.StopListening();
    Listen();
  }
}

GameConfig& GameConfig::operator=(GameConfig&& other) noexcept {
  if (this != &other) {
    StopListening();
    // Must be noted before the source stops listening, since that resets its handle to 0. This
    // object's own subscription is dropped first, so the result listens only if the source did.
    const bool listened = other.m_remoteHandle != 0;
    other.StopListening();
    application = std::move(other.application);
    game = std::move(other.game);
    onDataLoaded = std::move(other.onDataLoaded);
    if (listened) Listen();
  }
  return *this;
}

// Remote settings are followed only if the loaded tuning allows it, so the configuration must be
// loaded before this call.
void GameConfig::Inititialize() {
  if (application.enableRemoteSettings) Listen();
}

void GameConfig::OnDisable() {
  if (application.enableRemoteSettings) StopListening();
}

// Passes the news on without changing any tuning field here; applying new values is left to the
// subscribers of onDataLoaded.
void GameConfig::OnRemoteSettingsUpdate() {
  Engine::Log::Info(Tag, "GameConfig - OnRemoteSettingsUpdate()");
  onDataLoaded.Raise();
}

void GameConfig::Listen() {
  if (m_remoteHandle != 0) return; // one registration, however often the application asks
  // The callback captures this, so the subscription must not outlive the object or its address;
  // the destructor and both moves see to that.
  m_remoteHandle = Engine::RemoteSettings::Shared().onUpdated.Subscribe([this] { OnRemoteSettingsUpdate(); });
}

// Safe to repeat: the handle returns to 0, which stands for no subscription, so the destructor can
// call it after OnDisable.
void GameConfig::StopListening() {
  if (m_remoteHandle == 0) return;
  Engine::RemoteSettings::Shared().onUpdated.Unsubscribe(m_remoteHandle);
  m_remoteHandle = 0;
}

} // namespace Quillo

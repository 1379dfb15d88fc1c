// The shipped tuning and catalogue: read cleanly, and shaped the way the game uses them.
#include "data/GameAssets.h"
#include "data/GameConfig.h"

#include "engine/platform/Files.h"

#include "unit/GameConfigTestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <string>

using GameDataTest::LogCapture;
using Quillo::GameAssets;
using Quillo::GameConfig;

namespace {

// Loads both files once for the whole suite and keeps the result in statics, so the tests share
// one copy. They must only read it: a change made by one test would be seen by the next.
class GameAssetsContent : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The capture has to exist before the two loads to hear their complaints. It ends with this
    // function, so the messages are copied out into s_problems.
    LogCapture log;
    s_config = std::make_unique<GameConfig>(GameConfig::Load());
    s_assets = std::make_unique<GameAssets>(GameAssets::Load());
    s_problems = log.Problems();
  }
  static void TearDownTestSuite() {
    // Frees the loaded data when the suite ends instead of leaving it to program exit.
    s_config.reset();
    s_assets.reset();
  }
  static inline std::unique_ptr<GameConfig> s_config;
  static inline std::unique_ptr<GameAssets> s_assets;
  static inline std::vector<std::string> s_problems;
  // The accessors dereference the statics, so they may be called only between SetUpTestSuite and
  // TearDownTestSuite.
  const Quillo::GameSettings& game() const { return s_config->game; }
  const GameAssets& assets() const { return *s_assets; }
};

// Each logged complaint becomes a failure of its own, so one run shows the full list.
TEST_F(GameAssetsContent, BothFilesAreReadWithoutASingleComplaint) {
  for (const std::string& p : s_problems)
    ADD_FAILURE() << p;
  // Really the shipped files, not the built-in fallbacks.
  EXPECT_NE(s_config->game, Quillo::GameSettings{});
  EXPECT_NE(assets(), GameAssets{});
}

TEST_F(GameAssetsContent, TheTuningTablesHaveTheShapesTheGameIndexes) {
  const auto& jackpot = game().jackpotMultipliers;
  const int chances = std::accumulate(jackpot.begin(), jackpot.end(), 0,
                                      [](int sum, const Quillo::JackpotGain& g) { return sum + g.chance; });
  EXPECT_EQ(chances, 100) << "every draw from 0 to 99 must land on its own row";
  EXPECT_EQ(game().holescoreMultipliers.size(), 3u);
  EXPECT_EQ(game().wheelGifts.size(), 8u);
  // Costs and balls are matched by position, so the two lists, which live in different files, must
  // have the same length.
  EXPECT_EQ(game().ballCosts.size(), assets().balls.size());
  // With fewer factors than tier boundaries the last factor would carry on through the remaining
  // tiers. Spare factors are allowed.
  EXPECT_GE(game().priceMultipliers.size(), game().powerBonuses.size());
  // Only the lower bound is checked here; the upper one depends on each world's layouts and is
  // checked in the next test.
  EXPECT_GE(game().planetDifficulty, 0);
  EXPECT_LT(game().minPerfectAngle, game().maxPerfectAngle);

  const auto& goals = game().characterUnlockDistance;
  // An empty list counts as sorted, so emptiness has to be ruled out first.
  ASSERT_FALSE(goals.empty());
  EXPECT_TRUE(std::is_sorted(goals.begin(), goals.end())) << "each goal of a world is further than the last";

  // Prices only ever rise, so the next level never costs less than the one just bought.
  for (int level = 0; level < 120; ++level) {
    // The comparison is strict, so it also proves that prices stay below the ceiling up to level
    // 120: two prices capped at the largest 64-bit count would be equal and fail.
    EXPECT_LT(game().GetUpgradePrice(level), game().GetUpgradePrice(level + 1)) << level;
  }
}

TEST_F(GameAssetsContent, EveryWorldHasBothDifficultiesAndItsDressing) {
  ASSERT_GE(assets().planets.size(), 4u);
  std::set<std::string> names;
  for (const GameAssets::WorldData& w : assets().planets) {
    SCOPED_TRACE(w.name);
    // insert() reports false in second when the name is already there, which makes the set a
    // duplicate check.
    EXPECT_TRUE(names.insert(w.name).second) << "world names are distinct terms";
    ASSERT_EQ(w.prefabs.size(), 2u) << "an easy and a hard layout";
    // The configured difficulty is an index into the layouts; with two of them it must be 0 or 1.
    EXPECT_LT(game().planetDifficulty, static_cast<int>(w.prefabs.size()));
    for (const std::string& prefab : w.prefabs) {
      // A layout is stored as a path without root or extension: "planets/a" stands for
      // planets/a.json below the source assets.
      EXPECT_TRUE(Engine::Files::Exists(std::string(QUILLO_SOURCE_ASSETS) + "/" + prefab + ".json"))
          << prefab << " names a committed planet";
    }
    EXPECT_FALSE(w.waterName.empty());
    EXPECT_FALSE(w.backgroundMusic.empty());
    EXPECT_FALSE(w.dayTimeController.empty());
    EXPECT_FALSE(w.orbitImage.empty());
    EXPECT_FALSE(w.orbitButtonSprite.empty());
    EXPECT_FALSE(w.shopPreview.empty());
    EXPECT_FALSE(w.shopButtonPreview.empty());
    EXPECT_EQ(w.landParticlesColor.size(), 4u) << "green, sand, water, fairway";
    // A gradient without keys evaluates to plain white, so a missing one would not show up as an
    // error later.
    EXPECT_FALSE(w.birdsColor.keys.empty());
  }
}

TEST_F(GameAssetsContent, TheSixBallsAreTheOnesTheGamePlays) {
  // The loop below indexes six entries, hence the ASSERT.
  ASSERT_EQ(assets().balls.size(), 6u);
  // id: power, speed, earning, bounce, as the game applies them when a ball is selected
  const struct {
    float power, speed, earning;
    // One row per ball id, in the order of the catalogue. The factors are small whole numbers,
    // which floats hold exactly, so plain equality is enough.
    int bounce;
  } factors[] = {{1, 1, 1, 1}, {1, 1, 3, 1}, {2, 1, 1, 1}, {3, 1, 3, 1}, {1, 2, 1, 1}, {1, 1, 1, 2}};
  std::set<std::string> tooltips;
  for (std::size_t id = 0; id < 6; ++id) {
    SCOPED_TRACE(id);
    const Quillo::BallData& b = assets().balls[id];
    EXPECT_EQ(b.powerMultiplier, factors[id].power);
    EXPECT_EQ(b.speedMultiplier, factors[id].speed);
    EXPECT_EQ(b.earningMultiplier, factors[id].earning);
    EXPECT_EQ(b.bounceMultiplier, factors[id].bounce);
    EXPECT_FALSE(b.ballSprite.empty());
    EXPECT_TRUE(tooltips.insert(b.ballTooltip).second);
  }
  // The wheel hands out only balls the catalogue has, and every segment pays something.
  for (const Quillo::WheelGift& g : game().wheelGifts) {
    // Segments that give diamonds or gold have ball id -1 and pass this bound as well.
    EXPECT_LT(g.BallId(), 6);
    EXPECT_GT(g.amount, 0);
  }
}

TEST_F(GameAssetsContent, EnoughGoalsToEarnEveryGolfer) {
  EXPECT_GE(assets().golfers.size(), 12u);
  EXPECT_FALSE(assets().premiumGolfers.empty());
  EXPECT_FALSE(assets().instagramGolfer.prefab.empty());
  // Every goal of a world but its last unlocks a golfer; the last one opens the next world.
  const std::size_t unlocks = assets().planets.size() * (game().characterUnlockDistance.size() - 1);
  // With 4 worlds of 4 goals there are 4 * (4 - 1) = 12 unlocks, enough for 13 golfers including
  // the starting one.
  EXPECT_GE(unlocks, assets().golfers.size() - 1) << "the starting golfer is owned from the start";

  std::set<std::string> names, prefabs;
  // The two sets are captured by reference and shared by the three calls below, so a name or
  // visual used by both an ordinary and a premium golfer is caught too.
  auto check = [&](const Quillo::GolferData& g) {
    SCOPED_TRACE(g.name);
    EXPECT_TRUE(g.enabled);
    EXPECT_TRUE(names.insert(g.name).second) << "names are distinct";
    EXPECT_TRUE(prefabs.insert(g.prefab).second) << "each golfer has its own visual";
    EXPECT_FALSE(g.shopPreview.empty());
    EXPECT_FALSE(g.shopHead.empty());
  };
  for (const auto& g : assets().golfers)
    check(g);
  for (const auto& g : assets().premiumGolfers)
    check(g);
  check(assets().instagramGolfer);
}

TEST_F(GameAssetsContent, TheShopSellsCoinsForDiamonds) {
  // Without this an empty shop would pass, as the loop would have nothing to check.
  ASSERT_FALSE(assets().shopItems.empty());
  for (const Quillo::ShopItemAsset& item : assets().shopItems) {
    EXPECT_GT(item.hardCurrencyPrice, 0) << item.name;
    EXPECT_GT(item.softCurrencyAmount, 0) << item.name;
  }
}

} // namespace

/*
 * Checks the arithmetic of GameSettings without loading a file: power, bounciness, upgrade prices,
 * jackpot draws, goals and wheel segments. Each test takes the default tuning or writes small
 * tables into its own GameSettings, then compares results with numbers that can be worked out by
 * hand. The methods read the tables at the moment of the call, so a test can change one between
 * two checks. Much of the attention goes to the ends of the ranges: negative levels, draws outside
 * 0 to 99, empty or short tables, and prices too large to count.
 */
#include "data/GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

using Quillo::GameSettings;
using Quillo::JackpotGain;
using Quillo::PowerBonuses;
using Quillo::PriceMultiplier;

namespace {

// The economy with its default tuning, one row per case. `exact` rows must match to the bit (the game relies
// on them: level 0 bounciness is the minimum, very high levels give the maximum).
struct FormulaCase {
  const char* what;
  // Widens whatever the method returns to double, so that float and integer results fit in one
  // table.
  std::function<double(const GameSettings&)> formula;
  double expected;
  bool exact;
};

// Power is 75 + 2.5 * level + 0.8 * level², so level 10 gives 75 + 25 + 80 = 180; bonus power is
// the same without the 75. The exact bounciness rows are written 0.1f and 0.8f because the
// method's float is widened to double, and the double 0.1 is a different number.
TEST(GameConfigFormulas, DefaultTuningEdgeCases) {
  const GameSettings s;
  const FormulaCase cases[] = {
      {"GetPower(0)", [](const GameSettings& g) { return g.GetPower(0); }, 75, true},
      {"GetPower(1)", [](const GameSettings& g) { return g.GetPower(1); }, 78.3, false},
      {"GetPower(10)", [](const GameSettings& g) { return g.GetPower(10); }, 180, true},
      {"GetPower(50)", [](const GameSettings& g) { return g.GetPower(50); }, 2200, true},
      {"GetBonusPower(0)", [](const GameSettings& g) { return g.GetBonusPower(0); }, 0, true},
      {"GetBonusPower(1)", [](const GameSettings& g) { return g.GetBonusPower(1); }, 3.3, false},
      {"GetBonusPower(10)", [](const GameSettings& g) { return g.GetBonusPower(10); }, 105, true},
      {"GetBounciness(0)", [](const GameSettings& g) { return g.GetBounciness(0); }, 0.1f, true},
      {"GetBounciness(1)", [](const GameSettings& g) { return g.GetBounciness(1); }, 0.16661, false},
      {"GetBounciness(10)", [](const GameSettings& g) { return g.GetBounciness(10); }, 0.54248, false},
      {"GetBounciness(20)", [](const GameSettings& g) { return g.GetBounciness(20); }, 0.70527, false},
      {"GetBounciness(89)", [](const GameSettings& g) { return g.GetBounciness(89); }, 0.8f, true},
      {"GetBounciness(500)", [](const GameSettings& g) { return g.GetBounciness(500); }, 0.8f, true},
      {"GetPower(-3)", [](const GameSettings& g) { return g.GetPower(-3); }, 75, true},
      {"GetBonusPower(-3)", [](const GameSettings& g) { return g.GetBonusPower(-3); }, 0, true},
      {"GetUpgradePrice(0)", [](const GameSettings& g) { return double(g.GetUpgradePrice(0)); }, 50, true},
      {"GetUpgradePrice(-4)", [](const GameSettings& g) { return double(g.GetUpgradePrice(-4)); }, 50, true},
  };
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.what);
    const double actual = c.formula(s);
    if (c.exact) {
      EXPECT_EQ(actual, c.expected);
    } else {
      // The expected values of these rows are decimals that are rounded or that a float cannot
      // hold, so a small absolute difference is allowed.
      EXPECT_NEAR(actual, c.expected, 5e-5);
    }
  }
}

TEST(GameConfigFormulas, PowerFollowsTheQuadraticLawAndTheValueMultiplier) {
  GameSettings s;
  s.upgradeValueMultiplier = 2;
  for (int level : {-7, 0, 1, 4, 25, 200}) {
    SCOPED_TRACE(level);
    // Levels below 1 count as level 0.
    const double l = level >= 1 ? level : 0;
    // For level 4: (75 + 10 + 12.8) * 2 = 195.6. The multiplier applies to the base as well as to
    // the bonus.
    const double power = (75 + 2.5 * l + 0.8 * l * l) * 2;
    // The tolerance grows with the value, as float error does. The bonus can be 0, which would
    // leave no tolerance at all, so its scale is at least 1.
    EXPECT_NEAR(s.GetPower(level), power, power * 1e-4);
    const double bonus = (2.5 * l + 0.8 * l * l) * 2;
    EXPECT_NEAR(s.GetBonusPower(level), bonus, std::max(bonus, 1.0) * 1e-4);
  }
}

TEST(GameConfigFormulas, BouncinessRisesFromTheMinimumAndNegativeLevelsFallBelowIt) {
  const GameSettings s;
  float previous = s.GetBounciness(0);
  for (int level = 1; level <= 120; ++level) {
    const float b = s.GetBounciness(level);
    // Not a strict rise: the curve reaches its maximum and stays there, so neighbouring high
    // levels are equal.
    EXPECT_GE(b, previous) << level;
    EXPECT_LE(b, s.maxBounciness) << level;
    previous = b;
  }
  // Unlike power, bounciness does not treat a negative level as 0; the curve simply continues
  // downwards.
  EXPECT_LT(s.GetBounciness(-1), s.minBounciness);
  EXPECT_LT(s.GetBounciness(-10), s.GetBounciness(-1));
}

// Even with a first factor of 9 the price stays at the base of 50, because no level has been
// climbed yet. The overall price multiplier still applies: 50 * 0.5 = 25.
TEST(GameConfigFormulas, LevelZeroPriceIgnoresTheTierTables) {
  GameSettings s;
  s.powerBonuses = {{0, 0}, {1, 0}, {2, 0}};
  s.priceMultipliers = {{0, 9}, {0, 7}, {0, 5}};
  EXPECT_EQ(s.GetUpgradePrice(0), 50u);
  s.upgradePriceMultiplier = 0.5f;
  EXPECT_EQ(s.GetUpgradePrice(0), 25u);
}

// Factors of 1.5 and 2 are exact in binary, so the expected prices are exact too and show the truncation.
TEST(GameConfigFormulas, UpgradePriceWalksTheTiersAtTheirBoundaries) {
  GameSettings s;
  s.powerBonuses = {{0, 0}, {10, 0}, {20, 0}};
  s.priceMultipliers = {{0, 7}, {0, 1.5f}, {0, 2}}; // the 7 would only apply below a first boundary above 0
  for (int level : {1, 3, 10, 11, 12, 25}) {
    SCOPED_TRACE(level);
    // Ten steps at 1.5, then 2 for each further level. Level 12 gives 50 * 1.5^10 * 2^2 =
    // 11533.0078, which is cut to 11533.
    const double expected = 50 * std::pow(1.5, std::min(level, 10)) * std::pow(2.0, std::max(0, level - 10));
    EXPECT_EQ(s.GetUpgradePrice(level), static_cast<std::uint64_t>(expected));
  }
  EXPECT_EQ(s.GetUpgradePrice(3), 168u) << "168.75 coins are truncated, not rounded";

  // The last boundary (20) is never tested, so the third tier runs on for ever.
  EXPECT_EQ(s.GetUpgradePrice(22), s.GetUpgradePrice(21) * 2);

  // A first boundary above 0: the levels below it grow with the first factor.
  s.powerBonuses = {{3, 0}, {99, 0}};
  s.priceMultipliers = {{0, 2}, {0, 1.5f}};
  EXPECT_EQ(s.GetUpgradePrice(3), 400u); // 50 * 2^3
  EXPECT_EQ(s.GetUpgradePrice(5), 900u); // 50 * 2^3 * 1.5^2
  s.upgradePriceMultiplier = 3;
  // The multiplier scales the whole price: 900 * 3.
  EXPECT_EQ(s.GetUpgradePrice(5), 2700u);
}

TEST(GameConfigFormulas, ShortOrEmptyTablesStayUsable) {
  GameSettings s;
  // More tier boundaries than factors: the last factor carries on.
  s.powerBonuses = {{0, 0}, {2, 0}, {4, 0}};
  s.priceMultipliers = {{0, 2}};
  // The five steps all take the single factor: 2^5 = 32.
  EXPECT_EQ(s.GetUpgradePrice(5), 50u * 32);
  s.priceMultipliers.clear();
  EXPECT_EQ(s.GetUpgradePrice(5), 50u) << "no factors: a flat price";

  // A price past what 64 bits count is the largest count.
  s.priceMultipliers = {{0, 10}};
  s.powerBonuses = {{0, 0}};
  // 50 * 10^30 is far above the limit of about 1.8 * 10^19. Converting such a value to an integer
  // is undefined in C++, so the result has to be capped first.
  EXPECT_EQ(s.GetUpgradePrice(30), std::numeric_limits<std::uint64_t>::max());

  s.jackpotMultipliers.clear();
  // An empty table gives the neutral multiplier, which leaves a reward unchanged.
  EXPECT_EQ(s.GetJackpotMultiplier(0), 1);

  s.characterUnlockDistance.clear();
  // No goals means a distance of 0 and goals already done, so the two answers agree.
  EXPECT_EQ(s.GetGoalDistance(0), 0);
  EXPECT_TRUE(s.AreGoalsDone(0));
}

TEST(GameConfigFormulas, JackpotDrawsPickTheFirstRowWhoseRunningSumExceedsThem) {
  GameSettings s;
  // The running sums are 10, 30, 60 and 100. Draw 29 is below 30 and takes the second row; draw 30
  // is not and takes the third. -5 is already below 10, and 100 is below none of them, so both
  // give the first row.
  s.jackpotMultipliers = {{10, 2}, {20, 3}, {30, 5}, {40, 10}};
  const struct {
    int draw;
    int multiplier;
  } draws[] = {{0, 2}, {9, 2}, {10, 3}, {29, 3}, {30, 5}, {59, 5}, {60, 10}, {99, 10}, {-5, 2}, {100, 2}};
  for (const auto& d : draws)
    EXPECT_EQ(s.GetJackpotMultiplier(d.draw), d.multiplier) << "draw " << d.draw;

  // Chances adding up to 60: every draw from 60 on gives the first row.
  s.jackpotMultipliers = {{10, 2}, {20, 3}, {30, 5}};
  EXPECT_EQ(s.GetJackpotMultiplier(59), 5);
  for (int draw : {60, 75, 99})
    EXPECT_EQ(s.GetJackpotMultiplier(draw), 2) << "draw " << draw;
}

// Goes through the hundred possible draws instead of drawing at random, so the counts must match
// exactly. The multipliers differ from row to row, which lets them serve as keys for the count.
TEST(GameConfigFormulas, JackpotRowsAreChosenInProportionToTheirChances) {
  GameSettings s;
  s.jackpotMultipliers = {{40, 2}, {25, 3}, {15, 4}, {10, 5}, {6, 8}, {3, 15}, {1, 25}};
  std::map<int, int> hits;
  for (int draw = 0; draw < 100; ++draw)
    ++hits[s.GetJackpotMultiplier(draw)];
  for (const JackpotGain& row : s.jackpotMultipliers)
    EXPECT_EQ(hits[row.multiplier], row.chance) << row.multiplier;
}

TEST(GameConfigFormulas, TheActiveGoalIsTheCurrentOneOrTheLast) {
  GameSettings s;
  // The goal index is clamped for the distance: 3 and 7 give the last goal, -1 the first. Goals
  // are done once the index reaches the number of goals, here 3.
  s.characterUnlockDistance = {400, 900, 1600};
  const struct {
    int goal;
    float distance;
    bool done;
  } cases[] = {{0, 400, false}, {1, 900, false}, {2, 1600, false}, {3, 1600, true}, {7, 1600, true}, {-1, 400, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goal);
    EXPECT_EQ(s.GetGoalDistance(c.goal), c.distance);
    EXPECT_EQ(s.AreGoalsDone(c.goal), c.done);
  }
}

TEST(GameConfigFormulas, WheelSegmentsNameTheBallTheyGive) {
  using Quillo::WheelGift;
  using Quillo::WheelGiftType;
  const struct {
    WheelGiftType type;
    // -1 marks a segment that gives no ball.
    int ball;
  } cases[] = {{WheelGiftType::Diamond, -1},  {WheelGiftType::Gold, -1},      {WheelGiftType::GoldenBall, 1},
               {WheelGiftType::RedBall, 2},   {WheelGiftType::VioletBall, 3}, {WheelGiftType::BlueBall, 4},
               {WheelGiftType::OrangeBall, 5}};
  for (const auto& c : cases)
    EXPECT_EQ((WheelGift{c.type, 1}.BallId()), c.ball) << static_cast<int>(c.type);
}

} // namespace

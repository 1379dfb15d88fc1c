// The autoplay's shopping between games: the game's coins go into the world's wallet, then the cheapest next
// upgrade level is bought while the wallet pays for it, until the world's last distance goal has been driven.
#include "app/Autoplay.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Prices that double with every level: 50, 100, 200, 400...
Quillo::GameSettings DoublingPrices() {
  Quillo::GameSettings prices;
  prices.upgradeBasePrice = 50;
  prices.priceMultipliers = {{0, 2.0f}};
  prices.powerBonuses = {{0, 0}};
  prices.upgradePriceMultiplier = 1;
  prices.characterUnlockDistance = {400, 900};
  return prices;
}

struct Wallet {
  Engine::Preferences preferences;
  Quillo::GameDatas datas{std::string(), preferences};
  explicit Wallet(int world) {
    datas.UnlockWorld(world);
    datas.SetSelectedWorldId(world);
  }
};

TEST(AutoplayShopTest, PaysTheGameThenBuysTheCheapestLevelsWhileTheWalletCovers) {
  struct Case {
    const char* name;
    std::array<int, 3> levels; // strength, speed, bounce before
    std::uint64_t coins, earned;
    int best;
    std::vector<int> bought;
    std::array<int, 3> levelsAfter;
    std::uint64_t coinsAfter;
  };
  const Case cases[] = {
      {"level 0 ties go strength, speed, bounce", {0, 0, 0}, 0, 149, 0, {0, 1}, {1, 1, 0}, 49},
      {"not enough for any next level", {1, 0, 0}, 0, 49, 0, {}, {1, 0, 0}, 49},
      {"the wallet adds to the earnings", {1, 0, 0}, 30, 20, 0, {1}, {1, 1, 0}, 0},
      {"cheaper levels first, then the tie", {2, 1, 1}, 0, 400, 0, {1, 2, 0}, {3, 2, 2}, 0},
      {"just short of the last goal still buys", {0, 0, 0}, 0, 50, 899, {0}, {1, 0, 0}, 0},
      {"the last goal driven: the coins stay", {0, 0, 0}, 100, 50, 900, {}, {0, 0, 0}, 150},
  };
  const Quillo::GameSettings prices = DoublingPrices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wallet wallet(2); // a world other than the first: the levels and coins are that world's
    for (int type = 0; type < 3; ++type)
      wallet.datas.SetUpgradeLevel(type, c.levels[static_cast<std::size_t>(type)]);
    wallet.datas.SetCoins(c.coins);
    wallet.datas.SetWorldBestScore(2, c.best);
    EXPECT_EQ(Quillo::Autoplay::PayAndShop(wallet.datas, prices, c.earned), c.bought);
    for (int type = 0; type < 3; ++type)
      EXPECT_EQ(wallet.datas.GetUpgradeLevel(type), c.levelsAfter[static_cast<std::size_t>(type)]) << type;
    EXPECT_EQ(wallet.datas.coins(), c.coinsAfter);
  }
}

TEST(AutoplayShopTest, WithoutDistanceGoalsTheShoppingNeverStops) {
  Quillo::GameSettings prices = DoublingPrices();
  prices.characterUnlockDistance.clear();
  Wallet wallet(0);
  wallet.datas.SetWorldBestScore(0, 100000);
  EXPECT_EQ(Quillo::Autoplay::PayAndShop(wallet.datas, prices, 150), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(wallet.datas.coins(), 0u);
}

} // namespace

// The main panel's upgrade buttons: prices per level (64-bit, never wrapping), buying with exactly enough coins or
// one short, the badge of affordable levels, the "ShowUpgrade" switch, the rewarded levels and the change of world.
#include "MainPanelTestSupport.h"

#include "ui/MathHelper.h"

#include <limits>

namespace MainPanelTest {
namespace {

using Type = UIShopButton::UpgradeType;
constexpr std::uint64_t U32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t U64Max = std::numeric_limits<std::uint64_t>::max();

class UpgradeButtonTest : public MainScreensFixture {
protected:
  std::uint64_t Price(int level) const { return config->game.GetUpgradePrice(level); }
  void SetLevel(Type type, int level) { datas->SetUpgradeLevel(static_cast<int>(type), level); }
  int Level(Type type) const { return datas->GetUpgradeLevel(static_cast<int>(type)); }
};

TEST_F(UpgradeButtonTest, ShowsThePriceOfTheNextLevelAtEveryLevelWithoutWrapping) {
  struct Case {
    int level;
    bool beyond32Bits;
  };
  const Case cases[] = {{0, false}, {3, false}, {50, false}, {400, true}, {1200, true}};
  Open();
  std::uint64_t previous = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetLevel(Type::Strength, c.level);
    UIShopButton::forceUpdate().Raise();
    UIShopButton& b = Upgrade(0);
    EXPECT_EQ(b.level(), c.level);
    EXPECT_EQ(b.cost(), Price(c.level));
    EXPECT_EQ(b.cost() > U32Max, c.beyond32Bits) << "the price leaves 32 bits past the tuning's middle levels";
    EXPECT_GE(b.cost(), previous) << "a price never falls back as the level rises (no wrap)";
    previous = b.cost();
    EXPECT_EQ(b.costText(), Helpers::MathHelper::ConvertToEgineeringNotation(b.cost()));
  }
  EXPECT_EQ(previous, U64Max) << "a price past the wallet's range stays at the largest count";
}

TEST_F(UpgradeButtonTest, ProgressionTextCarriesFivePercentPerLevel) {
  SetLevel(Type::Strength, 3);
  Open();
  UIShopButton& b = Upgrade(0);
  EXPECT_NE(b.GetProgressionText().find("15"), std::string::npos) << b.GetProgressionText();
  datas->SetCoins(b.cost());
  b.SetState();
  ASSERT_TRUE(TapControl("StrengthUpgradeButton"));
  EXPECT_NE(b.GetProgressionText().find("20"), std::string::npos) << b.GetProgressionText();
}

TEST_F(UpgradeButtonTest, BuysWithExactlyEnoughAndRefusesOneCoinShort) {
  struct Case {
    const char* name;
    Type type;
    int level;
    std::int64_t extraCoins;
    bool buys;
  };
  const Case cases[] = {
      {"StrengthUpgradeButton", Type::Strength, 0, 0, true},  {"StrengthUpgradeButton", Type::Strength, 0, -1, false},
      {"SpeedUpgradeButton", Type::Speed, 12, 0, true},       {"SpeedUpgradeButton", Type::Speed, 12, -1, false},
      {"BounceUpgradeButton", Type::Bounce, 400, 0, true},    {"BounceUpgradeButton", Type::Bounce, 400, -1, false},
      {"BounceUpgradeButton", Type::Bounce, 400, 1000, true},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(c.level) + " extra " + std::to_string(c.extraCoins));
    SetLevel(c.type, c.level);
    const std::uint64_t price = Price(c.level);
    const std::uint64_t coins = static_cast<std::uint64_t>(static_cast<std::int64_t>(price) + c.extraCoins);
    datas->SetCoins(coins);
    UIShopButton::forceUpdate().Raise();
    UIShopButton& b = Upgrade(static_cast<int>(c.type));
    EXPECT_EQ(b.isEnabled(), c.buys);
    int purchases = 0;
    const auto handle = b.onPurchase.Subscribe([&] { ++purchases; });
    const int savesBefore = main->saves;
    ASSERT_TRUE(TapControl(c.name));
    driver.Frames(1);
    b.onPurchase.Unsubscribe(handle);
    if (c.buys) {
      EXPECT_EQ(Level(c.type), c.level + 1);
      EXPECT_EQ(datas->coins(), coins - price);
      EXPECT_EQ(b.cost(), Price(c.level + 1));
      EXPECT_EQ(purchases, 1);
      EXPECT_GT(main->saves, savesBefore);
    } else {
      EXPECT_EQ(Level(c.type), c.level);
      EXPECT_EQ(datas->coins(), coins);
      EXPECT_EQ(purchases, 0);
    }
  }
}

TEST_F(UpgradeButtonTest, BadgeCountsTheLevelsInARowTheCoinsPay) {
  Open();
  SetLevel(Type::Speed, 5);
  UIShopButton::forceUpdate().Raise();
  UIShopButton& b = Upgrade(1);
  const std::uint64_t two = Price(5) + Price(6);
  struct Case {
    std::uint64_t coins;
    std::uint64_t badge;
  };
  const Case cases[] = {{Price(5) - 1, 0}, {Price(5), 1}, {two - 1, 1}, {two, 2}, {two + Price(7), 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    datas->SetCoins(c.coins);
    b.SetState();
    EXPECT_EQ(b.badgeCount(), c.badge);
  }
  // A full wallet counts to where the prices pass it, without adding past the 64-bit range.
  datas->SetCoins(U64Max);
  b.SetState();
  EXPECT_GT(b.badgeCount(), 100u);
  EXPECT_LT(b.badgeCount(), 1000u);
}

TEST_F(UpgradeButtonTest, BadgeOfAFreeUpgradeStopsCounting) {
  config->game.upgradeBasePrice = 0;
  Open();
  datas->SetCoins(10);
  UIShopButton& b = Upgrade(2);
  b.SetState();
  EXPECT_EQ(b.cost(), 0u);
  EXPECT_TRUE(b.isEnabled());
  EXPECT_EQ(b.badgeCount(), 999u) << "every level is free: the badge stops at its limit instead of counting for ever";
}

TEST_F(UpgradeButtonTest, RewardedButtonShowsOnlyWithTheSwitchOnAndTheLevelOutOfReach) {
  struct Case {
    bool switchOn;
    bool affordable;
    bool rvShown;
  };
  const Case cases[] = {{false, false, false}, {false, true, false}, {true, false, true}, {true, true, false}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.switchOn) + " " + std::to_string(c.affordable));
    SetShowUpgrade(c.switchOn);
    datas->SetCoins(c.affordable ? Price(0) : Price(0) - 1);
    UIShopButton& b = Upgrade(0);
    b.SetState();
    driver.Frames(1);
    EXPECT_EQ(b.rvShown(), c.rvShown);
    EXPECT_EQ(UI::FindVisibleControl(driver.app(), "StrengthUpgradeRvButton").has_value(), c.rvShown);
  }
}

TEST_F(UpgradeButtonTest, RewardedUpgradeGivesTwoLevelsOnceAndOnlyForAWatchedVideo) {
  struct Case {
    const char* what;
    bool available;
    int outcomes; // how many answers the service sends (a second one must change nothing)
    bool rewarded;
    int levelsGained;
  };
  const Case cases[] = {{"watched", true, 1, true, 2},
                        {"watched, answered twice", true, 2, true, 2},
                        {"failed", true, 1, false, 0},
                        {"no video", false, 0, false, 0}};
  SetShowUpgrade(true);
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLevel(Type::Bounce, 7);
    UIShopButton::forceUpdate().Raise();
    main->pendingVideo = nullptr;
    datas->SetCoins(0);
    UIShopButton& b = Upgrade(2);
    b.SetState();
    driver.Frames(1);
    main->videoAvailable = c.available;
    ASSERT_TRUE(TapControl("BounceUpgradeRvButton"));
    EXPECT_EQ(b.rvPending(), c.available);
    if (c.outcomes > 0) {
      auto callback = main->pendingVideo;
      ASSERT_TRUE(callback);
      for (int i = 0; i < c.outcomes; ++i)
        callback(c.rewarded ? Screens::RewardedVideoEvent::Rewarded : Screens::RewardedVideoEvent::Failed);
    }
    EXPECT_EQ(Level(Type::Bounce), 7 + c.levelsGained);
    EXPECT_EQ(b.cost(), Price(7 + c.levelsGained));
    EXPECT_EQ(datas->coins(), 0u) << "free levels take no coins";
    EXPECT_FALSE(b.rvPending());
  }
}

TEST_F(UpgradeButtonTest, ChangingWorldShowsThatWorldsLevelsAndPrices) {
  SetLevel(Type::Strength, 4);
  Open();
  EXPECT_EQ(Upgrade(0).level(), 4);
  datas->UnlockWorld(1);
  datas->SetSelectedWorldId(1);
  SetLevel(Type::Strength, 9);
  UIShopButton::forceUpdate().Raise();
  EXPECT_EQ(Upgrade(0).level(), 9);
  EXPECT_EQ(Upgrade(0).cost(), Price(9));
  EXPECT_EQ(Upgrade(1).level(), 0);
}

TEST_F(UpgradeButtonTest, GoldenBallIsBoughtWithDiamondsAndSelected) {
  Open();
  UIShopButton& golden = *mainPanel->goldenBallButton();
  const int launches = datas->GetBallCount(1);
  datas->SetDiamonds(static_cast<int>(UIShopButton::GoldenBallPrice) - 1);
  mainPanel->DiamondPurchase();
  EXPECT_FALSE(golden.isEnabled());
  ASSERT_TRUE(TapControl("GoldenBallButton"));
  EXPECT_EQ(datas->GetBallCount(1), launches);
  datas->SetDiamonds(static_cast<int>(UIShopButton::GoldenBallPrice));
  mainPanel->DiamondPurchase();
  EXPECT_TRUE(golden.isEnabled());
  ASSERT_TRUE(TapControl("GoldenBallButton"));
  EXPECT_EQ(datas->diamonds(), 0);
  EXPECT_EQ(datas->GetBallCount(1), launches + 1);
  EXPECT_EQ(datas->selectedBallId(), 1);
  EXPECT_TRUE(main->Called("UpdateBall"));
}

} // namespace
} // namespace MainPanelTest

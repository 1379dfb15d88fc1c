// The offline earnings: the amount for the time away (capped, never wrapping), and the popup that counts it up,
// pays it once, triples it on a tap and asks once about notifications.
#include "ScreensTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/system/OfflineEarningPopup.h"
#include "screens/system/SystemScreens.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"

#include <limits>

namespace {

using namespace ScreensTest;
using Quillo::Screens::OfflineEarningFlags;
using Quillo::Screens::OfflineEarningPopup;
namespace Rules = Quillo::Screens::OfflineEarningRules;

class TestRootPanel final : public UI::AUIPanel {};

struct OfflineFixture : ScreensFixture {
  OfflineEarningPopup* popup = nullptr;
  void SetUp() override {
    ScreensFixture::SetUp();
    Engine::Preferences::SetShared(prefs.get());
    OfflineEarningFlags::oeNeedToBeClaimed = false;
    OfflineEarningFlags::canTakeOfflineEarning = true;
    // Every next upgrade costs 1000: the average price is 1000.
    config->game.upgradeBasePrice = 1000;
    config->game.upgradePriceMultiplier = 1;
    panels.push_back(&scene().CreateObject("Root", &canvas->transform()).AddComponent<TestRootPanel>());
    auto b = build();
    Screens::BuildSystemScreens(b);
    Register();
    popup = ui->GetPopup<OfflineEarningPopup>();
    ASSERT_NE(popup, nullptr);
  }
  void TearDown() override {
    Engine::Preferences::SetShared(nullptr);
    ScreensFixture::TearDown();
  }
  void OpenAfter(std::uint32_t secondsAway) {
    datas->SetLastApplicationQuitTime(main->utcNow - secondsAway);
    main->OpenPopupNamed(Screens::ScreenNames::OfflineEarningPopup);
    driver.Frames(1);
  }
  std::string Shown() const { return popup->m_coinGainText->field()->text(); }
};

TEST(OfflineEarningRules, AmountForTheTimeAway) {
  GameConfig config = GameConfig::Load();
  config.game.upgradeBasePrice = 1000;
  config.game.upgradePriceMultiplier = 1;
  PlatformTest::TempFolder folder;
  Engine::Preferences prefs(folder.File("prefs.json"));
  GameDatas datas(folder.File("product.sav"), prefs);
  struct Case {
    std::int64_t seconds;
    std::uint64_t amount;
  };
  const Case cases[] = {
      {3 * 3600, 360},   {100 * 3600, 5760},
      {48 * 3600, 5760}, {299, 0},
      {300, 10},         {0, 0},
      {-3600, 0},        {std::numeric_limits<std::int64_t>::max(), 5760}, // a clock thrown far forward: still the cap
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rules::Amount(config, datas, c.seconds), c.amount) << c.seconds << " s";
  // Prices past the counter's range: the amount saturates instead of wrapping or overflowing the float cast.
  config.game.upgradePriceMultiplier = 1e30f;
  EXPECT_EQ(Rules::Amount(config, datas, 48 * 3600), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(Rules::Tripled(360), 1080u);
  EXPECT_EQ(Rules::Tripled(std::numeric_limits<std::uint64_t>::max() / 2), std::numeric_limits<std::uint64_t>::max());
}

TEST(OfflineEarningRules, SecondsAwayNeverGoesNegative) {
  struct Case {
    std::uint32_t lastQuit, now;
    std::int64_t away;
  };
  const Case cases[] = {{0, 1000, 0}, {1000, 900, 0}, {1000, 1000, 0}, {1000, 1100, 100}, {1, 4294967295u, 4294967294}};
  for (const Case& c : cases)
    EXPECT_EQ(Rules::SecondsAway(c.lastQuit, c.now), c.away) << c.lastQuit << " -> " << c.now;
}

TEST_F(OfflineFixture, CountsUpThenCollectsOnceAndAsksAboutNotificationsTheFirstTime) {
  OpenAfter(3 * 3600);
  EXPECT_EQ(popup->coinGain(), 360u);
  EXPECT_TRUE(OfflineEarningFlags::oeNeedToBeClaimed);
  EXPECT_TRUE(popup->m_collectCoinsRewardButton->isInteractable()) << "the triple is offered at once";
  EXPECT_FALSE(popup->m_collectCoinsButton->isInteractable());
  driver.Seconds(1.5);
  const std::uint64_t midway = popup->m_coinGainText->currentDisplayedValue();
  EXPECT_GT(midway, 0u);
  EXPECT_LT(midway, 360u);
  EXPECT_FALSE(popup->m_collectCoinsButton->isInteractable()) << "collect waits for the end of the count";
  driver.Seconds(1.7);
  EXPECT_EQ(Shown(), "360");
  ASSERT_TRUE(popup->m_collectCoinsButton->isInteractable());
  ASSERT_TRUE(TapControl("OfflineEarningCollectButton"));
  TapControl("OfflineEarningCollectButton");
  EXPECT_EQ(main->coinsAdded, 360u);
  EXPECT_FALSE(OfflineEarningFlags::oeNeedToBeClaimed);
  EXPECT_FALSE(OfflineEarningFlags::canTakeOfflineEarning);
  driver.Seconds(1.4);
  EXPECT_EQ(main->coinsAdded, 360u) << "paid once";
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_TRUE(main->Called("UpdateCurrencies"));
  EXPECT_TRUE(main->Called("OpenPopup OfflineEarningNotificationPopup"));
  EXPECT_FALSE(datas->firstTimeOEPopup());
  ASSERT_TRUE(TapControl("OfflineEarningNotificationAccept"));
  driver.Frames(2);
  EXPECT_TRUE(datas->enableOENotifications());
  EXPECT_EQ(ui->activePopup(), nullptr);
}

TEST_F(OfflineFixture, TripleAddsThreeTimesOnceAndSlidesAway) {
  datas->SetFirstTimeOEPopup(false);
  OpenAfter(3 * 3600);
  driver.Seconds(0.6); // the card has slid in
  ASSERT_TRUE(TapControl("OfflineEarningTripleButton"));
  EXPECT_FALSE(OfflineEarningFlags::oeNeedToBeClaimed) << "chosen: nothing waits any more";
  driver.Frames(2);
  EXPECT_EQ(popup->m_multiplierNumberText->text(), "x3");
  EXPECT_TRUE(popup->m_multiplierNumberText->gameObject().activeSelf());
  TapControl("OfflineEarningCollectButton"); // not interactable meanwhile
  driver.Seconds(1.5);
  EXPECT_EQ(main->coinsAdded, 1080u);
  EXPECT_EQ(Shown(), "1.08K");
  EXPECT_TRUE(popup->gameObject().activeSelf()) << "the slide waits 0.7 s";
  driver.Seconds(1.4);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(main->coinsAdded, 1080u);
  EXPECT_FALSE(main->Called("OpenPopup OfflineEarningNotificationPopup"));
}

TEST_F(OfflineFixture, BackClosesWithoutPayingAndTheAmountStaysWaiting) {
  OpenAfter(3 * 3600);
  driver.Seconds(3.2);
  driver.Back();
  driver.Seconds(1.5);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(main->coinsAdded, 0u);
  EXPECT_TRUE(OfflineEarningFlags::oeNeedToBeClaimed);
  EXPECT_TRUE(OfflineEarningFlags::canTakeOfflineEarning);
}

TEST_F(OfflineFixture, ShortAbsenceShowsNothingAndTheSameAmountChangesNothing) {
  OpenAfter(120);
  driver.Frames(3);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(main->coinsAdded, 0u);
  OpenAfter(3 * 3600);
  driver.Seconds(3.2);
  ASSERT_EQ(Shown(), "360");
  popup->SetEarning(360);
  driver.Frames(2);
  EXPECT_TRUE(popup->m_collectCoinsButton->isInteractable()) << "the same amount again restarts nothing";
  EXPECT_EQ(Shown(), "360");
}

} // namespace

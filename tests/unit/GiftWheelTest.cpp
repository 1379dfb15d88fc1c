// The gift wheel: the half-hour wait and its countdown, how far a spin turns, which gift it grants, and what
// the back key may do meanwhile.
#include "ScreensTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "screens/system/GiftWheelPanel.h"
#include "screens/system/GiftWheelRules.h"
#include "screens/system/SystemScreens.h"
#include "ui/PushButton.h"

namespace {

using namespace ScreensTest;
using Quillo::Screens::GiftWheelPanel;
namespace Rules = Quillo::Screens::GiftWheelRules;

class TestRootPanel final : public UI::AUIPanel {};

struct WheelFixture : ScreensFixture {
  GiftWheelPanel* wheel = nullptr;
  void SetUp() override {
    ScreensFixture::SetUp();
    Engine::Preferences::SetShared(prefs.get());
    panels.push_back(&scene().CreateObject("Root", &canvas->transform()).AddComponent<TestRootPanel>());
    auto b = build();
    Screens::BuildSystemScreens(b);
    Register();
    wheel = ui->GetPanel<GiftWheelPanel>();
    ASSERT_NE(wheel, nullptr);
  }
  void TearDown() override {
    Engine::Preferences::SetShared(nullptr);
    ScreensFixture::TearDown();
  }
  void Open() {
    main->OpenPanelNamed(Screens::ScreenNames::GiftWheelPanel);
    driver.Frames(2);
  }
  // Seconds of the game clock and of the UTC clock together.
  void Pass(double seconds) {
    main->utcNow += static_cast<std::uint32_t>(seconds);
    driver.Seconds(seconds);
  }
  std::string Countdown() const { return wheel->m_timeRemainingText->text(); }
  bool Ready() const { return wheel->m_spinButton->isInteractable() && !wheel->m_wheelHide->activeSelf(); }
};

TEST(GiftWheelRules, RemainingWaitAndItsText) {
  const std::uint32_t now = 1767225600;
  struct Case {
    std::uint32_t last;
    std::int64_t remaining;
    const char* text;
  };
  const Case cases[] = {
      {now - 1795, 5, "00:00:05"},          {now - 1, 1799, "00:29:59"},  {now, 1800, "00:30:00"},
      {now - 1800, 0, "00:00:00"},          {now - 90000, 0, "00:00:00"}, {0, 0, "00:00:00"},
      {now + 86400 * 30, 1800, "00:30:00"}, // clock set back a month: never more than the full wait
      {4294967295u, 1800, "00:30:00"},      // the last time at the end of the range does not wrap
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Screens::FreeGiftRemainingSeconds(c.last, now), c.remaining) << c.last;
    EXPECT_EQ(Screens::FreeGiftCountdownText(Screens::FreeGiftRemainingSeconds(c.last, now), true), c.text);
  }
  EXPECT_EQ(Screens::FreeGiftCountdownText(1799, false), "00:29");
  EXPECT_EQ(Screens::FreeGiftCountdownText(3 * 3600 + 125, false), "03:02");
}

TEST(GiftWheelRules, SpinsTurnFiveTimesPlusTheDrawAndStopOnASegmentCentre) {
  EXPECT_FLOAT_EQ(Rules::SpinDegrees(3, true), 1957.5f);
  EXPECT_FLOAT_EQ(Rules::SpinDegrees(0, false), 1800.0f);
  // From the start the first spin lines card 7 - r up with the pointer; later spins move by r segments more.
  double wheel = 0;
  int expected = -1;
  const int draws[] = {3, 0, 5, 7, 1, 1};
  for (int i = 0; i < 6; ++i) {
    const int r = draws[i];
    wheel += Rules::SpinDegrees(r, i == 0);
    expected = i == 0 ? 7 - r : ((expected - r) % 8 + 8) % 8;
    EXPECT_EQ(Rules::WinningSegment(wheel), expected) << "spin " << i << " r " << r;
  }
  // Between two segment centres nothing is exactly under the pointer but a boundary card still is.
  EXPECT_EQ(Rules::WinningSegment(0), 7) << "cards 0 and 7 both touch the pointer: the last in order wins";
}

TEST(GiftWheelRules, GiftsAreGrantedByTypeAndStampTheTime) {
  struct Case {
    WheelGiftType type;
    int amount;
    int diamonds;
    std::uint64_t coins;
    int ball; // selected afterwards and its launch count
    int launches;
  };
  const Case cases[] = {
      {WheelGiftType::Diamond, 30, 30, 0, 0, 0},  {WheelGiftType::Gold, 5000, 0, 5000, 0, 0},
      {WheelGiftType::GoldenBall, 3, 0, 0, 1, 3}, {WheelGiftType::RedBall, 2, 0, 0, 2, 2},
      {WheelGiftType::BlueBall, 4, 0, 0, 4, 4},   {WheelGiftType::VioletBall, 1, 0, 0, 3, 1},
      {WheelGiftType::OrangeBall, 3, 0, 0, 5, 3}, {WheelGiftType::Gold, 0, 0, 0, 0, 0},
      {WheelGiftType::Diamond, -50, 0, 0, 0, 0}, // a negative amount grants nothing
  };
  for (const Case& c : cases) {
    PlatformTest::TempFolder folder;
    Engine::Preferences prefs(folder.File("prefs.json"));
    GameDatas datas(folder.File("product.sav"), prefs);
    Rules::GrantGift({c.type, c.amount}, datas, 1234);
    EXPECT_EQ(datas.diamonds(), c.diamonds) << static_cast<int>(c.type);
    EXPECT_EQ(datas.coins(), c.coins) << static_cast<int>(c.type);
    EXPECT_EQ(datas.selectedBallId(), c.ball) << static_cast<int>(c.type);
    if (c.ball) {
      EXPECT_EQ(datas.GetBallCount(c.ball), c.launches);
    }
    EXPECT_EQ(datas.lastFreeGiftTime(), 1234u) << "every gift restarts the wait";
  }
  PlatformTest::TempFolder folder;
  Engine::Preferences prefs(folder.File("prefs.json"));
  GameDatas datas(folder.File("product.sav"), prefs);
  datas.SetCoins(std::numeric_limits<std::uint64_t>::max() - 10);
  datas.SetDiamonds(std::numeric_limits<int>::max() - 5);
  Rules::GrantGift({WheelGiftType::Gold, 5000}, datas, 1);
  Rules::GrantGift({WheelGiftType::Diamond, 30}, datas, 1);
  EXPECT_EQ(datas.coins(), std::numeric_limits<std::uint64_t>::max()) << "saturates, never wraps";
  EXPECT_EQ(datas.diamonds(), std::numeric_limits<int>::max());
}

TEST(GiftWheelRules, EveryGiftsChanceAddsUpToAHundred) {
  const std::vector<WheelGift> gifts = {
      {WheelGiftType::Gold, 2000},  {WheelGiftType::GoldenBall, 3}, {WheelGiftType::Diamond, 10},
      {WheelGiftType::Gold, 2000},  {WheelGiftType::Gold, 5000},    {WheelGiftType::BlueBall, 3},
      {WheelGiftType::Diamond, 30}, {WheelGiftType::OrangeBall, 3},
  };
  Engine::Localization::Shared().SetCurrentLanguage("English");
  const auto odds = Rules::GiftOdds(gifts);
  ASSERT_EQ(odds.size(), 7u);
  EXPECT_EQ(odds[0].label, "2000 coins");
  EXPECT_DOUBLE_EQ(odds[0].percent, 25.0) << "two segments of the same gift";
  double total = 0;
  for (const auto& o : odds)
    total += o.percent;
  EXPECT_DOUBLE_EQ(total, 100.0);
}

// The chances name each gift in the player's language.
TEST(GiftWheelRules, TheChancesNameTheGiftsInThePlayersLanguage) {
  struct Row {
    const char* language;
    WheelGift gift;
    const char* label;
  } rows[] = {
      {"English", {WheelGiftType::Gold, 2000}, "2000 coins"},
      {"English", {WheelGiftType::BlueBall, 3}, "3 blue balls"},
      {"French", {WheelGiftType::Diamond, 30}, "30 diamants"},
      {"German", {WheelGiftType::OrangeBall, 3}, "3 orange Bälle"},
      {"Japanese", {WheelGiftType::Gold, 5000}, "コイン5000枚"},
      {"Japanese", {WheelGiftType::GoldenBall, 3}, "ゴールデンボール3個"},
  };
  Engine::Localization& terms = Engine::Localization::Shared();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ASSERT_TRUE(terms.SetCurrentLanguage(row.language));
    const auto odds = Rules::GiftOdds({row.gift});
    ASSERT_EQ(odds.size(), 1u);
    EXPECT_EQ(odds[0].label, row.label);
  }
  terms.SetCurrentLanguage("English");
}

TEST_F(WheelFixture, CountdownReachesReadinessWithoutReopening) {
  datas->SetLastFreeGiftTime(main->utcNow - 1795);
  Open();
  EXPECT_EQ(Countdown(), "00:00:05");
  EXPECT_FALSE(Ready());
  EXPECT_FALSE(TapControl("GiftWheelSpinButton") && wheel->turning()) << "no spin while waiting";
  Pass(3);
  EXPECT_EQ(Countdown(), "00:00:02");
  Pass(3);
  EXPECT_TRUE(Ready());
  EXPECT_FALSE(wheel->m_timeRemainingText->gameObject().activeSelf());
  // The chances are on the screen.
  auto* odds = driver.Find("Canvas/GiftWheelPanel/GiftWheelOdds");
  ASSERT_NE(odds, nullptr);
  EXPECT_NE(odds->GetComponent<Engine::UI::Text>()->text().find("12.5%"), std::string::npos);
}

TEST_F(WheelFixture, SpinGrantsTheSegmentUnderThePointerBeforeCollect) {
  datas->SetLastFreeGiftTime(0);
  wheel->drawSegment = [] { return 3; };
  Open();
  ASSERT_TRUE(Ready());
  const int diamonds = datas->diamonds();
  ASSERT_TRUE(TapControl("GiftWheelSpinButton"));
  EXPECT_TRUE(wheel->turning());
  // Back is refused while the wheel turns: the panel stays.
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(ui->currentPanel(), wheel);
  driver.Seconds(3.2);
  EXPECT_FALSE(wheel->turning());
  EXPECT_DOUBLE_EQ(wheel->wheelDegrees(), 1957.5);
  EXPECT_EQ(wheel->giftIndex(), 4);
  const WheelGift& won = config->game.wheelGifts[4];
  // Granted as the wheel stops, saved, and the wait restarted, before collect is tapped.
  EXPECT_EQ(datas->lastFreeGiftTime(), main->utcNow);
  EXPECT_GE(main->saves, 1);
  if (won.type == WheelGiftType::Gold) {
    EXPECT_EQ(datas->coins(), static_cast<std::uint64_t>(won.amount));
  }
  if (won.type == WheelGiftType::Diamond) {
    EXPECT_EQ(datas->diamonds(), diamonds + won.amount);
  }
  EXPECT_TRUE(main->Called("UpdateCurrencies") || main->Called("UpdateBall"));
  driver.Seconds(1.2);
  ASSERT_TRUE(TapControl("GiftWheelCollectButton"));
  driver.Seconds(1.2);
  // Collecting grants nothing more and starts the full wait.
  if (won.type == WheelGiftType::Gold) {
    EXPECT_EQ(datas->coins(), static_cast<std::uint64_t>(won.amount));
  }
  EXPECT_EQ(Countdown(), "00:30:00");
  EXPECT_FALSE(Ready());
  // The second spin of the scene turns by whole segments only.
  Pass(1800);
  ASSERT_TRUE(Ready());
  wheel->drawSegment = [] { return 0; };
  ASSERT_TRUE(TapControl("GiftWheelSpinButton"));
  driver.Seconds(3.2);
  EXPECT_DOUBLE_EQ(wheel->wheelDegrees(), 1957.5 + 1800);
  EXPECT_EQ(wheel->giftIndex(), 4);
}

TEST_F(WheelFixture, ClosingWhileReadyKeepsTheSpinAndAClockSetBackGivesNone) {
  datas->SetLastFreeGiftTime(0);
  Open();
  ASSERT_TRUE(Ready());
  driver.Back();
  driver.Frames(2);
  EXPECT_NE(ui->currentPanel(), wheel);
  Open();
  EXPECT_TRUE(Ready()) << "the spin was not used up";
  driver.Back();
  driver.Frames(2);
  // A gift taken "later" than the clock now reads (the clock went back a day): a full wait at most, no spin.
  datas->SetLastFreeGiftTime(main->utcNow + 86400);
  Open();
  EXPECT_FALSE(Ready());
  EXPECT_EQ(Countdown(), "00:30:00");
}

TEST_F(WheelFixture, AGiftOfNothingStillRestartsTheWait) {
  for (WheelGift& gift : config->game.wheelGifts)
    gift = {WheelGiftType::Gold, 0};
  datas->SetLastFreeGiftTime(0);
  Open();
  ASSERT_TRUE(TapControl("GiftWheelSpinButton"));
  driver.Seconds(3.2);
  EXPECT_EQ(datas->lastFreeGiftTime(), main->utcNow);
  EXPECT_EQ(datas->coins(), 0u);
}

} // namespace

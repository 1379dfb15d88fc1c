// The daily gift: granted once on a new day, refused for a clock moved back, and its popup's closing slide.
#include "CollectionTestSupport.h"

#include "screens/collection/RewardRules.h"

#include <gtest/gtest.h>

namespace CollectionTest {
namespace {

namespace Rules = Quillo::Scene::MainScene::UI::RewardRules;

constexpr std::uint32_t Jan1 = 1767225600; // 1 January 2026, 00:00 UTC
constexpr std::uint32_t Day = 86400;

struct DailyGiftTest : CollectionFixture {};

TEST_F(DailyGiftTest, TheGiftIsGrantedOnceAcrossADayBoundaryAndNeverForAClockMovedBack) {
  struct Row {
    const char* what;
    std::uint32_t lastGift, now;
    bool newDay;
    bool granted;
  } rows[] = {
      {"a minute past midnight", Jan1 - 120, Jan1 + 60, true, true},
      {"the same day, no new day", Jan1 + 60, Jan1 + 3600, false, false},
      {"clock moved back a day", Jan1 + Day + 3600, Jan1 + 3600, true, false},
      {"a week later", Jan1, Jan1 + 7 * Day, true, true},
  };
  Start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    datas->SetLastDailyGiftTime(row.lastGift);
    datas->SetDiamonds(5);
    datas->SetCoins(7);
    main->utcNow = row.now;
    bool newDay = row.newDay;
    EXPECT_EQ(Rules::GrantDailyGift(*main, newDay), row.granted);
    EXPECT_FALSE(newDay);
    EXPECT_EQ(datas->diamonds(), row.granted ? 105 : 5);
    EXPECT_EQ(datas->coins(), row.granted ? 10007u : 7u);
    EXPECT_EQ(datas->lastDailyGiftTime(), row.granted ? row.now : row.lastGift);
    EXPECT_EQ(ActiveName(), row.granted ? "DailyGiftPopup" : "");
    // Asking again the same frame pays nothing more: the new day has been used.
    EXPECT_FALSE(Rules::GrantDailyGift(*main, newDay));
    EXPECT_EQ(datas->diamonds(), row.granted ? 105 : 5);
    if (ui->activePopup()) ui->CloseActivePopup(true);
    driver.Frames(1);
  }
}

TEST_F(DailyGiftTest, ThePopupSlidesAwayBeforeClosingAndShowsAgainOnTheNextDay) {
  Start();
  int closed = 0;
  for (int day = 1; day <= 2; ++day) {
    SCOPED_TRACE(day);
    main->utcNow = Jan1 + std::uint32_t(day) * Day;
    bool newDay = true;
    ASSERT_TRUE(Rules::GrantDailyGift(*main, newDay));
    dailyGift->onClosed.Subscribe([&closed] { ++closed; });
    driver.Seconds(0.6);
    // A second gift in the same scene shows its card in place, as the first did.
    ASSERT_TRUE(TapControl("DailyGiftCloseButton"));
    EXPECT_TRUE(dailyGift->closing());
    driver.Seconds(0.6);
    EXPECT_EQ(ActiveName(), "DailyGiftPopup"); // still sliding out
    driver.Seconds(0.8);
    EXPECT_EQ(ActiveName(), "");
    EXPECT_EQ(closed, day);
    EXPECT_TRUE(main->Called("UpdateCurrencies"));
  }
  EXPECT_EQ(datas->diamonds(), 200);
}

} // namespace
} // namespace CollectionTest

// The seasonal event's calendar and reward, and its panel through the real screens.
#include "CollectionTestSupport.h"

#include "screens/collection/RewardRules.h"

#include <gtest/gtest.h>

namespace CollectionTest {
namespace {

namespace Rules = Quillo::Scene::MainScene::UI::RewardRules;

// Seconds since 1970 for a UTC date at noon.
std::uint32_t Date(int year, int month, int day) {
  // Days from civil (proleptic Gregorian), written out independently of the code under test.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = long(era) * 146097 + doe - 719468;
  return std::uint32_t(days * 86400 + 12 * 3600);
}

TEST(SeasonalEventRules, TheEventIsDueOncePerWinterAcrossTheTurnOfTheYear) {
  struct Row {
    std::uint32_t launch, lastSeen;
    bool due;
  } rows[] = {
      {Date(2024, 12, 15), Date(2023, 12, 20), true},
      {Date(2024, 12, 15), Date(2024, 1, 10), false}, // seen in January: blocks the next December too
      {Date(2025, 1, 10), Date(2024, 12, 20), false},
      {Date(2025, 1, 5), 0, true}, // never seen
      {Date(2026, 12, 31), 0, true},
      {Date(2027, 1, 1), Date(2026, 12, 31), false},
      {Date(2027, 1, 1), Date(2025, 12, 31), true},
      {Date(2026, 12, 1), Date(2025, 12, 1), true},
      {Date(2026, 11, 30), 0, false},
      {Date(2027, 2, 1), 0, false},
      {Date(2027, 1, 31), Date(2025, 1, 31), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(Rules::YearOf(row.launch)) + "-" + std::to_string(Rules::MonthOf(row.launch)) +
                 " seen " + std::to_string(Rules::YearOf(row.lastSeen)));
    EXPECT_EQ(Rules::IsSeasonalEventDue(row.launch, row.lastSeen), row.due);
  }
}

TEST(SeasonalEventRules, TheRewardGrowsWithTheUpgradePrices) {
  EXPECT_EQ(Rules::SeasonalReward(1000, 2000, 22000), 50001u);
  EXPECT_EQ(Rules::SeasonalReward(1000, 2000, 21999), 50000u);
  EXPECT_EQ(Rules::SeasonalReward(0, 0, 0), 50000u);
  EXPECT_EQ(Rules::SeasonalReward(1000000, 1000000, 500000), 50100u);
}

struct SeasonalEventTest : CollectionFixture {};

TEST_F(SeasonalEventTest, CollectingPaysOnceAndLeavingWithBackGrantsNothingButCountsAsSeen) {
  Start([this] { datas->SetDiamonds(3); });
  main->utcNow = Date(2026, 12, 24);
  const std::uint64_t reward = Rules::SeasonalReward(config->game.GetUpgradePrice(0), config->game.GetUpgradePrice(0),
                                                     config->game.GetUpgradePrice(0));
  // Left with the back key: nothing paid, the season is seen.
  ui->OpenPanel<ChristmasPanel>(true, false);
  driver.Seconds(0.6);
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(CurrentName(), "RootPanel");
  EXPECT_EQ(datas->coins(), 0u);
  EXPECT_EQ(datas->diamonds(), 3);
  EXPECT_EQ(datas->lastChristmasEventSeenTime(), main->utcNow);
  // Collected, with a second tap and a back press during the closing slide.
  datas->SetLastChristmasEventSeenTime(0);
  ui->OpenPanel<ChristmasPanel>(true, false);
  driver.Seconds(0.6);
  EXPECT_EQ(christmas->reward(), reward);
  ASSERT_TRUE(TapControl("ChristmasRewardButton"));
  christmas->GetReward();
  driver.Seconds(0.5);
  driver.Back();
  driver.Seconds(1.5);
  EXPECT_EQ(CurrentName(), "RootPanel");
  EXPECT_EQ(datas->coins(), reward);
  EXPECT_EQ(datas->diamonds(), 103);
  EXPECT_EQ(datas->GetBallCount(3), 3);
  EXPECT_EQ(datas->selectedBallId(), 3);
  EXPECT_TRUE(main->Called("UpdateBall"));
  EXPECT_EQ(datas->lastChristmasEventSeenTime(), main->utcNow);
}

} // namespace
} // namespace CollectionTest

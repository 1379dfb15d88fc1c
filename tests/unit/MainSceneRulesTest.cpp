// The main scene's end-of-game decisions on a bare player record: the temporary ball, the golden-ball gift
// and the seasonal panel's month and year tests.
#include "PlatformTempFolder.h"

#include "MainSceneTestSupport.h"
#include "app/MainSceneRules.h"
#include "data/GameDatas.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using namespace Quillo;
using namespace Quillo::MainSceneRules;

struct RulesFixture : ::testing::Test {
  PlatformTest::TempFolder folder;
  Engine::Preferences prefs{folder.File("prefs.json")};
  GameDatas datas{folder.File("product.sav"), prefs};
};

// --- temporary balls ---------------------------------------------------------------------------------------

struct BallCase {
  const char* what;
  int ball;
  bool unlockedForGood;
  int launches;
  int launchesAfter;
  int selectedAfter;
};

class TemporaryBallTest : public RulesFixture, public ::testing::WithParamInterface<BallCase> {};

TEST_P(TemporaryBallTest, OneLaunchTakenAndTheGoldenBallWhenNoneIsLeft) {
  const BallCase& c = GetParam();
  if (c.unlockedForGood) datas.UnlockBall(c.ball);
  if (c.launches > 0) datas.AddBalls(c.ball, c.launches);
  datas.SetSelectedBallId(c.ball);
  const bool changed = ConsumeTemporaryBall(datas);
  EXPECT_EQ(datas.GetBallCount(c.ball), c.launchesAfter) << c.what;
  EXPECT_EQ(datas.selectedBallId(), c.selectedAfter) << c.what;
  EXPECT_EQ(changed, c.selectedAfter != c.ball) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, TemporaryBallTest,
                         ::testing::Values(BallCase{"violet ball, last launch", 3, false, 1, 0, 1},
                                           BallCase{"violet ball, two launches", 3, false, 2, 1, 3},
                                           BallCase{"golden ball is never used up", 1, false, 2, 2, 1},
                                           BallCase{"blue ball unlocked for good keeps its launches", 4, true, 1, 1, 4},
                                           BallCase{"starting ball", 0, false, 0, 0, 0},
                                           BallCase{"red ball lent with no launch left is not taken below zero", 2,
                                                    false, 0, 0, 2}));

// --- the golden-ball gift ------------------------------------------------------------------------------------

struct GiftCase {
  const char* what;
  int sessionCount;
  bool alreadyUsedAGoldenBall;
  // Whether the gift is due at the 1st .. 6th end of game of the scene.
  std::array<bool, 6> due;
};

class GoldenBallGiftTest : public RulesFixture, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GoldenBallGiftTest, FromTheFourthEndOfGameOn) {
  const GiftCase& c = GetParam();
  datas.SetSessionCount(c.sessionCount);
  datas.SetAlreadyUsedAGoldenBall(c.alreadyUsedAGoldenBall);
  int shots = 0;
  for (std::size_t end = 0; end < c.due.size(); ++end)
    EXPECT_EQ(GoldenBallGiftDue(datas, shots), c.due[end]) << c.what << ", end of game " << end + 1;
}

constexpr std::array<bool, 6> Never{false, false, false, false, false, false};
constexpr std::array<bool, 6> FromFourth{false, false, false, true, true, true};

INSTANTIATE_TEST_SUITE_P(Table, GoldenBallGiftTest,
                         ::testing::Values(GiftCase{"third launch, never used", 3, false, FromFourth},
                                           GiftCase{"second launch, never used", 2, false, FromFourth},
                                           GiftCase{"first launch", 1, false, Never},
                                           GiftCase{"golden ball already launched", 5, true, Never}),
                         MainSceneTest::RowName<GiftCase>);

TEST_F(RulesFixture, GoldenBallGiftStopsOnceAGameWasStartedWithIt) {
  datas.SetSessionCount(3);
  int shots = 0;
  for (int i = 0; i < 4; ++i)
    GoldenBallGiftDue(datas, shots);
  datas.SetAlreadyUsedAGoldenBall(true);
  EXPECT_FALSE(GoldenBallGiftDue(datas, shots));
}

// --- the seasonal panel ------------------------------------------------------------------------------------

// 00:00 UTC of a date.
constexpr std::uint32_t Utc(int y, int m, int d) {
  // Days from civil, the inverse of the scene's own conversion, written independently.
  y -= m <= 2;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::uint32_t>(era * 146097 + doe - 719468) * 86400u;
}

static_assert(Utc(1970, 1, 1) == 0);
static_assert(Utc(2024, 12, 15) == 1734220800u);

struct SeasonCase {
  const char* what;
  SeasonalCheck check;
  bool opens;
};

SeasonalCheck Check(std::uint32_t launch, std::uint32_t seen, bool enabled = true, float realTime = 61,
                    bool video = true) {
  return {enabled, realTime, video, launch, seen};
}

class SeasonalPanelTest : public ::testing::TestWithParam<SeasonCase> {};

TEST_P(SeasonalPanelTest, MonthAndYearRules) {
  const SeasonCase& c = GetParam();
  EXPECT_EQ(SeasonalPanelDue(c.check), c.opens) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeasonalPanelTest,
    ::testing::Values(SeasonCase{"15 Dec 2024, seen 20 Dec 2023", Check(Utc(2024, 12, 15), Utc(2023, 12, 20)), true},
                      SeasonCase{"15 Dec 2024, seen 10 Jan 2024", Check(Utc(2024, 12, 15), Utc(2024, 1, 10)), false},
                      SeasonCase{"10 Jan 2025, seen 20 Dec 2024", Check(Utc(2025, 1, 10), Utc(2024, 12, 20)), false},
                      SeasonCase{"5 Jan 2025, never seen", Check(Utc(2025, 1, 5), 0), true},
                      SeasonCase{"1 Dec 2025, never seen", Check(Utc(2025, 12, 1), 0), true},
                      SeasonCase{"31 Jan 2026, seen in 2024", Check(Utc(2026, 1, 31), Utc(2024, 12, 31)), true},
                      SeasonCase{"30 Nov 2025: too early", Check(Utc(2025, 11, 30), 0), false},
                      SeasonCase{"1 Feb 2026: too late", Check(Utc(2026, 2, 1), 0), false},
                      SeasonCase{"event switched off", Check(Utc(2024, 12, 15), 0, false), false},
                      SeasonCase{"exactly one minute of play", Check(Utc(2024, 12, 15), 0, true, 60), false},
                      SeasonCase{"no video to watch", Check(Utc(2024, 12, 15), 0, true, 61, false), false}),
    MainSceneTest::RowName<SeasonCase>);

struct DateCase {
  std::uint32_t utc;
  YearMonth expected;
};

class YearMonthTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(YearMonthTest, CalendarOfUtcSeconds) {
  const YearMonth got = YearMonthOf(GetParam().utc);
  EXPECT_EQ(got.year, GetParam().expected.year);
  EXPECT_EQ(got.month, GetParam().expected.month);
}

INSTANTIATE_TEST_SUITE_P(Table, YearMonthTest,
                         ::testing::Values(DateCase{0, {1970, 1}}, DateCase{Utc(2000, 2, 29), {2000, 2}},
                                           DateCase{Utc(2000, 3, 1) - 1, {2000, 2}},
                                           DateCase{Utc(2024, 12, 31) + 86399, {2024, 12}},
                                           DateCase{4294967295u, {2106, 2}}));

TEST(YearMonth, OneMonthEarlierCrossesTheYear) {
  EXPECT_EQ(OneMonthEarlier({2025, 1}).year, 2024);
  EXPECT_EQ(OneMonthEarlier({2025, 1}).month, 12);
  EXPECT_EQ(OneMonthEarlier({2025, 12}).month, 11);
}

} // namespace

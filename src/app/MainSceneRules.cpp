#include "app/MainSceneRules.h"

#include "data/GameDatas.h"

namespace Quillo::MainSceneRules {

namespace {
constexpr int GoldenBallId = 1;
} // namespace

bool ConsumeTemporaryBall(GameDatas& datas) {
  const int ball = datas.selectedBallId();
  if (datas.IsBallUnlocked(ball) || datas.GetBallCount(ball) <= 0) return false;
  if (datas.RemoveBall(ball) > 0) return false;
  datas.SetSelectedBallId(GoldenBallId);
  datas.SetDirty(true);
  return true;
}

bool GoldenBallGiftDue(const GameDatas& datas, int& sessionShotCount) {
  if (datas.alreadyUsedAGoldenBall() || datas.sessionCount() < GoldenBallGiftSessions) return false;
  ++sessionShotCount;
  return sessionShotCount >= GoldenBallGiftShots;
}

YearMonth YearMonthOf(std::uint32_t utcSeconds) {
  // Days since 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant's public-domain algorithm.
  const long long days = static_cast<long long>(utcSeconds / 86400u);
  const long long z = days + 719468;
  const long long era = z / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month};
}

YearMonth OneMonthEarlier(YearMonth at) {
  if (at.month <= 1) return {at.year - 1, 12};
  return {at.year, at.month - 1};
}

bool SeasonalPanelDue(const SeasonalCheck& check) {
  if (!check.eventEnabled || !check.canWatchRewardedVideo) return false;
  if (!(check.realSecondsSinceStart > SeasonalMinimumRunSeconds)) return false;
  const YearMonth launch = OneMonthEarlier(YearMonthOf(check.launchUtc));
  const YearMonth seen = YearMonthOf(check.lastSeenUtc);
  return seen.year < launch.year && (launch.month == 11 || launch.month == 12);
}

} // namespace Quillo::MainSceneRules

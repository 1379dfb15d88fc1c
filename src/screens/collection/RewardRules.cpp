#include "screens/collection/RewardRules.h"

#include "data/GameDatas.h"
#include "engine/core/Log.h"
#include "screens/MainSceneOps.h"

#include <algorithm>
#include <limits>

namespace Quillo::Scene::MainScene::UI::RewardRules {

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void CivilFromDays(std::int64_t z, int& year, int& month) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

int MonthOf(std::uint32_t utc) {
  int year = 0, month = 0;
  CivilFromDays(std::int64_t(utc) / 86400, year, month);
  return month;
}

int YearOf(std::uint32_t utc) {
  int year = 0, month = 0;
  CivilFromDays(std::int64_t(utc) / 86400, year, month);
  return year;
}

bool IsSeasonalEventDue(std::uint32_t launchTime, std::uint32_t lastSeenTime) {
  int year = YearOf(launchTime);
  int month = MonthOf(launchTime) - 1; // one calendar month back
  if (month == 0) {
    month = 12;
    --year;
  }
  return (month == 11 || month == 12) && YearOf(lastSeenTime) < year;
}

std::uint64_t SeasonalReward(std::uint64_t strengthPrice, std::uint64_t speedPrice, std::uint64_t bouncePrice) {
  return (strengthPrice + speedPrice + bouncePrice) / 25000 + 50000;
}

bool GrantDailyGift(Quillo::Screens::IMainScene& main, bool& newDay) {
  if (!newDay) return false;
  GameDatas& datas = main.datas();
  const std::uint32_t now = main.UtcTime();
  const std::uint32_t last = datas.lastDailyGiftTime();
  newDay = false;
  if (now < last) {
    Engine::Log::Warn("dailygift", "the clock reads {} s, before the last daily gift at {} s; no gift until then", now,
                      last);
    return false;
  }
  datas.SetLastDailyGiftTime(now);
  datas.SetDiamonds(static_cast<int>(
      std::min<long long>(static_cast<long long>(datas.diamonds()) + DailyGiftDiamonds,
                          std::numeric_limits<int>::max()))); // a save at the top of the range stays there
  datas.SetCoins(datas.coins() + DailyGiftCoins);
  datas.SaveDatas();
  main.OpenPopupNamed(Quillo::Screens::ScreenNames::DailyGiftPopup);
  return true;
}

} // namespace Quillo::Scene::MainScene::UI::RewardRules

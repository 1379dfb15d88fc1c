#pragma once
// The calendar rules of the reward screens, apart from the screens so the main panel and the main scene can
// ask them and tests can walk them day by day.
#include <cstdint>

namespace Quillo::Screens {
class IMainScene;
}

namespace Quillo::Scene::MainScene::UI::RewardRules {

inline constexpr int DailyGiftDiamonds = 100;
inline constexpr std::uint64_t DailyGiftCoins = 10000;

// Calendar month (1..12) and year of a UTC time in seconds since 1970.
int MonthOf(std::uint32_t utc);
int YearOf(std::uint32_t utc);

// The seasonal event is offered when the launch, moved back one calendar month, falls in November or
// December (launches from 1 December to 31 January) and the event was last seen in an earlier year than that
// moved-back launch: one showing per winter, across the turn of the year.
bool IsSeasonalEventDue(std::uint32_t launchTime, std::uint32_t lastSeenTime);

// The seasonal reward: (sum of the three upgrade prices at their current levels) / 25000 + 50000 coins.
std::uint64_t SeasonalReward(std::uint64_t strengthPrice, std::uint64_t speedPrice, std::uint64_t bouncePrice);

// The daily gift, when the clock says a new day has come: 100 diamonds and 10,000 coins to the selected
// world, the gift's time stored, the data saved, and DailyGiftPopup opened. Not granted (and logged) when the
// clock reads earlier than the last gift: a clock moved back must not pay the same day twice. True when
// granted; `newDay` is cleared when the gift is granted or refused for a clock moved back.
bool GrantDailyGift(Quillo::Screens::IMainScene& main, bool& newDay);

} // namespace Quillo::Scene::MainScene::UI::RewardRules

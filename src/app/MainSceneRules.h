#pragma once
// The main scene's small decisions at the end of a game, kept apart from the scene so that each can be tried
// on a bare player record: the launch a temporary ball costs, the golden-ball gift, and whether the seasonal
// panel is due.
#include <cstdint>

namespace Quillo {

class GameDatas;

namespace MainSceneRules {

// A game was played with the selected ball: a ball that is lent for a number of launches (not unlocked for
// good) loses one; when its last launch is gone the golden ball (1) is selected instead. True when the
// selection changed.
bool ConsumeTemporaryBall(GameDatas& datas);

// The golden-ball gift, asked once per end of game. A player who has never launched the golden ball, from the
// second launch of the application on, earns one golden-ball launch at the fourth end of game of a scene and at
// every one after it (until a game is started with the golden ball). `sessionShotCount` counts those ends of
// game and lives as long as the scene. True when the gift is due now.
bool GoldenBallGiftDue(const GameDatas& datas, int& sessionShotCount);
inline constexpr int GoldenBallGiftShots = 4;
inline constexpr int GoldenBallGiftSessions = 2;

// The seasonal panel: offered when the event is on, the game has run more than a minute, a video can be
// watched, and the launch date moved back one calendar month falls in November or December of a year later
// than the year the panel was last seen in (so launches from 1 December to 31 January qualify, and a panel
// seen in January also blocks the December that follows).
struct SeasonalCheck {
  bool eventEnabled = false;
  float realSecondsSinceStart = 0;
  bool canWatchRewardedVideo = false;
  std::uint32_t launchUtc = 0;   // seconds since 1970, UTC
  std::uint32_t lastSeenUtc = 0; // 0: never seen (it reads as 1970)
};
bool SeasonalPanelDue(const SeasonalCheck& check);
inline constexpr float SeasonalMinimumRunSeconds = 60;

// Calendar year and month (1..12) of a UTC time, and the same moved back one month.
struct YearMonth {
  int year = 1970;
  int month = 1;
};
YearMonth YearMonthOf(std::uint32_t utcSeconds);
YearMonth OneMonthEarlier(YearMonth at);

} // namespace MainSceneRules
} // namespace Quillo

#pragma once
// The gift wheel's arithmetic, apart from its pictures: the half-hour wait, how far a spin turns the wheel,
// which segment stops under the pointer, what a segment grants and the chance of each gift.
#include "data/GameConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillo {
class GameDatas;
}

namespace Quillo::Screens::GiftWheelRules {

inline constexpr std::int64_t FreeGiftWait = 1800; // seconds between two free spins
inline constexpr int SegmentCount = 8;
inline constexpr float SegmentDegrees = 45;

// Degrees a spin with draw `r` (0..7) turns the wheel: five full turns, then r segments, plus half a segment on
// the first spin since the scene started (it lines the segment centres up with the pointer).
float SpinDegrees(int r, bool firstSpin);
// Rotation of segment card i inside the wheel: centred in its segment.
float CardAngle(int i);
// The card under the pointer when the wheel has turned `wheelDegrees`: the last card whose angle on screen is
// within half a segment of 0; -1 when none is (the wheel stopped between two segments).
int WinningSegment(double wheelDegrees);

// The ball id a ball gift grants (GoldenBall 1, RedBall 2, VioletBall 3, BlueBall 4, OrangeBall 5); -1 for coins
// and diamonds.
int BallIdOf(WheelGiftType type);

// What granting did, for the caller's refreshes.
struct Grant {
  bool currencies = false; // coins or diamonds changed
  bool ball = false;       // a ball was added and selected
};
// Grants `gift` to the player's data and stamps `lastFreeGiftTime` with `utcNow`, whatever the gift (a gift of
// 0 still restarts the wait). A negative amount grants nothing; sums saturate instead of wrapping.
Grant GrantGift(const WheelGift& gift, GameDatas& datas, std::uint32_t utcNow);

// One line per distinct gift of the wheel, in wheel order: its label and its chance in percent (segments with
// the same gift add up), e.g. {"2000 coins", 12.5}.
struct Odds {
  std::string label;
  double percent = 0;
};
std::vector<Odds> GiftOdds(const std::vector<WheelGift>& gifts);
// "x2000" as the segment cards show it.
std::string AmountText(int amount);

} // namespace Quillo::Screens::GiftWheelRules

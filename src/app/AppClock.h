#pragma once
// The calendar rules behind the daily gift, the consecutive-days count and the offline earnings: what a launch
// and a resume change in the player's clock values. Pure functions of the stored times and "now", so every
// date edge (midnight, the year turn, a clock before 1970 or one set back) can be tried without waiting.
#include <cstdint>

namespace Quillo::AppClock {

// Unsigned seconds since 1970 from the wall clock. A clock set before 1970 gives a negative count, which
// wraps the way a signed 32-bit value read as unsigned would (the stored times keep that format).
std::uint32_t ToUtcTime(std::int64_t secondsSince1970);

// Day of the year in UTC, 1 to 366.
int DayOfYear(std::uint32_t utc);

// A span shown to the player (or paid as offline earnings): whole seconds from `from` to `to`, never
// negative. A clock that went back, or one that reads before 1970 (its wrapped value would make an absence
// of a century), gives 0.
std::int64_t SpanSeconds(std::uint32_t from, std::uint32_t to, bool clockValid = true);

struct StoredTimes {
  std::uint32_t firstApplicationLaunchTime = 0;
  std::uint32_t lastApplicationLaunchTime = 0;
  std::uint32_t lastApplicationQuitTime = 0;
  std::uint32_t lastDailyGiftTime = 0;
  std::uint32_t consecutiveDaysLaunches = 0;
};

struct ClockValues {
  StoredTimes stored;                    // the record after the step
  std::uint32_t utcLaunchTime = 0;       // launch only
  std::int64_t timeSinceFirstLaunch = 0; // seconds, launch only
  std::int64_t timeSinceLastAppQuit = 0; // seconds
  bool newDay = false;                   // a daily gift became due in this step
};

// At launch: the first launch time, the new-day test against the last daily gift, the consecutive days
// against the last launch (day numbers without the year, so 31 December -> 1 January leaves the count), the
// absence since the last quit. `clockValid` is false when the wall clock read before 1970.
ClockValues OnLaunch(const StoredTimes& stored, std::uint32_t now, bool clockValid = true);
// Back in the foreground: the last launch time, the new-day test against the last pause, the absence.
ClockValues OnResume(const StoredTimes& stored, std::uint32_t now, bool clockValid = true);

} // namespace Quillo::AppClock

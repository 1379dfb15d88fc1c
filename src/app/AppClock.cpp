#include "app/AppClock.h"

#include <ctime>
#include <limits>

namespace Quillo::AppClock {

std::uint32_t ToUtcTime(std::int64_t secondsSince1970) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(secondsSince1970 & 0xffffffffLL));
}

int DayOfYear(std::uint32_t utc) {
  const std::time_t t = static_cast<std::time_t>(utc);
  std::tm parts{};
  gmtime_r(&t, &parts);
  return parts.tm_yday + 1;
}

std::int64_t SpanSeconds(std::uint32_t from, std::uint32_t to, bool clockValid) {
  if (!clockValid || to < from) return 0;
  return static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
}

ClockValues OnLaunch(const StoredTimes& stored, std::uint32_t now, bool clockValid) {
  ClockValues v;
  v.stored = stored;
  if (v.stored.firstApplicationLaunchTime == 0) v.stored.firstApplicationLaunchTime = now;
  v.timeSinceFirstLaunch = SpanSeconds(v.stored.firstApplicationLaunchTime, now, clockValid);
  v.utcLaunchTime = now;
  if (DayOfYear(stored.lastDailyGiftTime) != DayOfYear(now)) v.newDay = true;
  const int d = DayOfYear(now) - DayOfYear(stored.lastApplicationLaunchTime);
  // The count is read from the save: it stays at the largest it can hold rather than wrap to none.
  if (d == 1 && v.stored.consecutiveDaysLaunches < std::numeric_limits<std::uint32_t>::max())
    ++v.stored.consecutiveDaysLaunches;
  else if (d >= 2)
    v.stored.consecutiveDaysLaunches = 1;
  v.timeSinceLastAppQuit =
      stored.lastApplicationQuitTime != 0 ? SpanSeconds(stored.lastApplicationQuitTime, now, clockValid) : 0;
  // The launch counts as the last launch: without it the consecutive days would only ever grow through
  // resumes, and a player who closes the game every evening would be back at 1 each morning.
  v.stored.lastApplicationLaunchTime = now;
  return v;
}

ClockValues OnResume(const StoredTimes& stored, std::uint32_t now, bool clockValid) {
  ClockValues v;
  v.stored = stored;
  v.stored.lastApplicationLaunchTime = now;
  if (DayOfYear(stored.lastApplicationQuitTime) != DayOfYear(now)) v.newDay = true;
  v.timeSinceLastAppQuit = SpanSeconds(stored.lastApplicationQuitTime, now, clockValid);
  return v;
}

} // namespace Quillo::AppClock

// The calendar rules of a launch and a resume: daily gift, consecutive days, absences, odd clocks.
#include "app/AppClock.h"
#include "sdk/OVCulture.h"

#include <gtest/gtest.h>

namespace {

using namespace Quillo::AppClock;

// Seconds since 1970 for a UTC date. The hour defaults to noon, which keeps rows that give only a
// date well away from midnight.
std::uint32_t At(int year, int month, int day, int hour = 12, int minute = 0) {
  return static_cast<std::uint32_t>(Orvane::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60);
}

TEST(AppClock, DayOfYearCountsFromOneInUtc) {
  EXPECT_EQ(DayOfYear(At(2025, 1, 1, 0, 0)), 1);
  EXPECT_EQ(DayOfYear(At(2025, 1, 1, 23, 59)), 1);
  EXPECT_EQ(DayOfYear(At(2025, 1, 2, 0, 0)), 2);
  EXPECT_EQ(DayOfYear(At(2025, 12, 31)), 365);
  EXPECT_EQ(DayOfYear(At(2024, 12, 31)), 366);
  // A time that was never stored is 0, which reads as 1 January 1970, day 1. The rows for a first
  // launch and for a gift never taken follow from this.
  EXPECT_EQ(DayOfYear(0), 1);
}

TEST(AppClock, ConsecutiveDaysAtLaunch) {
  struct Case {
    const char* what;
    std::uint32_t lastLaunch, now, before, after;
  };
  const Case cases[] = {
      {"same day", At(2025, 3, 10, 8), At(2025, 3, 10, 22), 4, 4},
      {"next day", At(2025, 3, 10, 23, 59), At(2025, 3, 11, 0, 1), 4, 5},
      {"two days later", At(2025, 3, 10), At(2025, 3, 12), 4, 1},
      {"a month later", At(2025, 3, 10), At(2025, 4, 10), 4, 1},
      {"year turn leaves the count", At(2025, 12, 31, 22), At(2026, 1, 1, 9), 4, 4},
      {"a year later on the same date", At(2025, 3, 10), At(2026, 3, 10), 4, 4},
      {"clock set back a day", At(2025, 3, 11), At(2025, 3, 10), 4, 4},
      {"first launch on 2 January", 0, At(2025, 1, 2), 0, 1},
      {"first launch later in the year", 0, At(2025, 6, 1), 0, 1},
      {"next day at the largest count a save can hold", At(2025, 3, 10), At(2025, 3, 11), 4294967295u, 4294967295u},
  };
  for (const Case& c : cases) {
    StoredTimes s;
    s.firstApplicationLaunchTime = At(2024, 1, 5);
    s.lastApplicationLaunchTime = c.lastLaunch;
    s.consecutiveDaysLaunches = c.before;
    const ClockValues v = OnLaunch(s, c.now);
    EXPECT_EQ(v.stored.consecutiveDaysLaunches, c.after) << c.what;
    EXPECT_EQ(v.stored.lastApplicationLaunchTime, c.now) << c.what;
  }
}

TEST(AppClock, NewDayAtLaunchLooksAtTheDailyGiftAndOnResumeAtThePause) {
  struct Case {
    const char* what;
    bool resume;
    std::uint32_t reference, now;
    bool newDay;
  };
  // Day numbers are compared here too: 5 May is day 125 in both 2025 and 2026, so a gift taken a
  // year earlier counts as today's. With no gift stored the reference is day 1, so only 1 January
  // gives no new day.
  const Case cases[] = {
      {"gift taken today", false, At(2025, 5, 5, 9), At(2025, 5, 5, 21), false},
      {"gift taken yesterday", false, At(2025, 5, 4, 23), At(2025, 5, 5, 1), true},
      {"gift on the same date a year ago", false, At(2025, 5, 5), At(2026, 5, 5), false},
      {"never took a gift", false, 0, At(2025, 5, 5), true},
      {"never took a gift, 1 January", false, 0, At(2025, 1, 1), false},
      {"pause before midnight, resume after", true, At(2025, 5, 5, 23, 50), At(2025, 5, 6, 0, 10), true},
      {"pause and resume the same day", true, At(2025, 5, 5, 10), At(2025, 5, 5, 11), false},
  };
  for (const Case& c : cases) {
    StoredTimes s;
    // Each row fills just the one time its call compares with: a resume looks at the quit time, a
    // launch at the gift.
    if (c.resume)
      s.lastApplicationQuitTime = c.reference;
    else
      s.lastDailyGiftTime = c.reference;
    const ClockValues v = c.resume ? OnResume(s, c.now) : OnLaunch(s, c.now);
    EXPECT_EQ(v.newDay, c.newDay) << c.what;
  }
}

TEST(AppClock, FirstLaunchStartsEveryClock) {
  const std::uint32_t now = At(2025, 7, 14);
  const ClockValues v = OnLaunch({}, now);
  EXPECT_EQ(v.stored.firstApplicationLaunchTime, now);
  EXPECT_EQ(v.timeSinceFirstLaunch, 0);
  // With no quit time stored the absence is 0, not the whole span since 1970.
  EXPECT_EQ(v.timeSinceLastAppQuit, 0);
  EXPECT_EQ(v.utcLaunchTime, now);
  EXPECT_TRUE(v.newDay);
}

TEST(AppClock, AbsencesAreNeverNegativeNorWrapped) {
  struct Case {
    const char* what;
    std::uint32_t lastQuit, now;
    bool clockValid;
    std::int64_t span;
  };
  // The huge row gives 4294967279 s, too much for a signed 32-bit number, so the span has to be 64
  // bits wide. An hour before 1970 wraps to 4294963696, later than any stored date; only the
  // clockValid flag keeps that from becoming an absence of many decades.
  const Case cases[] = {
      {"an hour", At(2025, 1, 1, 10), At(2025, 1, 1, 11), true, 3600},
      {"clock went back between pause and resume", At(2025, 1, 1, 11), At(2025, 1, 1, 10), true, 0},
      {"huge absence", 1, 0xfffffff0u, true, static_cast<std::int64_t>(0xfffffff0u) - 1},
      {"clock before 1970 (wrapped now)", At(2025, 1, 1), ToUtcTime(-3600), false, 0},
      {"same second", At(2025, 1, 1), At(2025, 1, 1), true, 0},
  };
  for (const Case& c : cases) {
    StoredTimes s;
    s.lastApplicationQuitTime = c.lastQuit;
    s.firstApplicationLaunchTime = c.lastQuit;
    const ClockValues resume = OnResume(s, c.now, c.clockValid);
    EXPECT_EQ(resume.timeSinceLastAppQuit, c.span) << c.what;
    const ClockValues launch = OnLaunch(s, c.now, c.clockValid);
    EXPECT_EQ(launch.timeSinceLastAppQuit, c.span) << c.what;
    EXPECT_GE(launch.timeSinceFirstLaunch, 0) << c.what;
  }
}

TEST(AppClock, AClockBefore1970WrapsLikeASigned32BitValue) {
  EXPECT_EQ(ToUtcTime(0), 0u);
  EXPECT_EQ(ToUtcTime(-1), 0xffffffffu);
  EXPECT_EQ(ToUtcTime(-86400), 0xffffffffu - 86400u + 1u);
  EXPECT_EQ(ToUtcTime(1'700'000'000), 1'700'000'000u);
  // Only the low 32 bits are kept, so 2^32 + 5 becomes 5.
  EXPECT_EQ(ToUtcTime(0x100000005LL), 5u);
}

} // namespace

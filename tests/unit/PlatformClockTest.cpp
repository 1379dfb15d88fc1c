/*
 * Checks the clock against time sources and time zones that the tests choose, then how the data
 * folder forms its paths. A test installs a source with SetSource or Fake and reads UtcNow or
 * LocalNow; local time is UTC plus the offset that TZ gives for that moment, so a TimeZone object
 * must be alive while it is read. Both the source and TZ reach beyond a single test, so TearDown
 * and the TimeZone destructor put them back.
 */
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace Clock = Engine::Clock;

namespace {

// Sets TZ for one test and puts the old value back afterwards. POSIX rule strings, so the test needs no
// time-zone database on the machine.
constexpr const char* Paris = "CET-1CEST,M3.5.0,M10.5.0/3";
// POSIX counts offsets west of Greenwich as positive: EST5 is UTC-5, and JST-9 below is UTC+9.
constexpr const char* NewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* Tokyo = "JST-9";

class TimeZone final {
public:
  explicit TimeZone(const char* tz) {
    // The old value is copied before setenv, which may overwrite the string that getenv returned.
    // m_had tells a TZ that was unset from one that was empty, so the destructor can restore
    // either.
    if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (m_had)
      ::setenv("TZ", m_old.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

private:
  std::string m_old;
  bool m_had = false;
};

class PlatformClock : public ::testing::Test {
protected:
  // One test's source refers to a local variable of that test, so it must not be left for a later
  // test to call.
  void TearDown() override { Clock::SetSource(nullptr); }
};

TEST_F(PlatformClock, SystemClockByDefault) {
  Clock::SetSource(nullptr);
  std::int64_t system =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(std::abs(Clock::UtcNow() - system), 1);
}

TEST_F(PlatformClock, FakeStartsWhereToldAndRunsOn) {
  Clock::Fake(86'400 * 365);
  std::int64_t first = Clock::UtcNow();
  EXPECT_GE(first, 86'400 * 365);
  EXPECT_LE(first, 86'400 * 365 + 1); // it has only just been set
  EXPECT_GE(Clock::UtcNow(), first) << "never runs backwards";

  Clock::Fake(1'000, /*frozen=*/true);
  EXPECT_EQ(Clock::UtcNow(), 1'000);
}

TEST_F(PlatformClock, InjectedSourceDrivesUtcAndLocal) {
  TimeZone paris(Paris);
  std::int64_t now = 1'704'067'200; // 2024-01-01 00:00 UTC, winter time in Paris
  Clock::SetSource([&now] { return now; });
  EXPECT_EQ(Clock::UtcNow(), now);
  EXPECT_EQ(Clock::LocalNow(), now + 3600);
  now = 1'719'792'000; // 2024-07-01 00:00 UTC, summer time
  EXPECT_EQ(Clock::LocalNow(), now + 7200);
}

TEST_F(PlatformClock, LocalOffsetFollowsTheTimeZone) {
  struct Case {
    const char* tz;
    std::int64_t utc;
    std::int64_t offset;
  };
  const Case cases[] = {
      {"UTC0", 1'704'067'200, 0},
      {Tokyo, 1'704'067'200, 9 * 3600},
      {NewYork, 1'704'067'200, -5 * 3600},
      {NewYork, 1'719'792'000, -4 * 3600},
      {Paris, 1'711'846'800, 2 * 3600}, // 2024-03-31 01:00 UTC: summer time has just begun
      {Paris, 1'711'846'799, 3600},     // one second earlier it had not
      {Paris, -86'400, 3600},           // before 1970 still works
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " at " + std::to_string(c.utc));
    TimeZone zone(c.tz);
    EXPECT_EQ(Clock::LocalOffset(c.utc), c.offset);
  }
}

TEST(PlatformDataFolder, OverrideIsCreatedAndEndsWithASlash) {
  PlatformTest::TempFolder dir;
  std::string wanted = dir.File("deep/data");
  Engine::DataFolder::Init(wanted);
  EXPECT_EQ(Engine::DataFolder::Path(), wanted + "/");
  EXPECT_EQ(Engine::DataFolder::File("product.sav"), wanted + "/product.sav");
  EXPECT_TRUE(Engine::Files::EnsureDirectory(wanted)) << "the folder exists";
  Engine::DataFolder::Init(wanted + "/"); // no doubled slash
  EXPECT_EQ(Engine::DataFolder::Path(), wanted + "/");
}

} // namespace

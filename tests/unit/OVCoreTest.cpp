/*
 * Launches the whole SDK in a test environment and checks what the core module keeps between
 * launches and what it reports at start-up. Preferences and the analytics file live on in one
 * environment, so calling Launch again plays the next session of the same player, and moving the
 * clock between launches sets the days that have passed. Each launch is stepped frame by frame
 * until the core has settled; only then are the session number, the dates and the reported events
 * read. No remote configuration address is set here, so the fetch fails in each launch and the
 * core settles without success.
 */
#include "sdk/OVCore.h"
#include "engine/platform/Clock.h"
#include "sdk/OVCulture.h"
#include "sdk/OrvaneSDK.h"
#include "support/LogCapture.h"
#include "support/SdkTestEnvironment.h"

#include <gtest/gtest.h>

using namespace Orvane;
using QuilloTest::LogCapture;
using QuilloTest::SdkTestEnvironment;

namespace {
// Existing may give null, hence the check before use. COMPLETED means settled, not successful: the
// start-up report below lists the core as False although this returned true.
bool CoreDone() {
  OVCore* core = OVCore::Existing();
  return core && core->initializationStatus() == InitializationStatus::COMPLETED;
}
} // namespace

TEST(OVCore, LaunchCounterAndConnectionDatesCarryAcrossLaunches) {
  SdkTestEnvironment env;
  LogCapture log;
  ASSERT_TRUE(env.Launch().FramesUntil(CoreDone, 10));
  EXPECT_EQ(OrvaneSDK::CurrentSessionNumber(), 1);
  EXPECT_TRUE(OrvaneSDK::IsFirstConnection());
  // Kept to compare with after the second launch, which must leave the first date alone.
  const std::string firstDate = env.prefs().GetString("dateFirstCo");
  EXPECT_EQ(firstDate, FormatInvariantDateTime(Engine::Clock::LocalNow()));
  EXPECT_EQ(firstDate.substr(0, 6), "05/31/") << "local date, month first";
  EXPECT_TRUE(log.Contains("[OV SDK] Save Date First Connection : " + firstDate));
  EXPECT_TRUE(log.Contains("[OV SDK] Session #: 1"));
  EXPECT_EQ(env.DesignEvents("HardwareInfo").size(), 1u);

  // Three days and one hour later: only whole days count, so the spare hour must not turn 3 into
  // 4.
  env.SetUtc(env.utc() + 3 * 86400 + 3600);
  ASSERT_TRUE(env.Launch().FramesUntil(CoreDone, 10));
  EXPECT_EQ(OrvaneSDK::CurrentSessionNumber(), 2);
  EXPECT_FALSE(OrvaneSDK::IsFirstConnection());
  EXPECT_EQ(OrvaneSDK::DaysSinceFirstCo(), 3);
  // Equal to the days since the first connection, because the first launch is also the previous
  // one.
  EXPECT_EQ(OrvaneSDK::DaysSinceLastCo(), 3);
  EXPECT_EQ(env.prefs().GetString("dateFirstCo"), firstDate);
  // The last date moves with each launch, so the next launch measures from this one.
  EXPECT_NE(env.prefs().GetString("dateLastCo"), firstDate);
  EXPECT_TRUE(log.Contains("[OV SDK] Day since first connection : 3"));
  EXPECT_TRUE(log.Contains("[OV SDK] Session #: 2"));
  EXPECT_EQ(env.DesignEvents("HardwareInfo").size(), 1u) << "only the first launch reports the hardware";
  EXPECT_EQ(env.DesignEvents("SDKLoadComplete").size(), 2u) << "every launch reports the start-up";

  // Now 4 days and 1 hour after the first launch but exactly 1 day after the second, which tells
  // the two counters apart.
  env.SetUtc(env.utc() + 86400);
  ASSERT_TRUE(env.Launch().FramesUntil(CoreDone, 10));
  EXPECT_EQ(OrvaneSDK::CurrentSessionNumber(), 3);
  EXPECT_EQ(OrvaneSDK::DaysSinceFirstCo(), 4);
  EXPECT_EQ(OrvaneSDK::DaysSinceLastCo(), 1);
}

TEST(OVCore, TheHardwareReportAndTheStartUpReportCarryTheirFields) {
  SdkTestEnvironment env;
  ASSERT_TRUE(env.Launch().FramesUntil(CoreDone, 10));
  auto hardware = env.DesignEvents("HardwareInfo");
  ASSERT_EQ(hardware.size(), 1u);
  const auto& fields = hardware[0]["fields"]["customFields"];
  // Only the presence of the keys is checked, since their values depend on the machine that runs
  // the test.
  for (const char* key :
       {"Type", "Model", "Name", "SystemMemory", "GraphicsMemory", "ProcessorCount", "ProcessorFrequency"})
    EXPECT_TRUE(fields.contains(key)) << key;
  EXPECT_GT(fields["ProcessorCount"].get<int>(), 0);
  EXPECT_EQ(env.DesignEvents("HardwareInfo", "GameAnalytics").size(), 1u) << "each analytics service records it";

  auto startUp = env.DesignEvents("SDKLoadComplete");
  ASSERT_EQ(startUp.size(), 1u);
  EXPECT_EQ(startUp[0]["fields"]["value"], 0.0);
  const auto& modules = startUp[0]["fields"]["customFields"];
  // The keys are gathered in the order they were written, because the order of the modules is part
  // of what is tested.
  std::vector<std::string> ids;
  for (auto it = modules.begin(); it != modules.end(); ++it)
    ids.push_back(it.key());
  // Without an A/B-test address the remote configuration fails, and with it the core.
  const std::pair<const char*, const char*> expected[] = {
      {"com.orvane.core", "1.0.0:False"},
      {"com.orvane.remoteconfig", "1.0.0:False"},
      {"com.orvane.kv.remoteconfig", "1.0.0:False"},
      {"com.orvane.kv.remoteconfig.attribution", "1.0.0:True"},
      {"com.orvane.analytics", "1.0.0:True"},
      {"com.orvane.analytics.firebase", "1.0.0:True"},
      {"com.orvane.analytics.gameanalytics", "1.0.0:True"},
      {"com.orvane.mediation", "1.0.0:True"},
      {"com.orvane.attribution", "1.0.0:True"},
      {"com.orvane.ingameads", "1.0.0:True"},
      {"com.orvane.consent", "1.0.0:True"},
  };
  // This has to stop the test on a mismatch, as the loop below indexes ids by the position in the
  // expected list.
  ASSERT_EQ(modules.size(), std::size(expected));
  std::size_t i = 0;
  // A value joins the module's version and whether it initialized. The failed fetch shows as False
  // in the fetcher and in both modules above it, while the fetcher's own child and the other
  // branches stay True.
  for (const auto& [id, value] : expected) {
    EXPECT_EQ(ids[i++], id) << "the core first, then depth first";
    EXPECT_EQ(modules[id], value) << id;
  }
}

TEST(OVCore, TheWholeTreeStartsInItsFirstFrame) {
  SdkTestEnvironment env;
  LogCapture log;
  auto& driver = env.Launch();
  // One frame must be enough for all eleven modules; a module that began to wait for a later frame
  // would break the next check.
  driver.Frames(1);
  EXPECT_TRUE(CoreDone()) << "no module waits on anything here, not even the failed fetch";
  const char* names[] = {"SDK",         "RemoteConfig", "KV RemoteConfig", "KV RemoteConfigNetworkAttribution",
                         "Analytics",   "Firebase",     "GameAnalytics",   "Mediation",
                         "Attribution", "InGameAds",    "Consent"};
  for (const char* name : names)
    EXPECT_TRUE(log.Contains(std::string("[OV ") + name + "] [1.0.0] Initialization started...")) << name;
  // The failure is logged as an error by the core, yet does not keep it from completing.
  EXPECT_TRUE(log.Contains("[OV SDK] RemoteConfig is init : False", "error"));
}

// The launch counter is read from the preferences file, which anyone can edit: it saturates instead of
// wrapping (a signed overflow, and a negative session number after it), and a negative one restarts at 1.
TEST(OVCore, TheLaunchCounterReadFromTheFileSaturates) {
  SdkTestEnvironment env;
  struct Case {
    int stored;
    int expected;
  };
  // 2147483646 can still take one more and becomes 2147483647, which then stays where it is; -5
  // and the lowest int both give 1. The lowest int is written as a subtraction because 2147483648
  // does not fit an int literal.
  for (const Case c :
       {Case{2147483647, 2147483647}, Case{2147483646, 2147483647}, Case{-5, 1}, Case{-2147483647 - 1, 1}}) {
    // The launch of the previous case has to end before its file is replaced; on the first pass
    // there is none to end.
    env.EndLaunch(); // the file is written as a player (or anyone) left it
    env.WriteDataFile("prefs.json", "{\"CurrentSessionNumber\": " + std::to_string(c.stored) + "}");
    ASSERT_TRUE(env.Launch().FramesUntil(CoreDone, 10));
    EXPECT_EQ(OrvaneSDK::CurrentSessionNumber(), c.expected) << "stored " << c.stored;
    // The corrected number must also be stored, not only reported, or the next launch would start
    // from the bad one again.
    EXPECT_EQ(env.prefs().GetInt("CurrentSessionNumber"), c.expected) << "stored " << c.stored;
  }
}

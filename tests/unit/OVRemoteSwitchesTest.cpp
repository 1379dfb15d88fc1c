// The game switches from the analytics platform's remote configuration (ExampleRemoteConfigABtests).
#include "sdk/ExampleRemoteConfigABtests.h"
#include "support/LogCapture.h"
#include "support/SdkTestEnvironment.h"

#include <gtest/gtest.h>

using namespace Orvane;
using QuilloTest::LogCapture;
using QuilloTest::SdkTestEnvironment;

// The settings file is written before Launch so the fetch can find it. The frame counts then
// separate a fetch that has started (one frame) from one whose values have been copied in (three).
TEST(OVRemoteSwitches, PublishedSwitchesArriveAfterTheFetchSettles) {
  SdkTestEnvironment env;
  LogCapture log;
  // The two switches are published in different forms, a JSON true and the string "1", and both
  // must read as on. "Other" matches neither switch.
  env.WriteDataFile("analyticsRemoteConfig.json", R"({"ShowUpgrade": true, "ShowRondomChar": "1", "Other": 3})");
  env.Launch();
  ExampleRemoteConfigABtests* switches = ExampleRemoteConfigABtests::Current();
  ASSERT_NE(switches, nullptr);
  env.driver().Frames(1);
  EXPECT_TRUE(log.Contains("[remote-switches] Fetching data..."));
  EXPECT_FALSE(switches->ShowUpgrade) << "off until the fetch has been copied in";
  EXPECT_FALSE(switches->isFirebaseInitialized);
  env.driver().Frames(2);
  EXPECT_TRUE(switches->isFirebaseInitialized);
  EXPECT_TRUE(switches->ShowUpgrade);
  EXPECT_TRUE(switches->ShowRondomChar);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));
}

TEST(OVRemoteSwitches, NothingPublishedOrUnreadableLeavesBothOff) {
  struct Case {
    const char* file; // nullptr: no file
    const char* logged;
  };
  // In order: no file, which still counts as a successful fetch; text that is not JSON; valid JSON
  // that is an array instead of an object; and an object whose value cannot be read as on or off.
  const Case cases[] = {{nullptr, "Fetch completed successfully!"},
                        {"{broken", "Fetch failed for unknown reason"},
                        {"[true]", "Fetch encountered an error."},
                        {R"({"ShowUpgrade": "maybe"})", "is not a switch"}};
  for (const Case& c : cases) {
    // Environment and log are new for each case, so a message from an earlier case cannot satisfy
    // this one's check.
    SdkTestEnvironment env;
    LogCapture log;
    if (c.file) env.WriteDataFile("analyticsRemoteConfig.json", c.file);
    env.Launch();
    env.driver().Frames(3);
    ExampleRemoteConfigABtests* switches = ExampleRemoteConfigABtests::Current();
    // The flag means the fetch has ended, not that it succeeded: it is set in the failing cases
    // too.
    EXPECT_TRUE(switches->isFirebaseInitialized) << (c.file ? c.file : "none");
    EXPECT_FALSE(switches->ShowUpgrade);
    EXPECT_FALSE(switches->ShowRondomChar);
    EXPECT_TRUE(log.Contains(c.logged)) << (c.file ? c.file : "none") << "\n" << log.All();
  }
}

TEST(OVRemoteSwitches, EveryWayAFetchCanEndIsLogged) {
  SdkTestEnvironment env;
  LogCapture log;
  env.Launch(false);
  ExampleRemoteConfigABtests* switches = ExampleRemoteConfigABtests::FindOrCreate();
  using P = OVPlatformRemoteConfig;
  // Calling OnFetchEnded directly produces endings that a settings file does not bring about.
  switches->OnFetchEnded(P::TaskEnd::Canceled, {P::LastFetchStatus::Pending, P::FailureReason::None, 0, 0});
  EXPECT_TRUE(log.Contains("Fetch canceled."));
  EXPECT_TRUE(log.Contains("Latest Fetch call still pending."));
  // The 3600 is the end of the throttling in seconds since the Unix epoch, hence one hour past
  // midnight on 01/01/1970 in the message below.
  switches->OnFetchEnded(P::TaskEnd::Faulted, {P::LastFetchStatus::Failure, P::FailureReason::Throttled, 0, 3600});
  EXPECT_TRUE(log.Contains("Fetch throttled until 01/01/1970 01:00:00"));
  EXPECT_TRUE(switches->isFirebaseInitialized);
  EXPECT_FALSE(switches->ShowUpgrade);
}

TEST(OVRemoteSwitches, ASecondCopyRemovesItself) {
  SdkTestEnvironment env;
  auto& driver = env.Launch(false);
  ExampleRemoteConfigABtests* first = ExampleRemoteConfigABtests::FindOrCreate();
  Engine::GameObject& other = driver.scene().CreateObject("copy");
  other.AddComponent<ExampleRemoteConfigABtests>();
  driver.Frames(1);
  // The whole duplicate object goes, not just its component, and Current() still returns the first
  // instance.
  EXPECT_EQ(driver.scene().Find("copy"), nullptr);
  EXPECT_EQ(ExampleRemoteConfigABtests::Current(), first);
}

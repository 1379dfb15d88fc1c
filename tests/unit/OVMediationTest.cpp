/*
 * Drives the rewarded-video path from request to answer on a simulated clock. Start sets the run
 * options before launching and runs one frame, then Request or ShowRewardedWithId passes a
 * callback that appends to answers. The tests step frames or seconds and compare that vector, so
 * they check the order and number of answers as well as their values.
 */
#include "sdk/OVMediation.h"
#include "sdk/OVMediationManager.h"
#include "sdk/OrvaneSDK.h"
#include "support/LogCapture.h"
#include "support/SdkTestEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvane;
using QuilloTest::LogCapture;
using QuilloTest::SdkTestEnvironment;

namespace {

struct MediationFixture : ::testing::Test {
  SdkTestEnvironment env;
  LogCapture log;
  std::vector<bool> answers;
  void Start(OVRewardedMode mode) {
    OVRunOptions options;
    options.rewarded = mode;
    OrvaneSDK::SetRunOptions(options);
    env.Launch();
    env.driver().Frames(1);
  }
  void Request() {
    OVMediation::ShowRewarded([this](bool rewarded) { answers.push_back(rewarded); }, "default");
  }
};

// IsReady returns true so that a request gets as far as Show, which throws without touching its
// callback. The false that the test receives therefore comes from the calling side.
class ThrowingProvider final : public OVRewardedProvider {
public:
  void Initialize() override {}
  bool IsReady() const override { return true; }
  bool Show(const std::string&, Closed) override { throw std::runtime_error("no platform"); }
  void Update(double) override {}
};

} // namespace

TEST_F(MediationFixture, ASimulatedVideoLoadsPlaysAndRewardsOnceAfterClosing) {
  Start(OVRewardedMode::Simulated);
  EXPECT_FALSE(OVMediation::IsRewardedReady()) << "still loading";
  env.driver().Seconds(2.0);
  ASSERT_TRUE(OVMediation::IsRewardedReady());

  Request();
  EXPECT_TRUE(answers.empty()) << "never answered inside the request";
  env.driver().app().time().timeScale = 0; // the game pauses while the video plays
  env.driver().Seconds(2.9);
  EXPECT_TRUE(answers.empty()) << "the video is still playing";
  // The refusal overtakes the playing video: this request gets false on the next frame, while the
  // first gets true about 3 s after it began, hence the order false, true.
  Request(); // a second request while one plays
  env.driver().Frames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  env.driver().Seconds(0.2);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  env.driver().Seconds(10);
  EXPECT_EQ(answers.size(), 2u) << "exactly one answer per request";
  EXPECT_TRUE(OVMediation::IsRewardedReady()) << "the next video has loaded";
  auto ads = env.AnalyticsLines();
  std::vector<std::string> actions;
  for (auto& l : ads)
    if (l["kind"] == "ad" && l["module"] == "Firebase") actions.push_back(l["fields"]["adAction"]);
  EXPECT_EQ(actions, (std::vector<std::string>{"Show", "FailedShow", "RewardReceived"}));
}

TEST_F(MediationFixture, TheRunFlagFixesWhatTheVideosDo) {
  // Fail differs from Never in that its video does become ready by 2.5 s and still gives no
  // reward.
  struct Case {
    OVRewardedMode mode;
    bool readyAtStart;
    bool rewarded;
  };
  const Case cases[] = {
      {OVRewardedMode::Always, true, true},
      {OVRewardedMode::Never, false, false},
      {OVRewardedMode::Fail, false, false},
  };
  for (const Case& c : cases) {
    // The fixture is relaunched for each row, so old answers must go before the exact comparison
    // below.
    answers.clear();
    Start(c.mode);
    EXPECT_EQ(OVMediation::IsRewardedReady(), c.readyAtStart);
    env.driver().Seconds(2.5);
    EXPECT_EQ(OVMediation::IsRewardedReady(), c.mode != OVRewardedMode::Never);
    OVMediation::ShowRewardedWithId(
        OVMediation::HighValueRewardedAdUnitId(), [this](bool rewarded) { answers.push_back(rewarded); }, "default");
    EXPECT_TRUE(answers.empty());
    env.driver().Seconds(5);
    EXPECT_EQ(answers, std::vector<bool>{c.rewarded}) << static_cast<int>(c.mode);
  }
  EXPECT_EQ(OVMediation::HighValueRewardedAdUnitId().size(), 16u);
}

TEST_F(MediationFixture, AProviderThatThrowsStillAnswersOnceWithFalse) {
  Start(OVRewardedMode::Simulated);
  // Swapped in after Start, so it replaces the provider that the launch set up.
  OVMediationManager::Instance()->SetProvider(std::make_unique<ThrowingProvider>());
  Request();
  EXPECT_TRUE(
      log.Contains("[OV Mediation] An exception was raised while Showing Rewarded Ad :no platform\n", "critical"));
  // The exception is logged during the request, but the false answer still waits for a later
  // frame.
  EXPECT_TRUE(answers.empty());
  env.driver().Frames(3);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

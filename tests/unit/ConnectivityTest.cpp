// The connection check behind "use_force_internet": one failure only schedules a retry, the second opens the
// popup, the 5 s loop closes it again at the first check that gets through, a hanging server is a failure after
// 5 s, and a network the platform reports unreachable (--offline) fails without sending anything.
#include "sdk/QP_QuietObject.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpsServer.h"

#include "engine/core/Scene.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Reachability.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using Orvane::QP_QuietObject;

namespace {

struct ConnectivityFixture : ::testing::Test {
  Engine::Testing::HeadlessDriver driver;
  QP_QuietObject* quiet = nullptr;
  std::vector<std::string> popupEvents; // "open" / "close"
  void SetUp() override {
    driver.RegisterScene("S", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("S"));
    Engine::HttpClient::For(driver.app());
    quiet = QP_QuietObject::FindOrCreate();
    ASSERT_NE(quiet, nullptr);
    quiet->onInternetPopup.Subscribe([this](bool open) { popupEvents.push_back(open ? "open" : "close"); });
  }
  void TearDown() override { Engine::Reachability::SetOverride(std::nullopt); }
  // Answers the checks in order from `outcomes` (true: connected); a check past the end hangs.
  void Script(std::deque<bool> outcomes) {
    auto queue = std::make_shared<std::deque<bool>>(std::move(outcomes));
    quiet->checker = [queue](std::function<void(bool)> done) {
      if (queue->empty()) return; // never answers
      const bool ok = queue->front();
      queue->pop_front();
      done(ok);
    };
  }
};

TEST_F(ConnectivityFixture, OneFailureShowsNothingTheRetryFiveSecondsLaterOpens) {
  QuilloTest::LogCapture log;
  quiet->check_internet_each_5sc = false;
  Script({false, false});
  quiet->Init(true, false, "0");
  EXPECT_EQ(quiet->checksStarted(), 1);
  driver.Seconds(4.8);
  EXPECT_FALSE(quiet->internetPopupOpen()) << "a single failed check shows nothing";
  EXPECT_TRUE(log.Contains("QP_QuietCheckInternet :  0 : wait 5 sec recheck")) << log.All();
  driver.Seconds(0.4);
  EXPECT_EQ(quiet->checksStarted(), 2);
  EXPECT_TRUE(quiet->internetPopupOpen());
  EXPECT_TRUE(log.Contains("QP_QuietCheckInternet : 1 :  open open")) << log.All();
  EXPECT_EQ(popupEvents, std::vector<std::string>{std::string("open")});
  // Without the loop nothing checks again.
  driver.Seconds(20);
  EXPECT_EQ(quiet->checksStarted(), 2);
}

TEST_F(ConnectivityFixture, TheLoopClosesThePopupByItselfAtTheFirstGoodCheck) {
  struct Step {
    double seconds; // advanced before looking
    int checks;     // checks started so far
    bool open;
  };
  // The loop waits 5 s before each round; a round is a check and, when it fails, its retry 5 s later.
  const Step steps[] = {
      {4.9, 0, false}, {0.2, 1, false}, {5.0, 2, true}, {5.0, 3, false}, {5.0, 4, false},
  };
  quiet->check_internet_each_5sc = true;
  Script({false, false, true, true});
  quiet->Init(true, false, "0");
  for (const Step& s : steps) {
    driver.Seconds(s.seconds);
    EXPECT_EQ(quiet->checksStarted(), s.checks) << "after " << s.seconds;
    EXPECT_EQ(quiet->internetPopupOpen(), s.open) << "after " << s.seconds;
  }
  EXPECT_EQ(popupEvents, (std::vector<std::string>{"open", "close"}));
}

TEST_F(ConnectivityFixture, SwitchOffChecksNothing) {
  Script({false, false});
  quiet->Init(false, false, "0");
  driver.Seconds(12);
  EXPECT_EQ(quiet->checksStarted(), 0);
  EXPECT_FALSE(quiet->internetPopupOpen());
}

TEST_F(ConnectivityFixture, ALoopbackServerThatAnswersKeepsThePopupShut) {
  QuilloTest::LoopbackHttpsServer server;
  ASSERT_TRUE(server.running());
  server.Respond({204, ""});
  quiet->checkAddress = server.BaseUrl() + "/generate";
  quiet->extraCaFile = server.caFile();
  quiet->check_internet_each_5sc = false;
  quiet->Init(true, false, "0");
  driver.FramesUntil([&] { return !server.requests().empty() && quiet->checksStarted() == 1; }, 600);
  driver.Seconds(11);
  EXPECT_FALSE(quiet->internetPopupOpen());
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "GET");
  EXPECT_EQ(server.requests()[0].path, "/generate");
}

TEST_F(ConnectivityFixture, AHangingServerFailsAfterFiveSecondsEachTime) {
  QuilloTest::LoopbackHttpsServer server;
  ASSERT_TRUE(server.running());
  server.Respond({200, "", true});
  quiet->checkAddress = server.BaseUrl() + "/";
  quiet->extraCaFile = server.caFile();
  quiet->check_internet_each_5sc = false;
  quiet->Init(true, false, "0");
  // Check, 5 s time-out, 5 s wait, retry, 5 s time-out: the popup opens about 15 s in. (The transfer's own
  // wall-clock limit may end a check a little earlier on a busy machine, so the bounds leave room.)
  driver.Seconds(9.0);
  EXPECT_EQ(quiet->checksStarted(), 1);
  EXPECT_FALSE(quiet->internetPopupOpen());
  driver.Seconds(7.5);
  EXPECT_EQ(quiet->checksStarted(), 2);
  EXPECT_TRUE(quiet->internetPopupOpen()) << "the hanging check did not time out";
}

TEST_F(ConnectivityFixture, AnUnreachableNetworkFailsWithoutSendingAnything) {
  QuilloTest::LoopbackHttpsServer server;
  ASSERT_TRUE(server.running());
  quiet->checkAddress = server.BaseUrl() + "/";
  quiet->extraCaFile = server.caFile();
  quiet->check_internet_each_5sc = false;
  Engine::Reachability::SetOverride(false); // what --offline sets
  quiet->Init(true, false, "0");
  driver.Seconds(5.2);
  EXPECT_TRUE(quiet->internetPopupOpen());
  EXPECT_TRUE(server.requests().empty());
}

} // namespace

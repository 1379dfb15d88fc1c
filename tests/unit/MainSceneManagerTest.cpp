// The real main scene: what shows when it starts and when a game ends, the diamonds and lent balls of a game,
// the golden-ball gift, the one rewarded-video path, and a table of bad input played through the screens.
#include "MainSceneTestSupport.h"

#include "screens/main/MainPanel.h"
#include "screens/main/UpgradeButton.h"

#include <limits>

namespace MainSceneTest {
namespace {

using Hole = GameManager::HoleScores;

TEST_F(MainSceneFixture, StartShowsTheMainPanelUnderTheEmptyRootPanel) {
  ASSERT_NE(main->mainPanel(), nullptr);
  EXPECT_TRUE(main->mainPanel()->gameObject().activeInHierarchy());
  EXPECT_EQ(current(), "FakeMainPanel");
  EXPECT_EQ(ui().rootPanel(), ui().currentPanel());
  EXPECT_FALSE(ui().isProcessing());
}

TEST_F(MainSceneFixture, AGamesCoinsArePaidOnlyByTheCardsCollectionAndItsDiamondsAtTheEnd) {
  datas->SetCoins(1000);
  datas->SetDiamonds(5);
  ASSERT_TRUE(EndGame(300, 7));
  EXPECT_EQ(datas->diamonds(), 12);
  EXPECT_EQ(current(), "EndGamePanel");
  Seconds(1);
  EXPECT_EQ(datas->coins(), 1000u) << "nothing is paid before the player collects";
  ASSERT_TRUE(CollectAndWait());
  EXPECT_EQ(datas->coins(), 1300u);
  EXPECT_TRUE(RunUntil([&] { return gm().armed(); }, 2)) << "the next drive can be played";
  EXPECT_FALSE(main->endGamePanel()->gameObject().activeSelf());
}

TEST_F(MainSceneFixture, ALentBallsLastLaunchGivesWayToTheGoldenBall) {
  datas->AddBalls(3, 1);
  datas->SetSelectedBallId(3);
  ASSERT_TRUE(EndGame(100));
  EXPECT_EQ(datas->GetBallCount(3), 0);
  EXPECT_EQ(datas->selectedBallId(), 1);
  ASSERT_TRUE(CollectAndWait());
  ASSERT_TRUE(EndGame(100));
  EXPECT_EQ(datas->selectedBallId(), 1) << "the golden ball costs nothing";
}

struct GiftFixture : MainSceneFixture {
  void Prepare() override { datas->SetSessionCount(3); }
};

TEST_F(GiftFixture, TheFourthEndOfGameOfASceneGivesAGoldenBallLaunch) {
  for (int end = 1; end <= 5; ++end) {
    SCOPED_TRACE(end);
    ASSERT_TRUE(EndGame(10));
    ASSERT_TRUE(CollectAndWait());
    EXPECT_EQ(main->sessionShotCount(), end);
    EXPECT_EQ(datas->GetBallCount(1), end < 4 ? 0 : end - 3);
    EXPECT_EQ(datas->selectedBallId(), end < 4 ? 0 : 1);
    if (end == 4) {
      // The gift is announced by its popup, which the player closes before the next drive.
      ASSERT_TRUE(RunUntil([&] { return Interactable("GoldenBallCloseButton"); }, 3));
      TapControl("GoldenBallCloseButton");
      EXPECT_TRUE(RunUntil([&] { return ui().activePopup() == nullptr; }, 3));
    }
  }
}

// --- the one rewarded-video path ---------------------------------------------------------------------------

struct VideoCase {
  const char* what;
  bool available;
  // What the test does once the video was asked for.
  std::function<void(MainSceneFixture&)> then;
  bool offered;
  std::vector<RewardedVideoEvent> heard;
};

class RewardedPathTest : public MainSceneFixture, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedPathTest, StopsTheGameAndReportsOnce) {
  const VideoCase& c = GetParam();
  videoAvailable = c.available;
  main->m_videoTimeoutSeconds = 2;
  std::vector<RewardedVideoEvent> heard;
  const bool offered = main->ShowRewardedVideo([&](RewardedVideoEvent e) { heard.push_back(e); });
  EXPECT_EQ(offered, c.offered) << c.what;
  EXPECT_EQ(driver.app().time().timeScale, offered ? 0.0f : 1.0f) << c.what;
  EXPECT_EQ(ui().isProcessing(), offered) << c.what;
  EXPECT_TRUE(heard.empty()) << c.what << ": nothing is heard before the request returns";
  c.then(*this);
  Frames(2);
  EXPECT_EQ(heard, c.heard) << c.what;
  EXPECT_EQ(driver.app().time().timeScale, 1.0f) << c.what;
  EXPECT_FALSE(ui().isProcessing()) << c.what;
  EXPECT_FALSE(main->videoPending()) << c.what;
}

const auto R = RewardedVideoEvent::Rewarded;
const auto F = RewardedVideoEvent::Failed;

INSTANTIATE_TEST_SUITE_P(
    Table, RewardedPathTest,
    ::testing::Values(
        VideoCase{"no video", false, [](MainSceneFixture& f) { EXPECT_TRUE(f.videos.empty()); }, false, {}},
        VideoCase{"rewarded", true, [](MainSceneFixture& f) { f.FinishVideo(true); }, true, {R}},
        VideoCase{"not rewarded", true, [](MainSceneFixture& f) { f.FinishVideo(false); }, true, {F}},
        VideoCase{"reports twice",
                  true,
                  [](MainSceneFixture& f) {
                    auto closed = f.videos.front();
                    closed(true);
                    closed(false);
                    f.videos.clear();
                  },
                  true,
                  {R}},
        VideoCase{"never reports, then reports late",
                  true,
                  [](MainSceneFixture& f) {
                    f.Frames(2 * 60 + 5); // real seconds pass while the game stands still
                    f.FinishVideo(true);
                  },
                  true,
                  {F}},
        VideoCase{"a second request while one is pending",
                  true,
                  [](MainSceneFixture& f) {
                    bool heardSecond = false;
                    EXPECT_FALSE(f.main->ShowRewardedVideo([&](RewardedVideoEvent) { heardSecond = true; }));
                    f.FinishVideo(true);
                    EXPECT_FALSE(heardSecond);
                    EXPECT_EQ(f.videos.size(), 0u);
                  },
                  true,
                  {R}}),
    RowName<VideoCase>);

TEST_F(MainSceneFixture, AnOutcomeReportedDuringTheRequestArrivesTheNextFrame) {
  // A mediation that answers at once, while the request is still being made.
  answerAtOnce = false;
  highValueAds = true;
  std::vector<RewardedVideoEvent> heard;
  ASSERT_TRUE(main->ShowRewardedVideo([&](RewardedVideoEvent e) { heard.push_back(e); }));
  EXPECT_TRUE(heard.empty()) << "the caller hears true before the outcome";
  EXPECT_EQ(driver.app().time().timeScale, 0.0f);
  Frames(1);
  EXPECT_EQ(heard, std::vector<RewardedVideoEvent>{F});
  EXPECT_EQ(driver.app().time().timeScale, 1.0f);
  EXPECT_EQ(videoHighValue, std::vector<bool>{true}) << "\"HighValueAds\" asks for the high-value unit";
}

// --- bad input through the screens -------------------------------------------------------------------------

struct BadInput {
  const char* what;
  std::function<void(MainSceneFixture&)> play;
  // What the wallet holds afterwards, given what it held before.
  std::function<std::uint64_t(std::uint64_t)> wallet;
};

class BadInputTest : public MainSceneFixture, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, NothingPaidTwiceNothingLostNoStuckScreen) {
  const BadInput& c = GetParam();
  main->m_videoTimeoutSeconds = 3;
  datas->SetCoins(1000);
  const std::uint64_t before = datas->coins();
  c.play(*this);
  // However the game was left, the scene comes back to the next drive on its own.
  EXPECT_TRUE(RunUntil([&] { return !main->resetRunning() && current() == "FakeMainPanel" && gm().armed(); }, 12))
      << c.what << ": stuck on " << current();
  EXPECT_EQ(datas->coins(), c.wallet(before)) << c.what;
  EXPECT_EQ(driver.app().time().timeScale, 1.0f) << c.what;
  EXPECT_FALSE(ui().isProcessing()) << c.what;
  EXPECT_FALSE(main->videoPending()) << c.what;
  // And the game after it pays as usual.
  const std::uint64_t then = datas->coins();
  ASSERT_TRUE(EndGame(40)) << c.what;
  ASSERT_TRUE(CollectAndWait()) << c.what;
  const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - then;
  EXPECT_EQ(datas->coins(), then + std::min<std::uint64_t>(40, room)) << c.what;
}

std::uint64_t Plus(std::uint64_t before, std::uint64_t paid) { return before + paid; }

// Waits for the card's collect button to take taps and the card to stand still, then taps it `taps` times in a
// row.
void CollectTaps(MainSceneFixture& f, int taps) {
  ASSERT_TRUE(f.RunUntil([&] { return f.Interactable("CollectButton"); }, 5));
  f.Seconds(Scene::MainScene::UI::EndGamePanel::SlideTime + 0.3);
  for (int i = 0; i < taps; ++i)
    f.TapControl("CollectButton");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputTest,
    ::testing::Values(
        BadInput{"double tap on collect",
                 [](MainSceneFixture& f) {
                   ASSERT_TRUE(f.EndGame(300));
                   CollectTaps(f, 2);
                 },
                 [](std::uint64_t b) { return Plus(b, 300); }},
        BadInput{"taps on collect while the card slides in and out",
                 [](MainSceneFixture& f) {
                   ASSERT_TRUE(f.EndGame(300));
                   for (int i = 0; i < 240; ++i) {
                     f.TapControl("CollectButton");
                     f.Frames(1);
                   }
                 },
                 [](std::uint64_t b) { return Plus(b, 300); }},
        BadInput{"back twice during a hole score's count-up",
                 [](MainSceneFixture& f) {
                   f.main->OnHoleLanding(Hole::Birdie);
                   ASSERT_TRUE(f.EndGame(300));
                   f.Seconds(0.6);
                   f.driver.Back();
                   f.Frames(2);
                   f.driver.Back();
                 },
                 [](std::uint64_t b) { return Plus(b, 300); }},
        // The back key takes the plain coins at once; the video's later reward finds them paid and adds nothing.
        BadInput{"back during the three-times video, then it pays",
                 [](MainSceneFixture& f) {
                   ASSERT_TRUE(f.EndGame(300));
                   ASSERT_TRUE(f.RunUntil([&] { return f.Interactable("TripleButton"); }, 5));
                   f.Seconds(Scene::MainScene::UI::EndGamePanel::SlideTime + 0.3);
                   ASSERT_TRUE(f.TapControl("TripleButton"));
                   ASSERT_TRUE(f.RunUntil([&] { return !f.videos.empty(); }, 1));
                   f.driver.Back();
                   f.Frames(2);
                   f.FinishVideo(true);
                 },
                 [](std::uint64_t b) { return Plus(b, 300); }},
        BadInput{"the three-times video fails, then collect",
                 [](MainSceneFixture& f) {
                   ASSERT_TRUE(f.EndGame(300));
                   ASSERT_TRUE(f.RunUntil([&] { return f.Interactable("TripleButton"); }, 5));
                   f.Seconds(Scene::MainScene::UI::EndGamePanel::SlideTime + 0.3);
                   ASSERT_TRUE(f.TapControl("TripleButton"));
                   ASSERT_TRUE(f.RunUntil([&] { return !f.videos.empty(); }, 1));
                   f.FinishVideo(false);
                   ASSERT_TRUE(f.CollectAndWait());
                 },
                 [](std::uint64_t b) { return Plus(b, 300); }},
        BadInput{"the three-times video never reports",
                 [](MainSceneFixture& f) {
                   ASSERT_TRUE(f.EndGame(300));
                   ASSERT_TRUE(f.RunUntil([&] { return f.Interactable("TripleButton"); }, 5));
                   f.Seconds(Scene::MainScene::UI::EndGamePanel::SlideTime + 0.3);
                   ASSERT_TRUE(f.TapControl("TripleButton"));
                   ASSERT_TRUE(f.RunUntil([&] { return !f.videos.empty(); }, 1));
                   f.Seconds(3.5);
                   EXPECT_FALSE(f.main->videoPending());
                   ASSERT_TRUE(f.CollectAndWait());
                   f.FinishVideo(true); // far too late: nothing more
                 },
                 [](std::uint64_t b) { return Plus(b, 300); }},
        BadInput{"world ids out of range",
                 [](MainSceneFixture& f) {
                   const int worlds = static_cast<int>(f.assets->planets.size());
                   f.main->UnlockWorld(-1);
                   f.main->UnlockWorld(worlds);
                   f.main->OnWorldChange(worlds + 5);
                   f.main->OnWorldChange(-2);
                   EXPECT_EQ(f.datas->selectedWorldId(), 0);
                   EXPECT_FALSE(f.datas->IsWorldUnlocked(worlds));
                   EXPECT_TRUE(f.main->worldChange());
                   ASSERT_TRUE(f.EndGame(300));
                   ASSERT_TRUE(f.CollectAndWait());
                   EXPECT_FALSE(f.main->worldChange()) << "cleared after the end of game";
                 },
                 [](std::uint64_t b) { return Plus(b, 300); }},
        BadInput{"the way back asked twice",
                 [](MainSceneFixture& f) {
                   ASSERT_TRUE(f.EndGame(300));
                   CollectTaps(f, 1);
                   ASSERT_TRUE(f.RunUntil([&] { return f.main->resetRunning(); }, 4));
                   f.main->ResetGame();
                   f.main->ResetGame();
                 },
                 [](std::uint64_t b) { return Plus(b, 300); }},
        BadInput{"a level priced past 32 bits",
                 [](MainSceneFixture& f) {
                   int level = 0;
                   while (f.config->game.GetUpgradePrice(level) <= std::numeric_limits<std::uint32_t>::max())
                     ++level;
                   const std::uint64_t price = f.config->game.GetUpgradePrice(level);
                   f.datas->SetUpgradeLevel(0, level);
                   f.datas->SetCoins(price + 7);
                   Screens::UIShopButton::forceUpdate().Raise();
                   f.main->UpdateCurrencies();
                   f.Frames(2);
                   ASSERT_TRUE(f.TapControl("StrengthUpgradeButton"));
                   f.Frames(2);
                   EXPECT_EQ(f.datas->GetUpgradeLevel(0), level + 1);
                 },
                 [](std::uint64_t) { return std::uint64_t{7}; }},
        BadInput{"a wallet at the top of its range",
                 [](MainSceneFixture& f) {
                   f.datas->SetCoins(std::numeric_limits<std::uint64_t>::max() - 10);
                   ASSERT_TRUE(f.EndGame(300));
                   ASSERT_TRUE(f.CollectAndWait());
                 },
                 [](std::uint64_t) { return std::numeric_limits<std::uint64_t>::max(); }}),
    RowName<BadInput>);

} // namespace
} // namespace MainSceneTest

namespace MainSceneTest {
namespace {

// --- worlds ------------------------------------------------------------------------------------------------

TEST_F(MainSceneFixture, TravellingFromTheClubHouseBuildsTheWorldAndComesBackToTheTee) {
  ASSERT_GE(assets->planets.size(), 2u);
  datas->UnlockWorld(1);
  int changed = -1;
  main->onWorldChanged.Subscribe([&](int world) { changed = world; });
  int ready = 0;
  main->onNextGameReady.Subscribe([&] { ++ready; });
  main->OnWorldChange(1);
  EXPECT_EQ(datas->selectedWorldId(), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(main->worldChange());
  ASSERT_TRUE(RunUntil([&] { return ready == 1; }, 4)) << "the travel ends in the reset of the next game";
  EXPECT_TRUE(RunUntil([&] { return current() == "FakeMainPanel" && gm().armed(); }, 2));
  EXPECT_FALSE(main->worldChange()) << "cleared when the next game is ready";
  EXPECT_EQ(main->sessionShotCount(), 0) << "travelling is not an end of game";
  // The game after it pays into the new world's wallet.
  const std::uint64_t before = datas->coins();
  ASSERT_TRUE(EndGame(60));
  ASSERT_TRUE(CollectAndWait());
  EXPECT_EQ(datas->coins(), before + 60);
  datas->SetSelectedWorldId(0);
  EXPECT_EQ(datas->coins(), 0u) << "the first world's wallet was not touched";
}

TEST_F(MainSceneFixture, GoingOnFromTheLastWorldStaysOnIt) {
  const int last = static_cast<int>(assets->planets.size()) - 1;
  datas->UnlockWorld(last);
  datas->SetSelectedWorldId(last);
  int ready = 0;
  main->onNextGameReady.Subscribe([&] { ++ready; });
  main->OnNextWorld();
  EXPECT_EQ(datas->selectedWorldId(), last) << "there is no world after the last to select";
  EXPECT_FALSE(datas->IsWorldUnlocked(last + 1));
  EXPECT_TRUE(RunUntil([&] { return ready == 1 && current() == "FakeMainPanel" && gm().armed(); }, 4));
}

TEST_F(MainSceneFixture, StayingAfterAnOrbitUnlocksTheNextWorldAndResets) {
  ASSERT_GE(assets->planets.size(), 2u);
  EXPECT_FALSE(datas->IsWorldUnlocked(1));
  EXPECT_FALSE(main->IsNextWordUnlocked());
  int ready = 0;
  main->onNextGameReady.Subscribe([&] { ++ready; });
  main->OnWorldStay();
  EXPECT_TRUE(datas->IsWorldUnlocked(1));
  EXPECT_TRUE(main->IsNextWordUnlocked());
  EXPECT_EQ(datas->selectedWorldId(), 0);
  EXPECT_TRUE(RunUntil([&] { return ready == 1 && current() == "FakeMainPanel" && gm().armed(); }, 4));
}

struct DistanceCase {
  const char* what;
  int goal; // the world's current goal index
  int distance;
  float progress;
};

class DistanceFromUnlockTest : public MainSceneFixture, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceFromUnlockTest, ShareOfTheActiveGoalClamped) {
  const DistanceCase& c = GetParam();
  for (int i = 0; i < c.goal; ++i)
    datas->IncrementWorldCurrentGoal(0);
  const Engine::Vec2 anchor = main->GetDistanceFromUnlock(c.distance);
  EXPECT_FLOAT_EQ(anchor.x, c.progress) << c.what;
  EXPECT_FLOAT_EQ(anchor.y, 1.0f) << c.what;
}

// The shipped goals are 400, 900, 1600 and 2500.
INSTANTIATE_TEST_SUITE_P(Table, DistanceFromUnlockTest,
                         ::testing::Values(DistanceCase{"half the first goal", 0, 200, 0.5f},
                                           DistanceCase{"past the first goal", 0, 900, 1.0f},
                                           DistanceCase{"a negative distance", 0, -5, 0.0f},
                                           DistanceCase{"second goal", 1, 450, 0.5f},
                                           DistanceCase{"every goal done: the last one stays", 4, 1250, 0.5f}),
                         RowName<DistanceCase>);

} // namespace
} // namespace MainSceneTest

// The game panel: one more chance through a rewarded video (paid once, whatever the video reports), give up,
// the back key, the putt tutorial and the hole celebrations.
#include "MainPanelTestSupport.h"

#include "engine/localization/Localization.h"

#include <algorithm>

namespace MainPanelTest {
namespace {

class GamePanelTest : public MainScreensFixture {
protected:
  void SetUp() override {
    MainScreensFixture::SetUp();
    Engine::Localization::Shared().SetCurrentLanguage("English");
    Open();
    ui->OpenPanel(*gamePanel, true, false);
    driver.Frames(1);
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(main->calls.begin(), main->calls.end(), call));
  }
  bool Visible(const char* name) { return UI::FindVisibleControl(driver.app(), name).has_value(); }
  // A missed putt: the offer appears; the give-up button follows after its delay.
  void Miss() {
    gamePanel->OnOtherGreenLanding();
    driver.Seconds(0.6);
  }
};

TEST_F(GamePanelTest, OneMoreChanceIsPaidOnceWhateverTheVideoSays) {
  struct Case {
    const char* what;
    bool available;
    std::vector<bool> answers; // the outcomes the service reports, in order (a second answer must change nothing)
    int chances;
    bool choiceBack; // the player can choose again afterwards
  };
  const Case cases[] = {
      {"rewarded", true, {true}, 1, false},
      {"rewarded twice over", true, {true, true}, 1, false},
      {"rewarded then failed", true, {true, false}, 1, false},
      {"failed", true, {false}, 0, true},
      {"failed then rewarded", true, {false, true}, 0, true},
      {"no video at all", false, {}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main->calls.clear();
    main->pendingVideo = nullptr;
    main->videoAvailable = c.available;
    main->rewardedShown = false;
    Miss();
    ASSERT_TRUE(TapControl("OneMoreChanceButton"));
    // A second tap while the video plays asks for nothing more.
    TapControl("OneMoreChanceButton");
    EXPECT_EQ(Count("ShowRewardedVideo"), 1);
    auto callback = main->pendingVideo;
    for (bool rewarded : c.answers) {
      ASSERT_TRUE(callback);
      callback(rewarded ? Screens::RewardedVideoEvent::Rewarded : Screens::RewardedVideoEvent::Failed);
    }
    driver.Seconds(0.5);
    EXPECT_EQ(Count("OneMoreChance"), c.chances);
    EXPECT_EQ(gamePanel->oneMoreChanceShown(), c.choiceBack);
    EXPECT_EQ(gamePanel->giveUpShown(), c.choiceBack);
    EXPECT_EQ(main->rewardedShown, c.available && c.chances == 1);
    EXPECT_FALSE(gamePanel->videoPending());
  }
}

TEST_F(GamePanelTest, GiveUpComesAfterItsDelayAndNeverAfterAQuickRetry) {
  main->videoAvailable = false;
  Miss();
  EXPECT_TRUE(Visible("OneMoreChanceButton"));
  EXPECT_FALSE(Visible("GiveUpButton"));
  driver.Seconds(3);
  EXPECT_TRUE(Visible("GiveUpButton"));

  // The next miss: a retry within the delay keeps the give-up button away for good.
  Miss();
  EXPECT_FALSE(Visible("GiveUpButton"));
  ASSERT_TRUE(TapControl("OneMoreChanceButton"));
  driver.Seconds(4);
  EXPECT_FALSE(Visible("GiveUpButton"));
  EXPECT_FALSE(Visible("OneMoreChanceButton"));
}

TEST_F(GamePanelTest, GiveUpStopsTheGameExactlyOnceAcrossGames) {
  for (int game = 0; game < 3; ++game) {
    SCOPED_TRACE(game);
    main->calls.clear();
    // Each game shows the panel afresh.
    ui->ReOpenPreviousPanel();
    ui->OpenPanel(*gamePanel, true, false);
    driver.Frames(1);
    Miss();
    driver.Seconds(3);
    ASSERT_TRUE(TapControl("GiveUpButton"));
    TapControl("GiveUpButton");
    EXPECT_EQ(Count("StopGame"), 1);
    EXPECT_EQ(Count("OneMoreChance"), 0);
  }
}

TEST_F(GamePanelTest, GiveUpWaitsWhileTheVideoPlays) {
  Miss();
  driver.Seconds(3);
  ASSERT_TRUE(TapControl("OneMoreChanceButton"));
  TapControl("GiveUpButton");
  EXPECT_EQ(Count("StopGame"), 0);
  main->FinishVideo(false);
  driver.Seconds(0.5);
  ASSERT_TRUE(TapControl("GiveUpButton"));
  EXPECT_EQ(Count("StopGame"), 1);
}

TEST_F(GamePanelTest, AVideoAnsweringAfterThePanelLeftGivesNothing) {
  Miss();
  ASSERT_TRUE(TapControl("OneMoreChanceButton"));
  auto callback = main->pendingVideo;
  ui->ReOpenPreviousPanel(); // the game ended meanwhile
  driver.Frames(1);
  ASSERT_TRUE(callback);
  callback(Screens::RewardedVideoEvent::Rewarded);
  EXPECT_EQ(Count("OneMoreChance"), 0);
}

TEST_F(GamePanelTest, BackDoesNothingWhileTheBallIsInPlay) {
  Miss();
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(ui->currentPanel(), gamePanel);
  EXPECT_EQ(Count("StopGame"), 0);
}

TEST_F(GamePanelTest, HoleScoresAreSpelledAndBadged) {
  struct Case {
    int score;
    const char* term; // nullptr: no word
  };
  const Case cases[] = {{GamePanel::Birdie, "birdie"},
                        {GamePanel::Eagle, "eagle"},
                        {GamePanel::Albatros, "albatros"},
                        {GamePanel::None, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    ui->ReOpenPreviousPanel();
    ui->OpenPanel(*gamePanel, true, false);
    driver.Frames(1);
    gamePanel->OnHoleLanding(c.score);
    driver.Seconds(2);
    EXPECT_EQ(gamePanel->celebrated(), c.score);
    EXPECT_EQ(gamePanel->word()->spelled(), c.term ? Engine::Localization::Shared().GetTerm(c.term) : "");
  }
}

TEST_F(GamePanelTest, WordsSplitIntoLettersBetweenTwoEmptyPieces) {
  using Screens::WordAnimator;
  struct Case {
    std::string word;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {{"EAGLE", {"", "E", "A", "G", "L", "E", ""}},
                        {"イーグル", {"", "イ", "ー", "グ", "ル", ""}},
                        {"", {"", ""}},
                        {"ÉTÉ", {"", "É", "T", "É", ""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(WordAnimator::SplitLetters(c.word), c.pieces);
  }
}

TEST_F(GamePanelTest, PuttTutorialDrivesThePreviewUntilTheFirstTouch) {
  gamePanel->OnFirstGreenLanding();
  driver.Seconds(0.5);
  EXPECT_EQ(Count("TutoGreenShot"), 0) << "the thumb waits a second before it shows";
  driver.Seconds(1.5);
  EXPECT_GT(Count("TutoGreenShot"), 10);
  gamePanel->StopTutorial();
  const int calls = Count("TutoGreenShot");
  driver.Seconds(1);
  EXPECT_EQ(Count("TutoGreenShot"), calls);
  EXPECT_FALSE(gamePanel->tutorialRunning());
}

TEST_F(GamePanelTest, TouchingDuringTheFirstSecondStopsTheTutorialBeforeTheThumb) {
  gamePanel->OnFirstGreenLanding();
  driver.Seconds(0.4);
  gamePanel->StopTutorial();
  driver.Seconds(2);
  EXPECT_EQ(Count("TutoGreenShot"), 0);
  EXPECT_FALSE(gamePanel->tutorialRunning());
}

} // namespace
} // namespace MainPanelTest

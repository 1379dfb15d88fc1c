// The end-of-game card through the real screens: what it says and pays for each way a game ends, the one
// payment of the three-times collection whatever the rewarded video does, the jackpot gauge and the goals.
#include "EndGamePanelTestSupport.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "screens/endgame/EndGameScore.h"

#include <gtest/gtest.h>

namespace {

using namespace EndGameTest;
using Quillo::Scene::MainScene::UI::CheckGoal;
using Quillo::Scene::MainScene::UI::GoalOutcome;
using Quillo::Screens::RewardedVideoEvent;

struct ScoreFixture : EndGameFixture {
  void Tune() override { config->game.gamesForJackpot = 1000; } // no jackpot in the way
};

TEST_F(ScoreFixture, EachLandingAndHoleScoreSaysItsWordsAndCountsUpToWhatCollectPays) {
  ASSERT_EQ(config->game.holescoreMultipliers, (std::vector<int>{2, 5, 10}));
  struct Case {
    HoleScores hole;
    Surface surface;
    int coins;
    const char* term;     // the tooltip's term
    const char* english;  // and what the player reads
    std::uint64_t before; // the counter when the card opens
    const char* holeText; // the hole multiplier shown, or null
  } cases[] = {
      {HoleScores::None, Surface::Fair, 300, "on_fairway", "On the fairway", 300, nullptr},
      {HoleScores::None, Surface::Bunker, 300, "on_bunker", "In the bunker", 300, nullptr},
      {HoleScores::None, Surface::Water, 300, "water_pond", "In the pond", 300, nullptr},
      {HoleScores::None, Surface::Obstacle, 300, "on_obstacle", "Hit an obstacle", 300, nullptr},
      {HoleScores::None, Surface::Green, 300, "on_green", "On the green", 300, nullptr},
      // Any other surface keeps the last words (here the green's, from the case above).
      {HoleScores::None, Surface::Bird, 300, "on_green", "On the green", 300, nullptr},
      {HoleScores::Birdie, Surface::Green, 300, "scored_birdie", "You scored a birdie!", 150, "x2"},
      {HoleScores::Eagle, Surface::Green, 300, "scored_eagle", "You scored an eagle!", 60, "x5"},
      {HoleScores::Albatros, Surface::Hole, 300, "scored_albatros", "You scored an albatross!", 30, "x10"},
      {HoleScores::Birdie, Surface::Green, 7, "scored_birdie", "You scored a birdie!", 3, "x2"},
  };
  ASSERT_EQ(main->assets().planets.at(0).waterName, "water_pond");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const std::uint64_t paidBefore = main->coinsAdded;
    ShowGame(c.coins, c.hole, c.surface);
    EXPECT_EQ(endGame->tooltipTerm(), c.term);
    EXPECT_EQ(TextOf("EndGameTooltip")->text(), c.english);
    EXPECT_EQ(endGame->shownCoins(), c.before);
    EXPECT_EQ(Shown("EndGameBird"), c.holeText != nullptr);
    driver.Seconds(2.5);
    EXPECT_EQ(endGame->shownCoins(), static_cast<std::uint64_t>(c.coins));
    EXPECT_EQ(Shown("HoleMultiplierText"), c.holeText != nullptr);
    if (c.holeText) {
      EXPECT_EQ(TextOf("HoleMultiplierText")->text(), c.holeText);
    }
    ASSERT_TRUE(Offered("CollectButton"));
    ASSERT_TRUE(TapControl("CollectButton"));
    driver.Frames(2);
    EXPECT_EQ(main->coinsAdded - paidBefore, static_cast<std::uint64_t>(c.coins));
  }
  EXPECT_EQ(Payments(), static_cast<int>(std::size(cases)));
}

TEST_F(ScoreFixture, AHoleMultiplierOfZeroShowsNoCoinsBeforeTheCountAndStillPaysTheGame) {
  config->game.holescoreMultipliers = {0, 5, 10};
  ShowGame(300, HoleScores::Birdie, Surface::Green);
  EXPECT_EQ(endGame->shownCoins(), 0u);
  driver.Seconds(2.5);
  EXPECT_EQ(endGame->shownCoins(), 300u);
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(main->coinsAdded, 300u);
}

TEST_F(ScoreFixture, TheBackKeyCollectsOnceAndTheNextGameFollows) {
  ShowGame(120);
  driver.Back();
  driver.Frames(2);
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(Payments(), 1);
  EXPECT_EQ(main->coinsAdded, 120u);
  EXPECT_TRUE(endGame->gameObject().activeInHierarchy()) << "the back key never closes the card";
  EXPECT_FALSE(Offered("CollectButton"));
  EXPECT_FALSE(Offered("TripleButton"));
  EXPECT_EQ(CallsOf("ResetGame"), 0);
  driver.Seconds(2.1);
  EXPECT_EQ(CallsOf("ResetGame"), 1);
  driver.Seconds(3);
  EXPECT_EQ(CallsOf("ResetGame"), 1);
  // The scene's reset slides the card away in the time it reports.
  EXPECT_FLOAT_EQ(endGame->Close(), 0.5f);
}

// Every way a three-times collection can go; each pays the game once and then leads to the next game once.
TEST_F(ScoreFixture, TheTripledCollectionPaysOnceWhateverTheVideoReports) {
  struct Case {
    const char* name;
    bool videoAvailable;
    std::function<void(EndGameFixture&)> play;
    std::uint64_t paid;
  } cases[] = {
      {"video rewarded", true,
       [](EndGameFixture& f) {
         f.TapControl("TripleButton");
         f.driver.Frames(2);
         EXPECT_FALSE(f.Offered("CollectButton")) << "buttons wait while the video plays";
         f.main->FinishVideo(true);
       },
       900},
      {"video failed, then collect", true,
       [](EndGameFixture& f) {
         f.TapControl("TripleButton");
         f.driver.Frames(2);
         f.main->FinishVideo(false);
         f.driver.Frames(1);
         EXPECT_TRUE(f.Offered("CollectButton"));
         EXPECT_TRUE(f.Offered("TripleButton")) << "a failed video may be tried again";
         f.TapControl("CollectButton");
       },
       300},
      {"video never reports, back key", true,
       [](EndGameFixture& f) {
         f.TapControl("TripleButton");
         f.driver.Frames(2);
         f.TapControl("CollectButton"); // greyed out while the video plays
         f.driver.Frames(2);
         EXPECT_EQ(f.Payments(), 0);
         f.driver.Back();
         f.driver.Frames(2);
         f.main->FinishVideo(true); // far too late
       },
       300},
      {"double tap on x3", true,
       [](EndGameFixture& f) {
         f.TapControl("TripleButton");
         f.TapControl("TripleButton");
         f.driver.Frames(2);
         EXPECT_EQ(f.CallsOf("ShowRewardedVideo"), 1);
         f.main->FinishVideo(true);
       },
       900},
      {"the outcome reported twice", true,
       [](EndGameFixture& f) {
         f.TapControl("TripleButton");
         f.driver.Frames(2);
         auto report = f.main->pendingVideo;
         f.main->FinishVideo(true);
         report(RewardedVideoEvent::Rewarded);
         report(RewardedVideoEvent::Failed);
       },
       900},
      {"back key while the x3 is shown", true,
       [](EndGameFixture& f) {
         f.TapControl("TripleButton");
         f.driver.Frames(2);
         f.main->FinishVideo(true);
         f.driver.Frames(3);
         f.driver.Back();
       },
       900},
      {"double tap on collect", true,
       [](EndGameFixture& f) {
         f.TapControl("CollectButton");
         f.TapControl("CollectButton");
       },
       300},
      {"no video to watch", false,
       [](EndGameFixture& f) {
         EXPECT_FALSE(f.Offered("TripleButton"));
         f.TapControl("TripleButton");
         f.driver.Frames(2);
         EXPECT_EQ(f.CallsOf("ShowRewardedVideo"), 0);
         f.TapControl("CollectButton");
       },
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->calls.clear();
    main->coinsAdded = 0;
    main->pendingVideo = nullptr;
    main->videoAvailable = c.videoAvailable;
    ShowGame(300);
    driver.Seconds(1);
    c.play(*this);
    driver.Seconds(6);
    EXPECT_EQ(Payments(), 1);
    EXPECT_EQ(main->coinsAdded, c.paid);
    EXPECT_EQ(endGame->coinGain(), c.paid);
    EXPECT_EQ(endGame->shownCoins(), c.paid);
    EXPECT_EQ(CallsOf("ResetGame"), 1);
  }
}

TEST_F(ScoreFixture, AVideoRewardArrivingAfterItsGameIsNotPaidToTheNextOne) {
  ShowGame(300);
  driver.Seconds(1);
  TapControl("TripleButton");
  driver.Frames(2);
  auto lateReport = main->pendingVideo;
  driver.Back(); // takes the 300 and moves on
  driver.Seconds(3);
  ShowGame(50);
  driver.Seconds(1);
  lateReport(RewardedVideoEvent::Rewarded);
  driver.Seconds(4);
  EXPECT_EQ(main->coinsAdded, 300u);
  EXPECT_EQ(endGame->coinGain(), 50u);
  EXPECT_FALSE(endGame->hasCollectCoins());
}

struct GaugeFixture : EndGameFixture {
  void Tune() override {
    config->game.gamesForJackpot = 5;
    datas->SetJackpotProgression(4);
  }
};

TEST_F(GaugeFixture, TheFifthGameFillsTheGaugeAndOffersTheJackpotWhichWaitsUntilPlayed) {
  ShowGame(300);
  EXPECT_EQ(datas->jackpotProgression(), 5);
  EXPECT_TRUE(endGame->isJackpotReady());
  EXPECT_FALSE(Shown("TripleButton"));
  EXPECT_FALSE(Shown("CollectButton")) << "hidden while the gauge fills";
  EXPECT_FALSE(Shown("JackpotButton"));
  driver.Seconds(2);
  EXPECT_TRUE(Offered("JackpotButton"));
  EXPECT_TRUE(Offered("CollectButton"));
  EXPECT_EQ(TextOf("JackpotGaugeText")->text(), "Jackpot 5/5");

  // Collected without spinning: the next game offers the jackpot again at once, the gauge stays full.
  TapControl("CollectButton");
  driver.Seconds(3);
  EXPECT_EQ(main->coinsAdded, 300u);
  ShowGame(40);
  EXPECT_EQ(datas->jackpotProgression(), 5);
  EXPECT_FALSE(Shown("TripleButton"));
  driver.Seconds(0.5);
  EXPECT_TRUE(Offered("JackpotButton"));
  TapControl("JackpotButton");
  driver.Frames(2);
  EXPECT_EQ(CallsOf("OpenJackpotPanel 40"), 1);
}

TEST_F(GaugeFixture, AProgressionPastALoweredGoalStillOffersTheJackpot) {
  datas->SetJackpotProgression(9); // the remote tuning went from 10 games to 5
  ShowGame(300);
  driver.Seconds(1);
  EXPECT_EQ(datas->jackpotProgression(), 9);
  EXPECT_TRUE(Offered("JackpotButton"));
}

TEST(EndGameGoalTest, AGoalReachedUnlocksAGolferThenTheNextWorldAndTheLastWorldOnlyMovesOn) {
  Quillo::GameSettings settings;
  settings.characterUnlockDistance = {400, 900, 1600};
  using Kind = GoalOutcome::Kind;
  struct Case {
    int score, goal;
    bool lastPlanet;
    Kind kind;
    bool advance;
  } cases[] = {
      {399, 0, false, Kind::None, false},     {400, 0, false, Kind::Character, true},
      {1599, 2, false, Kind::None, false},    {5000, 1, false, Kind::Character, true},
      {1600, 2, false, Kind::NewWorld, true}, {1600, 2, true, Kind::LastGoal, true},
      {9000, 3, false, Kind::None, false},    {9000, -1, false, Kind::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.score << " at goal " << c.goal);
    const GoalOutcome outcome = CheckGoal(settings, c.score, c.goal, c.lastPlanet);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.advance, c.advance);
  }
  settings.characterUnlockDistance.clear();
  EXPECT_EQ(CheckGoal(settings, 100000, 0, false).kind, Kind::None);
}

TEST_F(ScoreFixture, AGoalReachedUnlocksAGolferAnnouncesItAndOpensItsPopupAfterCollecting) {
  const int goal = datas->GetWorldCurrentGoal(datas->selectedWorldId());
  const float distance = config->game.characterUnlockDistance.at(static_cast<std::size_t>(goal));
  int announced = -2;
  const auto handle = EndGamePanel::onCharacterUnlocked().Subscribe([&](int id) { announced = id; });
  ShowGame(200, HoleScores::None, Surface::Fair, static_cast<int>(distance));
  EndGamePanel::onCharacterUnlocked().Unsubscribe(handle);
  EXPECT_TRUE(main->characterUnlocked);
  // The stand-in's player data knows no golfers, so none is left to unlock: the goal is still reached and the
  // id -1 announced (the unlock popup then shows no slide).
  EXPECT_EQ(announced, -1);
  EXPECT_EQ(main->lastUnlockedCharacter, -1);
  EXPECT_EQ(datas->GetWorldCurrentGoal(datas->selectedWorldId()), goal + 1);
  EXPECT_EQ(endGame->tooltipTerm(), "new_character");
  driver.Seconds(1);
  ASSERT_TRUE(TapControl("CollectButton"));
  driver.Frames(2);
  EXPECT_EQ(CallsOf("OpenPopup CharacterUnlockPopup"), 0) << "the popup waits half a second";
  driver.Seconds(0.6);
  EXPECT_EQ(CallsOf("OpenPopup CharacterUnlockPopup"), 1);
  // The stand-in scene has no such popup: the next game still comes.
  EXPECT_EQ(CallsOf("ResetGame"), 1);
}

// Nothing of either screen is cut off on a phone or in a wide window, whichever way the canvas scales.
TEST_F(ScoreFixture, EveryControlStaysOnScreenOnPhonesAndInAWideWindow) {
  config->game.gamesForJackpot = 1;
  datas->SetJackpotProgression(0);
  struct Case {
    int width, height;
    float match; // the canvas follows the width (0) or the height (1)
  } cases[] = {{1080, 1920, 0}, {540, 960, 0}, {1280, 720, 0}, {1280, 720, 1}, {720, 1600, 0}};
  const char* names[] = {"EndGameTooltip",    "EndGameCoinText",   "JackpotGauge", "CollectButton", "JackpotButton",
                         "JackpotSpinButton", "JackpotBackButton", "JackpotOdd6",  "JackpotTitle",  "JackpotGainText"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    driver.app().SetScreenSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    canvas->Rebuild(); // a drawn frame does this; nothing is drawn here
    ShowGame(100);
    driver.Seconds(2);
    ui->OpenPanel(*jackpot, true, true);
    driver.Seconds(1);
    canvas->Rebuild();
    for (const char* name : names) {
      Engine::GameObject* go = Object(name);
      ASSERT_TRUE(go && go->activeInHierarchy()) << name;
      const Engine::UI::Rect r = Engine::UI::RectTransform::Of(*go).WorldBounds();
      EXPECT_GE(r.x, -1) << name;
      EXPECT_GE(r.y, -1) << name;
      EXPECT_LE(r.x + r.width, c.width + 1.0f) << name;
      EXPECT_LE(r.y + r.height, c.height + 1.0f) << name;
    }
    driver.Back(); // the machine closes
    driver.Frames(2);
    datas->SetJackpotProgression(0);
  }
}

// The popup the main scene shows for a new world, here a bare one under the name the card asks for.
class NewWorldPopup final : public Quillo::UI::AClosablePopup {};

struct NewWorldFixture : EndGameFixture {
  NewWorldPopup* popup = nullptr;
  void Tune() override {
    config->game.gamesForJackpot = 1000;
    Engine::GameObject& object = scene().CreateObject("NewWorldPopup", &canvas->transform());
    popup = &object.AddComponent<NewWorldPopup>();
    popups.push_back(popup);
  }
};

TEST_F(NewWorldFixture, TheLastGoalOfAWorldAnnouncesTheNextAndTheNextGameWaitsForItsPopup) {
  const int last = static_cast<int>(config->game.characterUnlockDistance.size()) - 1;
  const int world = datas->selectedWorldId();
  while (datas->GetWorldCurrentGoal(world) < last)
    datas->IncrementWorldCurrentGoal(world);
  ShowGame(200, HoleScores::None, Surface::Fair, 1000000);
  EXPECT_TRUE(main->newWorldUnlocked);
  EXPECT_FALSE(main->characterUnlocked);
  EXPECT_EQ(endGame->tooltipTerm(), "new_planet");
  EXPECT_EQ(datas->GetWorldCurrentGoal(world), last + 1);
  driver.Seconds(1);
  ASSERT_TRUE(TapControl("CollectButton"));
  driver.Seconds(5);
  EXPECT_EQ(CallsOf("OpenPopup NewWorldPopup"), 1);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_EQ(CallsOf("ResetGame"), 0) << "the next game waits for the player";
  popup->Close();
  driver.Frames(1);
  EXPECT_EQ(CallsOf("ResetGame"), 1);
  EXPECT_EQ(main->coinsAdded, 200u);
}

} // namespace

// The jackpot machine through the real screens: the first jackpot's x30, the spin and its payment through the
// end-of-game card, backing out, and the odds it shows, checked against the draw itself.
#include "EndGamePanelTestSupport.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"
#include "feedback/Comfort.h"
#include "screens/endgame/JackpotOdds.h"

#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace {

using namespace EndGameTest;
using Quillo::GameSettings;
using Quillo::JackpotGain;
namespace Jackpot = Quillo::Scene::MainScene::UI;

struct JackpotFixture : EndGameFixture {
  void Tune() override {
    config->game.gamesForJackpot = 1;
    datas->SetJackpotProgression(0);
  }
  // A game whose jackpot gets offered, with the machine opened as the scene opens it.
  void OfferAndOpenJackpot(int coins) {
    main->calls.clear();
    ShowGame(coins);
    driver.Seconds(2);
    ASSERT_TRUE(Offered("JackpotButton"));
    ASSERT_TRUE(TapControl("JackpotButton"));
    ASSERT_EQ(CallsOf("OpenJackpotPanel " + std::to_string(coins)), 1);
    OpenJackpot(static_cast<std::uint64_t>(coins));
    driver.Seconds(0.5);
  }
};

TEST_F(JackpotFixture, TheFirstJackpotPaysThirtyTimesThroughTheCardWhateverTheTable) {
  config->game.jackpotMultipliers = {{100, 2}};
  ASSERT_TRUE(datas->isFirstJackpot());
  OfferAndOpenJackpot(250);
  EXPECT_FALSE(datas->isFirstJackpot()) << "drawn when the machine opens";
  EXPECT_EQ(jackpot->jackpotMultiplier(), 30);
  EXPECT_EQ(jackpot->rowTexts().at(Jackpot::JackpotPanel::ResultRow), "x30");
  EXPECT_EQ(jackpot->rowTexts().at(1), "x10") << "the previous result, before any jackpot of the scene";
  EXPECT_EQ(jackpot->gainText(), "250");
  EXPECT_EQ(jackpot->oddsTitleText(), "First jackpot: always x30. After that:");

  ASSERT_TRUE(TapControl("JackpotSpinButton"));
  driver.Frames(2);
  EXPECT_TRUE(jackpot->isSpinning());
  EXPECT_EQ(datas->jackpotProgression(), 0);
  driver.Seconds(jackpot->jackpotAnimDuration + 1.5);
  EXPECT_FALSE(jackpot->isSpinning());
  EXPECT_EQ(jackpot->gainText(), "7500");
  EXPECT_EQ(Payments(), 0) << "the card pays, once the machine closes";
  ASSERT_TRUE(TapControl("JackpotCollectButton"));
  driver.Seconds(0.5);
  EXPECT_FALSE(jackpot->gameObject().activeSelf());
  EXPECT_TRUE(Shown("MultiplierText"));
  EXPECT_EQ(TextOf("MultiplierText")->text(), "x30 !");
  driver.Seconds(5);
  EXPECT_EQ(Payments(), 1);
  EXPECT_EQ(main->coinsAdded, 7500u);
  EXPECT_FALSE(endGame->isJackpotReady());
  EXPECT_EQ(CallsOf("ResetGame"), 1);
}

TEST_F(JackpotFixture, ALaterJackpotDrawsFromTheTableAndRowOneShowsThePreviousResult) {
  datas->SetIsFirstJackpot(false);
  config->game.jackpotMultipliers = {{100, 10}};
  OfferAndOpenJackpot(250);
  EXPECT_EQ(jackpot->jackpotMultiplier(), 10);
  TapControl("JackpotSpinButton");
  driver.Seconds(jackpot->jackpotAnimDuration + 1.5);
  EXPECT_EQ(jackpot->gainText(), "2500");
  TapControl("JackpotCollectButton");
  driver.Seconds(4);
  EXPECT_EQ(main->coinsAdded, 2500u);

  config->game.jackpotMultipliers = {{100, 4}};
  datas->SetJackpotProgression(0);
  OfferAndOpenJackpot(10);
  EXPECT_EQ(jackpot->rowTexts().at(1), "x10");
  EXPECT_EQ(jackpot->rowTexts().at(Jackpot::JackpotPanel::ResultRow), "x4");
  EXPECT_EQ(jackpot->oddsTitleText(), "Odds of each spin");
}

TEST_F(JackpotFixture, BackingOutBeforeTheSpinKeepsTheJackpotOfferedButTheFirstJackpotIsSpent) {
  OfferAndOpenJackpot(100);
  driver.Back();
  driver.Frames(2);
  EXPECT_FALSE(jackpot->gameObject().activeSelf());
  EXPECT_FALSE(datas->isFirstJackpot());
  EXPECT_EQ(Payments(), 0);
  EXPECT_TRUE(endGame->isJackpotReady());
  EXPECT_EQ(datas->jackpotProgression(), 1);
  EXPECT_TRUE(Offered("JackpotButton"));
  // The card's own back key then takes the plain coins.
  driver.Back();
  driver.Frames(2);
  EXPECT_EQ(main->coinsAdded, 100u);
}

TEST_F(JackpotFixture, BackingOutMidSpinStillPaysTheDrawnMultiplierOnce) {
  datas->SetIsFirstJackpot(false);
  config->game.jackpotMultipliers = {{100, 5}};
  OfferAndOpenJackpot(100);
  TapControl("JackpotSpinButton");
  TapControl("JackpotSpinButton");
  driver.Seconds(1);
  driver.Back();
  driver.Seconds(5);
  EXPECT_EQ(Payments(), 1);
  EXPECT_EQ(main->coinsAdded, 500u);
}

TEST_F(JackpotFixture, WithReducedMotionTheMachineNeitherShakesNorFlashes) {
  struct Case {
    int reduced;
    bool moves;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reduced);
    Engine::Preferences::Shared().SetInt(Quillo::Feedback::Comfort::ReducedMotionKey, c.reduced);
    datas->SetJackpotProgression(0);
    OfferAndOpenJackpot(10);
    TapControl("JackpotSpinButton");
    float turned = 0;
    bool flashed = false;
    for (int frame = 0; frame < 300; ++frame) {
      driver.Frames(1);
      turned = std::max(turned, std::abs(Object("JackpotMachine")->transform().localEulerAngles().z));
      flashed = flashed || Shown("JackpotFlash");
    }
    EXPECT_EQ(turned > 1, c.moves);
    EXPECT_EQ(flashed, c.moves);
    EXPECT_FALSE(jackpot->isSpinning()) << "the spin ends all the same";
    driver.Back();
    driver.Frames(2);
    driver.Back();
    driver.Seconds(3);
  }
  Engine::Preferences::Shared().SetInt(Quillo::Feedback::Comfort::ReducedMotionKey, 0);
}

// Odds counted from the draw: the shares of the hundred draws, whatever the table looks like.
TEST(JackpotOddsTest, TheOddsFollowTheDrawForAnyTableAndAddUpToAHundred) {
  using Odds = std::vector<Jackpot::JackpotOdd>;
  struct Case {
    const char* name;
    std::vector<JackpotGain> table;
    Odds odds;
  } cases[] = {
      {"shipped", GameSettings{}.jackpotMultipliers, {{2, 40}, {3, 25}, {4, 15}, {5, 10}, {8, 6}, {15, 3}, {25, 1}}},
      {"short of a hundred: the rest falls to the first row", {{30, 2}, {20, 5}}, {{2, 80}, {5, 20}}},
      {"over a hundred: the last rows are never drawn", {{70, 2}, {50, 5}, {10, 9}}, {{2, 70}, {5, 30}}},
      {"a multiplier on two rows", {{30, 2}, {40, 3}, {30, 2}}, {{2, 60}, {3, 40}}},
      // A negative weight leaves the total short, and the first row takes the rest even with no weight of its own.
      {"rows without weight", {{0, 7}, {-5, 9}, {100, 4}}, {{7, 5}, {4, 95}}},
      {"an empty table pays x1", {}, {{1, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings settings;
    settings.jackpotMultipliers = c.table;
    const Odds odds = Jackpot::JackpotOddsOf(settings);
    EXPECT_EQ(odds, c.odds);
    int sum = 0;
    for (const auto& odd : odds)
      sum += odd.percent;
    EXPECT_EQ(sum, 100);
  }
}

TEST(JackpotOddsTest, ManySeededDrawsFollowTheTable) {
  GameSettings settings;
  const auto odds = Jackpot::JackpotOddsOf(settings);
  for (std::uint64_t seed : {1ull, 77ull, 123456789ull}) {
    SCOPED_TRACE(seed);
    Engine::Random random(seed);
    std::map<int, int> drawn;
    constexpr int Draws = 20000;
    for (int i = 0; i < Draws; ++i)
      ++drawn[settings.GetJackpotMultiplier(random.Range(0, Jackpot::JackpotDrawRange))];
    int total = 0;
    for (const auto& odd : odds) {
      const double p = odd.percent / 100.0;
      const double sigma = std::sqrt(Draws * p * (1 - p));
      EXPECT_NEAR(drawn[odd.multiplier], Draws * p, 5 * sigma) << "x" << odd.multiplier;
      total += drawn[odd.multiplier];
    }
    EXPECT_EQ(total, Draws) << "nothing drawn outside the odds shown";
  }
}

TEST_F(JackpotFixture, TheMachineDrawsItsSpinsFromTheTableItShows) {
  datas->SetIsFirstJackpot(false);
  Engine::Random random(2024);
  jackpot->SetRandom(&random);
  std::map<int, int> drawn;
  constexpr int Draws = 20000;
  for (int i = 0; i < Draws; ++i)
    ++drawn[jackpot->GetJackpotGain()];
  for (const auto& odd : Jackpot::JackpotOddsOf(config->game)) {
    const double p = odd.percent / 100.0;
    EXPECT_NEAR(drawn[odd.multiplier], Draws * p, 5 * std::sqrt(Draws * p * (1 - p))) << "x" << odd.multiplier;
  }
  EXPECT_FALSE(datas->isFirstJackpot());
}

TEST_F(JackpotFixture, TheOddsAreOnTheMachineInEveryLanguage) {
  datas->SetIsFirstJackpot(false);
  Engine::Localization& terms = Engine::Localization::Shared();
  const std::vector<std::string> languages = {"English", "French",     "German",  "Italian",
                                              "Spanish", "Portuguese", "Japanese"};
  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(terms.SetCurrentLanguage(language));
    for (const char* term :
         {"jackpot_odds", "jackpot_odds_entry", "jackpot_first_spin", "jackpot_spin", "jackpot_collect",
          "jackpot_title", "jackpot_gauge", "endgame_collect", "endgame_jackpot"}) {
      const auto text = terms.GetTranslation(term, language);
      ASSERT_TRUE(text.has_value()) << term;
      EXPECT_FALSE(text->empty()) << term;
    }
    datas->SetJackpotProgression(0);
    OfferAndOpenJackpot(10);
    const std::string odds = jackpot->oddsText();
    EXPECT_EQ(odds, Jackpot::JackpotOddsLine(Jackpot::JackpotOddsOf(config->game),
                                             *terms.GetTranslation("jackpot_odds_entry", language),
                                             Jackpot::JackpotPanel::OddsSeparator));
    // One cell on the machine for each multiplier.
    const auto expected = Jackpot::JackpotOddsOf(config->game);
    const std::string entry = *terms.GetTranslation("jackpot_odds_entry", language);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const std::string cell = "JackpotOdd" + std::to_string(i);
      ASSERT_TRUE(Shown(cell)) << cell;
      EXPECT_EQ(TextOf(cell)->text(), Jackpot::JackpotOddsLine({expected[i]}, entry, "")) << cell;
    }
    EXPECT_FALSE(Shown("JackpotOdd" + std::to_string(expected.size())));
    EXPECT_EQ(jackpot->oddsTitleText(), *terms.GetTranslation("jackpot_odds", language));
    driver.Back(); // out of the machine
    driver.Frames(2);
    driver.Back(); // and the card's coins
    driver.Seconds(3);
  }
  terms.SetCurrentLanguage("English");
}

TEST(JackpotOddsTest, TheOddsLineWritesEachEntryInTheLanguagesFormat) {
  const std::vector<Jackpot::JackpotOdd> odds = {{2, 40}, {25, 1}};
  EXPECT_EQ(Jackpot::JackpotOddsLine(odds, "x{0}: {1}%", "  "), "x2: 40%  x25: 1%");
  EXPECT_EQ(Jackpot::JackpotOddsLine(odds, "x{0} : {1} %", " / "), "x2 : 40 % / x25 : 1 %");
  EXPECT_EQ(Jackpot::JackpotOddsLine(odds, "{1}% {x}", ","), "40% {x},1% {x}");
  EXPECT_EQ(Jackpot::JackpotOddsLine({}, "x{0}", ","), "");
}

} // namespace

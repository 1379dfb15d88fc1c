// The rating prompt's counters and answers, the two-step popup, and the leave-game confirmation.
#include "ScreensTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Browser.h"
#include "screens/system/RatingPopup.h"
#include "screens/system/SystemScreens.h"
#include "ui/PushButton.h"

namespace {

using namespace ScreensTest;
using Quillo::Screens::LeaveGamePopup;
using Quillo::Screens::RatingPopup;
using Quillo::Screens::RatingPrompt;
using State = RatingPrompt::State;

class TestRootPanel final : public UI::AUIPanel {};

struct RatingFixture : ScreensFixture {
  RatingPopup* popup = nullptr;
  std::vector<std::string> opened;
  void SetUp() override {
    ScreensFixture::SetUp();
    Engine::Preferences::SetShared(prefs.get());
    panels.push_back(&scene().CreateObject("Root", &canvas->transform()).AddComponent<TestRootPanel>());
    auto b = build();
    Screens::BuildSystemScreens(b);
    Register();
    popup = ui->GetPopup<RatingPopup>();
    ASSERT_NE(popup, nullptr);
    popup->openAddress = [this](const std::string& a) {
      opened.push_back(a);
      return true;
    };
  }
  void TearDown() override {
    Engine::Preferences::SetShared(nullptr);
    ScreensFixture::TearDown();
  }
  void Show() {
    main->OpenPopupNamed(Screens::ScreenNames::RatingPopup);
    driver.Frames(2);
  }
  void Tap(const std::string& name) {
    ASSERT_TRUE(TapControl(name)) << name;
    driver.Frames(1);
  }
};

TEST(RatingPromptCounters, AsksAfterFiveStartsThenTenAfterALaterAndNeverAfterAnAnswer) {
  struct Case {
    int storedState; // as the preference holds it
    int starts;
    bool prompt;
  };
  const Case cases[] = {
      {0, 4, false},   {0, 5, true},    {1, 9, false}, {1, 10, true},
      {2, 500, false}, {3, 500, false}, {9, 5, true},  {-4, 4, false}, // unknown states wait as a fresh install
  };
  for (const Case& c : cases) {
    Engine::Preferences prefs;
    Engine::Preferences::SetShared(&prefs);
    prefs.SetInt(RatingPrompt::StateKey, c.storedState);
    for (int i = 0; i < c.starts; ++i)
      RatingPrompt::RecordGameStart();
    EXPECT_EQ(RatingPrompt::ShouldPrompt(), c.prompt) << c.storedState << " after " << c.starts;
    Engine::Preferences::SetShared(nullptr);
  }
  Engine::Preferences prefs;
  Engine::Preferences::SetShared(&prefs);
  prefs.SetInt(RatingPrompt::GamesKey, -30);
  EXPECT_EQ(RatingPrompt::gameStarts(), 0);
  for (int i = 0; i < 5; ++i)
    RatingPrompt::RecordGameStart();
  RatingPrompt::Neutral();
  EXPECT_EQ(RatingPrompt::state(), State::Later);
  EXPECT_EQ(RatingPrompt::gameStarts(), 0) << "a later starts the count again";
  Engine::Preferences::SetShared(nullptr);
}

TEST_F(RatingFixture, AnswersMoveTheStateAndEveryShowingCounts) {
  struct Case {
    std::vector<const char*> taps;
    bool back; // answer with the back key instead of the last tap
    State state;
    bool store;
  };
  const Case cases[] = {
      {{"RatingLikeYesButton", "RatingRateYesButton"}, false, State::Rated, true},
      {{"RatingLikeYesButton", "RatingRateNoButton"}, false, State::Later, false},
      {{"RatingLikeNoButton"}, false, State::Declined, false},
      {{}, true, State::Declined, false},                   // back on the first step: a no
      {{"RatingLikeYesButton"}, true, State::Later, false}, // back on the second step: a later
  };
  int shown = datas->rateboxShown();
  for (const Case& c : cases) {
    prefs->SetInt(RatingPrompt::StateKey, 0);
    opened.clear();
    Show();
    EXPECT_EQ(datas->rateboxShown(), ++shown);
    ASSERT_TRUE(popup->alertOpen());
    for (const char* tap : c.taps)
      Tap(tap);
    if (c.taps.size() == 1 && c.taps[0] == std::string("RatingLikeYesButton")) {
      EXPECT_TRUE(popup->onRateStep());
    }
    if (c.back) {
      driver.Back();
      driver.Frames(1);
    }
    EXPECT_EQ(RatingPrompt::state(), c.state) << c.taps.size() << (c.back ? " + back" : "");
    EXPECT_EQ(opened.size(), c.store ? 1u : 0u);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(ui->activePopup(), nullptr);
  }
  EXPECT_EQ(opened.size(), 0u);
}

TEST_F(RatingFixture, TheWindowClosingOnTheQuestionCountsAsLater) {
  Show();
  ASSERT_TRUE(popup->alertOpen());
  Engine::GameObject::Destroy(&popup->gameObject());
  driver.Frames(1);
  EXPECT_EQ(RatingPrompt::state(), State::Later);
  EXPECT_EQ(datas->rateboxShown(), 1);
}

TEST_F(RatingFixture, TheDuePromptOpensItselfAtTheRootOnly) {
  for (int i = 0; i < RatingPrompt::FirstPromptGames; ++i)
    RatingPrompt::RecordGameStart();
  main->OpenPanelNamed(Screens::ScreenNames::SettingsPanel);
  driver.Frames(40);
  EXPECT_NE(ui->activePopup(), popup) << "not over another panel";
  driver.Back();
  driver.Frames(40);
  EXPECT_EQ(ui->activePopup(), popup);
}

TEST_F(RatingFixture, LeaveGameAcceptQuitsAndDeclineStays) {
  main->OpenPopupNamed(Screens::ScreenNames::LeaveGamePopup);
  driver.Frames(2);
  Tap("LeaveGameDeclineButton");
  EXPECT_FALSE(main->Called("OnQuit"));
  EXPECT_EQ(ui->activePopup(), nullptr);
  main->OpenPopupNamed(Screens::ScreenNames::LeaveGamePopup);
  driver.Frames(2);
  driver.Back();
  driver.Frames(1);
  EXPECT_FALSE(main->Called("OnQuit")) << "back closes the question";
  main->OpenPopupNamed(Screens::ScreenNames::LeaveGamePopup);
  driver.Frames(2);
  Tap("LeaveGameAcceptButton");
  EXPECT_TRUE(main->Called("OnQuit"));
  EXPECT_EQ(ui->activePopup(), nullptr);
}

} // namespace

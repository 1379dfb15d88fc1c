// The heads-up panel: currency texts and their count, the mission line, the live distance, the free gift's
// countdown, the new-day gift and the offline earnings, its buttons, the drive's layout changes and the back key.
#include "MainPanelTestSupport.h"

#include "engine/localization/Localization.h"
#include "gameplay/AimArrow.h"
#include "screens/main/MainSceneUIManager.h"
#include "sdk/OVCulture.h"
#include "ui/MathHelper.h"

namespace MainPanelTest {

// Stand-ins for the popups other screens bring, registered under their names.
class DailyGiftPopup final : public UI::AClosablePopup {};
class OfflineEarningPopup final : public UI::AClosablePopup {};
class LeaveGamePopup final : public UI::AClosablePopup {};

namespace {

class MainPanelTest : public MainScreensFixture {
protected:
  void SetUp() override {
    MainScreensFixture::SetUp();
    Orvane::OVCulture::SetCurrent(Orvane::OVCulture::FromLocale("en-US"));
    Engine::Localization::Shared().SetCurrentLanguage("English");
  }
  void TearDown() override {
    Orvane::OVCulture::ResetCurrent();
    MainScreensFixture::TearDown();
  }
  template <typename P> P& AddPopup() {
    Engine::GameObject& go = scene().CreateObject(UI::ShortClassName(typeid(P)), &canvas->transform());
    Engine::UI::RectTransform::Of(go).StretchToParent();
    P& popup = go.AddComponent<P>();
    popups.push_back(&popup);
    return popup;
  }
  // The application's clocks as the manager links them.
  bool newDay = false, needCheck = false, canTake = false, utcReady = false;
  std::int64_t away = 0;
  // Like the application's own, the event outlives every scene.
  static Engine::Event<>& UtcUpdated() {
    static Engine::Event<> event;
    return event;
  }
  void LinkClocks() { MainPanel::clocks() = {&newDay, &needCheck, &canTake, &utcReady, &away, &UtcUpdated()}; }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(main->calls.begin(), main->calls.end(), call));
  }
};

TEST_F(MainPanelTest, CurrenciesAreWrittenInTheShortFormat) {
  struct Case {
    std::uint64_t coins;
    const char* text;
  };
  const Case cases[] = {{0, "0"},         {999, "999"},       {1000, "1.00K"},
                        {12345, "12.3K"}, {1500000, "1.50M"}, {1000000000000000000ull, "1000000000000000000"}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    datas->SetCoins(c.coins);
    mainPanel->CoinPurchase();
    driver.Seconds(1);
    EXPECT_EQ(mainPanel->coinText(), c.text);
  }
  datas->SetDiamonds(2500);
  mainPanel->DiamondPurchase();
  driver.Seconds(1);
  EXPECT_EQ(mainPanel->diamondText(), "2.50K");
}

TEST_F(MainPanelTest, CoinsCountUpToTheNewAmount) {
  Open();
  datas->SetCoins(0);
  mainPanel->CoinPurchase();
  driver.Seconds(1);
  datas->SetCoins(900);
  mainPanel->CoinPurchase();
  std::vector<int> shown;
  for (int i = 0; i < 50; ++i) {
    driver.Frames(1);
    shown.push_back(std::stoi(mainPanel->coinText()));
  }
  EXPECT_GT(shown.front(), 0);
  EXPECT_LT(shown.front(), 900) << "the amount counts rather than jumping";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(shown.back(), 900);
}

TEST_F(MainPanelTest, MissionLineFollowsTheWorldsGoals) {
  const int n = static_cast<int>(config->game.characterUnlockDistance.size());
  ASSERT_GE(n, 2);
  struct Case {
    int goal;
    bool nextUnlocked;
    const char* term;
    bool goalShown;
  };
  const Case cases[] = {{0, false, "mission_new_golfer", true},
                        {n - 1, false, "mission_new_planet", true},
                        {n, false, "mission_orbit", false},
                        {n, true, "mission_planet_ended", false}};
  Open();
  Engine::Localization& terms = Engine::Localization::Shared();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    while (datas->GetWorldCurrentGoal(0) < c.goal)
      datas->IncrementWorldCurrentGoal(0);
    if (c.nextUnlocked) datas->UnlockWorld(1);
    mainPanel->ResetGame();
    const int v = static_cast<int>(config->game.GetGoalDistance(c.goal));
    const std::string text = mainPanel->missionText();
    if (c.goalShown) {
      const std::string distance = Helpers::MathHelper::FormatNumber(v, 0, Orvane::OVCulture::Current());
      EXPECT_EQ(mainPanel->distanceTargetText(), distance);
      std::string expected = terms.GetTerm(c.term);
      expected.replace(expected.find("{0}"), 3, distance);
      EXPECT_EQ(text, expected);
    } else {
      EXPECT_EQ(text, terms.GetTerm(c.term));
      EXPECT_EQ(mainPanel->distanceTargetText(), "");
    }
  }
}

TEST_F(MainPanelTest, LiveDistancePulsesEveryHundredMetresOneStepAtATime) {
  Open();
  mainPanel->OnStartGame();
  struct Step {
    int distance;
    int trigger;
  };
  const Step steps[] = {{90, 100}, {150, 200}, {420, 300}, {300, 300}, {301, 400}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.distance);
    mainPanel->UpdateCurrentDistance({0.5f, 1}, s.distance);
    EXPECT_EQ(mainPanel->lastDistanceTrigger(), s.trigger);
  }
  mainPanel->UpdateCurrentDistance({0.5f, 1}, 1234);
  EXPECT_EQ(mainPanel->currentDistanceText(), "1,234 m");
}

TEST_F(MainPanelTest, FreeGiftCountdownAndReadiness) {
  struct Case {
    std::int64_t secondsFromReady; // negative: ready that long ago
    const char* text;
    bool ready;
  };
  const Case cases[] = {{-10, "Ready!", true}, {0, "Ready!", true},  {1799, "00:29", false},
                        {60, "00:01", false},  {59, "00:00", false}, {1800 + 7200, "00:30", false}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsFromReady);
    // The last gift was taken so that the next one is ready at the given moment.
    datas->SetLastFreeGiftTime(
        static_cast<std::uint32_t>(main->utcNow + c.secondsFromReady - MainPanel::FreeGiftPeriod));
    mainPanel->UpdateFreeGift();
    EXPECT_EQ(mainPanel->freeGiftText(), c.text);
    EXPECT_EQ(mainPanel->freeGiftActivated(), c.ready);
  }
}

TEST_F(MainPanelTest, FreeGiftRunsOnItsOwnOnceASecond) {
  datas->SetLastFreeGiftTime(main->utcNow - MainPanel::FreeGiftPeriod + 2);
  Open();
  EXPECT_EQ(mainPanel->freeGiftText(), "00:00");
  main->utcNow += 3;
  driver.Seconds(1.1);
  EXPECT_EQ(mainPanel->freeGiftText(), "Ready!");
}

TEST_F(MainPanelTest, OfflineEarningsFollowTheTimeAwayAndThePrices) {
  config->game.upgradeBasePrice = 1000;
  config->game.upgradePriceMultiplier = 1;
  config->application.enableOfflineEarning = true;
  AddPopup<OfflineEarningPopup>();
  Open();
  struct Case {
    std::int64_t away;
    std::uint64_t amount;
  };
  const Case cases[] = {{3 * 3600, 360}, {100 * 3600, 5760}, {48 * 3600, 5760}, {299, 0}, {300, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    if (ui->activePopup()) ui->activePopup()->Close();
    MainPanel::pendingOfflineEarning() = 0;
    main->calls.clear();
    LinkClocks();
    utcReady = canTake = needCheck = true;
    away = c.away;
    mainPanel->CheckOfflineEarning();
    EXPECT_FALSE(needCheck) << "the check is done once per return";
    EXPECT_EQ(MainPanel::pendingOfflineEarning(), c.amount);
    EXPECT_EQ(Count("OpenPopup OfflineEarningPopup"), c.amount ? 1 : 0);
  }
}

TEST_F(MainPanelTest, OfflineEarningsWaitForEveryGate) {
  config->application.enableOfflineEarning = true;
  Open();
  LinkClocks();
  away = 10 * 3600;
  bool* gates[] = {&utcReady, &needCheck, &canTake};
  for (bool* closed : gates) {
    utcReady = needCheck = canTake = true;
    *closed = false;
    main->calls.clear();
    mainPanel->CheckOfflineEarning();
    EXPECT_EQ(Count("OpenPopup OfflineEarningPopup"), 0);
  }
  utcReady = needCheck = canTake = true;
  config->application.enableOfflineEarning = false;
  mainPanel->CheckOfflineEarning();
  EXPECT_EQ(Count("OpenPopup OfflineEarningPopup"), 0);
  EXPECT_TRUE(needCheck) << "a switched-off feature leaves the pending check alone";

  // The clock's updates run the check while the player waits before a drive, never during one.
  config->application.enableOfflineEarning = true;
  mainPanel->OnStartGame();
  UtcUpdated().Raise();
  EXPECT_TRUE(needCheck);
  mainPanel->ResetGame();
  EXPECT_FALSE(needCheck);
  needCheck = true;
  main->calls.clear();
  UtcUpdated().Raise();
  EXPECT_FALSE(needCheck);
  EXPECT_EQ(Count("OpenPopup OfflineEarningPopup"), 1);
}

TEST_F(MainPanelTest, NewDayGivesTheGiftOnceThenTheOfflineCheckAfterItsPopup) {
  config->application.enableOfflineEarning = true;
  DailyGiftPopup& gift = AddPopup<DailyGiftPopup>();
  AddPopup<OfflineEarningPopup>();
  LinkClocks();
  newDay = utcReady = canTake = needCheck = true;
  away = 5 * 3600;
  const int diamonds = datas->diamonds();
  const std::uint64_t coins = datas->coins();
  Open();
  EXPECT_FALSE(newDay);
  EXPECT_EQ(datas->diamonds(), diamonds + MainPanel::DailyGiftDiamonds);
  EXPECT_EQ(datas->coins(), coins + MainPanel::DailyGiftCoins);
  EXPECT_EQ(datas->lastDailyGiftTime(), main->utcNow);
  EXPECT_EQ(ui->activePopup(), &gift);
  EXPECT_EQ(Count("OpenPopup OfflineEarningPopup"), 0) << "the time-away popup waits for the gift's";
  EXPECT_TRUE(needCheck);

  gift.Close();
  EXPECT_EQ(Count("OpenPopup OfflineEarningPopup"), 1);
  EXPECT_FALSE(needCheck);

  // Showing the panel again on the same day gives nothing more.
  mainPanel->gameObject().SetActive(false);
  mainPanel->gameObject().SetActive(true);
  EXPECT_EQ(datas->diamonds(), diamonds + MainPanel::DailyGiftDiamonds);
  EXPECT_EQ(Count("OpenPopup DailyGiftPopup"), 1);
}

TEST_F(MainPanelTest, NewDayWithoutItsPopupStillGivesAndChecksTheTimeAway) {
  config->application.enableOfflineEarning = true;
  LinkClocks();
  newDay = utcReady = canTake = needCheck = true;
  away = 5 * 3600;
  const int diamonds = datas->diamonds();
  Open();
  EXPECT_EQ(datas->diamonds(), diamonds + MainPanel::DailyGiftDiamonds);
  EXPECT_FALSE(needCheck) << "no popup to wait for: the check ran at once";
}

TEST_F(MainPanelTest, ButtonsOpenTheirScreens) {
  struct Case {
    const char* button;
    const char* call;
  };
  const Case cases[] = {{"ClubHouseButton", "OpenPanel ClubHousePanel"},
                        {"ShopButton", "OpenPanel ShopPanel"},
                        {"SettingsButton", "OpenPanel SettingsPanel"},
                        {"FreeGiftButton", "OpenPanel GiftWheelPanel"}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    main->calls.clear();
    ASSERT_TRUE(TapControl(c.button));
    EXPECT_EQ(Count(c.call), 1);
  }
}

TEST_F(MainPanelTest, TheDriveSwapsTheLayoutAndTheResetBringsItBack) {
  Open();
  mainPanel->StopArrow();
  driver.Frames(1);
  EXPECT_TRUE(mainPanel->isActivated()) << "stopping the arrow alone does not start the game";
  main->calls.clear();
  ASSERT_TRUE(TapControl("ClubHouseButton"));
  EXPECT_EQ(Count("OpenPanel ClubHousePanel"), 0) << "the club house is closed once the drive is chosen";

  mainPanel->OnStartGame();
  mainPanel->UpdateCurrentDistance({0.2f, 1}, 50);
  driver.Frames(1);
  EXPECT_FALSE(mainPanel->isActivated());
  EXPECT_FALSE(TapControl("StrengthUpgradeButton"));
  EXPECT_FALSE(TapControl("ShopButton"));
  EXPECT_TRUE(UI::FindVisibleControl(driver.app(), "CurrentDistanceText").has_value());

  datas->SetWorldBestScore(0, 777);
  mainPanel->ResetGame();
  driver.Seconds(1.2);
  EXPECT_TRUE(mainPanel->isActivated());
  EXPECT_EQ(mainPanel->bestDistance(), 777);
  EXPECT_EQ(mainPanel->bestDistanceText(), "777");
  EXPECT_FALSE(UI::FindVisibleControl(driver.app(), "CurrentDistanceText").has_value());
  ASSERT_TRUE(TapControl("ClubHouseButton"));
  EXPECT_EQ(Count("OpenPanel ClubHousePanel"), 1);
}

TEST_F(MainPanelTest, OrbitShotHidesTheDisplayAndTheWorldResetBringsItBack) {
  Open();
  ASSERT_TRUE(UI::FindVisibleControl(driver.app(), "CoinText").has_value());
  mainPanel->HideUI();
  EXPECT_FALSE(UI::FindVisibleControl(driver.app(), "CoinText").has_value());
  mainPanel->ShowUI();
  EXPECT_TRUE(UI::FindVisibleControl(driver.app(), "CoinText").has_value());
  mainPanel->ShowUI();
  EXPECT_TRUE(UI::FindVisibleControl(driver.app(), "CoinText").has_value()) << "showing twice keeps it shown";
}

TEST_F(MainPanelTest, DiamondExplosionPaysAFifthOfItsAmount) {
  struct Case {
    int amount;
    int gained;
  };
  const Case cases[] = {{50, 10}, {4, 0}, {7, 1}, {0, 0}, {-20, 0}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const int before = datas->diamonds();
    mainPanel->DiamondExplosion(c.amount);
    EXPECT_EQ(datas->diamonds(), before + c.gained);
  }
}

TEST_F(MainPanelTest, TheDriveHasOneAimArrowWhicheverBuildsIt) {
  for (bool sceneHasOne : {true, false}) {
    SCOPED_TRACE(sceneHasOne);
    if (sceneHasOne) {
      AimArrow& own = AimArrow::Build(scene());
      Open();
      EXPECT_EQ(mainPanel->aimArrow(), &own);
    } else {
      for (AimArrow* arrow : scene().FindObjectsOfType<AimArrow>(true))
        Engine::GameObject::Destroy(&arrow->gameObject());
      driver.Frames(1);
      mainPanel->SetAimArrow(nullptr);
      mainPanel->gameObject().SetActive(false);
      mainPanel->gameObject().SetActive(true);
      ASSERT_NE(mainPanel->aimArrow(), nullptr);
    }
    EXPECT_EQ(scene().FindObjectsOfType<AimArrow>(true).size(), 1u);
    ASSERT_TRUE(mainPanel->aimArrow()->swinging());
    mainPanel->StopArrow();
    EXPECT_FALSE(mainPanel->aimArrow()->swinging());
    EXPECT_EQ(mainPanel->GetShotAngle(), mainPanel->aimArrow()->GetShotAngle());
    mainPanel->ResetGame();
    EXPECT_TRUE(mainPanel->aimArrow()->swinging());
  }
}

TEST_F(MainPanelTest, BackAtTheRootAsksBeforeLeaving) {
  LeaveGamePopup& leave = AddPopup<LeaveGamePopup>();
  Engine::GameObject& managerObject = scene().CreateObject("MainCanvas");
  managerObject.AddComponent<Engine::UI::Canvas>();
  auto& manager = managerObject.AddComponent<Screens::MainSceneUIManager>();
  bool quit = false;
  manager.onQuit = [&] { quit = true; };
  Screens::FakeMainPanel& root = Screens::FakeMainPanel::Build(managerObject.transform());
  manager.Setup({&root}, {&leave});
  manager.OpenPanel(root, true, false);
  manager.SetCurrentPanelAsRoot();
  manager.Back();
  EXPECT_EQ(manager.activePopup(), &leave);
  EXPECT_FALSE(quit);
  manager.Back();
  EXPECT_EQ(manager.activePopup(), nullptr) << "a second back closes the question";
  EXPECT_FALSE(quit);
}

TEST_F(MainPanelTest, BackAtTheRootWithoutTheQuestionStays) {
  Engine::GameObject& managerObject = scene().CreateObject("MainCanvas");
  managerObject.AddComponent<Engine::UI::Canvas>();
  auto& manager = managerObject.AddComponent<Screens::MainSceneUIManager>();
  bool quit = false;
  manager.onQuit = [&] { quit = true; };
  Screens::FakeMainPanel& root = Screens::FakeMainPanel::Build(managerObject.transform());
  manager.Setup({&root}, {});
  manager.OpenPanel(root, true, false);
  manager.SetCurrentPanelAsRoot();
  manager.Back();
  EXPECT_FALSE(quit);
  EXPECT_EQ(manager.currentPanel(), &root);
}

} // namespace
} // namespace MainPanelTest

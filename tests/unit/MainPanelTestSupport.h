#pragma once
// The main scene's own screens built into the screens' fixture as the main scene does it: the heads-up panel
// up for good, the empty root panel current, the game panel ready to open.
#include "ScreensTestSupport.h"

#include "screens/main/GamePanel.h"
#include "screens/main/MainPanel.h"
#include "screens/main/MainSceneScreens.h"
#include "screens/main/UpgradeButton.h"
#include "sdk/ExampleRemoteConfigABtests.h"
#include "ui/PushButton.h"

namespace MainPanelTest {

using namespace Quillo;
using Quillo::Screens::GamePanel;
using Quillo::Screens::MainPanel;
using Quillo::Screens::UIShopButton;

struct MainScreensFixture : ScreensTest::ScreensFixture {
  MainPanel* mainPanel = nullptr;
  GamePanel* gamePanel = nullptr;

  void SetUp() override {
    ScreensFixture::SetUp();
    // The clocks are the application's; each test links its own.
    MainPanel::clocks() = {};
    MainPanel::pendingOfflineEarning() = 0;
  }
  void TearDown() override {
    MainPanel::clocks() = {};
    ScreensFixture::TearDown();
  }

  // Builds and registers the screens; `before` runs between building and the first showing.
  void Open() {
    Screens::ScreenBuild b = build();
    Screens::BuildMainSceneScreens(b);
    ui->Setup(panels, popups);
    mainPanel = ui->OpenPanelAllTime<MainPanel>();
    ui->OpenPanel<Screens::FakeMainPanel>(true, false);
    ui->SetCurrentPanelAsRoot();
    gamePanel = ui->GetPanel<GamePanel>();
    driver.Frames(2);
  }

  UIShopButton& Upgrade(int type) { return *mainPanel->upgradeButton(type); }

  // The remote switch that shows the rewarded-upgrade buttons, as the analytics platform would set it.
  void SetShowUpgrade(bool on) {
    auto* switches = Orvane::ExampleRemoteConfigABtests::Current();
    if (!switches) switches = &scene().CreateObject("Switches").AddComponent<Orvane::ExampleRemoteConfigABtests>();
    switches->ShowUpgrade = on;
  }
};

} // namespace MainPanelTest

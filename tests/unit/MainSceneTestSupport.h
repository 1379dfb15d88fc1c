#pragma once
// The real main scene in a test: a headless 1080 x 1920 application, the real tuning, catalogue and screens, a
// fresh player's data in a temporary folder, and a main scene manager hosted on the test instead of the
// application manager. The test decides whether a rewarded video is available and delivers its outcome (or
// never does), and ends games at once with the earnings it chooses.
#include "PlatformTempFolder.h"

#include "app/MainSceneManager.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/GameManager.h"
#include "screens/endgame/EndGamePanel.h"
#include "ui/UIDump.h"
#include "ui/UIErrors.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MainSceneTest {

// A table row's name for the test list: its description in camel case ("double tap" -> "DoubleTap").
template <typename Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  bool upper = true;
  for (char ch : std::string(info.param.what)) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

using namespace Quillo;
using Quillo::Scene::MainSceneManager;
using Quillo::Screens::RewardedVideoEvent;

struct MainSceneFixture : ::testing::Test {
  Engine::Testing::HeadlessDriver driver{Options()};
  PlatformTest::TempFolder folder;
  std::unique_ptr<Engine::Preferences> prefs;
  std::unique_ptr<GameConfig> config;
  std::unique_ptr<GameAssets> assets;
  std::unique_ptr<GameDatas> datas;
  MainSceneManager* main = nullptr;

  // The videos: whether one can be watched, and the outcomes still owed (oldest first).
  bool videoAvailable = true;
  bool highValueAds = false;
  std::vector<std::function<void(bool)>> videos;
  std::vector<bool> videoHighValue;
  // Set: the mediation answers with this outcome while the video is being asked for.
  std::optional<bool> answerAtOnce;
  int saves = 0;
  std::uint32_t launchUtc = 1767225600; // 1 January 2026, 00:00 UTC

  static Engine::ApplicationOptions Options() {
    Engine::ApplicationOptions o = Engine::Testing::HeadlessDriver::DefaultOptions();
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    return o;
  }

  // Called before the scene is built: a test may change the tuning or the player's data there.
  virtual void Prepare() {}

  void SetUp() override {
    prefs = std::make_unique<Engine::Preferences>(folder.File("prefs.json"));
    config = std::make_unique<GameConfig>(GameConfig::Load());
    assets = std::make_unique<GameAssets>(GameAssets::Load());
    datas = std::make_unique<GameDatas>(folder.File("product.sav"), *prefs);
    datas->UnlockWorld(0);
    datas->SetSelectedWorldId(0);
    Prepare();
    driver.RegisterScene("Main", [this](Engine::Scene& scene) {
      MainSceneManager::Host host;
      host.context.config = config.get();
      host.context.assets = assets.get();
      host.context.datas = datas.get();
      host.context.preferences = prefs.get();
      host.gameplay.withEffects = false;
      host.requestSave = [this] { ++saves; };
      host.canWatchRewardedVideo = [this] { return videoAvailable; };
      host.highValueAds = [this] { return highValueAds; };
      host.showVideo = [this](bool highValue, std::function<void(bool)> closed) {
        videoHighValue.push_back(highValue);
        if (answerAtOnce) {
          closed(*answerAtOnce);
          return;
        }
        videos.push_back(std::move(closed));
      };
      host.utcTime = [this] { return launchUtc; };
      host.utcLaunchTime = launchUtc;
      main = &scene.CreateObject("MainSceneManager").AddComponent<MainSceneManager>(std::move(host));
    });
    ASSERT_TRUE(driver.LoadScene("Main"));
    Frames(3);
  }
  void TearDown() override { driver.app().time().timeScale = 1; }

  void Frames(int n) { driver.Frames(n); }
  void Seconds(double s) { driver.Seconds(s); }
  GameManager& gm() { return *main->gameManager(); }
  UI::AUIManager& ui() { return main->ui(); }
  std::string current() const {
    UI::AUIPanel* panel = main->ui().currentPanel();
    return panel ? UI::ShortClassName(typeid(*panel)) : std::string("none");
  }
  bool Visible(const std::string& name) { return UI::FindVisibleControl(driver.app(), name).has_value(); }
  // A visible control that takes taps now.
  bool Interactable(const std::string& name) {
    const nlohmann::json dump = UI::BuildUIDump(driver.app());
    for (const auto& c : dump.at("controls"))
      if (c.at("name") == name && c.at("interactable").get<bool>()) return true;
    return false;
  }
  // Taps the centre of a visible control by object name; false when none is visible.
  bool TapControl(const std::string& name) {
    std::optional<Engine::Vec2> at = UI::FindVisibleControl(driver.app(), name);
    if (!at) return false;
    driver.Tap(*at);
    return true;
  }
  // Runs frames until `done` holds (at most `seconds` of game); false when it never did.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Ends the current game before its drive, as a give-up does, with `coins` earned, and waits for the
  // end-of-game panel.
  bool EndGame(int coins, int diamonds = 0) {
    gm().StopGame();
    gm().SetLastEarnedCoins(coins);
    gm().SetLastEarnedDiamonds(diamonds);
    const long long before = main->gamesOver();
    return RunUntil([&] { return main->gamesOver() > before; }, 5);
  }
  // Delivers the oldest owed video outcome.
  void FinishVideo(bool rewarded) {
    ASSERT_FALSE(videos.empty());
    auto closed = std::move(videos.front());
    videos.erase(videos.begin());
    closed(rewarded);
  }
  Scene::MainScene::UI::EndGamePanel& endGame() { return *main->endGamePanel(); }
  // Collects through the card's button and waits until the next game is ready.
  bool CollectAndWait() {
    // A tap lands where the button was when the finger went down: while the card slides in it can miss, so
    // the player taps again.
    const bool paid = RunUntil(
        [&] {
          if (endGame().hasCollectCoins()) return true;
          if (Interactable("CollectButton")) TapControl("CollectButton");
          return endGame().hasCollectCoins();
        },
        5);
    if (!paid) return false;
    return RunUntil([&] { return !main->resetRunning() && current() == "FakeMainPanel"; }, 8);
  }
};

} // namespace MainSceneTest

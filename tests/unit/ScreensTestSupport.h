#pragma once
// A stand-in for the main scene in the screens' tests: a headless 1080 x 1920 application with a canvas and a
// UI manager, the real tuning, catalogue and a fresh player's data in a temporary folder, and an IMainScene that
// records what the screens asked of it. A test builds its group of screens into `build()`, then calls
// `Register()` so the manager knows them, and drives them with taps on named controls.
#include "PlatformTempFolder.h"
#include "UITestSupport.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/platform/Preferences.h"
#include "screens/MainSceneOps.h"
#include "ui/UIDump.h"
#include "ui/UIErrors.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ScreensTest {

using namespace Quillo;
using Quillo::Screens::RewardedVideoEvent;

class TestMainUIManager final : public UI::AUIManager {};

// Records every operation by name (with its argument where it has one) in `calls`.
class FakeMainScene final : public Screens::IMainScene {
public:
  FakeMainScene(GameConfig& config, GameAssets& assets, GameDatas& datas)
      : m_config(config), m_assets(assets), m_datas(datas) {}

  std::vector<std::string> calls;
  std::uint64_t coinsAdded = 0;
  // What the next ShowRewardedVideo does: no video (false), or a video whose outcome the test delivers later
  // with FinishVideo.
  bool videoAvailable = true;
  std::function<void(RewardedVideoEvent)> pendingVideo;
  int saves = 0;
  std::uint32_t utcNow = 1767225600; // 1 January 2026, 00:00 UTC
  float realTime = 0;
  UI::AUIManager* manager = nullptr;

  void FinishVideo(bool rewarded) {
    auto callback = std::move(pendingVideo);
    pendingVideo = nullptr;
    if (callback) callback(rewarded ? RewardedVideoEvent::Rewarded : RewardedVideoEvent::Failed);
  }

  void ResetGame() override { calls.push_back("ResetGame"); }
  void StopGame() override { calls.push_back("StopGame"); }
  void OneMoreChance() override { calls.push_back("OneMoreChance"); }
  void TutoGreenShot(Engine::Vec2, bool) override { calls.push_back("TutoGreenShot"); }
  Engine::Vec3 GetGolferDirection() const override { return {1, 1, 1}; }
  void AddCoins(std::uint64_t gain) override {
    calls.push_back("AddCoins " + std::to_string(gain));
    coinsAdded += gain;
    m_datas.SetCoins(m_datas.coins() + gain);
  }
  void AddDiamonds() override { calls.push_back("AddDiamonds"); }
  void UpdateCurrencies() override { calls.push_back("UpdateCurrencies"); }
  void UpdateGolfer() override { calls.push_back("UpdateGolfer"); }
  void UpdateBall() override { calls.push_back("UpdateBall"); }
  bool ShowRewardedVideo(std::function<void(RewardedVideoEvent)> adEvent) override {
    calls.push_back("ShowRewardedVideo");
    if (!videoAvailable) return false;
    pendingVideo = std::move(adEvent);
    return true;
  }
  void UnlockWorld(int worldId) override { calls.push_back("UnlockWorld " + std::to_string(worldId)); }
  void OnWorldStay() override { calls.push_back("OnWorldStay"); }
  void OnNextWorld() override { calls.push_back("OnNextWorld"); }
  void OnWorldChange(int worldId) override { calls.push_back("OnWorldChange " + std::to_string(worldId)); }
  Engine::Vec2 GetDistanceFromUnlock(int) const override { return {0, 1}; }
  int GetMaxCharacterUnlock() const override { return 0; }
  bool IsLastPlanet() const override { return false; }
  bool IsLastPlanetGoal() const override { return false; }
  bool IsNextWordUnlocked() const override { return false; }
  void OpenShop() override { OpenPanelNamed(Screens::ScreenNames::ShopPanel); }
  void OpenSettingsPanel() override { OpenPanelNamed(Screens::ScreenNames::SettingsPanel); }
  void OpenJackpotPanel(std::uint64_t coins) override { calls.push_back("OpenJackpotPanel " + std::to_string(coins)); }
  UI::AUIPanel* OpenPanelNamed(const std::string& name) override {
    calls.push_back("OpenPanel " + name);
    for (UI::AUIPanel* panel : manager->panels())
      if (UI::ShortClassName(typeid(*panel)) == name) return manager->OpenPanel(*panel, true, false);
    return nullptr;
  }
  UI::AUIPopup* OpenPopupNamed(const std::string& name) override {
    calls.push_back("OpenPopup " + name);
    for (UI::AUIPopup* popup : manager->popups())
      if (UI::ShortClassName(typeid(*popup)) == name) return manager->OpenPopup(*popup);
    return nullptr;
  }
  void OnQuit() override { calls.push_back("OnQuit"); }

  GameConfig& config() override { return m_config; }
  GameAssets& assets() override { return m_assets; }
  GameDatas& datas() override { return m_datas; }
  GameManager* gameManager() override { return nullptr; }
  UI::AUIManager& ui() override { return *manager; }
  void RequestSave() override { ++saves; }
  bool CanWatchRewardedVideo() const override { return videoAvailable; }
  std::uint32_t UtcTime() const override { return utcNow; }
  float RealTimeSinceStartup() const override { return realTime; }

  bool Called(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }

private:
  GameConfig& m_config;
  GameAssets& m_assets;
  GameDatas& m_datas;
};

struct ScreensFixture : UITest::UIFixture {
  PlatformTest::TempFolder folder;
  std::unique_ptr<Engine::Preferences> prefs;
  std::unique_ptr<GameConfig> config;
  std::unique_ptr<GameAssets> assets;
  std::unique_ptr<GameDatas> datas;
  std::unique_ptr<FakeMainScene> main;
  TestMainUIManager* ui = nullptr;
  std::vector<UI::AUIPanel*> panels;
  std::vector<UI::AUIPopup*> popups;

  void SetUp() override {
    UIFixture::SetUp();
    UI::SetUIErrorPolicy(UI::UIErrorPolicy::Throw);
    prefs = std::make_unique<Engine::Preferences>(folder.File("prefs.json"));
    config = std::make_unique<GameConfig>(GameConfig::Load());
    assets = std::make_unique<GameAssets>(GameAssets::Load());
    datas = std::make_unique<GameDatas>(folder.File("product.sav"), *prefs);
    main = std::make_unique<FakeMainScene>(*config, *assets, *datas);
    ui = &canvas->gameObject().AddComponent<TestMainUIManager>();
    main->manager = ui;
  }
  void TearDown() override { UI::SetUIErrorPolicy(UI::UIErrorPolicy::Log); }
  // The screens go before the stand-in main scene and the data they call into as they close.
  ~ScreensFixture() override { scene().DestroyAllNow(); }

  Screens::ScreenBuild build() { return {scene(), canvas->transform(), *main, panels, popups}; }
  // Registers what the group built; the first panel becomes the root.
  void Register() {
    ui->Setup(panels, popups);
    if (!panels.empty()) {
      ui->OpenPanel(*panels.front(), true, false);
      ui->SetCurrentPanelAsRoot();
    }
  }
  // Taps the centre of a visible control by object name (as a script's `tap <name>` does); false when none
  // is visible.
  bool TapControl(const std::string& name) {
    std::optional<Engine::Vec2> at = UI::FindVisibleControl(driver.app(), name);
    if (!at) return false;
    driver.Tap(*at);
    return true;
  }
};

} // namespace ScreensTest

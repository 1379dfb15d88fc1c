// Frame time of the game's own work (headless, nothing drawn) while the end-of-game card counts a birdie's coins
// up and the jackpot machine spins: the first world's planet at rest behind, the real card and machine over it,
// driven by taps on their buttons. The p99 is reported as a share of the 16.7 ms budget of a 60 Hz frame.
#include "BenchReport.h"

#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameContext.h"
#include "screens/MainSceneOps.h"
#include "screens/endgame/EndGamePanel.h"
#include "screens/endgame/EndGameScreens.h"
#include "screens/endgame/JackpotPanel.h"
#include "ui/UIDump.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "world/WorldElement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Quillo::Scene::MainScene::UI::EndGamePanel;
using Quillo::Scene::MainScene::UI::JackpotPanel;

constexpr double BudgetMs = 1000.0 / 60.0;
constexpr int Width = 540, Height = 960;

class BenchUIManager final : public Quillo::UI::AUIManager {};
class BenchRootPanel final : public Quillo::UI::AUIPanel {};

// The main scene as far as the two screens need it: the run's data and a jackpot that opens over the card.
class BenchMain final : public Quillo::Screens::IMainScene {
public:
  BenchMain(Quillo::GameConfig& c, Quillo::GameAssets& a, Quillo::GameDatas& d) : m_c(c), m_a(a), m_d(d) {}
  Quillo::UI::AUIManager* manager = nullptr;
  JackpotPanel* jackpot = nullptr;
  int resets = 0;

  void ResetGame() override { ++resets; }
  void StopGame() override {}
  void OneMoreChance() override {}
  void TutoGreenShot(Engine::Vec2, bool) override {}
  Engine::Vec3 GetGolferDirection() const override { return {1, 1, 1}; }
  void AddCoins(std::uint64_t gain) override { m_d.SetCoins(m_d.coins() + gain); }
  void AddDiamonds() override {}
  void UpdateCurrencies() override {}
  void UpdateGolfer() override {}
  void UpdateBall() override {}
  bool ShowRewardedVideo(std::function<void(Quillo::Screens::RewardedVideoEvent)>) override { return false; }
  void UnlockWorld(int) override {}
  void OnWorldStay() override {}
  void OnNextWorld() override {}
  void OnWorldChange(int) override {}
  Engine::Vec2 GetDistanceFromUnlock(int) const override { return {0, 1}; }
  int GetMaxCharacterUnlock() const override { return 0; }
  bool IsLastPlanet() const override { return false; }
  bool IsLastPlanetGoal() const override { return false; }
  bool IsNextWordUnlocked() const override { return false; }
  void OpenShop() override {}
  void OpenSettingsPanel() override {}
  void OpenJackpotPanel(std::uint64_t coins) override {
    manager->OpenPanel(*jackpot, true, true);
    jackpot->SetLastEarnedCoin(coins);
  }
  Quillo::UI::AUIPanel* OpenPanelNamed(const std::string&) override { return nullptr; }
  Quillo::UI::AUIPopup* OpenPopupNamed(const std::string&) override { return nullptr; }
  void OnQuit() override {}
  Quillo::GameConfig& config() override { return m_c; }
  Quillo::GameAssets& assets() override { return m_a; }
  Quillo::GameDatas& datas() override { return m_d; }
  Quillo::GameManager* gameManager() override { return nullptr; }
  Quillo::UI::AUIManager& ui() override { return *manager; }
  void RequestSave() override {}
  bool CanWatchRewardedVideo() const override { return false; }
  std::uint32_t UtcTime() const override { return 1767225600; }
  float RealTimeSinceStartup() const override { return 0; }

private:
  Quillo::GameConfig& m_c;
  Quillo::GameAssets& m_a;
  Quillo::GameDatas& m_d;
};

struct Game {
  Game() : driver(Options()) {
    const std::string save = (std::filesystem::temp_directory_path() / "quillo_endgame_bench.sav").string();
    std::filesystem::remove(save);
    datas = std::make_unique<Quillo::GameDatas>(save, preferences);
    context = {&config, &assets, datas.get(), &preferences, {}};
    main = std::make_unique<BenchMain>(config, assets, *datas);
    config.game.gamesForJackpot = 1; // every card offers the jackpot
    driver.RegisterScene("Bench", [this](Engine::Scene& scene) {
      Quillo::GameplaySceneOptions options;
      options.withEffects = false; // nothing is drawn
      game = Quillo::BuildGameplayScene(scene, context, options);
      Engine::GameObject& canvasObject = scene.CreateObject("Canvas");
      canvasObject.AddComponent<Engine::UI::Canvas>();
      std::vector<Quillo::UI::AUIPanel*> panels;
      std::vector<Quillo::UI::AUIPopup*> popups;
      Engine::GameObject& root = scene.CreateObject("Root", &canvasObject.transform());
      Engine::UI::RectTransform::Of(root).StretchToParent();
      panels.push_back(&root.AddComponent<BenchRootPanel>());
      Quillo::Screens::ScreenBuild build{scene, canvasObject.transform(), *main, panels, popups};
      Quillo::Screens::BuildEndGameScreens(build);
      auto& ui = canvasObject.AddComponent<BenchUIManager>();
      ui.Setup(panels, popups);
      ui.OpenPanel(*panels.front(), true, false);
      ui.SetCurrentPanelAsRoot();
      main->manager = &ui;
      main->jackpot = ui.GetPanel<JackpotPanel>();
      endGame = ui.GetPanel<EndGamePanel>();
    });
    driver.LoadScene("Bench");
    driver.Frames(1);
  }
  ~Game() { driver.scene().DestroyAllNow(); }

  static Engine::ApplicationOptions Options() {
    Engine::ApplicationOptions o = Engine::Testing::HeadlessDriver::DefaultOptions();
    o.screenWidth = Width;
    o.screenHeight = Height;
    o.seed = 5;
    return o;
  }

  double Frame() {
    const auto start = std::chrono::steady_clock::now();
    driver.Frames(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  void Frames(int count, std::vector<double>& ms) {
    for (int i = 0; i < count; ++i)
      ms.push_back(Frame());
  }
  void Tap(const char* name) {
    if (auto at = Quillo::UI::FindVisibleControl(driver.app(), name)) driver.Tap(*at);
  }

  // One game's end: the card with a birdie's count-up, the jackpot offered and spun, the multiplied collection.
  void EndOfGame(std::vector<double>& ms) {
    main->manager->OpenPanel(*endGame, true, false);
    endGame->SetScore(500, 1200, 0, Quillo::GameManager::HoleScores::Birdie, WorldElement::WorldElementType::Green);
    Frames(120, ms); // slide in, gauge, hole multiplier and its count
    Tap("JackpotButton");
    Frames(40, ms);
    Tap("JackpotSpinButton");
    Frames(240, ms); // the spin and its stop
    Tap("JackpotCollectButton");
    Frames(240, ms); // the x reveal, its count and the collection
    main->manager->ReOpenPreviousPanel();
    Frames(2, ms);
  }

  Engine::Testing::HeadlessDriver driver;
  Engine::Preferences preferences;
  Quillo::GameConfig config = Quillo::GameConfig::Load();
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  std::unique_ptr<Quillo::GameDatas> datas;
  Quillo::GameContext context;
  Quillo::GameplayScene game;
  std::unique_ptr<BenchMain> main;
  EndGamePanel* endGame = nullptr;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())) - 1));
  return v[i];
}

void BM_FrameEndGame(benchmark::State& state) {
  std::vector<double> ms;
  int resets = 0;
  for (auto _ : state) {
    Game g;
    ms.clear();
    for (int round = 0; round < 3; ++round)
      g.EndOfGame(ms);
    resets = g.main->resets;
  }
  if (resets != 3) {
    state.SkipWithError("the screens did not reach the next game every round");
    return;
  }
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  Bench::ReportRatio("frame_p99_endgame_vs_budget", Percentile(ms, 0.99) / BudgetMs);
}

BENCHMARK(BM_FrameEndGame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

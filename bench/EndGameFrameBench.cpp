// Frame time of the game's own work (headless, nothing drawn) in the real main scene while the end-of-game card
// counts its coins up and while the jackpot machine spins: a game is ended with a Birdie (the hole multiplier's
// count-up), and every few games the full gauge offers the jackpot, which is spun and collected. Only the frames
// with the card or the machine on screen are timed. The p99 is reported as a share of the 16.7 ms budget of a
// 60 Hz frame.
#include "BenchReport.h"

#include "app/MainSceneManager.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/GameManager.h"
#include "screens/endgame/EndGamePanel.h"
#include "screens/endgame/JackpotPanel.h"
#include "ui/UIDump.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr double BudgetMs = 1000.0 / 60.0;
constexpr int FramesWanted = 600;
constexpr int Width = 540, Height = 960;

struct MainScene {
  MainScene() : driver(Options()) {
    const std::string save = (std::filesystem::temp_directory_path() / "quillo_endgame_bench.sav").string();
    std::filesystem::remove(save);
    datas = std::make_unique<Quillo::GameDatas>(save, preferences);
    datas->UnlockWorld(0);
    driver.RegisterScene("Bench", [this](Engine::Scene& scene) {
      Quillo::Scene::MainSceneManager::Host host;
      host.context = {&config, &assets, datas.get(), &preferences, {}};
      host.gameplay.withEffects = false;
      main = &scene.CreateObject("MainSceneManager").AddComponent<Quillo::Scene::MainSceneManager>(std::move(host));
    });
    driver.LoadScene("Bench");
    driver.Frames(2);
  }
  ~MainScene() { driver.scene().DestroyAllNow(); }

  static Engine::ApplicationOptions Options() {
    Engine::ApplicationOptions o = Engine::Testing::HeadlessDriver::DefaultOptions();
    o.screenWidth = Width;
    o.screenHeight = Height;
    o.seed = 9;
    return o;
  }

  double Frame() {
    const auto start = std::chrono::steady_clock::now();
    driver.Frames(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  bool Tap(const char* name) {
    const auto at = Quillo::UI::FindVisibleControl(driver.app(), name);
    if (!at) return false;
    driver.PointerDown(*at, 1);
    tapAt = *at;
    return true;
  }
  void Lift() { driver.PointerUp(tapAt, 1); }
  Engine::Vec2 tapAt{0, 0};
  bool cardUp() const {
    auto* card = main->endGamePanel();
    return card && card->gameObject().activeInHierarchy();
  }
  bool machineUp() const {
    auto* machine = main->jackpotPanel();
    return machine && machine->gameObject().activeInHierarchy();
  }

  // One game ended with a Birdie; the card's frames (and the machine's, when the gauge is full) are timed
  // until the next game is ready.
  void PlayOne(std::vector<double>& ms) {
    Quillo::GameManager& gm = *main->gameManager();
    driver.FramesUntil([&] { return gm.armed(); }, 120);
    main->OnHoleLanding(Quillo::GameManager::HoleScores::Birdie);
    gm.StopGame();
    gm.SetLastEarnedCoins(1200);
    driver.FramesUntil([&] { return cardUp(); }, 120);
    int frame = 0;
    while ((cardUp() || machineUp()) && frame++ < 1200) {
      // Every half second: the machine's spin and collect, else the jackpot button, else (after the count-up)
      // the collect button.
      if (frame % 30 == 0) {
        const bool tapped = machineUp() ? (Tap("JackpotSpinButton") || Tap("JackpotCollectButton"))
                                        : (Tap("JackpotButton") || (frame > 120 && Tap("CollectButton")));
        ms.push_back(Frame());
        if (tapped) Lift();
      }
      ms.push_back(Frame());
    }
  }

  Engine::Testing::HeadlessDriver driver;
  Engine::Preferences preferences;
  Quillo::GameConfig config = Quillo::GameConfig::Load();
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  std::unique_ptr<Quillo::GameDatas> datas;
  Quillo::Scene::MainSceneManager* main = nullptr;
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
  int jackpots = 0;
  for (auto _ : state) {
    MainScene scene;
    ms.clear();
    for (int game = 0; game < 40 && (static_cast<int>(ms.size()) < FramesWanted || jackpots == 0); ++game) {
      const int before = scene.datas->jackpotProgression();
      scene.PlayOne(ms);
      if (scene.datas->jackpotProgression() < before) ++jackpots;
    }
  }
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["jackpots"] = jackpots;
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  if (jackpots == 0) state.SkipWithError("no jackpot was spun");
  Bench::ReportRatio("frame_p99_endgame_vs_budget", Percentile(ms, 0.99) / BudgetMs);
}
BENCHMARK(BM_FrameEndGame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

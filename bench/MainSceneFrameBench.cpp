// The drawn frames of the real main scene, screens and all, at 540 x 960 on the offscreen device: from the
// frame that builds the scene, through the first drive, to the end-of-game card and its collect. What a first
// use costs shows here: a picture or a text reaching the device in a frame of play.
#include "BenchReport.h"

#include "app/MainSceneManager.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/GameManager.h"
#include "screens/endgame/EndGamePanel.h"
#include "ui/UIDump.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Width = 540, Height = 960;

struct DrawnMainScene {
  DrawnMainScene() : driver(Options()) {
    const std::string save = (std::filesystem::temp_directory_path() / "quillo_main_frame_bench.sav").string();
    std::filesystem::remove(save);
    datas = std::make_unique<Quillo::GameDatas>(save, preferences);
    datas->UnlockWorld(0);
    device = Engine::Render::RenderDevice::CreateOffscreen(Width, Height);
    render = static_cast<Engine::Render::RenderSystem*>(
        &driver.app().AddSystem(std::make_unique<Engine::Render::RenderSystem>(driver.app(), device)));
    driver.RegisterScene("Bench", [this](Engine::Scene& scene) {
      Quillo::Scene::MainSceneManager::Host host;
      host.context = {&config, &assets, datas.get(), &preferences, {}};
      main = &scene.CreateObject("MainSceneManager").AddComponent<Quillo::Scene::MainSceneManager>(std::move(host));
    });
  }
  ~DrawnMainScene() { driver.scene().DestroyAllNow(); }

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
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    times.push_back(ms);
    return ms;
  }
  bool cardUp() const {
    auto* card = main->endGamePanel();
    return card && card->gameObject().activeInHierarchy();
  }

  Engine::Testing::HeadlessDriver driver;
  Engine::Preferences preferences;
  Quillo::GameConfig config = Quillo::GameConfig::Load();
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  std::unique_ptr<Quillo::GameDatas> datas;
  std::shared_ptr<Engine::Render::RenderDevice> device;
  Engine::Render::RenderSystem* render = nullptr;
  Quillo::Scene::MainSceneManager* main = nullptr;
  std::vector<double> times;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())) - 1));
  return v[i];
}

void BM_DrawnMainScene(benchmark::State& state) {
  double loadMs = 0, maxMs = 0, p99Ms = 0;
  for (auto _ : state) {
    DrawnMainScene s;
    const auto start = std::chrono::steady_clock::now();
    s.driver.LoadScene("Bench");
    s.driver.Frames(1);
    loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Quillo::GameManager& gm = *s.main->gameManager();
    for (int f = 0; f < 240 && !gm.armed(); ++f)
      s.Frame();
    s.driver.Primary();
    for (int f = 0; f < 60 * 40 && !s.cardUp(); ++f)
      s.Frame();
    // The card counts its coins up for a while, then its collect button is tapped and the next game comes.
    std::optional<Engine::Vec2> collect;
    for (int f = 0; f < 240; ++f) {
      if (f == 150 && (collect = Quillo::UI::FindVisibleControl(s.driver.app(), "CollectButton")))
        s.driver.PointerDown(*collect, 1);
      if (f == 151 && collect) s.driver.PointerUp(*collect, 1);
      s.Frame();
    }
    maxMs = s.times.empty() ? 0 : *std::max_element(s.times.begin(), s.times.end());
    p99Ms = Percentile(s.times, 0.99);
    state.counters["frames"] = static_cast<double>(s.times.size());
  }
  state.counters["load_ms"] = loadMs;
  state.counters["max_ms"] = maxMs;
  Bench::ReportFigure("drawn_main_frame_max", maxMs, "ms");
  Bench::ReportFigure("drawn_main_frame_p99", p99Ms, "ms");
}
BENCHMARK(BM_DrawnMainScene)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

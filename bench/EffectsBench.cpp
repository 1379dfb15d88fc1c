// The busiest moment of feedback, headless and without drawing: a perfect verdict popping over a perfect drive
// burning with its fire while the landing dust, the coin burst and the hole jingle play at once, the orbit
// shot's club blast, shakes, ground smash, planet picture and flash on top. Reported: the game's own work per
// frame at p99 as a share of the 16.7 ms budget, the most particles alive at once, and the heap allocations per
// frame (counted by the benchmark binary's own operator new, bench/AllocCounter).
#include "AllocCounter.h"
#include "BenchReport.h"

#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/HeadlessDriver.h"
#include "feedback/UISounds.h"
#include "gameplay/Ball.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using State = Quillo::GameManager::GameState;
constexpr double BudgetMs = 1000.0 / 60.0;
constexpr int Frames = 300;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())) - 1));
  return v[i];
}

void BM_EffectsBusiestMoment(benchmark::State& state) {
  std::vector<double> ms;
  int peak = 0;
  double allocsPerFrame = 0;
  for (auto _ : state) {
    Engine::ApplicationOptions o = Engine::Testing::HeadlessDriver::DefaultOptions();
    o.seed = 5;
    Engine::Testing::HeadlessDriver driver(o);
    driver.app().AddSystem(std::make_unique<Engine::Audio::AudioSystem>(driver.app(), false));
    Engine::Preferences preferences;
    Quillo::GameConfig config = Quillo::GameConfig::Load();
    Quillo::GameAssets assets = Quillo::GameAssets::Load();
    const std::string save = (std::filesystem::temp_directory_path() / "quillo_effects_bench.sav").string();
    std::filesystem::remove(save);
    Quillo::GameDatas datas(save, preferences);
    Quillo::GameContext context{&config, &assets, &datas, &preferences, {}};
    Quillo::GameplayScene game;
    driver.RegisterScene("Bench", [&](Engine::Scene& scene) {
      Quillo::GameplaySceneOptions options;
      options.withEffects = true; // every effect, nothing drawn
      game = Quillo::BuildGameplayScene(scene, context, options);
    });
    driver.LoadScene("Bench");
    driver.Frames(1);
    Quillo::GameManager& gm = *game.gameManager;
    FeedbackManager& fx = *game.feedback;
    const std::vector<Engine::Render::ParticleSystem*> systems =
        driver.scene().FindObjectsOfType<Engine::Render::ParticleSystem>(true);

    // The perfect drive: the swing strikes by itself in the perfect window, the fire lit.
    driver.FramesUntil([&] { return gm.armed(); }, 120);
    gm.ForcePerfectGame();
    driver.FramesUntil([&] { return gm.gameState() == State::Fairway; }, 240);
    ms.clear();
    peak = 0;
    const std::uint64_t before = Bench::AllocationCount();
    for (int f = 0; f < Frames; ++f) {
      const auto start = std::chrono::steady_clock::now();
      // Everything at once, again and again: the worst a frame can meet.
      if (f % 30 == 0) {
        const Engine::Vec2 at = game.ball->rigidbody->position();
        fx.OnShotGaugeStop(30); // the verdict's word, sun-burst and the arrow's pulse
        fx.StartPerfectShotFire();
        fx.PlayLandFairwayParticles(0, at, 20);
        fx.PlayLandSandParticles(0, at, 20);
        fx.PlayLandWaterParticles(at, 20);
        fx.PlayLandParticles(at, 20);
        fx.PlayBirdSmashParticles();
        fx.OnCollectCoinFeedback(5000);
        Quillo::Feedback::UISounds::PlayBirdSound(3);
        fx.PlayOrbitShotClubEffects();
        fx.PlayOrbitShotBallParticles();
        fx.ShowPlanetSprite();
      }
      driver.Frames(1);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      int live = 0;
      for (const auto* ps : systems)
        live += ps->particleCount();
      peak = std::max(peak, live);
    }
    allocsPerFrame = static_cast<double>(Bench::AllocationCount() - before) / Frames;
    driver.scene().DestroyAllNow();
  }
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["peak_particles"] = peak;
  state.counters["allocs_per_frame"] = allocsPerFrame;
  Bench::ReportRatio("frame_p99_effects_vs_budget", Percentile(ms, 0.99) / BudgetMs);
  Bench::ReportFigure("effects_peak_particles", peak, "particles");
  Bench::ReportFigure("effects_allocs_per_frame", allocsPerFrame, "allocs");
}

} // namespace

BENCHMARK(BM_EffectsBusiestMoment)->Unit(benchmark::kMillisecond)->Iterations(1);

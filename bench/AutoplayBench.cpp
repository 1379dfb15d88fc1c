// Autoplay throughput: whole drives played headless without drawing, on the first world's planet as the
// catalogue ships it (tuning, planet, obstacles, birds and decorations), from tap to the end of the game, by a
// new player who spends the coins on upgrades between games as a command-line run does.
#include "BenchReport.h"

#include "app/Autoplay.h"
#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/GameContext.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

void BM_AutoplayGames(benchmark::State& state) {
  constexpr int Games = 6;
  double games = 0, seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Testing::HeadlessDriver driver;
    Engine::Preferences preferences;
    Quillo::GameConfig config = Quillo::GameConfig::Load();
    Quillo::GameAssets assets = Quillo::GameAssets::Load();
    Quillo::GameDatas datas(std::string(), preferences); // a fresh record, never written
    datas.UnlockWorld(0);
    datas.SetSelectedWorldId(0);
    Quillo::GameContext context{&config, &assets, &datas, &preferences, {}};
    Quillo::Autoplay* autoplay = nullptr;
    driver.RegisterScene("Autoplay", [&](Engine::Scene& scene) {
      Quillo::GameplaySceneOptions options;
      options.withEffects = false;
      Quillo::GameplayScene game = Quillo::BuildGameplayScene(scene, context, options);
      Quillo::Autoplay::Settings settings;
      settings.games = Games;
      settings.datas = &datas;
      settings.prices = &config.game;
      autoplay = &scene.CreateObject("Autoplay").AddComponent<Quillo::Autoplay>(game, settings);
    });
    driver.LoadScene("Autoplay");
    driver.Frames(1); // the planet is built by the game manager's start
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    driver.FramesUntil([&] { return autoplay->done(); }, Games * 60 * 150);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    games += static_cast<double>(autoplay->gamesPlayed());
    state.PauseTiming();
    driver.scene().DestroyAllNow();
    state.ResumeTiming();
  }
  if (seconds > 0) Bench::ReportFigure("autoplay_games_per_s", games / seconds, "1/s");
}

} // namespace

BENCHMARK(BM_AutoplayGames)->Unit(benchmark::kMillisecond)->Iterations(1);

// Replays: what recording a game and flying the ghost beside it cost the game's own work per frame in flight
// (the same seeded drives with and without them), and how big one recorded game is (a drive that ends on a
// green with three putts and the hole given up).
#include "BenchReport.h"

#include "app/Autoplay.h"
#include "app/GameplayScene.h"
#include "app/ReplayRecorder.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/AimArrow.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostBall.h"
#include "gameplay/Replay.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>

namespace {

struct Run {
  double flightSeconds = 0;
  long long flightFrames = 0;
  std::size_t threePuttBytes = 0;
};

// Plays `games` seeded drives on the first world; with `record`, a recorder and a ghost are in the scene.
Run Play(int games, bool record, std::uint64_t seed) {
  Run out;
  Engine::Testing::HeadlessDriver driver;
  driver.app().random().Seed(seed);
  Engine::Preferences preferences;
  Quillo::GameConfig config = Quillo::GameConfig::Load();
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  Quillo::GameDatas datas(std::string(), preferences);
  datas.UnlockWorld(0);
  datas.SetSelectedWorldId(0);
  Quillo::GameContext context{&config, &assets, &datas, &preferences, {}};
  Quillo::Autoplay* autoplay = nullptr;
  Quillo::GameManager* gm = nullptr;
  Quillo::ReplayRecorder* recorder = nullptr;
  driver.RegisterScene("Autoplay", [&](Engine::Scene& scene) {
    Quillo::GameplaySceneOptions options;
    options.withEffects = false;
    Quillo::GameplayScene game = Quillo::BuildGameplayScene(scene, context, options);
    gm = game.gameManager;
    Quillo::Autoplay::Settings settings;
    settings.games = games;
    settings.datas = &datas;
    settings.prices = &config.game;
    if (record) {
      Quillo::ReplayRecorder::Setup setup;
      setup.gameManager = gm;
      setup.shotArea = game.shotArea;
      setup.arrow = game.arrow ? game.arrow->m_arrowAnimator : nullptr;
      setup.datas = &datas;
      setup.world = "meadow";
      recorder = &scene.CreateObject("ReplayRecorder").AddComponent<Quillo::ReplayRecorder>(setup);
      settings.recorder = recorder;
      // A ghost on a long flight, so it flies through every measured frame.
      std::vector<Engine::Vec2> path;
      for (int i = 0; i < 60 * 120; ++i)
        path.push_back({static_cast<float>(i) * 0.01f, 1.0f});
      Quillo::AddGhostBall(scene, *gm, std::move(path), /*withPicture=*/false);
    }
    settings.output = [&](const std::string& line) {
      if (!recorder) return;
      const auto j = nlohmann::json::parse(line);
      if (j["putts"] == 3 && j["holeScore"] == "None" && out.threePuttBytes == 0) {
        Quillo::Replay file = recorder->last(); // as the store writes a game: the flight only goes with a best
        file.ghost.clear();
        out.threePuttBytes = file.ToJson().size();
      }
    };
    autoplay = &scene.CreateObject("Autoplay").AddComponent<Quillo::Autoplay>(game, settings);
  });
  driver.LoadScene("Autoplay");
  driver.Frames(1);
  for (int frame = 0; frame < games * 60 * 150 && !autoplay->done(); ++frame) {
    const bool flying = gm->playing() && gm->gameState() == Quillo::GameManager::GameState::Fairway;
    const auto start = std::chrono::steady_clock::now();
    driver.Frames(1);
    if (flying) {
      out.flightSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++out.flightFrames;
    }
  }
  driver.scene().DestroyAllNow();
  return out;
}

void BM_ReplayOverhead(benchmark::State& state) {
  double off = 0, on = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Interleaved, so a busy machine slows both alike.
    for (int round = 0; round < 3; ++round) {
      const Run plain = Play(8, false, 11);
      const Run recorded = Play(8, true, 11);
      off += plain.flightSeconds / static_cast<double>(std::max<long long>(1, plain.flightFrames));
      on += recorded.flightSeconds / static_cast<double>(std::max<long long>(1, recorded.flightFrames));
      if (recorded.threePuttBytes) bytes = recorded.threePuttBytes;
    }
  }
  if (off > 0) Bench::ReportRatio("replay_overhead", on / off);
  // A run with a three-putt green for the size of one recorded game.
  for (std::uint64_t seed = 1; bytes == 0 && seed < 40; ++seed)
    bytes = Play(30, true, seed).threePuttBytes;
  if (bytes) Bench::ReportFigure("replay_bytes", static_cast<double>(bytes), "bytes");
}

} // namespace

BENCHMARK(BM_ReplayOverhead)->Unit(benchmark::kMillisecond)->Iterations(1);

// Frame time of the game itself on the first world's planet as the catalogue ships it: during a drive's flight
// (tapped through the real path) and during putting (a drag that moves every frame, the release, the putt and
// its roll, tried again from the landing spot). First the game's own work headless without drawing, then the
// whole frame drawn with the renderer at 540 x 960 on the offscreen device and read back, as a screenshot
// would. Each p99 is reported as a share of the 16.7 ms budget of a 60 Hz frame.
#include "AllocCounter.h"
#include "BenchReport.h"

#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/AimArrow.h"
#include "gameplay/Ball.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "world/GreenMesh.h"
#include "world/PlanetManager.h"
#include "world/WorldElement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Vec2;
using State = Quillo::GameManager::GameState;

constexpr double BudgetMs = 1000.0 / 60.0;
constexpr int FramesPerPhase = 300;
constexpr int Width = 540, Height = 960;

// The game as the headless autoplay builds it, with or without the drawing.
struct Game {
  explicit Game(bool drawn) : driver(Options()) {
    const std::string save = (std::filesystem::temp_directory_path() / "quillo_frame_bench.sav").string();
    std::filesystem::remove(save);
    datas = std::make_unique<Quillo::GameDatas>(save, preferences);
    context = {&config, &assets, datas.get(), &preferences, {}};
    if (drawn) {
      device = Engine::Render::RenderDevice::CreateOffscreen(Width, Height);
      render = static_cast<Engine::Render::RenderSystem*>(
          &driver.app().AddSystem(std::make_unique<Engine::Render::RenderSystem>(driver.app(), device)));
    }
    driver.RegisterScene("Bench", [this, drawn](Engine::Scene& scene) {
      Quillo::GameplaySceneOptions options;
      options.withEffects = drawn;
      game = Quillo::BuildGameplayScene(scene, context, options);
    });
    driver.LoadScene("Bench");
    driver.Frames(1); // the game manager builds the planet
  }
  ~Game() { driver.scene().DestroyAllNow(); }

  static Engine::ApplicationOptions Options() {
    Engine::ApplicationOptions o = Engine::Testing::HeadlessDriver::DefaultOptions();
    o.screenWidth = Width;
    o.screenHeight = Height;
    o.seed = 5;
    return o;
  }

  // One frame, timed: the game's work, and when drawn the frame rendered and read back. The slowest drawn
  // frame's triangles and draw calls are kept, to tell a frame that draws too much from one that waited.
  double Frame() {
    if (render) render->RequestCapture();
    const auto start = std::chrono::steady_clock::now();
    driver.Frames(1);
    if (render) benchmark::DoNotOptimize(render->TakeCapture());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (render) {
      drawn.push_back(render->lastFrame());
      if (ms > slowestMs) {
        slowestMs = ms;
        slowest = render->lastFrame();
      }
    }
    return ms;
  }

  Quillo::GameManager& gm() { return *game.gameManager; }

  // Taps the drive once it is armed and lets the swing strike.
  void Drive() {
    driver.FramesUntil([&] { return gm().armed(); }, 120);
    driver.Primary();
    driver.FramesUntil([&] { return gm().gameState() == State::Fairway; }, 120);
  }

  // Rests the driven ball on the first green of the planet, beside its hole.
  bool RestOnGreen() {
    GreenMesh* green = nullptr;
    for (WorldElement* e : gm().m_planet->m_worldElements)
      if (e->worldElementType() == WorldElement::WorldElementType::Green && (green = e->GetComponent<GreenMesh>()) &&
          green->m_hole)
        break;
    if (!green || !green->m_hole) return false;
    const Engine::Vec3 hole = green->m_hole->position();
    const Engine::Vec3 centre = gm().m_planet->transform().position();
    const Vec2 up = glm::normalize(Vec2(hole.x - centre.x, hole.y - centre.y));
    const Vec2 tangent{up.y, -up.x};
    Engine::Physics::Rigidbody2D& body = *game.ball->rigidbody;
    // Four units short of the hole, half a unit above the green.
    const Vec2 at = Vec2(hole.x, hole.y) - tangent * 4.0f + up * 0.5f;
    body.SetPosition(at);
    body.SetVelocity({0, 0});
    driver.Frames(1);
    body.SetPosition(at);
    body.SetVelocity({0, 0});
    return driver.FramesUntil([&] { return gm().gameState() == State::Green; }, 600);
  }

  Engine::Testing::HeadlessDriver driver;
  Engine::Preferences preferences;
  Quillo::GameConfig config = Quillo::GameConfig::Load();
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  std::unique_ptr<Quillo::GameDatas> datas;
  Quillo::GameContext context;
  Quillo::GameplayScene game;
  std::shared_ptr<Engine::Render::RenderDevice> device;
  Engine::Render::RenderSystem* render = nullptr;
  double slowestMs = 0;
  Engine::Render::FrameStats slowest;
  std::vector<Engine::Render::FrameStats> drawn; // every timed drawn frame, in order
};

// Frames of flight: drive after drive until enough frames were spent with the ball in the air or rolling.
std::vector<double> FlightFrames(Game& g) {
  std::vector<double> ms;
  while (static_cast<int>(ms.size()) < FramesPerPhase) {
    g.Drive();
    while (static_cast<int>(ms.size()) < FramesPerPhase && g.gm().playing() && g.gm().gameState() == State::Fairway)
      ms.push_back(g.Frame());
    if (g.gm().playing()) g.gm().StopGame();
    g.driver.Frames(1);
    g.gm().ResetGame();
  }
  return ms;
}

// Frames of putting: a drag moving every frame for a second, the release, the putt and its roll, then the
// second try, until enough frames were spent.
std::vector<double> PuttFrames(Game& g) {
  std::vector<double> ms;
  g.Drive();
  if (!g.RestOnGreen()) return ms;
  const Vec2 start{Width * 0.5f, Height * 0.55f};
  while (static_cast<int>(ms.size()) < FramesPerPhase && g.gm().gameState() == State::Green && g.gm().playing()) {
    g.driver.FramesUntil([&] { return g.gm().puttArmed(); }, 60);
    g.driver.PointerDown(start);
    ms.push_back(g.Frame());
    Vec2 at = start;
    for (int k = 1; k <= 60; ++k) {
      // Pull back and down, sweeping the aim, so the dots move on every frame.
      const float t = static_cast<float>(k) / 60.0f;
      at = start + Vec2(-60.0f * t - 20.0f * std::sin(t * 6.0f), 120.0f * t);
      g.driver.PointerMove(at);
      ms.push_back(g.Frame());
    }
    g.driver.PointerUp(at);
    int rolled = 0;
    bool rested = false;
    const auto handle = g.gm().onOtherGreenLanding.Subscribe([&] { rested = true; });
    while (!rested && g.gm().playing() && rolled++ < 600)
      ms.push_back(g.Frame());
    g.gm().onOtherGreenLanding.Unsubscribe(handle);
    if (rested) g.gm().OneMoreChance();
  }
  return ms;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())) - 1));
  return v[i];
}

void Report(benchmark::State& state, const std::vector<double>& ms) {
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

void BM_FrameFlight(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    Game g(false);
    ms = FlightFrames(g);
  }
  Report(state, ms);
  Bench::ReportRatio("frame_p99_flight_vs_budget", Percentile(ms, 0.99) / BudgetMs);
}

void BM_FramePutt(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    Game g(false);
    ms = PuttFrames(g);
  }
  if (ms.empty()) {
    state.SkipWithError("the planet has no green with a hole to putt on");
    return;
  }
  Report(state, ms);
  Bench::ReportRatio("frame_p99_putt_vs_budget", Percentile(ms, 0.99) / BudgetMs);
}

// Mean triangles and draw calls of a stretch of drawn frames.
void ReportDrawn(const std::vector<Engine::Render::FrameStats>& frames, const char* phase) {
  double triangles = 0, calls = 0;
  for (const Engine::Render::FrameStats& f : frames) {
    triangles += f.triangles;
    calls += f.drawCalls;
  }
  const double n = frames.empty() ? 1.0 : static_cast<double>(frames.size());
  Bench::ReportFigure(std::string("triangles_") + phase, triangles / n, "triangles");
  Bench::ReportFigure(std::string("draw_calls_") + phase, calls / n, "calls");
}

void BM_DrawnFrame(benchmark::State& state) {
  std::vector<double> ms;
  Engine::Render::FrameStats slowest;
  for (auto _ : state) {
    Game g(true);
    g.Frame(); // the first frame uploads every texture; it is not a frame of play
    g.slowestMs = 0;
    g.drawn.clear();
    ms = FlightFrames(g);
    const std::vector<Engine::Render::FrameStats> flight(g.drawn.begin(), g.drawn.end());
    g.drawn.clear();
    const std::vector<double> putt = PuttFrames(g);
    ms.insert(ms.end(), putt.begin(), putt.end());
    slowest = g.slowest;
    ReportDrawn(flight, "flight");
    ReportDrawn(g.drawn, "putt");
    state.SetLabel(g.device ? g.device->backendName() : "no device");
  }
  Report(state, ms);
  Bench::ReportRatio("drawn_frame_p99_vs_budget", Percentile(ms, 0.99) / BudgetMs);
  Bench::ReportFigure("drawn_frame_p50", Percentile(ms, 0.50), "ms");
  Bench::ReportFigure("drawn_frame_p99", Percentile(ms, 0.99), "ms");
  Bench::ReportFigure("drawn_frame_max", ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()), "ms");
  Bench::ReportFigure("drawn_frame_max_triangles", slowest.triangles, "triangles");
  Bench::ReportFigure("drawn_frame_max_draw_calls", slowest.drawCalls, "calls");
}

// Heap allocations per frame of play, drawn at 540 x 960 without reading the frame back: during flight, from
// the second second of each drive on; during putting, from the second second on the green on. A frame of
// play should allocate nothing once the drive is under way (every list keeps its memory from frame to frame).
// QUILLO_ALLOC_TRACE=FILE writes the call stacks of the counted allocations (see AllocCounter.h).
void BM_FrameAllocations(benchmark::State& state) {
  constexpr int Settle = 60;
  double flight = 0, putt = 0;
  for (auto _ : state) {
    Game g(true);
    g.driver.Frames(2);
    std::uint64_t allocs = 0;
    int frames = 0, drives = 0;
    while (frames < FramesPerPhase && drives++ < 20) {
      g.Drive();
      for (int f = 0; f < Settle && g.gm().playing() && g.gm().gameState() == State::Fairway; ++f)
        g.driver.Frames(1);
      while (frames < FramesPerPhase && g.gm().playing() && g.gm().gameState() == State::Fairway) {
        const std::uint64_t before = Bench::AllocationCount();
        Bench::TraceAllocations(true);
        g.driver.Frames(1);
        Bench::TraceAllocations(false);
        allocs += Bench::AllocationCount() - before;
        ++frames;
      }
      if (g.gm().playing()) g.gm().StopGame();
      g.driver.Frames(1);
      g.gm().ResetGame();
    }
    flight = frames ? static_cast<double>(allocs) / frames : 0;
    Bench::WriteAllocationTraces("frames of flight");

    g.Drive();
    if (!g.RestOnGreen()) {
      state.SkipWithError("the planet has no green with a hole to putt on");
      return;
    }
    g.driver.Frames(Settle);
    allocs = 0;
    frames = 0;
    const Vec2 start{Width * 0.5f, Height * 0.55f};
    while (frames < FramesPerPhase && g.gm().gameState() == State::Green && g.gm().playing()) {
      g.driver.FramesUntil([&] { return g.gm().puttArmed(); }, 60);
      auto counted = [&](auto&& step) {
        const std::uint64_t before = Bench::AllocationCount();
        Bench::TraceAllocations(true);
        step();
        Bench::TraceAllocations(false);
        allocs += Bench::AllocationCount() - before;
        ++frames;
      };
      counted([&] {
        g.driver.PointerDown(start);
        g.driver.Frames(1);
      });
      Vec2 at = start;
      for (int k = 1; k <= 60; ++k)
        counted([&] {
          const float t = static_cast<float>(k) / 60.0f;
          at = start + Vec2(-60.0f * t - 20.0f * std::sin(t * 6.0f), 120.0f * t);
          g.driver.PointerMove(at);
          g.driver.Frames(1);
        });
      g.driver.PointerUp(at);
      bool rested = false;
      const auto handle = g.gm().onOtherGreenLanding.Subscribe([&] { rested = true; });
      for (int rolled = 0; !rested && g.gm().playing() && rolled < 600; ++rolled)
        counted([&] { g.driver.Frames(1); });
      g.gm().onOtherGreenLanding.Unsubscribe(handle);
      if (rested) g.gm().OneMoreChance();
    }
    putt = frames ? static_cast<double>(allocs) / frames : 0;
    Bench::WriteAllocationTraces("frames of putting");
  }
  Bench::ReportFigure("allocs_per_frame_flight", flight, "allocs");
  Bench::ReportFigure("allocs_per_frame_putt", putt, "allocs");
}

// Frames from a finger touching down to the aim arrow standing still on screen: the touch is delivered at the
// start of frame 0; the latency is the first frame after which the arrow's drawn angle is already its final
// one (0: the very frame of the touch shows it frozen). Over several drives, each tapped at another moment of
// the arrow's swing; the worst is reported.
void BM_TapLatency(benchmark::State& state) {
  int worst = 0;
  double sum = 0;
  int taps = 0;
  for (auto _ : state) {
    Game g(false);
    AimArrow* arrow = g.game.arrow;
    if (!arrow || !arrow->m_shotArrow) {
      state.SkipWithError("the scene has no aim arrow");
      return;
    }
    const Vec2 finger{Width * 0.4f, Height * 0.3f};
    for (int drive = 0; drive < 8; ++drive) {
      g.driver.FramesUntil([&] { return g.gm().armed(); }, 120);
      g.driver.Frames(7 * drive + 3); // a different point of the swing each time
      std::vector<float> angles;
      g.driver.PointerDown(finger);
      for (int f = 0; f < 12; ++f) {
        g.driver.Frames(1);
        if (f == 1) g.driver.PointerUp(finger);
        angles.push_back(arrow->m_shotArrow->transform().localRotationZ());
      }
      int latency = static_cast<int>(angles.size());
      for (int f = static_cast<int>(angles.size()) - 1; f >= 0 && angles[static_cast<std::size_t>(f)] == angles.back();
           --f)
        latency = f;
      worst = std::max(worst, latency);
      sum += latency;
      ++taps;
      g.driver.FramesUntil([&] { return g.gm().gameState() == State::Fairway; }, 240);
      if (g.gm().playing()) g.gm().StopGame();
      g.driver.Frames(1);
      g.gm().ResetGame();
      arrow->ResetGame();
    }
  }
  state.counters["mean_frames"] = taps ? sum / taps : 0;
  Bench::ReportFigure("tap_latency", worst, "frames");
}

} // namespace

BENCHMARK(BM_TapLatency)->Iterations(1);
BENCHMARK(BM_FrameFlight)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FramePutt)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

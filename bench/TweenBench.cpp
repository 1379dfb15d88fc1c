// What the tween facility costs per frame over writing the same eased motion by hand: 10,000 floats, each
// belonging to its own object, gliding with OutQuad over 2 s (looping, so every frame does full work).
#include "BenchReport.h"

#include "engine/core/Object.h"
#include "engine/runtime/Application.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Count = 10000;
constexpr float FrameTime = 1.0f / 60.0f;
constexpr float Duration = 2.0f;

// An object with a value to animate, as a component would have one.
struct Dot final : Engine::Object {
  float value = 0;
};

std::vector<std::unique_ptr<Dot>> MakeDots() {
  std::vector<std::unique_ptr<Dot>> dots;
  dots.reserve(Count);
  for (int i = 0; i < Count; ++i)
    dots.push_back(std::make_unique<Dot>());
  return dots;
}

float EndOf(int i) { return 1.0f + static_cast<float>(i % 7); }

// With `destroyEachFrame`, some other object is destroyed before every update, as on a busy screen: every
// tween's target is then looked up again.
void RunTweens(benchmark::State& state, bool destroyEachFrame) {
  Engine::ApplicationOptions options;
  options.headless = true;
  Engine::Application app(options);
  auto dots = MakeDots();
  using namespace Engine::Tweening;
  for (int i = 0; i < Count; ++i)
    Tween::To(dots[static_cast<std::size_t>(i)].get(), dots[static_cast<std::size_t>(i)]->value, EndOf(i), Duration)
        .SetEase(Ease::OutQuad)
        .SetLoops(-1);
  TweenManager& tweens = app.tweens();
  for (auto _ : state) {
    if (destroyEachFrame) Dot{}; // made and destroyed at once
    tweens.Update(FrameTime, FrameTime);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Count);
}

void BM_Tweens(benchmark::State& state) { RunTweens(state, false); }
BENCHMARK(BM_Tweens);

void BM_TweensAfterDestroy(benchmark::State& state) { RunTweens(state, true); }
BENCHMARK(BM_TweensAfterDestroy);

// The same motion written by hand: each animation knows its target, start, change and clock.
void BM_TweenLoop(benchmark::State& state) {
  struct Glide {
    float* target;
    float start, change, elapsed, duration;
  };
  auto dots = MakeDots();
  std::vector<Glide> glides;
  glides.reserve(Count);
  for (int i = 0; i < Count; ++i)
    glides.push_back({&dots[static_cast<std::size_t>(i)]->value, 0.0f, EndOf(i), 0.0f, Duration});
  for (auto _ : state) {
    for (Glide& g : glides) {
      g.elapsed += FrameTime;
      if (g.elapsed >= g.duration) g.elapsed -= g.duration;
      float t = g.elapsed / g.duration;
      *g.target = g.start + g.change * (t * (2.0f - t));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_TweenLoop);

BENCH_RATIO("tweens_vs_loop", "BM_Tweens", "BM_TweenLoop");
BENCH_RATIO("tweens_after_destroy_vs_loop", "BM_TweensAfterDestroy", "BM_TweenLoop");

} // namespace

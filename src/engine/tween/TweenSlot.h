#pragma once
// Engine-internal: what the tween manager keeps per tween, in two parallel arrays. A Slot holds what one frame's
// update of a running float tween reads, in one cache line; SlotInfo holds the rest (identity, the other
// components of a vector, ease parameters, the sequence it is in) and Extras, allocated only when needed,
// the callbacks, accessors, shake paths and a sequence's timeline.
#include "engine/tween/TweenManager.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::Tweening {

namespace TweenInternal {
// Frame times of 1/60 s are not exact in binary; a tween this close to its end counts as there, so that a
// 0.5 s tween ends after exactly 30 frames.
constexpr double Tolerance = 1e-5;
// Bounds the loops one update walks through (a long frame over a very short loop).
constexpr int MaxLoopsPerStep = 1000;
constexpr int HookStart = 0, HookUpdate = 1, HookStepComplete = 2, HookComplete = 3, HookKill = 4;
} // namespace TweenInternal

namespace SlotFlag {
enum : std::uint16_t {
  Alive = 1 << 0,
  Paused = 1 << 1,
  Nested = 1 << 2,   // inside a sequence, which moves it
  Captured = 1 << 3, // start values known
  Started = 1 << 4,  // its delay is over and OnStart has run
  AtEnd = 1 << 5,    // complete (kept alive only with auto-kill off, or inside a sequence)
  Unscaled = 1 << 6,
  Relative = 1 << 7,
  AutoKill = 1 << 8,
  Snapping = 1 << 9,
  IsSequence = 1 << 10,
  FreshLoop = 1 << 11,  // a sequence about to play a loop from its very beginning (callbacks at 0 included)
  HasHooks = 1 << 12,   // some callback was set
  EaseParams = 1 << 13, // the ease has its own overshoot, amplitude or period
  SkipOnce = 1 << 14,   // made during this update: first moved by the next one
  Quick = 1 << 15,      // a float field with no callbacks, snapping, ease parameters or delay to wait: the fast path
};
} // namespace SlotFlag

struct TweenManager::Extras {
  struct Item {
    double start = 0;
    double span = 0;
    std::uint32_t slot = 0; // 0 for a callback
    std::uint32_t generation = 0;
    std::function<void()> callback;
  };
  std::array<std::function<void()>, 5> hooks; // in the order of TweenBase::Hook
  std::function<void(float*)> read;
  std::function<void(const float*)> write;
  // Punches.
  int halfWaves = 1;
  float elasticity = 1;
  // Shakes: the jolts, from the start back to the start.
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
  ShakeRandomness randomnessMode = ShakeRandomness::Full;
  std::vector<Vec3> path;
  // Sequences.
  std::vector<Item> items;
  double lastInsert = 0;
};

struct alignas(64) TweenManager::Slot {
  float loopTime = 0;         // seconds into the current loop (after the delay)
  std::int32_t loopIndex = 0; // loops finished before the current one
  float duration = 0;         // one loop
  float invDuration = 0;      // 1 / duration (0 for an instant tween)
  float delay = 0;
  float delayElapsed = 0;
  void* target = nullptr;       // the float of a FloatField, or the Transform of a transform's tween
  float start0 = 0;             // first component of the start value
  float change0 = 0;            // first component of end − start (before capture: of the end as given)
  std::uint32_t targetSlot = 0; // the owning object, checked before every write
  std::uint32_t targetGeneration = 0;
  std::int32_t loops = 1;
  std::uint32_t index = 0;
  std::uint16_t flags = 0;
  Ease ease = Ease::Linear;
  LoopType loopType = LoopType::Restart;
  TweenRecipe::Property property = TweenRecipe::Property::None;
  TweenRecipe::Shape shape = TweenRecipe::Shape::Tween;
  std::uint8_t components = 1;
  std::uint8_t axis = 0;
};
static_assert(sizeof(TweenManager::Slot) == 64, "a slot is one cache line");
// The frame loop reads the flags, the ease and the loop type as one little-endian 32-bit word.
static_assert(offsetof(TweenManager::Slot, ease) == offsetof(TweenManager::Slot, flags) + 2 &&
                  offsetof(TweenManager::Slot, loopType) == offsetof(TweenManager::Slot, flags) + 3,
              "flags, ease and loop type sit side by side");

struct TweenManager::SlotInfo {
  std::uint32_t generation = 1;
  std::uint32_t parent = 0; // the sequence holding it
  std::uint32_t epoch = 0;  // bumped by Restart/Complete so a running update step knows to stop
  float easeA = -1;         // overshoot or amplitude; < 0 = the ease's default
  float easeB = 0;          // period
  float start[3]{};         // components 1…3
  float change[3]{};
  RotateMode rotateMode = RotateMode::Beyond360;
  std::unique_ptr<Extras> extras;
};

// Holds callbacks' memory while anything may still be running; the outermost one releases killed tweens.
class TweenManager::Guard {
public:
  explicit Guard(TweenManager& m) : m_manager(m) { ++m.m_depth; }
  ~Guard() {
    if (--m_manager.m_depth == 0) m_manager.Flush();
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

private:
  TweenManager& m_manager;
};

} // namespace Engine::Tweening

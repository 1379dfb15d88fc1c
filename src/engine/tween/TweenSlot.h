#pragma once
// Engine-internal: what the tween manager keeps per tween. The fields one frame's update reads sit in the
// slot itself; callbacks, accessors, shake paths and a sequence's timeline hang off it in Extras, which most
// tweens of a float or a transform never need.
#include "engine/tween/TweenManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::Tweening {

namespace SlotFlag {
enum : std::uint16_t {
  Alive = 1 << 0,
  Paused = 1 << 1,
  Nested = 1 << 2,    // inside a sequence, which moves it
  Captured = 1 << 3,  // start values known
  Started = 1 << 4,   // its delay is over and OnStart has run
  AtEnd = 1 << 5,     // at its end (only kept alive with auto-kill off, or inside a sequence)
  Unscaled = 1 << 6,
  Relative = 1 << 7,
  AutoKill = 1 << 8,
  Snapping = 1 << 9,
  IsSequence = 1 << 10,
  FreshLoop = 1 << 11, // a sequence about to play a loop from its very beginning (callbacks at 0 included)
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

struct TweenManager::Slot {
  double position = 0; // seconds played after the delay, over all loops
  float duration = 0;  // one loop
  float delay = 0;
  float delayElapsed = 0;
  float easeA = -1; // overshoot or amplitude; < 0 = the ease's default
  float easeB = 0;  // period
  std::int32_t loops = 1;
  std::int32_t completedLoops = 0;
  float start[4]{};
  float change[4]{}; // before the start values are known: the end value as given
  float* field = nullptr;
  Transform* transform = nullptr;
  std::uint32_t targetSlot = 0;
  std::uint32_t targetGeneration = 0;
  std::uint32_t generation = 1;
  std::uint32_t index = 0;
  std::uint32_t parent = 0;  // the sequence holding it
  std::uint32_t born = 0;    // the update serial it was made in (0: outside updates)
  std::uint32_t epoch = 0;   // bumped by Restart/Complete so a running update step knows to stop
  std::uint16_t flags = 0;
  Ease ease = Ease::Linear;
  LoopType loopType = LoopType::Restart;
  TweenRecipe::Property property = TweenRecipe::Property::None;
  TweenRecipe::Shape shape = TweenRecipe::Shape::Tween;
  std::uint8_t components = 1;
  std::uint8_t axis = 0;
  RotateMode rotateMode = RotateMode::Beyond360;
  std::unique_ptr<Extras> extras;
};

} // namespace Engine::Tweening

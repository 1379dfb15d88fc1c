#pragma once
// Runs every live tween and sequence of one application. The frame loop calls Update once per frame, after
// the components' Update and the routines: game-clock tweens advance by the frame's deltaTime, unscaled ones
// by its unscaledDeltaTime.
//
// Tweens live in fixed-size blocks of slots that are reused, never moved: a frame's update walks them without
// allocating, and a slot's generation makes a stale handle inert. A running float tween with no callbacks (the
// bulk of them) costs one cache line and a few instructions a frame; its target is looked up again only after
// some object has been destroyed. Memory a killed tween holds
// (its callbacks) is released only once no callback is running, so a callback may kill the very tween that
// called it.
#include "engine/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Random;
}

namespace Engine::Tweening {

class TweenManager final {
public:
  // `random` (the application's) picks shake directions; without one the manager keeps its own, seeded 1.
  explicit TweenManager(Random* random = nullptr);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of the running application (Application::Current()), or null.
  static TweenManager* Current();

  // Game-clock tweens advance by dt, unscaled ones by unscaledDt.
  void Update(float dt, float unscaledDt);

  // The ease of tweens that are not given one.
  Ease defaultEase = Ease::OutQuad;

  int KillByTarget(const Object* target, bool complete = false);
  int CompleteByTarget(const Object* target);
  int PauseByTarget(const Object* target);
  int PlayByTarget(const Object* target);
  bool IsTweening(const Object* target) const;
  // Kills everything; with `complete` the top-level tweens first jump to their ends.
  void KillAll(bool complete = false);
  // Tweens and sequences alive, nested ones included.
  std::size_t activeCount() const { return m_alive; }

  // --- For the tween handles (engine-internal; game code uses Tween and Sequence).
  struct Slot;
  struct SlotInfo;
  struct Extras;
  TweenId Create(TweenRecipe&& recipe);
  TweenId CreateSequence();
  Slot* FindRaw(std::uint32_t slot, std::uint32_t generation);
  Slot* Find(const TweenId& id);
  const Slot* Find(const TweenId& id) const;
  static TweenManager* FromId(std::uint32_t managerId);
  void Kill(Slot& s, bool complete);
  void Complete(Slot& s);
  void Restart(Slot& s, bool includeDelay);
  void ApplyFrom(Slot& s, bool relative);
  bool AddToSequence(const TweenId& sequence, const TweenId& child, float time, bool join, bool append);
  void AddCallback(const TweenId& sequence, float time, bool append, std::function<void()> callback);
  void AddInterval(const TweenId& sequence, float seconds);
  Extras& ExtrasOf(Slot& s);
  SlotInfo& Info(const Slot& s) const;
  // Loops finished so far, from the position.
  int LoopsDone(const Slot& s) const;
  // Seconds played after the delay, over all loops.
  double Position(const Slot& s) const;
  void SetPosition(Slot& s, double position);
  void RefreshQuick(Slot& s);
  void SetEaseParams(Slot& s, float overshootOrAmplitude, float period);
  void SetHook(Slot& s, int hook, std::function<void()> callback);

private:
  class Guard;

  // Internals.
  Slot& At(std::uint32_t index) const;
  void GetValues(const Slot& s, float* start, float* change) const;
  void SetValues(Slot& s, const float* start, const float* change);
  std::uint32_t Allocate();
  bool TargetAlive(const Slot& s) const;
  void Read(Slot& s, float* out);
  void Write(Slot& s, const float* v);
  void Capture(Slot& s);
  void BuildShake(Slot& s);
  bool Goto(Slot& s, double position, bool fire, bool forceEnd);
  bool GotoTween(Slot& s, double position, bool fire, bool forceEnd);
  // GotoTween for a started quick tween, with its callbacks firing (it has none); false, having done nothing,
  // when it would reach its end or its target is gone.
  bool GotoQuick(Slot& s, double position);
  bool GotoSequence(Slot& s, double position, bool fire, bool forceEnd);
  bool SweepLoop(Slot& s, int loop, double rawFrom, double rawTo, bool fire);
  bool Sweep(Slot& s, double from, double to, bool fire);
  bool RewindChildren(Slot& s);
  bool Rewind(Slot& s);
  bool Fire(Slot& s, int hook);
  void KillNow(Slot& s, bool fireOnKill);
  void Flush();
  template <typename F> int ForTarget(const Object* target, bool nestedToo, F&& action);

  static constexpr std::uint32_t BlockShift = 10;
  static constexpr std::uint32_t BlockSize = 1u << BlockShift;

  std::vector<std::unique_ptr<Slot[]>> m_blocks;
  std::vector<std::unique_ptr<SlotInfo[]>> m_infoBlocks;
  std::uint32_t m_slotCount = 1; // slot 0 is never used, so a default handle is always inert
  std::vector<std::uint32_t> m_free;
  std::vector<std::uint32_t> m_pendingFree;           // killed while callbacks may still be running
  std::vector<std::uint32_t> m_flushing;              // the ones Flush is freeing now
  std::vector<std::unique_ptr<Extras>> m_spareExtras; // emptied records of freed slots, for reuse
  std::size_t m_alive = 0;
  int m_depth = 0; // nesting of updates, controls and callbacks in progress
  bool m_updating = false;
  std::vector<std::uint32_t> m_madeDuringUpdate; // they first move in the next update
  std::uint64_t m_destroyedSeen = ~0ull;         // Object::DestroyedCount() when every target was last checked
  std::uint32_t m_id = 0;                        // this manager's number in handles
  std::unique_ptr<Random> m_ownRandom;
  Random* m_random = nullptr;
};

} // namespace Engine::Tweening

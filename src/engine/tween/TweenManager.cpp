#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/runtime/Application.h"
#include "engine/tween/EaseMath.h"
#include "engine/tween/TweenSlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace Engine::Tweening {

using Property = TweenRecipe::Property;
using Shape = TweenRecipe::Shape;
using namespace SlotFlag;
using namespace TweenInternal;

// Handles name their manager by number; a number that is no longer here makes them inert.
namespace {

// Pairs a manager with the number its handles carry, so a handle never holds a pointer that could
// outlive the manager.
struct ManagerEntry {
  std::uint32_t id;
  TweenManager* manager;
};
// The list is a function-local static, so it is built on first use, even by a manager constructed
// during static initialisation.
std::vector<ManagerEntry>& Managers() {
  static std::vector<ManagerEntry> managers;
  return managers;
}
// Raised before use, so the first manager gets 1 and a default TweenId, whose manager is 0,
// matches none.
std::uint32_t g_nextManagerId = 0;

} // namespace

TweenManager::TweenManager(Random* random) : m_random(random) {
  if (!m_random) {
    m_ownRandom = std::make_unique<Random>(1);
    m_random = m_ownRandom.get();
  }
  m_id = ++g_nextManagerId;
  Managers().push_back({m_id, this});
  m_blocks.push_back(std::make_unique<Slot[]>(BlockSize));
  m_infoBlocks.push_back(std::make_unique<SlotInfo[]>(BlockSize));
  // As when a block is added: room to free every slot without growing a list in the middle of play.
  for (std::vector<std::uint32_t>* list : {&m_free, &m_pendingFree, &m_flushing})
    list->reserve(BlockSize);
  m_spareExtras.reserve(BlockSize);
}

TweenManager::~TweenManager() {
  auto& all = Managers();
  // With its entry gone, FromId returns null for this manager's number, which is what makes
  // leftover handles inert.
  all.erase(std::remove_if(all.begin(), all.end(), [this](const ManagerEntry& e) { return e.manager == this; }),
            all.end());
  // No callbacks on the way out: what they would touch is being torn down too.
}

TweenManager* TweenManager::Current() {
  Application* app = Application::Current();
  return app ? &app->tweens() : nullptr;
}

TweenManager* TweenManager::FromId(std::uint32_t managerId) {
  for (const ManagerEntry& e : Managers())
    if (e.id == managerId) return e.manager;
  return nullptr;
}

// --- slots ------------------------------------------------------------------------------------------------

TweenManager::Slot& TweenManager::At(std::uint32_t index) const {
  // The high bits pick the block and the low bits the place in it, which needs BlockSize to be a
  // power of two equal to 1 << BlockShift. Blocks are allocated separately, so a Slot reference
  // stays valid when m_blocks grows.
  return m_blocks[index >> BlockShift][index & (BlockSize - 1)];
}

TweenManager::SlotInfo& TweenManager::Info(const Slot& s) const {
  // Slot and SlotInfo are parallel arrays with the same index. The walk in MoveQuick reads only
  // Slot, so data it does not need belongs here.
  return m_infoBlocks[s.index >> BlockShift][s.index & (BlockSize - 1)];
}

// The first component lives in the slot, where the quick path reads it, and the other three in
// SlotInfo. Both arrays passed in must hold four floats, whatever the tween's component count.
void TweenManager::GetValues(const Slot& s, float* start, float* change) const {
  const SlotInfo& info = Info(s);
  start[0] = s.start0;
  change[0] = s.change0;
  for (int i = 0; i < 3; ++i) {
    start[i + 1] = info.start[i];
    change[i + 1] = info.change[i];
  }
}

void TweenManager::SetValues(Slot& s, const float* start, const float* change) {
  SlotInfo& info = Info(s);
  s.start0 = start[0];
  s.change0 = change[0];
  for (int i = 0; i < 3; ++i) {
    info.start[i] = start[i + 1];
    info.change[i] = change[i + 1];
  }
}

int TweenManager::LoopsDone(const Slot& s) const {
  // A tween of no length has no loop time to measure, so it counts as zero loops until AtEnd is
  // set and then as all of them, at least one.
  if (s.duration <= 0) return (s.flags & AtEnd) ? std::max(s.loops, 1) : 0;
  // A loop sitting on its end counts as done although loopIndex has not moved on: index 2 with
  // loopTime at the full duration gives 3.
  return s.loopIndex + (s.loopTime >= s.duration - Tolerance ? 1 : 0);
}

double TweenManager::Position(const Slot& s) const {
  return static_cast<double>(s.loopIndex) * s.duration + s.loopTime;
}

// Splits a time over all loops into loop number and time within it: with a duration of 0.5,
// position 1.2 becomes loop 2 and about 0.2 seconds. Negative positions become 0.
void TweenManager::SetPosition(Slot& s, double position) {
  position = std::max(position, 0.0);
  if (s.duration <= 0) {
    s.loopIndex = 0;
    s.loopTime = 0;
    return;
  }
  // The tolerance lets a position a hair short of a loop boundary count as the next loop. The
  // subtraction below would then go slightly negative, hence its clamp to 0.
  const int k = static_cast<int>(std::floor((position + Tolerance) / s.duration));
  s.loopIndex = k;
  s.loopTime = static_cast<float>(std::max(0.0, position - static_cast<double>(k) * s.duration));
}

void TweenManager::RefreshQuick(Slot& s) {
  constexpr std::uint16_t Excluded = HasHooks | Snapping | EaseParams | IsSequence | Nested;
  const bool quick = !(s.flags & Excluded) && s.property == Property::FloatField && s.shape == Shape::Tween &&
                     s.duration > 0 && !(s.delayElapsed < s.delay);
  if (quick)
    s.flags |= Quick;
  else
    s.flags &= static_cast<std::uint16_t>(~Quick);
}

// A negative overshootOrAmplitude means the ease's default, as does a period of 0. If both are
// defaults the flag is cleared, so the tween can be quick again.
void TweenManager::SetEaseParams(Slot& s, float overshootOrAmplitude, float period) {
  SlotInfo& info = Info(s);
  info.easeA = overshootOrAmplitude;
  info.easeB = period > 0 ? period : 0;
  if (info.easeA >= 0 || info.easeB > 0)
    s.flags |= EaseParams;
  else
    s.flags &= static_cast<std::uint16_t>(~EaseParams);
  RefreshQuick(s);
}

void TweenManager::SetHook(Slot& s, int hook, std::function<void()> callback) {
  ExtrasOf(s).hooks[static_cast<std::size_t>(hook)] = std::move(callback);
  // The flag is set even for an empty callback; Fire then finds nothing to call, but the tween
  // stays off the quick path.
  s.flags |= HasHooks;
  RefreshQuick(s);
}

std::uint32_t TweenManager::Allocate() {
  if (!m_free.empty()) {
    std::uint32_t i = m_free.back();
    m_free.pop_back();
    return i;
  }
  if (m_slotCount == m_blocks.size() * BlockSize) {
    m_blocks.push_back(std::make_unique<Slot[]>(BlockSize));
    m_infoBlocks.push_back(std::make_unique<SlotInfo[]>(BlockSize));
    // Every slot may be killed and freed at once: the lists have room for all of them from now on.
    const std::size_t slots = m_blocks.size() * BlockSize;
    for (std::vector<std::uint32_t>* list : {&m_free, &m_pendingFree, &m_flushing})
      list->reserve(slots);
    m_spareExtras.reserve(slots);
  }
  std::uint32_t i = m_slotCount++;
  At(i).index = i;
  return i;
}

// Slot 0 stands for no tween, so it is refused here, and parent links and callback items can use 0
// to mean none.
TweenManager::Slot* TweenManager::FindRaw(std::uint32_t slot, std::uint32_t generation) {
  if (slot == 0 || slot >= m_slotCount) return nullptr;
  Slot& s = At(slot);
  return ((s.flags & Alive) && Info(s).generation == generation) ? &s : nullptr;
}

TweenManager::Slot* TweenManager::Find(const TweenId& id) {
  // Different managers use the same slot numbers, so the manager id has to match before the slot
  // is looked at.
  return id.manager == m_id ? FindRaw(id.slot, id.generation) : nullptr;
}

const TweenManager::Slot* TweenManager::Find(const TweenId& id) const {
  return const_cast<TweenManager*>(this)->Find(id);
}

TweenManager::Extras& TweenManager::ExtrasOf(Slot& s) {
  SlotInfo& info = Info(s);
  if (!info.extras) {
    if (m_spareExtras.empty()) {
      info.extras = std::make_unique<Extras>();
    } else {
      info.extras = std::move(m_spareExtras.back());
      m_spareExtras.pop_back();
    }
  }
  return *info.extras;
}

TweenId TweenManager::Create(TweenRecipe&& r) {
  std::uint32_t i = Allocate();
  Slot& s = At(i);
  SlotInfo& info = Info(s);
  s.flags = Alive | AutoKill;
  // A new tween may land in a slot that the running walk has yet to reach. SkipOnce keeps it still
  // until Update clears the flag at the end, so its first step does not depend on which slot it
  // got.
  if (m_updating) {
    s.flags |= SkipOnce;
    m_madeDuringUpdate.push_back(i);
  }
  s.property = r.property;
  s.shape = r.shape;
  s.components = static_cast<std::uint8_t>(std::clamp<int>(r.components, 1, 4));
  s.axis = static_cast<std::uint8_t>(std::min<int>(r.axis, 2));
  info.rotateMode = r.rotateMode;
  s.duration = r.duration > 0 ? r.duration : 0; // NaN and negatives alike
  s.invDuration = s.duration > 0 ? 1.0f / s.duration : 0.0f;
  s.ease = defaultEase;
  // One untyped pointer serves both cases, and the property tells which type it holds. MoveQuick
  // casts it to float*, which is right only for FloatField.
  s.target = r.property == Property::FloatField ? static_cast<void*>(r.field) : static_cast<void*>(r.transform);
  // Without a target, targetSlot stays 0, which TargetAlive reads as having no owner to wait for.
  if (r.target) {
    s.targetSlot = r.target->SlotIndex();
    s.targetGeneration = r.target->SlotGeneration();
  }
  const float zero[4]{};
  // No start value is read here: start is zero and the change fields hold the recipe's end value
  // for now.
  SetValues(s, zero, r.end);
  if (r.read || r.write || r.shape != Shape::Tween) {
    Extras& x = ExtrasOf(s);
    x.read = std::move(r.read);
    x.write = std::move(r.write);
    // Swings per second become a whole number of swings for the whole duration, at least one:
    // vibrato 10 over 0.25 seconds is 2.5, rounded to 3, and vibrato 0 gives 1.
    x.halfWaves = std::max(1, static_cast<int>(std::lround(static_cast<double>(r.vibrato) * s.duration)));
    x.elasticity = std::clamp(r.elasticity, 0.0f, 1.0f);
    x.vibrato = std::max(0, r.vibrato);
    x.randomness = std::clamp(r.randomness, 0.0f, 180.0f);
    x.fadeOut = r.fadeOut;
    x.randomnessMode = r.randomnessMode;
  }
  // A custom value missing either function, or a float tween with no field below, becomes a tween
  // without a value. It keeps its duration and can still carry callbacks.
  if (s.property == Property::Custom && (!info.extras || !info.extras->read || !info.extras->write))
    s.property = Property::None;
  if (s.property == Property::FloatField && !r.field) s.property = Property::None;
  RefreshQuick(s);
  ++m_alive;
  return {m_id, i, info.generation};
}

TweenId TweenManager::CreateSequence() {
  std::uint32_t i = Allocate();
  Slot& s = At(i);
  s.flags = Alive | AutoKill | IsSequence | FreshLoop;
  if (m_updating) {
    s.flags |= SkipOnce;
    m_madeDuringUpdate.push_back(i);
  }
  // A sequence does not take defaultEase, which would bend the timing of everything inside it.
  s.ease = Ease::Linear;
  ExtrasOf(s);
  ++m_alive;
  return {m_id, i, Info(s).generation};
}

void TweenManager::KillNow(Slot& s, bool fireOnKill) {
  // Makes a second kill of the same slot harmless; otherwise m_alive would drop twice and the slot
  // would be queued, and later handed out, twice.
  if (!(s.flags & Alive)) return;
  Guard guard(*this);
  SlotInfo& info = Info(s);
  s.flags &= static_cast<std::uint16_t>(~Alive);
  ++info.generation; // every handle to it goes inert now; its memory waits for the flush
  --m_alive;
  m_pendingFree.push_back(s.index);
  // The children go with their sequence, without their own OnKill. FindRaw passes over callback
  // items, whose slot is 0, and children that were killed earlier.
  if ((s.flags & IsSequence) && info.extras)
    for (const Extras::Item& it : info.extras->items)
      if (Slot* c = FindRaw(it.slot, it.generation)) KillNow(*c, false);
  if (fireOnKill && info.extras && info.extras->hooks[HookKill]) {
    // Moved into a local so that the function outlives its own call, whatever the callback does.
    // The tween is already dead at this point, so a Kill from inside finds nothing.
    std::function<void()> f = std::move(info.extras->hooks[HookKill]);
    info.extras->hooks[HookKill] = nullptr;
    f();
  }
}

void TweenManager::Flush() {
  ++m_depth; // destructors of released callbacks may kill more; they queue up behind these
  while (!m_pendingFree.empty()) {
    // The two lists trade buffers, so both keep their memory from flush to flush.
    m_flushing.swap(m_pendingFree);
    for (std::uint32_t i : m_flushing) {
      Slot& s = At(i);
      SlotInfo& info = Info(s);
      std::unique_ptr<Extras> extras = std::move(info.extras);
      std::uint32_t generation = info.generation;
      s = Slot{};
      s.index = i;
      info = SlotInfo{};
      info.generation = generation;
      m_free.push_back(i);
      if (extras) {
        {
          // What it held goes now, as when it was freed; the emptied record serves the next tween that needs one.
          const Extras released = std::move(*extras);
          *extras = Extras{};
        }
        m_spareExtras.push_back(std::move(extras));
      }
    }
    m_flushing.clear();
  }
  --m_depth;
}

// Calls one hook if it is set. False means the callback killed the tween, and the caller must then
// leave the slot alone.
bool TweenManager::Fire(Slot& s, int hook) {
  if (!(s.flags & HasHooks)) return true;
  SlotInfo& info = Info(s);
  if (!info.extras || !info.extras->hooks[static_cast<std::size_t>(hook)]) return true;
  auto& stored = info.extras->hooks[static_cast<std::size_t>(hook)];
  const std::uint32_t generation = info.generation;
  // Moved out while it runs, so the callback may replace itself or kill its tween without pulling the
  // function from under its own feet.
  std::function<void()> f = std::move(stored);
  stored = nullptr;
  {
    Guard guard(*this);
    f();
  }
  // This check must come before stored is touched, since the extras it refers to may be gone once
  // the tween is dead.
  if (info.generation != generation) return false;
  // The callback goes back for the next loop or replay, unless it installed a replacement while
  // running.
  if (!stored) stored = std::move(f);
  return true;
}

bool TweenManager::TargetAlive(const Slot& s) const {
  return s.targetSlot == 0 || Object::Resolve(s.targetSlot, s.targetGeneration) != nullptr;
}

// --- controls -------------------------------------------------------------------------------------------------

namespace {

// Moves the quick tweens of one block (started float tweens with nothing to call) and lists the others that
// need the general way this frame: anything with callbacks or a delay, a loop coming round, the clock standing
// still, a target that is gone. Nothing in here calls out, so the loop stays tight. With Verify, each target is
// looked up first (some object was destroyed since the last frame), in the object table read directly.
//
// One slot: `ease` is the slot's own ease, a constant where a run of slots with the same ease is moved.
template <bool Verify>
[[gnu::always_inline]] inline void MoveOne(TweenManager::Slot& s, Ease ease, std::uint32_t j, const float* clocks,
                                           const Object::TableView& objects, std::uint16_t* rest,
                                           std::size_t& restCount) {
  constexpr std::uint16_t Moving = Alive | Paused | Nested | AtEnd | SkipOnce;
  constexpr std::uint16_t Fast = Quick | Started | Captured;
  const std::uint16_t flags = s.flags;
  if ((flags & (Moving | Fast)) == (Alive | Fast)) {
    const float d = clocks[(flags & Unscaled) ? 1 : 0];
    const float time = s.loopTime + d;
    if (d > 0 && time < s.duration - static_cast<float>(Tolerance) &&
        (!Verify || s.targetSlot == 0 || objects.Resolve(s.targetSlot, s.targetGeneration))) {
      s.loopTime = time;
      float t = time * s.invDuration;
      float e;
      if (s.loopType == LoopType::Restart) {
        e = EaseMath::Evaluate(ease, t, -1.0f, 0.0f);
      } else {
        if (s.loopType == LoopType::Yoyo && (s.loopIndex & 1)) t = 1.0f - t;
        e = EaseMath::Evaluate(ease, t, -1.0f, 0.0f);
        if (s.loopType == LoopType::Incremental) e += static_cast<float>(s.loopIndex);
      }
      *static_cast<float*>(s.target) = s.start0 + s.change0 * e;
      return;
    }
  }
  if ((flags & Moving) == Alive) rest[restCount++] = static_cast<std::uint16_t>(j);
}

// Slots from `j` on while they share the ease E (its formula then needs no dispatch); returns where the run
// ended. The common case, a started quick tween on the game clock that restarts its loops and frees itself at
// its end, is told from one comparison of the flags, the ease and the loop type together; any other slot
// (relative, kept at its end, on the unscaled clock, yoyo...) takes MoveOne.
template <bool Verify, Ease E>
std::uint32_t MoveRun(TweenManager::Slot* block, std::uint32_t j, std::uint32_t last, const float* clocks,
                      const Object::TableView& objects, std::uint16_t* rest, std::size_t& restCount) {
  constexpr std::uint32_t Plain = (Alive | Quick | Started | Captured | AutoKill) |
                                  static_cast<std::uint32_t>(E) << 16 |
                                  static_cast<std::uint32_t>(LoopType::Restart) << 24;
  const float d = clocks[0];
  if (!(d > 0)) { // a clock standing still moves nothing here
    for (; j < last && block[j].ease == E; ++j)
      MoveOne<Verify>(block[j], E, j, clocks, objects, rest, restCount);
    return j;
  }
  for (; j < last; ++j) {
    TweenManager::Slot& s = block[j];
    std::uint32_t word;
    std::memcpy(&word, &s.flags, sizeof word);
    if (word == Plain) {
      const float time = s.loopTime + d;
      if (time < s.duration - static_cast<float>(Tolerance) &&
          (!Verify || s.targetSlot == 0 || objects.Resolve(s.targetSlot, s.targetGeneration))) {
        s.loopTime = time;
        // 0 < time < duration, so the normalised time lies in 0…1.
        *static_cast<float*>(s.target) = s.start0 + s.change0 * EaseMath::EvaluateInside<E>(time * s.invDuration);
        continue;
      }
    }
    if (s.ease != E) break;
    MoveOne<Verify>(s, E, j, clocks, objects, rest, restCount);
  }
  return j;
}

using MoveRunFn = std::uint32_t (*)(TweenManager::Slot*, std::uint32_t, std::uint32_t, const float*,
                                    const Object::TableView&, std::uint16_t*, std::size_t&);
template <bool Verify, std::size_t... I>
constexpr std::array<MoveRunFn, sizeof...(I)> MoveRuns(std::index_sequence<I...>) {
  return {{&MoveRun<Verify, static_cast<Ease>(I)>...}};
}

template <bool Verify>
std::size_t MoveQuick(TweenManager::Slot* block, std::uint32_t first, std::uint32_t last, const float* clocks,
                      std::uint16_t* rest) {
  static constexpr std::array<MoveRunFn, EaseCount> runs =
      MoveRuns<Verify>(std::make_index_sequence<static_cast<std::size_t>(EaseCount)>{});
  // Nothing in the loop makes an object, so the table stays where it is while it runs.
  const Object::TableView objects = Verify ? Object::View() : Object::TableView{};
  std::size_t restCount = 0;
  std::uint32_t j = first;
  while (j < last) {
    const auto ease = static_cast<std::size_t>(block[j].ease);
    if (ease < runs.size()) {
      j = runs[ease](block, j, last, clocks, objects, rest, restCount);
    } else {
      MoveOne<Verify>(block[j], block[j].ease, j, clocks, objects, rest, restCount);
      ++j;
    }
  }
  return restCount;
}

} // namespace

void TweenManager::Update(float dt, float unscaledDt) {
  if (m_updating) return; // a callback asking for another update would reenter the walk
  Guard guard(*this);
  m_updating = true;
  constexpr std::uint16_t Moving = Alive | Paused | Nested | AtEnd | SkipOnce;
  // Targets are only looked up again when some object has been destroyed since they last were.
  const std::uint64_t destroyedAtStart = Object::DestroyedCount();
  bool verify = destroyedAtStart != m_destroyedSeen;
  const float clocks[2] = {dt, unscaledDt};
  const std::uint32_t count = m_slotCount;
  const std::size_t blocks = m_blocks.size();
  // Block by block: first every quick tween moves (a tight loop that calls nothing), then the rest, in slot
  // order, may run callbacks. Nothing a callback does can reach a quick tween of the block already moved.
  std::array<std::uint16_t, BlockSize> rest;
  for (std::size_t b = 0; b < blocks; ++b) {
    Slot* block = m_blocks[b].get();
    const std::uint32_t first = b == 0 ? 1 : 0; // slot 0 is never used
    const auto last = static_cast<std::uint32_t>(std::min<std::size_t>(BlockSize, count - b * BlockSize));
    const std::size_t restCount = verify ? MoveQuick<true>(block, first, last, clocks, rest.data())
                                         : MoveQuick<false>(block, first, last, clocks, rest.data());
    for (std::size_t r = 0; r < restCount; ++r) {
      Slot& s = block[rest[r]];
      if ((s.flags & Moving) != Alive) continue; // a callback before it may have paused or killed it
      float d = clocks[(s.flags & Unscaled) ? 1 : 0];
      if (s.delayElapsed < s.delay) {
        s.delayElapsed += d;
        if (s.delayElapsed + static_cast<float>(Tolerance) < s.delay) continue;
        d = std::max(0.0f, s.delayElapsed - s.delay);
        s.delayElapsed = s.delay;
        RefreshQuick(s);
      } else if (d <= 0 && (s.flags & Started)) {
        continue;
      }
      constexpr std::uint16_t Fast = Quick | Started | Captured;
      if ((s.flags & Fast) != Fast || !GotoQuick(s, Position(s) + d)) Goto(s, Position(s) + d, true, false);
      verify = verify || Object::DestroyedCount() != destroyedAtStart; // a callback may have destroyed one
    }
  }
  if (Object::DestroyedCount() == destroyedAtStart) m_destroyedSeen = destroyedAtStart;
  for (std::uint32_t i : m_madeDuringUpdate)
    At(i).flags &= static_cast<std::uint16_t>(~SkipOnce);
  m_madeDuringUpdate.clear();
  m_updating = false;
}

void TweenManager::Complete(Slot& s) {
  Guard guard(*this);
  if (s.flags & Nested) {
    Log::Warn("tween", "a tween inside a sequence completes with its sequence; Complete() ignored");
    return;
  }
  // Complete and Restart raise the epoch and not the generation, so the jump itself leaves handles
  // valid.
  ++Info(s).epoch;
  Goto(s, Position(s), true, true);
}

void TweenManager::Kill(Slot& s, bool complete) {
  Guard guard(*this);
  const std::uint32_t generation = Info(s).generation;
  // A nested tween cannot be completed on its own, so it is simply killed and its sequence carries
  // on.
  if (complete && !(s.flags & Nested)) {
    Complete(s);
    // Completing may already have ended the tween, by itself or through a callback. Going on would
    // kill it twice or hit a new tween in the same slot.
    if (Info(s).generation != generation) return;
  }
  KillNow(s, true);
}

void TweenManager::Restart(Slot& s, bool includeDelay) {
  Guard guard(*this);
  if (s.flags & Nested) {
    Log::Warn("tween", "a tween inside a sequence restarts with its sequence; Restart() ignored");
    return;
  }
  SlotInfo& info = Info(s);
  ++info.epoch;
  const std::uint32_t generation = info.generation;
  if (!Rewind(s) || info.generation != generation) return;
  SetPosition(s, 0);
  s.flags &= static_cast<std::uint16_t>(~(AtEnd | Paused));
  s.delayElapsed = includeDelay ? 0 : s.delay;
  RefreshQuick(s);
}

// Dead handles and a target that is no sequence return false silently, while misuse of live ones
// is logged. The child is changed only after every check has passed.
bool TweenManager::AddToSequence(const TweenId& sequence, const TweenId& child, float time, bool join, bool append) {
  Slot* q = Find(sequence);
  Slot* c = Find(child);
  if (!q || !c || !(q->flags & IsSequence)) return false;
  auto refuse = [](const char* why) {
    Log::Warn("tween", "cannot add to the sequence: {}", why);
    return false;
  };
  if (q == c) return refuse("a sequence cannot hold itself");
  if (q->flags & Started) return refuse("it has already started");
  if (c->flags & Nested) return refuse("the tween is already in a sequence");
  if ((c->flags & Started) || Position(*c) > 0) return refuse("the tween has already started");
  // Walks up from the sequence through its parents: if A holds B, adding A to B meets A on the way
  // and is refused. Without this, killing or playing the pair could recurse without end.
  for (std::uint32_t p = Info(*q).parent; p != 0; p = Info(At(p)).parent)
    if (p == c->index) return refuse("that would put a sequence inside itself");
  if (c->loops < 0) {
    Log::Warn("tween", "an endless loop inside a sequence plays once");
    c->loops = 1;
  }
  Extras& x = ExtrasOf(*q);
  double at = append ? q->duration : join ? x.lastInsert : std::max(0.0f, time);
  double span = static_cast<double>(c->duration) * c->loops;
  // The child's delay shifts its item, not the insert point. Appending a tween with delay 0.5,
  // duration 1 and 2 loops to a 1 second sequence puts it at 1.5 with span 2, so the sequence
  // grows to 3.5. A later Join lines up with 1, plus its own delay.
  x.items.push_back({at + c->delay, span, c->index, Info(*c).generation, {}});
  x.lastInsert = at;
  q->duration = std::max(q->duration, static_cast<float>(at + c->delay + span));
  q->invDuration = q->duration > 0 ? 1.0f / q->duration : 0.0f;
  c->flags |= Nested;
  // Nested rules out the quick path, and Update skips nested slots, so from now on the child moves
  // only through its sequence.
  RefreshQuick(*c);
  Info(*c).parent = q->index;
  return true;
}

void TweenManager::AddCallback(const TweenId& sequence, float time, bool append, std::function<void()> callback) {
  Slot* q = Find(sequence);
  if (!q || !(q->flags & IsSequence) || !callback) return;
  if (q->flags & Started) {
    Log::Warn("tween", "cannot add to the sequence: it has already started");
    return;
  }
  double at = append ? q->duration : std::max(0.0f, time);
  // A callback is an item with no span and slot 0. It leaves lastInsert alone, so a Join after it
  // still lines up with the last tween added.
  ExtrasOf(*q).items.push_back({at, 0, 0, 0, std::move(callback)});
  q->duration = std::max(q->duration, static_cast<float>(at));
  q->invDuration = q->duration > 0 ? 1.0f / q->duration : 0.0f;
}

void TweenManager::AddInterval(const TweenId& sequence, float seconds) {
  Slot* q = Find(sequence);
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
  if (!q || !(q->flags & IsSequence) || !(seconds > 0)) return;
  if (q->flags & Started) {
    Log::Warn("tween", "cannot add to the sequence: it has already started");
    return;
  }
  // An interval is no item, only extra length that the next append starts after.
  q->duration += seconds;
  q->invDuration = 1.0f / q->duration;
}

template <typename F> int TweenManager::ForTarget(const Object* target, bool nestedToo, F&& action) {
  if (!target) return 0;
  Guard guard(*this);
  const std::uint32_t slot = target->SlotIndex(), generation = target->SlotGeneration();
  // Matches are collected as ids before anything runs, because an action's callbacks may create or
  // kill tweens. Each id is looked up again, so a tween that died meanwhile is neither touched nor
  // counted.
  std::vector<TweenId> matches;
  for (std::uint32_t i = 1; i < m_slotCount; ++i) {
    const Slot& s = At(i);
    if ((s.flags & Alive) && s.targetSlot == slot && s.targetGeneration == generation &&
        (nestedToo || !(s.flags & Nested)))
      matches.push_back({m_id, i, Info(s).generation});
  }
  int count = 0;
  for (const TweenId& id : matches)
    if (Slot* s = Find(id)) { // an earlier one's callbacks may have killed it
      action(*s);
      ++count;
    }
  return count;
}

int TweenManager::KillByTarget(const Object* target, bool complete) {
  // Nested tweens are included here, but Kill does not complete them even when complete is true.
  return ForTarget(target, true, [&](Slot& s) { Kill(s, complete); });
}
int TweenManager::CompleteByTarget(const Object* target) {
  return ForTarget(target, false, [&](Slot& s) { Complete(s); });
}
int TweenManager::PauseByTarget(const Object* target) {
  return ForTarget(target, false, [](Slot& s) { s.flags |= Paused; });
}
int TweenManager::PlayByTarget(const Object* target) {
  return ForTarget(target, false, [](Slot& s) { s.flags &= static_cast<std::uint16_t>(~Paused); });
}

// Answers for any live tween of the target, including paused ones, nested ones and finished ones
// that were kept.
bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  for (std::uint32_t i = 1; i < m_slotCount; ++i) {
    const Slot& s = At(i);
    if ((s.flags & Alive) && s.targetSlot == target->SlotIndex() && s.targetGeneration == target->SlotGeneration())
      return true;
  }
  return false;
}

void TweenManager::KillAll(bool complete) {
  Guard guard(*this);
  for (std::uint32_t i = 1; i < m_slotCount; ++i) {
    Slot& s = At(i);
    // Nested tweens are left to their sequence, whose own kill takes them along.
    if ((s.flags & Alive) && !(s.flags & Nested)) Kill(s, complete);
  }
}

} // namespace Engine::Tweening

#include "engine/tween/TweenManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/tween/EaseMath.h"
#include "engine/tween/TweenSlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Engine::Tweening {

using Property = TweenRecipe::Property;
using Shape = TweenRecipe::Shape;
using namespace SlotFlag;

namespace {

// Frame times of 1/60 s are not exact in binary; a tween this close to its end counts as there, so that a
// 0.5 s tween ends after exactly 30 frames.
constexpr double Tolerance = 1e-5;
// Bounds the loops one update walks through (a long frame over a very short loop).
constexpr int MaxLoopsPerStep = 1000;
constexpr int HookStart = 0, HookUpdate = 1, HookStepComplete = 2, HookComplete = 3, HookKill = 4;

struct ManagerEntry {
  std::uint32_t id;
  TweenManager* manager;
};
std::vector<ManagerEntry>& Managers() {
  static std::vector<ManagerEntry> managers;
  return managers;
}
std::uint32_t g_nextManagerId = 0;

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

bool IsRotation(Property p) { return p == Property::RotationZ || p == Property::LocalRotationZ || p == Property::LocalEuler; }

// A punch: `halfWaves` sine bumps, every other one backwards (scaled by elasticity), dying away linearly, so
// it starts and ends exactly at 0.
float PunchCurve(float e, int halfWaves, float elasticity) {
  if (!(e > 0.0f) || e >= 1.0f) return 0.0f;
  float x = e * static_cast<float>(halfWaves);
  int i = std::min(static_cast<int>(x), halfWaves - 1);
  float local = x - static_cast<float>(i);
  float amplitude = 1.0f - static_cast<float>(i) / static_cast<float>(halfWaves);
  float sign = (i % 2 == 0) ? 1.0f : -elasticity;
  return amplitude * sign * std::sin(local * EaseMath::TwoPi * 0.5f);
}

Vec3 ShakeAt(const std::vector<Vec3>& path, float e) {
  if (path.size() < 2) return Vec3(0);
  e = std::clamp(e, 0.0f, 1.0f);
  auto segments = static_cast<int>(path.size()) - 1;
  float x = e * static_cast<float>(segments);
  int i = std::min(static_cast<int>(x), segments - 1);
  float f = x - static_cast<float>(i);
  const Vec3& a = path[static_cast<std::size_t>(i)];
  const Vec3& b = path[static_cast<std::size_t>(i) + 1];
  return a + (b - a) * f;
}

} // namespace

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

TweenManager::TweenManager(Random* random) : m_random(random) {
  if (!m_random) {
    m_ownRandom = std::make_unique<Random>(1);
    m_random = m_ownRandom.get();
  }
  m_id = ++g_nextManagerId;
  Managers().push_back({m_id, this});
  m_blocks.push_back(std::make_unique<Slot[]>(BlockSize));
  m_infoBlocks.push_back(std::make_unique<SlotInfo[]>(BlockSize));
}

TweenManager::~TweenManager() {
  auto& all = Managers();
  all.erase(std::remove_if(all.begin(), all.end(), [this](const ManagerEntry& e) { return e.manager == this; }), all.end());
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

TweenManager::Slot& TweenManager::At(std::uint32_t index) const { return m_blocks[index >> BlockShift][index & (BlockSize - 1)]; }

TweenManager::SlotInfo& TweenManager::Info(const Slot& s) const {
  return m_infoBlocks[s.index >> BlockShift][s.index & (BlockSize - 1)];
}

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
  if (s.duration <= 0) return (s.flags & AtEnd) ? std::max(s.loops, 1) : 0;
  return s.loopIndex + (s.loopTime >= s.duration - Tolerance ? 1 : 0);
}

double TweenManager::Position(const Slot& s) const {
  return static_cast<double>(s.loopIndex) * s.duration + s.loopTime;
}

void TweenManager::SetPosition(Slot& s, double position) {
  position = std::max(position, 0.0);
  if (s.duration <= 0) {
    s.loopIndex = 0;
    s.loopTime = 0;
    return;
  }
  const int k = static_cast<int>(std::floor((position + Tolerance) / s.duration));
  s.loopIndex = k;
  s.loopTime = static_cast<float>(std::max(0.0, position - static_cast<double>(k) * s.duration));
}

void TweenManager::RefreshQuick(Slot& s) {
  constexpr std::uint16_t Excluded = HasHooks | Snapping | EaseParams | IsSequence | Nested;
  const bool quick = !(s.flags & Excluded) && s.property == Property::FloatField && s.shape == Shape::Tween && s.duration > 0;
  if (quick) s.flags |= Quick;
  else s.flags &= static_cast<std::uint16_t>(~Quick);
}

void TweenManager::SetEaseParams(Slot& s, float overshootOrAmplitude, float period) {
  SlotInfo& info = Info(s);
  info.easeA = overshootOrAmplitude;
  info.easeB = period > 0 ? period : 0;
  if (info.easeA >= 0 || info.easeB > 0) s.flags |= EaseParams;
  else s.flags &= static_cast<std::uint16_t>(~EaseParams);
  RefreshQuick(s);
}

void TweenManager::SetHook(Slot& s, int hook, std::function<void()> callback) {
  ExtrasOf(s).hooks[static_cast<std::size_t>(hook)] = std::move(callback);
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
  }
  std::uint32_t i = m_slotCount++;
  At(i).index = i;
  return i;
}

TweenManager::Slot* TweenManager::FindRaw(std::uint32_t slot, std::uint32_t generation) {
  if (slot == 0 || slot >= m_slotCount) return nullptr;
  Slot& s = At(slot);
  return ((s.flags & Alive) && Info(s).generation == generation) ? &s : nullptr;
}

TweenManager::Slot* TweenManager::Find(const TweenId& id) { return id.manager == m_id ? FindRaw(id.slot, id.generation) : nullptr; }

const TweenManager::Slot* TweenManager::Find(const TweenId& id) const {
  return const_cast<TweenManager*>(this)->Find(id);
}

TweenManager::Extras& TweenManager::ExtrasOf(Slot& s) {
  SlotInfo& info = Info(s);
  if (!info.extras) info.extras = std::make_unique<Extras>();
  return *info.extras;
}

TweenId TweenManager::Create(TweenRecipe&& r) {
  std::uint32_t i = Allocate();
  Slot& s = At(i);
  SlotInfo& info = Info(s);
  s.flags = Alive | AutoKill;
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
  s.target = r.property == Property::FloatField ? static_cast<void*>(r.field) : static_cast<void*>(r.transform);
  if (r.target) {
    s.targetSlot = r.target->SlotIndex();
    s.targetGeneration = r.target->SlotGeneration();
  }
  const float zero[4]{};
  SetValues(s, zero, r.end);
  if (r.read || r.write || r.shape != Shape::Tween) {
    Extras& x = ExtrasOf(s);
    x.read = std::move(r.read);
    x.write = std::move(r.write);
    x.halfWaves = std::max(1, static_cast<int>(std::lround(static_cast<double>(r.vibrato) * s.duration)));
    x.elasticity = std::clamp(r.elasticity, 0.0f, 1.0f);
    x.vibrato = std::max(0, r.vibrato);
    x.randomness = std::clamp(r.randomness, 0.0f, 180.0f);
    x.fadeOut = r.fadeOut;
    x.randomnessMode = r.randomnessMode;
  }
  if (s.property == Property::Custom && (!info.extras || !info.extras->read || !info.extras->write)) s.property = Property::None;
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
  s.ease = Ease::Linear;
  ExtrasOf(s);
  ++m_alive;
  return {m_id, i, Info(s).generation};
}

void TweenManager::KillNow(Slot& s, bool fireOnKill) {
  if (!(s.flags & Alive)) return;
  Guard guard(*this);
  SlotInfo& info = Info(s);
  s.flags &= static_cast<std::uint16_t>(~Alive);
  ++info.generation; // every handle to it goes inert now; its memory waits for the flush
  --m_alive;
  m_pendingFree.push_back(s.index);
  if ((s.flags & IsSequence) && info.extras)
    for (const Extras::Item& it : info.extras->items)
      if (Slot* c = FindRaw(it.slot, it.generation)) KillNow(*c, false);
  if (fireOnKill && info.extras && info.extras->hooks[HookKill]) {
    std::function<void()> f = std::move(info.extras->hooks[HookKill]);
    info.extras->hooks[HookKill] = nullptr;
    f();
  }
}

void TweenManager::Flush() {
  ++m_depth; // destructors of released callbacks may kill more; they queue up behind these
  while (!m_pendingFree.empty()) {
    std::vector<std::uint32_t> pending;
    pending.swap(m_pendingFree);
    for (std::uint32_t i : pending) {
      Slot& s = At(i);
      SlotInfo& info = Info(s);
      std::unique_ptr<Extras> extras = std::move(info.extras);
      std::uint32_t generation = info.generation;
      s = Slot{};
      s.index = i;
      info = SlotInfo{};
      info.generation = generation;
      m_free.push_back(i);
      extras.reset();
    }
  }
  --m_depth;
}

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
  if (info.generation != generation) return false;
  if (!stored) stored = std::move(f);
  return true;
}

bool TweenManager::TargetAlive(const Slot& s) const {
  return s.targetSlot == 0 || Object::Resolve(s.targetSlot, s.targetGeneration) != nullptr;
}

// --- values -----------------------------------------------------------------------------------------------

void TweenManager::Read(Slot& s, float* out) {
  auto* t = static_cast<Transform*>(s.target);
  switch (s.property) {
  case Property::None: break;
  case Property::FloatField: out[0] = *static_cast<float*>(s.target); break;
  case Property::Custom: Info(s).extras->read(out); break;
  case Property::Position: Pack(t->position(), out); break;
  case Property::Position2: {
    Vec3 p = t->position();
    out[0] = p.x, out[1] = p.y;
    break;
  }
  case Property::PositionAxis: out[0] = t->position()[s.axis]; break;
  case Property::LocalPosition: Pack(t->localPosition(), out); break;
  case Property::LocalPosition2: out[0] = t->localPosition().x, out[1] = t->localPosition().y; break;
  case Property::LocalPositionAxis: out[0] = t->localPosition()[s.axis]; break;
  case Property::RotationZ: out[0] = t->rotationZ(); break;
  case Property::LocalRotationZ: out[0] = t->localRotationZ(); break;
  case Property::LocalEuler: Pack(t->localEulerAngles(), out); break;
  case Property::LocalScale: Pack(t->localScale(), out); break;
  case Property::LocalScaleAxis: out[0] = t->localScale()[s.axis]; break;
  }
}

void TweenManager::Write(Slot& s, const float* v) {
  auto* t = static_cast<Transform*>(s.target);
  switch (s.property) {
  case Property::None: break;
  case Property::FloatField: *static_cast<float*>(s.target) = v[0]; break;
  case Property::Custom: Info(s).extras->write(v); break;
  case Property::Position: t->SetPosition({v[0], v[1], v[2]}); break;
  case Property::Position2: t->SetPosition({v[0], v[1], t->position().z}); break;
  case Property::PositionAxis: {
    Vec3 p = t->position();
    p[s.axis] = v[0];
    t->SetPosition(p);
    break;
  }
  case Property::LocalPosition: t->SetLocalPosition({v[0], v[1], v[2]}); break;
  case Property::LocalPosition2: t->SetLocalPosition({v[0], v[1], t->localPosition().z}); break;
  case Property::LocalPositionAxis: {
    Vec3 p = t->localPosition();
    p[s.axis] = v[0];
    t->SetLocalPosition(p);
    break;
  }
  case Property::RotationZ: t->SetRotationZ(v[0]); break;
  case Property::LocalRotationZ: t->SetLocalRotationZ(v[0]); break;
  case Property::LocalEuler: t->SetLocalEulerAngles({v[0], v[1], v[2]}); break;
  case Property::LocalScale: t->SetLocalScale({v[0], v[1], v[2]}); break;
  case Property::LocalScaleAxis: {
    Vec3 sc = t->localScale();
    sc[s.axis] = v[0];
    t->SetLocalScale(sc);
    break;
  }
  }
}

void TweenManager::Capture(Slot& s) {
  s.flags |= Captured;
  if (s.property == Property::None) return;
  float current[4]{}, start[4], change[4];
  Read(s, current);
  GetValues(s, start, change);
  const bool shortest = IsRotation(s.property) && Info(s).rotateMode == RotateMode::Shortest;
  for (int i = 0; i < s.components; ++i) {
    start[i] = current[i];
    if (s.shape == Shape::Tween && !(s.flags & Relative)) {
      change[i] -= current[i];
      if (shortest) change[i] = WrapDegrees(change[i]);
    }
  }
  SetValues(s, start, change);
  if (s.shape == Shape::Shake) BuildShake(s);
}

void TweenManager::ApplyFrom(Slot& s, bool relative) {
  Guard guard(*this);
  if ((s.flags & (IsSequence | Nested | Started | Captured)) || s.shape != Shape::Tween) {
    Log::Warn("tween", "From() is for a tween that has not started yet; ignored");
    return;
  }
  if (s.property == Property::None) return;
  float current[4]{}, start[4], change[4];
  Read(s, current);
  GetValues(s, start, change);
  const bool shortest = IsRotation(s.property) && Info(s).rotateMode == RotateMode::Shortest;
  for (int i = 0; i < s.components; ++i) {
    float from = relative ? current[i] + change[i] : change[i];
    change[i] = shortest ? WrapDegrees(current[i] - from) : current[i] - from;
    start[i] = from;
  }
  SetValues(s, start, change);
  s.flags |= Captured;
  if (s.flags & Snapping)
    for (float& x : start) x = std::round(x);
  Write(s, start);
}

void TweenManager::BuildShake(Slot& s) {
  Extras& x = ExtrasOf(s);
  float start[4], change[4];
  GetValues(s, start, change);
  const int points = std::max(2, static_cast<int>(std::lround(static_cast<double>(x.vibrato) * s.duration)));
  Vec3 strength(change[0], s.components > 1 ? change[1] : 0.0f, s.components > 2 ? change[2] : 0.0f);
  if (s.components == 1) strength = Vec3(0, 0, change[0]); // a single value swings like the z of a vector
  x.path.assign(static_cast<std::size_t>(points) + 1, Vec3(0));
  const bool harmonic = x.randomnessMode == ShakeRandomness::Harmonic;
  const float spread = harmonic ? x.randomness / 3.0f : x.randomness;
  Random& random = *m_random;
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 1; i < points; ++i) {
    if (i > 1) angle += 180.0f + random.Range(-spread, spread); // roughly back the other way
    float amplitude = x.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(points) : 1.0f;
    if (!harmonic) amplitude *= random.Range(0.5f, 1.0f);
    float a = angle * Deg2Rad;
    float zSign = (i % 2 == 1) ? 1.0f : -1.0f;
    x.path[static_cast<std::size_t>(i)] =
        Vec3(std::cos(a) * strength.x, std::sin(a) * strength.y, zSign * strength.z) * amplitude;
  }
  if (s.components == 1)
    for (Vec3& p : x.path) p = Vec3(p.z, 0, 0);
}

// --- moving in time ----------------------------------------------------------------------------------------

bool TweenManager::Goto(Slot& s, double position, bool fire, bool forceEnd) {
  return (s.flags & IsSequence) ? GotoSequence(s, position, fire, forceEnd) : GotoTween(s, position, fire, forceEnd);
}

bool TweenManager::GotoTween(Slot& s, double pos, bool fire, bool forceEnd) {
  SlotInfo& info = Info(s);
  const std::uint32_t generation = info.generation;
  const std::uint32_t epoch = info.epoch;
  auto interrupted = [&] { return info.generation != generation || info.epoch != epoch; };
  if (!TargetAlive(s)) {
    KillNow(s, false); // its target is gone: stop without a word
    return false;
  }
  if (!(s.flags & Captured)) Capture(s);
  if (!(s.flags & Started)) {
    s.flags |= Started;
    if (fire && (!Fire(s, HookStart) || interrupted())) return false;
  }

  const int before = LoopsDone(s);
  const double dur = s.duration;
  int loops = s.loops;
  bool end = forceEnd || dur <= 0 || (loops > 0 && pos >= dur * loops - Tolerance);
  int k;
  double local;
  if (end) {
    if (loops <= 0) loops = dur > 0 ? static_cast<int>(std::floor(std::max(pos, 0.0) / dur)) + 1 : 1; // endless
    k = loops - 1;
    local = dur;
    pos = dur * loops;
  } else {
    pos = std::max(pos, 0.0);
    k = static_cast<int>(std::floor((pos + Tolerance) / dur)); // a loop that is due has come round
    local = std::max(0.0, pos - k * dur);
  }
  s.loopIndex = k;
  s.loopTime = static_cast<float>(local);

  const bool backward = s.loopType == LoopType::Yoyo && (k % 2 == 1);
  float t = dur > 0 ? static_cast<float>((backward ? dur - local : local) / dur) : (backward ? 0.0f : 1.0f);
  if (s.property != Property::None) {
    const float e = EaseMath::Evaluate(s.ease, t, info.easeA, info.easeB);
    float start[4], change[4], v[4];
    GetValues(s, start, change);
    const int n = s.components;
    switch (s.shape) {
    case Shape::Tween: {
      const float f = e + (s.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f);
      for (int i = 0; i < n; ++i) v[i] = start[i] + change[i] * f;
      break;
    }
    case Shape::Punch: {
      const float p = PunchCurve(e, info.extras->halfWaves, info.extras->elasticity);
      for (int i = 0; i < n; ++i) v[i] = start[i] + change[i] * p;
      break;
    }
    case Shape::Shake: {
      const Vec3 o = ShakeAt(info.extras->path, e);
      const float offset[3] = {o.x, o.y, o.z};
      for (int i = 0; i < n; ++i) v[i] = start[i] + (i < 3 ? offset[i] : 0.0f);
      break;
    }
    }
    if (s.flags & Snapping)
      for (int i = 0; i < n; ++i) v[i] = std::round(v[i]);
    Write(s, v);
    if (interrupted()) return false;
  }

  const int done = end ? loops : k;
  if (!end) s.flags &= static_cast<std::uint16_t>(~AtEnd);
  if (fire) {
    if (!Fire(s, HookUpdate) || interrupted()) return false;
    for (int i = before; i < done && i < before + MaxLoopsPerStep; ++i)
      if (!Fire(s, HookStepComplete) || interrupted()) return false;
  }
  if (end && !(s.flags & AtEnd)) {
    s.flags |= AtEnd;
    if (fire && (!Fire(s, HookComplete) || interrupted())) return false;
    if (info.parent == 0 && (s.flags & AutoKill)) {
      KillNow(s, true);
      return false;
    }
  }
  return true;
}

bool TweenManager::GotoSequence(Slot& s, double pos, bool fire, bool forceEnd) {
  SlotInfo& info = Info(s);
  const std::uint32_t generation = info.generation;
  const std::uint32_t epoch = info.epoch;
  auto interrupted = [&] { return info.generation != generation || info.epoch != epoch; };
  if (!TargetAlive(s)) {
    KillNow(s, false);
    return false;
  }
  Extras& x = ExtrasOf(s);
  if (!(s.flags & Started)) {
    std::stable_sort(x.items.begin(), x.items.end(), [](const Extras::Item& a, const Extras::Item& b) { return a.start < b.start; });
    s.flags |= Started | Captured;
    if (fire && (!Fire(s, HookStart) || interrupted())) return false;
  }

  const double dur = s.duration;
  int loops = dur > 0 ? s.loops : 1;
  const bool wasComplete = s.flags & AtEnd;
  const bool fresh = s.flags & FreshLoop;
  const double previous = Position(s);
  bool end = forceEnd || dur <= 0 || (loops > 0 && pos >= dur * loops - Tolerance);
  int ck;
  double cl;
  if (end) {
    if (loops <= 0) loops = static_cast<int>(std::floor(std::max({pos, previous, 0.0}) / dur)) + 1;
    ck = loops - 1;
    cl = dur;
    pos = dur * loops;
  } else {
    pos = std::max(pos, 0.0);
    ck = static_cast<int>(std::floor((pos + Tolerance) / dur));
    cl = std::max(0.0, pos - ck * dur);
  }
  int pk = 0;
  double pl = 0;
  if (wasComplete) {
    pk = std::max(0, LoopsDone(s) - 1);
    pl = dur;
  } else if (dur > 0) {
    pk = static_cast<int>(std::floor((previous + Tolerance) / dur));
    pl = std::max(0.0, previous - pk * dur);
  }
  if (fresh) pl = -1; // so that what sits at time 0 plays too
  s.flags &= static_cast<std::uint16_t>(~FreshLoop);
  if (end) {
    s.loopIndex = loops - 1;
    s.loopTime = static_cast<float>(dur);
  } else {
    SetPosition(s, pos);
  }

  bool ok = true;
  if (pos >= previous || fresh) {
    if (ck == pk) {
      ok = SweepLoop(s, pk, pl, cl, fire);
    } else {
      ok = SweepLoop(s, pk, pl, dur, fire);
      for (int k = pk + 1; ok && k <= ck; ++k) {
        if (fire && (!Fire(s, HookStepComplete) || interrupted())) return false;
        double from = 0; // a yoyo turns round where it is
        if (s.loopType != LoopType::Yoyo) {
          if (!RewindChildren(s) || interrupted()) return false;
          from = -1;
        }
        if (k < ck && ck - k > MaxLoopsPerStep) continue; // skip whole loops nobody would see
        ok = SweepLoop(s, k, from, k == ck ? cl : dur, fire);
      }
    }
  } else if (ck == pk) {
    ok = SweepLoop(s, pk, pl, cl, fire);
  } else {
    // Backward over a loop boundary (only a yoyo parent or a rewind moves a sequence back).
    ok = SweepLoop(s, pk, pl, 0, fire);
    if (ok && s.loopType != LoopType::Yoyo) ok = RewindChildren(s) && SweepLoop(s, ck, -1, dur, false);
    if (ok) ok = SweepLoop(s, ck, dur, cl, fire);
  }
  if (!ok || interrupted()) return false;

  if (!end) s.flags &= static_cast<std::uint16_t>(~AtEnd);
  if (fire && (!Fire(s, HookUpdate) || interrupted())) return false;
  if (end && !wasComplete) {
    s.flags |= AtEnd;
    if (fire && (!Fire(s, HookStepComplete) || interrupted())) return false;
    if (fire && (!Fire(s, HookComplete) || interrupted())) return false;
    if (info.parent == 0 && (s.flags & AutoKill)) {
      KillNow(s, true);
      return false;
    }
  }
  return true;
}

bool TweenManager::SweepLoop(Slot& s, int loop, double rawFrom, double rawTo, bool fire) {
  const double dur = s.duration;
  const bool mirror = s.loopType == LoopType::Yoyo && (loop % 2 == 1);
  const SlotInfo& info = Info(s);
  auto map = [&](double r) {
    if (r < 0) return r;
    double m = mirror ? dur - r : r;
    if (s.ease != Ease::Linear && dur > 0) m = dur * EaseMath::Evaluate(s.ease, static_cast<float>(m / dur), info.easeA, info.easeB);
    return m;
  };
  return Sweep(s, map(rawFrom), map(rawTo), fire);
}

bool TweenManager::Sweep(Slot& s, double a, double b, bool fire) {
  SlotInfo& info = Info(s);
  const std::uint32_t generation = info.generation;
  const std::uint32_t epoch = info.epoch;
  auto interrupted = [&] { return info.generation != generation || info.epoch != epoch; };
  // Items are never added once a sequence has started, so the vector stays put while callbacks run.
  std::vector<Extras::Item>& items = info.extras->items;
  const std::size_t n = items.size();
  auto call = [&](std::size_t i) {
    std::function<void()> f = std::move(items[i].callback);
    items[i].callback = nullptr;
    {
      Guard guard(*this);
      f();
    }
    if (info.generation == generation && !items[i].callback) items[i].callback = std::move(f);
    return !interrupted();
  };
  // Times are compared a hair late, so that an item due at 0.25 s plays on the frame the clock reads 0.25 s
  // even when the sum of frame times falls just short of it.
  if (a <= b) {
    const double to = b;
    a += Tolerance;
    b += Tolerance;
    for (std::size_t i = 0; i < n; ++i) {
      const Extras::Item& it = items[i];
      if (it.slot == 0) {
        if (fire && it.callback && a < it.start && it.start <= b && !call(i)) return false;
        continue;
      }
      const double finish = it.start + it.span;
      if (b < it.start || a > finish) continue;
      Slot* c = FindRaw(it.slot, it.generation);
      if (!c || (a >= finish && (c->flags & AtEnd))) continue;
      Goto(*c, std::clamp(to - it.start, 0.0, it.span), fire, false);
      if (interrupted()) return false;
    }
  } else {
    const double to = b;
    a -= Tolerance;
    b -= Tolerance;
    for (std::size_t i = n; i-- > 0;) {
      const Extras::Item& it = items[i];
      if (it.slot == 0) {
        if (fire && it.callback && b <= it.start && it.start < a && !call(i)) return false;
        continue;
      }
      const double finish = it.start + it.span;
      if (a < it.start || b > finish) continue;
      Slot* c = FindRaw(it.slot, it.generation);
      if (!c || !(c->flags & Captured)) continue;
      Goto(*c, std::clamp(to - it.start, 0.0, it.span), fire, false);
      if (interrupted()) return false;
    }
  }
  return true;
}

bool TweenManager::RewindChildren(Slot& s) {
  SlotInfo& info = Info(s);
  const std::uint32_t generation = info.generation;
  std::vector<Extras::Item>& items = info.extras->items;
  // Last first, so that where several tweens share a value the earliest one's start value wins.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (items[i].slot == 0) continue;
    if (Slot* c = FindRaw(items[i].slot, items[i].generation)) Rewind(*c);
    if (info.generation != generation) return false;
  }
  return true;
}

bool TweenManager::Rewind(Slot& c) {
  if (c.flags & IsSequence) {
    if ((c.flags & Started) && !RewindChildren(c)) return false;
    SetPosition(c, 0);
    c.flags &= static_cast<std::uint16_t>(~AtEnd);
    c.flags |= FreshLoop;
    return true;
  }
  if (!(c.flags & Captured)) return true;
  return GotoTween(c, 0, false, false);
}

// --- controls -------------------------------------------------------------------------------------------------

namespace {

// Moves the quick tweens of one block (started float tweens with nothing to call) and lists the others that
// need the general way this frame: anything with callbacks or a delay, a loop coming round, the clock standing
// still, a target that is gone. Nothing in here calls out, so the loop stays tight. With Verify, each target is
// looked up first (some object was destroyed since the last frame).
template <bool Verify>
std::size_t MoveQuick(TweenManager::Slot* block, std::uint32_t first, std::uint32_t last, const float* clocks,
                      std::uint16_t* rest) {
  constexpr std::uint16_t Moving = Alive | Paused | Nested | AtEnd | SkipOnce;
  constexpr std::uint16_t Fast = Quick | Started | Captured;
  std::size_t restCount = 0;
  for (std::uint32_t j = first; j < last; ++j) {
    TweenManager::Slot& s = block[j];
    const std::uint16_t flags = s.flags;
    if ((flags & (Moving | Fast)) == (Alive | Fast) && !(s.delayElapsed < s.delay)) {
      const float d = clocks[(flags & Unscaled) ? 1 : 0];
      const float time = s.loopTime + d;
      if (d > 0 && time < s.duration - static_cast<float>(Tolerance) &&
          (!Verify || s.targetSlot == 0 || Object::Resolve(s.targetSlot, s.targetGeneration))) {
        s.loopTime = time;
        float t = time * s.invDuration;
        float e;
        if (s.loopType == LoopType::Restart) {
          e = EaseMath::Evaluate(s.ease, t, -1.0f, 0.0f);
        } else {
          if (s.loopType == LoopType::Yoyo && (s.loopIndex & 1)) t = 1.0f - t;
          e = EaseMath::Evaluate(s.ease, t, -1.0f, 0.0f);
          if (s.loopType == LoopType::Incremental) e += static_cast<float>(s.loopIndex);
        }
        *static_cast<float*>(s.target) = s.start0 + s.change0 * e;
        continue;
      }
    }
    if ((flags & Moving) == Alive) rest[restCount++] = static_cast<std::uint16_t>(j);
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
      } else if (d <= 0 && (s.flags & Started)) {
        continue;
      }
      Goto(s, Position(s) + d, true, false);
      verify = verify || Object::DestroyedCount() != destroyedAtStart; // a callback may have destroyed one
    }
  }
  if (Object::DestroyedCount() == destroyedAtStart) m_destroyedSeen = destroyedAtStart;
  for (std::uint32_t i : m_madeDuringUpdate) At(i).flags &= static_cast<std::uint16_t>(~SkipOnce);
  m_madeDuringUpdate.clear();
  m_updating = false;
}

void TweenManager::Complete(Slot& s) {
  Guard guard(*this);
  if (s.flags & Nested) {
    Log::Warn("tween", "a tween inside a sequence completes with its sequence; Complete() ignored");
    return;
  }
  ++Info(s).epoch;
  Goto(s, Position(s), true, true);
}

void TweenManager::Kill(Slot& s, bool complete) {
  Guard guard(*this);
  const std::uint32_t generation = Info(s).generation;
  if (complete && !(s.flags & Nested)) {
    Complete(s);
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
}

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
  for (std::uint32_t p = Info(*q).parent; p != 0; p = Info(At(p)).parent)
    if (p == c->index) return refuse("that would put a sequence inside itself");
  if (c->loops < 0) {
    Log::Warn("tween", "an endless loop inside a sequence plays once");
    c->loops = 1;
  }
  Extras& x = ExtrasOf(*q);
  double at = append ? q->duration : join ? x.lastInsert : std::max(0.0f, time);
  double span = static_cast<double>(c->duration) * c->loops;
  x.items.push_back({at + c->delay, span, c->index, Info(*c).generation, {}});
  x.lastInsert = at;
  q->duration = std::max(q->duration, static_cast<float>(at + c->delay + span));
  q->invDuration = q->duration > 0 ? 1.0f / q->duration : 0.0f;
  c->flags |= Nested;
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
  ExtrasOf(*q).items.push_back({at, 0, 0, 0, std::move(callback)});
  q->duration = std::max(q->duration, static_cast<float>(at));
  q->invDuration = q->duration > 0 ? 1.0f / q->duration : 0.0f;
}

void TweenManager::AddInterval(const TweenId& sequence, float seconds) {
  Slot* q = Find(sequence);
  if (!q || !(q->flags & IsSequence) || !(seconds > 0)) return;
  if (q->flags & Started) {
    Log::Warn("tween", "cannot add to the sequence: it has already started");
    return;
  }
  q->duration += seconds;
  q->invDuration = 1.0f / q->duration;
}

template <typename F> int TweenManager::ForTarget(const Object* target, bool nestedToo, F&& action) {
  if (!target) return 0;
  Guard guard(*this);
  const std::uint32_t slot = target->SlotIndex(), generation = target->SlotGeneration();
  std::vector<TweenId> matches;
  for (std::uint32_t i = 1; i < m_slotCount; ++i) {
    const Slot& s = At(i);
    if ((s.flags & Alive) && s.targetSlot == slot && s.targetGeneration == generation && (nestedToo || !(s.flags & Nested)))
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

bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  for (std::uint32_t i = 1; i < m_slotCount; ++i) {
    const Slot& s = At(i);
    if ((s.flags & Alive) && s.targetSlot == target->SlotIndex() && s.targetGeneration == target->SlotGeneration()) return true;
  }
  return false;
}

void TweenManager::KillAll(bool complete) {
  Guard guard(*this);
  for (std::uint32_t i = 1; i < m_slotCount; ++i) {
    Slot& s = At(i);
    if ((s.flags & Alive) && !(s.flags & Nested)) Kill(s, complete);
  }
}

} // namespace Engine::Tweening

#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/EaseMath.h"
#include "engine/tween/TweenSlot.h"

#include <algorithm>
#include <cmath>
#include <utility>

// How a tween or a sequence moves to a point in time: reading and writing its values, punches and shakes,
// loops, and a sequence's sweep over its timeline. The frame loop and the controls are in TweenManager.cpp.
namespace Engine::Tweening {

using Property = TweenRecipe::Property;
using Shape = TweenRecipe::Shape;
using namespace SlotFlag;
using namespace TweenInternal;

namespace {

// fmod keeps the sign, so d is within -360..360 before the two corrections and ends within
// -180..180. For example 270 becomes -90, while 180 and -180 stay as they are.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

bool IsRotation(Property p) {
  return p == Property::RotationZ || p == Property::LocalRotationZ || p == Property::LocalEuler;
}

// A punch: `halfWaves` sine bumps, every other one backwards (scaled by elasticity), dying away linearly, so
// it starts and ends exactly at 0.
float PunchCurve(float e, int halfWaves, float elasticity) {
  // Written as !(e > 0) so that a NaN also gives 0 and never reaches the cast to int below.
  if (!(e > 0.0f) || e >= 1.0f) return 0.0f;
  float x = e * static_cast<float>(halfWaves);
  // The product can round up to halfWaves when e is just under 1; the min keeps it in the last
  // bump.
  int i = std::min(static_cast<int>(x), halfWaves - 1);
  float local = x - static_cast<float>(i);
  // With 4 half waves, elasticity 0.5 and e = 0.375: x is 1.5, so bump 1 is at its peak, amplitude
  // is 0.75, sign is -0.5 and the result is -0.375.
  float amplitude = 1.0f - static_cast<float>(i) / static_cast<float>(halfWaves);
  float sign = (i % 2 == 0) ? 1.0f : -elasticity;
  return amplitude * sign * std::sin(local * EaseMath::TwoPi * 0.5f);
}

// Interpolates linearly between evenly spaced path points. A path without a single segment gives
// no offset.
Vec3 ShakeAt(const std::vector<Vec3>& path, float e) {
  if (path.size() < 2) return Vec3(0);
  e = std::clamp(e, 0.0f, 1.0f);
  auto segments = static_cast<int>(path.size()) - 1;
  float x = e * static_cast<float>(segments);
  // At e = 1, x equals the segment count; staying in the last segment with f = 1 yields the last
  // point without reading past the end.
  int i = std::min(static_cast<int>(x), segments - 1);
  float f = x - static_cast<float>(i);
  const Vec3& a = path[static_cast<std::size_t>(i)];
  const Vec3& b = path[static_cast<std::size_t>(i) + 1];
  return a + (b - a) * f;
}

} // namespace

// --- values -----------------------------------------------------------------------------------------------

void TweenManager::Read(Slot& s, float* out) {
  // Used only by the transform cases. FloatField casts the same pointer to float*, and Custom goes
  // through its own reader.
  auto* t = static_cast<Transform*>(s.target);
  switch (s.property) {
  case Property::None:
    break;
  case Property::FloatField:
    out[0] = *static_cast<float*>(s.target);
    break;
  case Property::Custom:
    Info(s).extras->read(out);
    break;
  case Property::Position:
    Pack(t->position(), out);
    break;
  case Property::Position2: {
    Vec3 p = t->position();
    out[0] = p.x, out[1] = p.y;
    break;
  }
  case Property::PositionAxis:
    out[0] = t->position()[s.axis];
    break;
  case Property::LocalPosition:
    Pack(t->localPosition(), out);
    break;
  case Property::LocalPosition2:
    out[0] = t->localPosition().x, out[1] = t->localPosition().y;
    break;
  case Property::LocalPositionAxis:
    out[0] = t->localPosition()[s.axis];
    break;
  case Property::RotationZ:
    out[0] = t->rotationZ();
    break;
  case Property::LocalRotationZ:
    out[0] = t->localRotationZ();
    break;
  case Property::LocalEuler:
    Pack(t->localEulerAngles(), out);
    break;
  case Property::LocalScale:
    Pack(t->localScale(), out);
    break;
  case Property::LocalScaleAxis:
    out[0] = t->localScale()[s.axis];
    break;
  }
}

void TweenManager::Write(Slot& s, const float* v) {
  auto* t = static_cast<Transform*>(s.target);
  switch (s.property) {
  case Property::None:
    break;
  case Property::FloatField:
    *static_cast<float*>(s.target) = v[0];
    break;
  case Property::Custom:
    Info(s).extras->write(v);
    break;
  case Property::Position:
    t->SetPosition({v[0], v[1], v[2]});
    break;
  case Property::Position2:
    // z is read afresh on every write, so something else may move z while this tween drives x and
    // y. The axis cases below keep the other components in the same way.
    t->SetPosition({v[0], v[1], t->position().z});
    break;
  case Property::PositionAxis: {
    Vec3 p = t->position();
    p[s.axis] = v[0];
    t->SetPosition(p);
    break;
  }
  case Property::LocalPosition:
    t->SetLocalPosition({v[0], v[1], v[2]});
    break;
  case Property::LocalPosition2:
    t->SetLocalPosition({v[0], v[1], t->localPosition().z});
    break;
  case Property::LocalPositionAxis: {
    Vec3 p = t->localPosition();
    p[s.axis] = v[0];
    t->SetLocalPosition(p);
    break;
  }
  case Property::RotationZ:
    t->SetRotationZ(v[0]);
    break;
  case Property::LocalRotationZ:
    t->SetLocalRotationZ(v[0]);
    break;
  case Property::LocalEuler:
    t->SetLocalEulerAngles({v[0], v[1], v[2]});
    break;
  case Property::LocalScale:
    t->SetLocalScale({v[0], v[1], v[2]});
    break;
  case Property::LocalScaleAxis: {
    Vec3 sc = t->localScale();
    sc[s.axis] = v[0];
    t->SetLocalScale(sc);
    break;
  }
  }
}

// Takes the target's present value as the start. Until now `change` held the end value of an
// absolute tween, so with the target at 2 and an end of 10 it becomes 8; a relative tween's change
// is already a distance and is kept.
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
      // From 350 to 10 degrees the difference is -340, which wraps to 20: the short way round.
      if (shortest) change[i] = WrapDegrees(change[i]);
    }
  }
  SetValues(s, start, change);
  // Must follow SetValues, because BuildShake reads the strength back from the stored change.
  if (s.shape == Shape::Shake) BuildShake(s);
}

// Swaps the roles of the two ends: the given value becomes the start and the present value the
// end. With the target at 5 and a value of 2, the tween runs from 2 with change 3; if relative, it
// runs from 7 with change -2.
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
  // Keeps the first step from calling Capture, which would replace this start with the value the
  // target then has.
  s.flags |= Captured;
  if (s.flags & Snapping)
    for (float& x : start)
      x = std::round(x);
  // The target jumps to the start value at once, not on the tween's first step.
  Write(s, start);
}

void TweenManager::BuildShake(Slot& s) {
  Extras& x = ExtrasOf(s);
  float start[4], change[4];
  GetValues(s, start, change);
  // Vibrato 10 over 0.5 s gives 5 segments. The minimum of 2 leaves at least one inner point that
  // can swing.
  const int points = std::max(2, static_cast<int>(std::lround(static_cast<double>(x.vibrato) * s.duration)));
  Vec3 strength(change[0], s.components > 1 ? change[1] : 0.0f, s.components > 2 ? change[2] : 0.0f);
  if (s.components == 1) strength = Vec3(0, 0, change[0]); // a single value swings like the z of a vector
  // The first and last points stay zero, so the shake leaves from and returns to the start value.
  x.path.assign(static_cast<std::size_t>(points) + 1, Vec3(0));
  const bool harmonic = x.randomnessMode == ShakeRandomness::Harmonic;
  const float spread = harmonic ? x.randomness / 3.0f : x.randomness;
  Random& random = *m_random;
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 1; i < points; ++i) {
    if (i > 1) angle += 180.0f + random.Range(-spread, spread); // roughly back the other way
    // With 5 segments the fade gives 0.8 at point 1 and 0.2 at point 4.
    float amplitude = x.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(points) : 1.0f;
    if (!harmonic) amplitude *= random.Range(0.5f, 1.0f);
    float a = angle * Deg2Rad;
    // z has no angle to follow, so it simply changes side at each point.
    float zSign = (i % 2 == 1) ? 1.0f : -1.0f;
    x.path[static_cast<std::size_t>(i)] =
        Vec3(std::cos(a) * strength.x, std::sin(a) * strength.y, zSign * strength.z) * amplitude;
  }
  // GotoTween takes component 0 from x, so a single value's swing is moved there from z.
  if (s.components == 1)
    for (Vec3& p : x.path)
      p = Vec3(p.z, 0, 0);
}

// --- moving in time ----------------------------------------------------------------------------------------

bool TweenManager::Goto(Slot& s, double position, bool fire, bool forceEnd) {
  return (s.flags & IsSequence) ? GotoSequence(s, position, fire, forceEnd) : GotoTween(s, position, fire, forceEnd);
}

bool TweenManager::GotoTween(Slot& s, double pos, bool fire, bool forceEnd) {
  SlotInfo& info = Info(s);
  const std::uint32_t generation = info.generation;
  const std::uint32_t epoch = info.epoch;
  // The slot's info block never moves, so this reference can still be read after a callback has
  // killed the tween. A different generation or epoch means that the rest of this step no longer
  // applies.
  auto interrupted = [&] { return info.generation != generation || info.epoch != epoch; };
  if (!TargetAlive(s)) {
    KillNow(s, false); // its target is gone: stop without a word
    return false;
  }
  // Done before the start hook, so a change that hook makes to the target does not alter the
  // captured start.
  if (!(s.flags & Captured)) Capture(s);
  if (!(s.flags & Started)) {
    // Set before the hook is fired, so a nested move made from within it does not fire it again.
    s.flags |= Started;
    if (fire && (!Fire(s, HookStart) || interrupted())) return false;
  }

  // Has to be read before loopIndex and loopTime are overwritten, as it is worked out from the
  // position.
  const int before = LoopsDone(s);
  const double dur = s.duration;
  int loops = s.loops;
  bool end = forceEnd || dur <= 0 || (loops > 0 && pos >= dur * loops - Tolerance);
  int k;
  double local;
  if (end) {
    // Forcing an endless tween to its end finishes the loop it is in: position 2.5 with duration 1
    // gives 3 loops and k = 2.
    if (loops <= 0) loops = dur > 0 ? static_cast<int>(std::floor(std::max(pos, 0.0) / dur)) + 1 : 1; // endless
    k = loops - 1;
    local = dur;
    pos = dur * loops;
  } else {
    pos = std::max(pos, 0.0);
    k = static_cast<int>(std::floor((pos + Tolerance) / dur)); // a loop that is due has come round
    // The tolerance can put k a hair ahead of pos, which would make the local time slightly
    // negative.
    local = std::max(0.0, pos - k * dur);
  }
  s.loopIndex = k;
  s.loopTime = static_cast<float>(local);

  const bool backward = s.loopType == LoopType::Yoyo && (k % 2 == 1);
  // Yoyo with duration 2 at position 2.5: k = 1, local = 0.5, t = 0.75 on the way back. With no
  // duration, t is the end of the last loop's direction, so a two-loop yoyo finishes at its start
  // value.
  float t = dur > 0 ? static_cast<float>((backward ? dur - local : local) / dur) : (backward ? 0.0f : 1.0f);
  if (s.property != Property::None) {
    const float e = EaseMath::Evaluate(s.ease, t, info.easeA, info.easeB);
    float start[4], change[4], v[4];
    GetValues(s, start, change);
    const int n = s.components;
    switch (s.shape) {
    case Shape::Tween: {
      // Each finished loop adds a whole change: in loop 2 at e = 0.5 the factor is 2.5, so a
      // change of 10 gives start + 25.
      const float f = e + (s.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f);
      for (int i = 0; i < n; ++i)
        v[i] = start[i] + change[i] * f;
      break;
    }
    case Shape::Punch: {
      const float p = PunchCurve(e, info.extras->halfWaves, info.extras->elasticity);
      for (int i = 0; i < n; ++i)
        v[i] = start[i] + change[i] * p;
      break;
    }
    case Shape::Shake: {
      const Vec3 o = ShakeAt(info.extras->path, e);
      const float offset[3] = {o.x, o.y, o.z};
      for (int i = 0; i < n; ++i)
        v[i] = start[i] + (i < 3 ? offset[i] : 0.0f);
      break;
    }
    }
    if (s.flags & Snapping)
      for (int i = 0; i < n; ++i)
        v[i] = std::round(v[i]);
    Write(s, v);
    // A custom writer is a callback too, so the tween may be gone or moved by now.
    if (interrupted()) return false;
  }

  // k is still the last loop's index at the end, so the loop count is used instead; otherwise the
  // last loop would get no StepComplete.
  const int done = end ? loops : k;
  if (!end) s.flags &= static_cast<std::uint16_t>(~AtEnd);
  if (fire) {
    if (!Fire(s, HookUpdate) || interrupted()) return false;
    // A long step fires at most MaxLoopsPerStep of these; the remaining ones are dropped.
    for (int i = before; i < done && i < before + MaxLoopsPerStep; ++i)
      if (!Fire(s, HookStepComplete) || interrupted()) return false;
  }
  if (end && !(s.flags & AtEnd)) {
    s.flags |= AtEnd;
    if (fire && (!Fire(s, HookComplete) || interrupted())) return false;
    // A nested tween is kept after completing, since its sequence may rewind it for another loop.
    // Parent 0 means none, as slot 0 is never handed out.
    if (info.parent == 0 && (s.flags & AutoKill)) {
      KillNow(s, true);
      return false;
    }
  }
  return true;
}

bool TweenManager::GotoQuick(Slot& s, double pos) {
  // GotoTween, step for step, for a started quick tween short of its end: nothing to call, one float to write.
  if (!TargetAlive(s)) return false;
  const double dur = s.duration;
  if (s.loops > 0 && pos >= dur * s.loops - Tolerance) return false;
  pos = std::max(pos, 0.0);
  const int k = static_cast<int>(std::floor((pos + Tolerance) / dur));
  const double local = std::max(0.0, pos - k * dur);
  s.loopIndex = k;
  s.loopTime = static_cast<float>(local);
  const bool backward = s.loopType == LoopType::Yoyo && (k % 2 == 1);
  const float t = static_cast<float>((backward ? dur - local : local) / dur);
  const SlotInfo& info = Info(s);
  const float e = EaseMath::Evaluate(s.ease, t, info.easeA, info.easeB);
  const float f = e + (s.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f);
  *static_cast<float*>(s.target) = s.start0 + s.change0 * f;
  s.flags &= static_cast<std::uint16_t>(~AtEnd);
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
    // Sweep walks the items by index, so they must be in time order. The stable sort keeps items
    // with equal starts in the order they were added.
    std::stable_sort(x.items.begin(), x.items.end(),
                     [](const Extras::Item& a, const Extras::Item& b) { return a.start < b.start; });
    s.flags |= Started | Captured;
    if (fire && (!Fire(s, HookStart) || interrupted())) return false;
  }

  const double dur = s.duration;
  int loops = dur > 0 ? s.loops : 1;
  // These three describe the state before the move and must be read before the flags and position
  // change below.
  const bool wasComplete = s.flags & AtEnd;
  const bool fresh = s.flags & FreshLoop;
  const double previous = Position(s);
  bool end = forceEnd || dur <= 0 || (loops > 0 && pos >= dur * loops - Tolerance);
  int ck;
  double cl;
  if (end) {
    // Including the previous position keeps a forced end from going back: with pos 0, previous 2.5
    // and duration 1 it ends after loop 3.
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
  // A complete sequence rests on a loop boundary, where the floor below would name the next loop.
  // Two loops of 1 s at position 2 must give loop 1 at time 1, not loop 2 at time 0.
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
    // Stored before the sweep, so callbacks fired during it already see the new position.
    SetPosition(s, pos);
  }

  bool ok = true;
  if (pos >= previous || fresh) {
    if (ck == pk) {
      ok = SweepLoop(s, pk, pl, cl, fire);
    } else {
      // Going from 0.8 to 2.3 with duration 1 plays 0.8 to 1 in loop 0, all of loop 1, then loop 2
      // up to 0.3.
      ok = SweepLoop(s, pk, pl, dur, fire);
      for (int k = pk + 1; ok && k <= ck; ++k) {
        if (fire && (!Fire(s, HookStepComplete) || interrupted())) return false;
        double from = 0; // a yoyo turns round where it is
        if (s.loopType != LoopType::Yoyo) {
          if (!RewindChildren(s) || interrupted()) return false;
          from = -1;
        }
        // Comes after the hook, so a skipped loop still fires StepComplete although its items are
        // not played.
        if (k < ck && ck - k > MaxLoopsPerStep) continue; // skip whole loops nobody would see
        ok = SweepLoop(s, k, from, k == ck ? cl : dur, fire);
      }
    }
  } else if (ck == pk) {
    ok = SweepLoop(s, pk, pl, cl, fire);
  } else {
    // Backward over a loop boundary (only a yoyo parent or a rewind moves a sequence back).
    ok = SweepLoop(s, pk, pl, 0, fire);
    // The earlier loop is first played through silently to put the children at their ends; the
    // sweep back then starts from there.
    if (ok && s.loopType != LoopType::Yoyo) ok = RewindChildren(s) && SweepLoop(s, ck, -1, dur, false);
    if (ok) ok = SweepLoop(s, ck, dur, cl, fire);
  }
  if (!ok || interrupted()) return false;

  if (!end) s.flags &= static_cast<std::uint16_t>(~AtEnd);
  if (fire && (!Fire(s, HookUpdate) || interrupted())) return false;
  if (end && !wasComplete) {
    s.flags |= AtEnd;
    // The loop above fires only on entering a later loop, so the last loop's StepComplete is fired
    // here.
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
    // The -1 that stands for "before time 0" must come through unchanged; mirroring or easing
    // would turn it into an ordinary time.
    if (r < 0) return r;
    // In an odd yoyo loop of 4 s, a raw move from 1 to 3 becomes 3 to 1, which makes Sweep run
    // backward. The ease is applied after mirroring, so the way back retraces the way out.
    double m = mirror ? dur - r : r;
    if (s.ease != Ease::Linear && dur > 0)
      m = dur * EaseMath::Evaluate(s.ease, static_cast<float>(m / dur), info.easeA, info.easeB);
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
    // Moved out while it runs, so a nested sweep over the same item finds it empty and does not
    // call it again.
    std::function<void()> f = std::move(items[i].callback);
    items[i].callback = nullptr;
    {
      Guard guard(*this);
      f();
    }
    // Put back for later loops, unless the slot has been given up or the item has received another
    // callback meanwhile.
    if (info.generation == generation && !items[i].callback) items[i].callback = std::move(f);
    return !interrupted();
  };
  // Times are compared a hair late, so that an item due at 0.25 s plays on the frame the clock reads 0.25 s
  // even when the sum of frame times falls just short of it.
  if (a <= b) {
    const double to = b;
    // Callbacks play in the range (a, b]: one at 0.5 fires on the step from 0.4 to 0.5 and not
    // again from 0.5 to 0.6. Children get the unshifted `to`.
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
      // A child whose span is already behind is visited only if it has not reached its end, so a
      // finished one is not written over and over.
      if (!c || (a >= finish && (c->flags & AtEnd))) continue;
      // A child starting at 1 with span 2 goes to 1.5 when `to` is 2.5. The result is ignored
      // because a killed child does not stop the sequence; only a change to the sequence itself
      // does.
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
        // The mirror of the forward range, [b, a), so a callback on a step's edge plays once in
        // this direction too.
        if (fire && it.callback && b <= it.start && it.start < a && !call(i)) return false;
        continue;
      }
      const double finish = it.start + it.span;
      if (a < it.start || b > finish) continue;
      Slot* c = FindRaw(it.slot, it.generation);
      // A child that was never captured has written nothing, so there is nothing to take back.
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
    // A sequence that has not started has not played its children, so they are left alone.
    if ((c.flags & Started) && !RewindChildren(c)) return false;
    SetPosition(c, 0);
    c.flags &= static_cast<std::uint16_t>(~AtEnd);
    // Makes the next move begin before time 0, so items placed there play again.
    c.flags |= FreshLoop;
    return true;
  }
  // Moving an uncaptured tween would capture its start value now instead of when its turn comes.
  if (!(c.flags & Captured)) return true;
  // Writes the start value of loop 0 without firing any hooks.
  return GotoTween(c, 0, false, false);
}

} // namespace Engine::Tweening

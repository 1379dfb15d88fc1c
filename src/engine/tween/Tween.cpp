#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

#include <limits>

namespace Engine::Tweening {

using Property = TweenRecipe::Property;
using Shape = TweenRecipe::Shape;
using namespace SlotFlag;

namespace {

// A short-lived result for use within one call. It tests true only when a slot was found, even if
// the manager is known.
struct Located {
  TweenManager* manager = nullptr;
  TweenManager::Slot* slot = nullptr;
  explicit operator bool() const { return slot != nullptr; }
};

Located Locate(const TweenId& id) {
  // The id names its own manager, so a tween stays reachable while another application is current.
  TweenManager* m = TweenManager::FromId(id.manager);
  if (!m) return {};
  return {m, m->Find(id)};
}

void SetFlag(TweenManager::Slot& s, std::uint16_t flag, bool on) {
  if (on)
    s.flags |= flag;
  else
    s.flags &= static_cast<std::uint16_t>(~flag);
}

// Relies on the enum's order: every property that drives a Transform has to stand at Position or
// after it, and the others before it.
bool IsTransformProperty(Property p) { return p >= Property::Position; }

} // namespace

// --- controls -------------------------------------------------------------------------------------------------

bool TweenBase::IsActive() const { return static_cast<bool>(Locate(m_id)); }

bool TweenBase::IsPlaying() const {
  Located l = Locate(m_id);
  // A tween still waiting out its delay counts as playing, since only pause and end are tested.
  return l && !(l.slot->flags & (Paused | AtEnd));
}

bool TweenBase::IsComplete() const {
  Located l = Locate(m_id);
  // Needs a live slot: once a tween has been freed this is false, even if it ran to its end.
  return l && (l.slot->flags & AtEnd);
}

// The delay is not part of the result. A tween of 0.5 s with 3 loops gives 0.5 or, with loops
// included, 1.5; endless loops give infinity and a dead id gives 0.
float TweenBase::Duration(bool includeLoops) const {
  Located l = Locate(m_id);
  if (!l) return 0;
  if (!includeLoops) return l.slot->duration;
  if (l.slot->loops < 0) return std::numeric_limits<float>::infinity();
  return l.slot->duration * static_cast<float>(l.slot->loops);
}

float TweenBase::Elapsed() const {
  Located l = Locate(m_id);
  return l ? static_cast<float>(l.manager->Position(*l.slot)) : 0.0f;
}

int TweenBase::CompletedLoops() const {
  Located l = Locate(m_id);
  return l ? l.manager->LoopsDone(*l.slot) : 0;
}

void TweenBase::Kill(bool complete) {
  // The manager gets the slot and this code does not touch it afterwards, since it may no longer
  // belong to this tween.
  if (Located l = Locate(m_id)) l.manager->Kill(*l.slot, complete);
}

void TweenBase::Complete() {
  if (Located l = Locate(m_id)) l.manager->Complete(*l.slot);
}

void TweenBase::Pause() {
  if (Located l = Locate(m_id)) SetFlag(*l.slot, Paused, true);
}

void TweenBase::Play() {
  // Only lifts the pause. A tween that is at its end keeps its AtEnd flag and needs Restart to run
  // again.
  if (Located l = Locate(m_id)) SetFlag(*l.slot, Paused, false);
}

void TweenBase::TogglePause() {
  if (Located l = Locate(m_id)) SetFlag(*l.slot, Paused, !(l.slot->flags & Paused));
}

void TweenBase::Restart(bool includeDelay) {
  if (Located l = Locate(m_id)) l.manager->Restart(*l.slot, includeDelay);
}

void TweenBase::Rewind(bool includeDelay) {
  if (Located l = Locate(m_id)) {
    l.manager->Restart(*l.slot, includeDelay);
    // Looked up a second time because the slot found before Restart is not relied on after it; if
    // the tween has gone in the meantime, nothing is paused.
    if (Located again = Locate(m_id)) SetFlag(*again.slot, Paused, true);
  }
}

// --- settings -------------------------------------------------------------------------------------------------

void TweenBase::SetEaseImpl(Ease ease, float overshootOrAmplitude, float period) {
  if (Located l = Locate(m_id)) {
    // Stored before the parameters are handed over, so the manager sees the new curve in the slot
    // when it takes them.
    l.slot->ease = ease;
    l.manager->SetEaseParams(*l.slot, overshootOrAmplitude, period);
  }
}

void TweenBase::SetDelayImpl(float seconds) {
  Located l = Locate(m_id);
  if (!l) return;
  if (l.slot->flags & (Nested | Started)) {
    Log::Warn("tween", "a delay is set before a tween starts or joins a sequence; ignored");
    return;
  }
  l.slot->delay = seconds > 0 ? seconds : 0;
  l.slot->delayElapsed = 0;
  l.manager->RefreshQuick(*l.slot);
}

void TweenBase::SetLoopsImpl(int loops, LoopType type) {
  Located l = Locate(m_id);
  if (!l) return;
  if (l.slot->flags & Nested) {
    Log::Warn("tween", "loops are set before a tween joins a sequence; ignored");
    return;
  }
  // Leaves just two kinds of value: -1 for endless or a count of at least 1, so -5 becomes -1 and
  // 0 becomes 1. Duration depends on this. Unlike the delay, loops may still change after the
  // start.
  l.slot->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  l.slot->loopType = type;
}

void TweenBase::SetUpdateImpl(bool ignoreTimeScale) {
  if (Located l = Locate(m_id)) SetFlag(*l.slot, Unscaled, ignoreTimeScale);
}

void TweenBase::SetAutoKillImpl(bool autoKill) {
  if (Located l = Locate(m_id)) SetFlag(*l.slot, AutoKill, autoKill);
}

void TweenBase::SetTargetImpl(Object* target) {
  Located l = Locate(m_id);
  if (!l) return;
  // For these tweens the target is the game object set when they were made, which is also what the
  // by-target calls for a Transform search for.
  if (IsTransformProperty(l.slot->property)) {
    Log::Warn("tween", "a transform's tween belongs to its game object; SetTarget ignored");
    return;
  }
  // Keeps the object's slot and generation instead of its address, so no pointer can be left
  // dangling here. A null target is stored as 0 and 0.
  l.slot->targetSlot = target ? target->SlotIndex() : 0;
  l.slot->targetGeneration = target ? target->SlotGeneration() : 0;
}

void TweenBase::SetHookImpl(Hook hook, std::function<void()> callback) {
  // The hook's enum value is used as a plain index, so its order has to agree with what the
  // manager expects. On a dead id the callback is dropped.
  if (Located l = Locate(m_id)) l.manager->SetHook(*l.slot, static_cast<int>(hook), std::move(callback));
}

// --- tweens ------------------------------------------------------------------------------------------------------

Tween::Tween(const Sequence& sequence) : TweenSettings(sequence.id()) {}

Tween& Tween::SetRelative(bool relative) {
  if (Located l = Locate(m_id)) {
    // Once the start values are captured the flag can no longer be changed here; the tween goes on
    // as it was.
    if (l.slot->flags & Captured)
      Log::Warn("tween", "SetRelative comes before the tween starts (or use From(true)); ignored");
    else
      SetFlag(*l.slot, Relative, relative);
  }
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (Located l = Locate(m_id)) {
    SetFlag(*l.slot, Snapping, snapping);
    // Comes after the flag is changed, because the manager has to work from the new snapping
    // state. Unlike SetRelative, this is allowed at any time.
    l.manager->RefreshQuick(*l.slot);
  }
  return *this;
}

Tween& Tween::From(bool relative) {
  if (Located l = Locate(m_id)) l.manager->ApplyFrom(*l.slot, relative);
  return *this;
}

// Every tween made in this code passes through here. Without a current manager it logs an error
// and returns a default Tween, so callers can go on chaining.
Tween Tween::Make(TweenRecipe recipe) {
  TweenManager* m = TweenManager::Current();
  if (!m) {
    Log::Error("tween", "no application is running; the tween was not made");
    return {};
  }
  return Tween(m->Create(std::move(recipe)));
}

// Shared by the plain transform tweens. `end` must point to at least `components` floats, and
// `components` must fit the recipe's array. `axis` matters to the single-axis properties: 0 for x,
// 1 for y and 2 for z.
Tween Tween::MakeTransform(Transform& t, Property p, const float* end, int components, float duration, int axis,
                           RotateMode mode) {
  TweenRecipe r;
  r.property = p;
  r.transform = &t;
  r.target = &t.gameObject();
  r.components = static_cast<std::uint8_t>(components);
  r.axis = static_cast<std::uint8_t>(axis);
  r.rotateMode = mode;
  // The values are copied before the tween is made, which is why callers may pass the address of a
  // parameter or a local array.
  for (int i = 0; i < components; ++i)
    r.end[i] = end[i];
  r.duration = duration;
  return Make(std::move(r));
}

Tween Tween::Move(Transform& t, const Vec3& end, float duration) {
  const float v[3] = {end.x, end.y, end.z};
  return MakeTransform(t, Property::Position, v, 3, duration);
}
// Uses a property of its own with two components, so no z value is given at all, instead of a z of
// 0 that would pull the object to that depth.
Tween Tween::Move(Transform& t, const Vec2& end, float duration) {
  const float v[2] = {end.x, end.y};
  return MakeTransform(t, Property::Position2, v, 2, duration);
}
Tween Tween::MoveX(Transform& t, float x, float duration) {
  return MakeTransform(t, Property::PositionAxis, &x, 1, duration, 0);
}
Tween Tween::MoveY(Transform& t, float y, float duration) {
  return MakeTransform(t, Property::PositionAxis, &y, 1, duration, 1);
}
Tween Tween::LocalMove(Transform& t, const Vec3& end, float duration) {
  const float v[3] = {end.x, end.y, end.z};
  return MakeTransform(t, Property::LocalPosition, v, 3, duration);
}
Tween Tween::LocalMove(Transform& t, const Vec2& end, float duration) {
  const float v[2] = {end.x, end.y};
  return MakeTransform(t, Property::LocalPosition2, v, 2, duration);
}
Tween Tween::LocalMoveX(Transform& t, float x, float duration) {
  return MakeTransform(t, Property::LocalPositionAxis, &x, 1, duration, 0);
}
Tween Tween::LocalMoveY(Transform& t, float y, float duration) {
  return MakeTransform(t, Property::LocalPositionAxis, &y, 1, duration, 1);
}
Tween Tween::LocalMoveZ(Transform& t, float z, float duration) {
  return MakeTransform(t, Property::LocalPositionAxis, &z, 1, duration, 2);
}
// The 0 before the mode only fills the axis parameter; the property itself already stands for z.
Tween Tween::Rotate(Transform& t, float degreesZ, float duration, RotateMode mode) {
  return MakeTransform(t, Property::RotationZ, &degreesZ, 1, duration, 0, mode);
}
Tween Tween::LocalRotate(Transform& t, float degreesZ, float duration, RotateMode mode) {
  return MakeTransform(t, Property::LocalRotationZ, &degreesZ, 1, duration, 0, mode);
}
// Takes all three angles through LocalEuler, while the overload with a single angle uses
// LocalRotationZ.
Tween Tween::LocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  const float v[3] = {euler.x, euler.y, euler.z};
  return MakeTransform(t, Property::LocalEuler, v, 3, duration, 0, mode);
}
Tween Tween::Scale(Transform& t, const Vec3& end, float duration) {
  const float v[3] = {end.x, end.y, end.z};
  return MakeTransform(t, Property::LocalScale, v, 3, duration);
}
Tween Tween::Scale(Transform& t, float uniform, float duration) { return Scale(t, Vec3(uniform), duration); }
Tween Tween::ScaleX(Transform& t, float x, float duration) {
  return MakeTransform(t, Property::LocalScaleAxis, &x, 1, duration, 0);
}
Tween Tween::ScaleY(Transform& t, float y, float duration) {
  return MakeTransform(t, Property::LocalScaleAxis, &y, 1, duration, 1);
}

namespace {
// Common base for punches and shakes. Here `end` holds the punch vector or the shake strength for
// each axis, not a place to arrive at; the shape tells the manager which.
TweenRecipe TransformRecipe(Transform& t, Property p, const Vec3& v, float duration, Shape shape) {
  TweenRecipe r;
  r.property = p;
  r.shape = shape;
  r.transform = &t;
  r.target = &t.gameObject();
  r.components = 3;
  r.end[0] = v.x, r.end[1] = v.y, r.end[2] = v.z;
  r.duration = duration;
  return r;
}
TweenRecipe Punch(Transform& t, Property p, const Vec3& punch, float duration, int vibrato, float elasticity) {
  // Vibrato and elasticity are added on top of the base recipe; the fields used by shakes keep
  // their defaults.
  TweenRecipe r = TransformRecipe(t, p, punch, duration, Shape::Punch);
  r.vibrato = vibrato;
  r.elasticity = elasticity;
  return r;
}
// The counterpart of Punch for random motion: the strength goes into the recipe's end values and
// the remaining settings into their own fields.
TweenRecipe Shake(Transform& t, Property p, const Vec3& strength, float duration, int vibrato, float randomness,
                  bool fadeOut, ShakeRandomness mode) {
  TweenRecipe r = TransformRecipe(t, p, strength, duration, Shape::Shake);
  r.vibrato = vibrato;
  r.randomness = randomness;
  r.fadeOut = fadeOut;
  r.randomnessMode = mode;
  return r;
}
} // namespace

// Punches and shakes work on local values, so they follow a moving parent.
Tween Tween::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Make(Punch(t, Property::LocalPosition, punch, duration, vibrato, elasticity));
}
Tween Tween::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Make(Punch(t, Property::LocalScale, punch, duration, vibrato, elasticity));
}
Tween Tween::PunchRotation(Transform& t, const Vec3& punchEuler, float duration, int vibrato, float elasticity) {
  return Make(Punch(t, Property::LocalEuler, punchEuler, duration, vibrato, elasticity));
}
Tween Tween::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut, ShakeRandomness mode) {
  return Make(Shake(t, Property::LocalPosition, strength, duration, vibrato, randomness, fadeOut, mode));
}
Tween Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                           ShakeRandomness mode) {
  // A single strength shakes in the plane only: 5 becomes (5, 5, 0), leaving the depth without any
  // shake.
  return ShakePosition(t, duration, Vec3(strength, strength, 0), vibrato, randomness, fadeOut, mode);
}
Tween Tween::ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut, ShakeRandomness mode) {
  return Make(Shake(t, Property::LocalEuler, strength, duration, vibrato, randomness, fadeOut, mode));
}
Tween Tween::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                           ShakeRandomness mode) {
  // A single strength turns about z only: 20 becomes (0, 0, 20).
  return ShakeRotation(t, duration, Vec3(0, 0, strength), vibrato, randomness, fadeOut, mode);
}

// A tween that drives no property. The waiting is done by its delay and the callback runs as its
// completion, so it can be paused or killed through the returned Tween like any other.
Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
  TweenRecipe r;
  r.property = Property::None;
  return Make(std::move(r)).SetDelay(delay).OnComplete(std::move(callback));
}

// The by-target calls search the manager of the current application, unlike calls on a Tween,
// which follow the id to its own manager. Without a current application they return 0, or false
// for IsTweening.
int Tween::KillByTarget(const Object* target, bool complete) {
  TweenManager* m = TweenManager::Current();
  return m ? m->KillByTarget(target, complete) : 0;
}
// Goes through the game object because MakeTransform and TransformRecipe record that as the
// target, not the Transform.
int Tween::KillByTarget(const Transform& target, bool complete) { return KillByTarget(&target.gameObject(), complete); }
int Tween::CompleteByTarget(const Object* target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->CompleteByTarget(target) : 0;
}
int Tween::CompleteByTarget(const Transform& target) { return CompleteByTarget(&target.gameObject()); }
int Tween::PauseByTarget(const Object* target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->PauseByTarget(target) : 0;
}
int Tween::PlayByTarget(const Object* target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->PlayByTarget(target) : 0;
}
bool Tween::IsTweening(const Object* target) {
  TweenManager* m = TweenManager::Current();
  return m && m->IsTweening(target);
}

// --- sequences ---------------------------------------------------------------------------------------------------

Sequence Sequence::Create() {
  // As in Tween::Make, no current manager means a logged error and a default Sequence.
  TweenManager* m = TweenManager::Current();
  if (!m) {
    Log::Error("tween", "no application is running; the sequence was not made");
    return {};
  }
  return Sequence(m->CreateSequence());
}

// The two flags choose the placement: the last one marks an append and the one before it a join.
// Only the manager is looked up here; whether the two ids are still alive is left to
// AddToSequence.
Sequence& Sequence::Append(const Tween& tween) {
  if (auto* m = TweenManager::FromId(m_id.manager)) m->AddToSequence(m_id, tween.id(), 0, false, true);
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  if (auto* m = TweenManager::FromId(m_id.manager)) m->AddToSequence(m_id, tween.id(), 0, true, false);
  return *this;
}
Sequence& Sequence::Insert(float time, const Tween& tween) {
  // With both flags false the given time decides the position, whereas Append and Join pass a 0
  // that plays no part.
  if (auto* m = TweenManager::FromId(m_id.manager)) m->AddToSequence(m_id, tween.id(), time, false, false);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* m = TweenManager::FromId(m_id.manager)) m->AddInterval(m_id, seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // The flag marks an append, so the time is again just a filler; InsertCallback passes false and
  // a real time.
  if (auto* m = TweenManager::FromId(m_id.manager)) m->AddCallback(m_id, 0, true, std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
  if (auto* m = TweenManager::FromId(m_id.manager)) m->AddCallback(m_id, time, false, std::move(callback));
  return *this;
}

} // namespace Engine::Tweening

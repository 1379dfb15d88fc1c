#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"

#include <cmath>

namespace Engine::Anim {
namespace {

// The name getters return references, so their "no state" answer must outlive the call.
const std::string NoState;

const char* TypeName(Parameter::Type t) {
  switch (t) {
  case Parameter::Type::Float:
    return "float";
  case Parameter::Type::Int:
    return "int";
  case Parameter::Type::Bool:
    return "bool";
  case Parameter::Type::Trigger:
    return "trigger";
  }
  return "?";
}

// Is there an instant k + e (k = 0, 1, ...; only k = 0 for e >= 1) in (a, b]?
bool Crossed(double e, double a, double b) {
  // No time passed, or playback ran backwards: nothing is crossed.
  if (b <= a) return false;
  if (e >= 1) return a < e && e <= b;
  // The smallest pass k whose instant lies strictly after a. With e = 0.25, a = 1.2 and b = 1.3,
  // floor(0.95) + 1 = 1, and 1.25 <= 1.3 is a crossing. Leaving a out keeps an instant that one
  // step ended on from counting again in the next.
  double k = std::max(0.0, std::floor(a - e) + 1);
  return k + e <= b;
}

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// Everything derived from the old machine has to go with it: parameter slots and state numbers are
// indices into its lists, and m_clipBindings is keyed by the addresses of its clips. Event
// subscribers are kept. A null controller leaves the animator idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  m_controller = std::move(controller);
  m_params.clear();
  m_bound.clear();
  m_boundIndex.clear();
  m_clipBindings.clear();
  m_current = m_next = Playback{};
  m_inTransition = false;
  if (!m_controller) return;
  // Same order as the controller's list, so one index serves both the declaration and the live
  // value.
  for (const Parameter& p : m_controller->parameters)
    m_params.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

// The result of Load is installed whatever it is, so the previous machine is gone even when this
// returns false. A machine without states also counts as failure.
bool Animator::LoadController(const std::string& resourcePath) {
  SetController(AnimatorController::Load(resourcePath));
  return m_controller && !m_controller->states.empty();
}

// Logs a message only the first time its key is seen. The record is kept by the controller when
// there is one, otherwise by this animator.
void Animator::Complain(const std::string& key, const std::string& message) const {
  bool first = m_controller ? m_controller->FirstComplaint(key) : m_ownComplaints.insert(key).second;
  if (first)
    Log::Warn("anim", "{} ({}): {}", gameObject().name(), m_controller ? m_controller->name : "no machine", message);
}

// Turns a name into an index valid for both the controller's parameters and m_params, or -1 after
// a complaint. The setters then do nothing and the getters return 0 or false.
int Animator::Param(const std::string& name, Parameter::Type wanted, const char* op) const {
  int i = m_controller ? m_controller->FindParameter(name) : -1;
  if (i < 0) {
    Complain("param:" + name, fmt::format("unknown parameter '{}' in {} is ignored", name, op));
    return -1;
  }
  Parameter::Type t = m_controller->parameters[static_cast<std::size_t>(i)].type;
  // The types must match, with one exception: GetBool may look at a trigger, while SetBool may not
  // change one.
  bool ok =
      t == wanted || (wanted == Parameter::Type::Bool && t == Parameter::Type::Trigger && std::string(op) == "GetBool");
  if (!ok) {
    // The operation is part of the key, so a wrong SetFloat and a wrong GetFloat on one parameter
    // are each reported.
    Complain("type:" + name + op, fmt::format("{} on '{}', a {} parameter, is ignored", op, name, TypeName(t)));
    return -1;
  }
  return i;
}

// The trigger stays raised until ResetTrigger or until a transition that has it among its
// conditions is taken. Raising it twice before then is the same as once.
void Animator::SetTrigger(const std::string& name) {
  if (int i = Param(name, Parameter::Type::Trigger, "SetTrigger"); i >= 0)
    m_params[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Param(name, Parameter::Type::Trigger, "ResetTrigger"); i >= 0)
    m_params[static_cast<std::size_t>(i)].b = false;
}
void Animator::SetFloat(const std::string& name, float v) {
  if (int i = Param(name, Parameter::Type::Float, "SetFloat"); i >= 0) m_params[static_cast<std::size_t>(i)].f = v;
}
float Animator::GetFloat(const std::string& name) const {
  int i = Param(name, Parameter::Type::Float, "GetFloat");
  return i >= 0 ? m_params[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int v) {
  if (int i = Param(name, Parameter::Type::Int, "SetInteger"); i >= 0) m_params[static_cast<std::size_t>(i)].i = v;
}
int Animator::GetInteger(const std::string& name) const {
  int i = Param(name, Parameter::Type::Int, "GetInteger");
  return i >= 0 ? m_params[static_cast<std::size_t>(i)].i : 0;
}
void Animator::SetBool(const std::string& name, bool v) {
  if (int i = Param(name, Parameter::Type::Bool, "SetBool"); i >= 0) m_params[static_cast<std::size_t>(i)].b = v;
}
bool Animator::GetBool(const std::string& name) const {
  int i = Param(name, Parameter::Type::Bool, "GetBool");
  return i >= 0 && m_params[static_cast<std::size_t>(i)].b;
}
bool Animator::HasParameter(const std::string& name) const {
  return m_controller && m_controller->FindParameter(name) >= 0;
}

// A zero or negative clip length counts as one second, because normalized times, loop counts and
// fmod all divide by this value.
double Animator::LengthOf(int state) const {
  float len = StateAt(state).clip->length;
  return len > 0 ? len : 1.0;
}

// The factors multiply: state speed 2, animator speed 0.5 and a parameter at 3 give 3. A negative
// product runs the time backwards, and then no events are raised and no exit time is crossed.
double Animator::SpeedOf(int state) const {
  const State& s = StateAt(state);
  double v = static_cast<double>(s.speed) * speed;
  if (s.speedParameter >= 0) v *= m_params[static_cast<std::size_t>(s.speedParameter)].f;
  return v;
}

const std::string& Animator::GetCurrentStateName() const {
  return m_controller && m_current.state >= 0 ? StateAt(m_current.state).name : NoState;
}
const std::string& Animator::nextStateName() const {
  return m_controller && m_inTransition ? StateAt(m_next.state).name : NoState;
}

// Only moves the playback and ends any cross-fade. It raises no events, and the objects keep their
// values until the next Apply.
void Animator::SetPlayback(const PlaybackPosition& position) {
  if (!m_controller || position.state < 0 || position.state >= static_cast<int>(m_controller->states.size())) return;
  // Written as a negated >= so that NaN is refused along with negative times.
  if (!(position.time >= 0) || !std::isfinite(position.time)) return;
  m_inTransition = false;
  m_current.state = position.state;
  m_current.time = position.time;
}

float Animator::normalizedTime() const {
  if (!m_controller || m_current.state < 0) return 0;
  return static_cast<float>(m_current.time / LengthOf(m_current.state));
}

// Sets the position without touching any object, so callers follow it with Apply when the result
// must show. A normalized time of 2.5 in a 2 second clip becomes 5 seconds.
void Animator::Enter(int state, float normalizedTime) {
  m_current.state = state;
  m_current.time = normalizedTime * LengthOf(state);
  m_inTransition = false;
}

// Events before the new position are not raised; the next step counts from there.
void Animator::Play(const std::string& state, float normalizedTime) {
  int s = m_controller ? m_controller->FindState(state) : -1;
  if (s < 0) {
    Complain("state:" + state, fmt::format("Play of unknown state '{}' is ignored", state));
    return;
  }
  Enter(s, normalizedTime);
  Apply();
}

void Animator::CrossFade(const std::string& state, float seconds, float normalizedTime) {
  int s = m_controller ? m_controller->FindState(state) : -1;
  if (s < 0) {
    Complain("state:" + state, fmt::format("CrossFade to unknown state '{}' is ignored", state));
    return;
  }
  // A fade asked for before the first step needs a source, so the default state is entered first.
  if (m_current.state < 0) Enter(m_controller->defaultState, 0);
  StartBlend(s, normalizedTime, seconds);
  Apply();
}

// Resolves a path and property to an index in m_bound, or -1. Two clips that drive the same
// property of the same object get the same index, and StartBlend and Apply rely on that to pair
// their values.
int Animator::BindTrack(const std::string& path, Property property, bool stepped) {
  auto key = std::make_pair(path, property);
  if (auto it = m_boundIndex.find(key); it != m_boundIndex.end()) return it->second;
  int index = -1;
  GameObject* target = &gameObject();
  if (!path.empty()) {
    Transform* t = transform().Find(path);
    target = t ? &t->gameObject() : nullptr;
  }
  if (!target) {
    Complain("path:" + path,
             fmt::format("no object '{}' under it; its {} track is ignored", path, PropertyName(property)));
  } else {
    Bound b;
    b.stepped = stepped;
    b.property = property;
    b.target = Ref<GameObject>(target);
    bool ok = true;
    if (property == Property::Sprite) {
      b.sprite = Bindings::FindSprite(*target);
      ok = b.sprite.has_value();
    } else if (property != Property::Active) {
      b.value = Bindings::FindFloat(*target, property);
      ok = b.value.has_value();
    }
    if (ok) {
      index = static_cast<int>(m_bound.size());
      m_bound.push_back(std::move(b));
    } else {
      Complain("target:" + path + PropertyName(property),
               fmt::format("'{}' has nothing that takes {}; the track is ignored", path.empty() ? "itself" : path,
                           PropertyName(property)));
    }
  }
  // Failures are remembered too, so a missing object is not searched for again; one added later is
  // picked up only after SetController clears the index.
  m_boundIndex[key] = index;
  return index;
}

const Animator::ClipBinding& Animator::BindingFor(const AnimationClip& clip) {
  if (auto it = m_clipBindings.find(&clip); it != m_clipBindings.end()) return it->second;
  ClipBinding b;
  b.floats.reserve(clip.floatTracks.size());
  b.stepped.reserve(clip.steppedTracks.size());
  for (const FloatTrack& t : clip.floatTracks)
    b.floats.push_back(BindTrack(t.path, t.property, false));
  for (const SteppedTrack& t : clip.steppedTracks)
    b.stepped.push_back(BindTrack(t.path, t.property, true));
  return m_clipBindings[&clip] = std::move(b);
}

// Where in the clip to sample. With a length of 2, a time of 5 gives 1 in a looping clip and 2 in
// one that stops at its end. fmod keeps the sign, so -0.5 is lifted to 1.5.
double Animator::ClipTime(const Playback& p) const {
  const AnimationClip& clip = *StateAt(p.state).clip;
  double len = LengthOf(p.state);
  if (clip.loop) {
    double t = std::fmod(p.time, len);
    return t < 0 ? t + len : t;
  }
  return std::clamp(p.time, 0.0, len);
}

void Animator::StartBlend(int state, float normalizedTime, double seconds) {
  if (m_inTransition) m_current = m_next; // a new transition starts from where the last one was heading
  m_next.state = state;
  m_next.time = normalizedTime * LengthOf(state);
  // No duration means a plain jump. It also keeps m_blendLength above zero during a blend, which
  // Apply divides by.
  if (seconds <= 0) {
    m_current = m_next;
    m_inTransition = false;
    return;
  }
  m_inTransition = true;
  m_blendTime = 0;
  m_blendLength = seconds;
  // Values only the destination animates blend from where they are now.
  const ClipBinding& from = BindingFor(*StateAt(m_current.state).clip);
  // Both clips are bound before any element of m_bound is referenced, since binding can grow that
  // vector and move its elements.
  const ClipBinding& to = BindingFor(*StateAt(state).clip);
  for (int idx : to.floats) {
    if (idx < 0) continue;
    // Values that both clips drive need no capture; Apply blends them from curve to curve.
    bool shared = std::find(from.floats.begin(), from.floats.end(), idx) != from.floats.end();
    Bound& b = m_bound[static_cast<std::size_t>(idx)];
    if (!shared && b.value) b.captured = b.value->get();
  }
}

void Animator::BeginTransition(const Transition& t, double sourceLength) {
  // The triggers this transition used are spent.
  for (const Condition& c : t.conditions)
    if (m_controller->parameters[static_cast<std::size_t>(c.parameter)].type == Parameter::Type::Trigger)
      m_params[static_cast<std::size_t>(c.parameter)].b = false;
  // A duration that is not fixed is a fraction of the source length: 0.25 of a 2 second clip is
  // 0.5 seconds.
  double seconds = t.fixedDuration ? t.duration : t.duration * sourceLength;
  StartBlend(t.to, t.offset, seconds);
}

// Tests one condition against the live parameter values.
bool Animator::Holds(const Condition& c) const {
  const Parameter& p = m_controller->parameters[static_cast<std::size_t>(c.parameter)];
  const ParamValue& v = m_params[static_cast<std::size_t>(c.parameter)];
  // Bools and triggers read as 1 or 0, so the threshold modes work on them as well. Equals and
  // NotEqual compare exactly, with no tolerance for floats.
  double value = p.type == Parameter::Type::Float ? v.f : p.type == Parameter::Type::Int ? v.i : (v.b ? 1 : 0);
  switch (c.mode) {
  case Condition::Mode::If:
    return v.b;
  case Condition::Mode::IfNot:
    return !v.b;
  case Condition::Mode::Greater:
    return value > c.threshold;
  case Condition::Mode::Less:
    return value < c.threshold;
  case Condition::Mode::Equals:
    return value == c.threshold;
  case Condition::Mode::NotEqual:
    return value != c.threshold;
  }
  return false;
}

// The exit time must be crossed in the same step in which the conditions hold. With an exit time
// of 0.9, a trigger set at 0.97 waits until 1.9, the next pass. A transition with neither exit
// time nor conditions is ready at once.
bool Animator::Ready(const Transition& t, double prevN, double newN) const {
  if (t.hasExitTime && !Crossed(t.exitTime, prevN, newN)) return false;
  for (const Condition& c : t.conditions)
    if (!Holds(c)) return false;
  return true;
}

// Takes at most one transition per call, the first ready one in list order, so the order of the
// lists is a priority. prevN and newN are the normalized times before and after the step.
bool Animator::TryTransitions(double prevN, double newN) {
  // Any-state transitions first; during a cross-fade they measure the state being faded in.
  const Playback& playing = m_inTransition ? m_next : m_current;
  for (const Transition& t : m_controller->anyStateTransitions) {
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target on every step.
    if (t.to == playing.state && !t.canTransitionToSelf) continue;
    if (Ready(t, prevN, newN)) {
      BeginTransition(t, LengthOf(playing.state));
      return true;
    }
  }
  if (m_inTransition) return false; // a cross-fade runs to its end before the next one
  for (const Transition& t : StateAt(m_current.state).transitions)
    if (Ready(t, prevN, newN)) {
      BeginTransition(t, LengthOf(m_current.state));
      return true;
    }
  return false;
}

void Animator::Dispatch(const AnimationEvent& e, const std::string& clipName) {
  bool heard = false;
  if (auto it = m_named.find(e.functionName); it != m_named.end() && !it->second.Empty()) {
    heard = true;
    it->second.Raise(e);
  }
  if (!onAnyEvent.Empty()) {
    heard = true;
    onAnyEvent.Raise(e);
  }
  // The receivers, gathered before any is called (a receiver may add components); a handful sit in place.
  constexpr std::size_t Inline = 8;
  IAnimationEventReceiver* first[Inline];
  std::vector<IAnimationEventReceiver*> more;
  std::size_t count = 0;
  for (const auto& c : gameObject().components())
    if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get()); r && c->isActiveAndEnabled()) {
      if (count < Inline)
        first[count] = r;
      else
        more.push_back(r);
      ++count;
    }
  for (std::size_t i = 0; i < count; ++i)
    heard = (i < Inline ? first[i] : more[i - Inline])->OnAnimationEvent(e) || heard;
  if (!heard)
    Complain("event:" + e.functionName + "@" + clipName,
             fmt::format("animation event '{}' of clip '{}' has no receiver", e.functionName, clipName));
}

// Raises the events in [from, to). The start is included, so an event at time 0 fires on the first
// step, and one exactly at `to` is left for the next step instead of firing twice.
bool Animator::FireEvents(const Playback& p, double from, double to) {
  if (to <= from) return true;
  // Held for the loop: a handler may swap the machine.
  const std::shared_ptr<const AnimatorController> machine = m_controller;
  const std::shared_ptr<const AnimationClip> held = StateAt(p.state).clip;
  const AnimationClip& clip = *held;
  if (clip.events.empty()) return true;
  const std::string stateName = StateAt(p.state).name;
  Ref<Animator> self(this);
  const double len = LengthOf(p.state);
  // Every pass of the clip between `from` and `to` (one for a clip that does not loop).
  long long firstLoop = clip.loop ? static_cast<long long>(std::floor(from / len)) : 0;
  // With a length of 1 and an event at 0.2, going from 0.9 to 2.3 covers passes 0 to 2 and fires
  // at 1.2 and 2.2.
  long long lastLoop = clip.loop ? static_cast<long long>(std::floor(to / len)) : 0;
  for (long long k = firstLoop; k <= lastLoop; ++k) {
    for (const ClipEvent& ce : clip.events) {
      double at = static_cast<double>(k) * len + ce.time;
      if (at < from || at >= to) continue;
      AnimationEvent e{ce.function, ce.stringParameter, ce.floatParameter, ce.intParameter, stateName, ce.time};
      Dispatch(e, clip.name);
      // Checked after each event, as a handler may destroy or disable the animator or change its
      // controller. `self` comes first because the other tests read members of this object.
      if (!self || !isActiveAndEnabled() || destroyed() || m_controller != machine) return false;
    }
  }
  return true;
}

// Samples the current clip, or both clips during a cross-fade, and writes the results to the bound
// objects. It changes no playback time, so it can be called at any point after a state is entered.
void Animator::Apply() {
  if (!m_controller || m_current.state < 0) return;
  const AnimationClip& a = *StateAt(m_current.state).clip;
  const ClipBinding& ba = BindingFor(a);
  const double ta = ClipTime(m_current);

  // Writes only when the track's value differs from the last one written. A sprite or active flag
  // changed by other code therefore stays until the track moves to another value.
  auto setStepped = [&](Bound& b, const std::string& value) {
    if (b.lastStepped == value) return;
    b.lastStepped = value;
    if (b.property == Property::Active) {
      if (GameObject* go = b.target.Get()) go->SetActive(value == "1");
    } else if (b.sprite) {
      (*b.sprite)(value);
    }
  };

  if (!m_inTransition) {
    for (std::size_t i = 0; i < a.floatTracks.size(); ++i)
      if (int idx = ba.floats[i]; idx >= 0)
        m_bound[static_cast<std::size_t>(idx)].value->set(a.floatTracks[i].curve.Evaluate(static_cast<float>(ta)));
    for (std::size_t i = 0; i < a.steppedTracks.size(); ++i)
      if (int idx = ba.stepped[i]; idx >= 0)
        if (const std::string* v = a.steppedTracks[i].ValueAt(static_cast<float>(ta)))
          setStepped(m_bound[static_cast<std::size_t>(idx)], *v);
    return;
  }

  const AnimationClip& b = *StateAt(m_next.state).clip;
  const ClipBinding& bb = BindingFor(b);
  const double tb = ClipTime(m_next);
  // Share of the destination: 0.1 seconds into a 0.4 second blend gives 0.25. The clamp covers a
  // blend time that has passed the length.
  const float w = static_cast<float>(std::clamp(m_blendTime / m_blendLength, 0.0, 1.0));
  // Taken after both clips are bound, because binding can add entries. The four buffers are
  // indexed like m_bound and are members so their memory is reused from frame to frame.
  const std::size_t n = m_bound.size();
  m_valA.assign(n, 0);
  m_valB.assign(n, 0);
  m_hasA.assign(n, 0);
  m_hasB.assign(n, 0);
  for (std::size_t i = 0; i < a.floatTracks.size(); ++i)
    if (int idx = ba.floats[i]; idx >= 0) {
      m_valA[static_cast<std::size_t>(idx)] = a.floatTracks[i].curve.Evaluate(static_cast<float>(ta));
      m_hasA[static_cast<std::size_t>(idx)] = 1;
    }
  for (std::size_t i = 0; i < b.floatTracks.size(); ++i)
    if (int idx = bb.floats[i]; idx >= 0) {
      m_valB[static_cast<std::size_t>(idx)] = b.floatTracks[i].curve.Evaluate(static_cast<float>(tb));
      m_hasB[static_cast<std::size_t>(idx)] = 1;
    }
  // A value driven by both clips goes from one curve to the other, one driven only by the
  // destination starts at its captured value, and one driven only by the source follows it at full
  // strength until the blend ends.
  for (std::size_t idx = 0; idx < n; ++idx) {
    Bound& bound = m_bound[idx];
    if (bound.stepped || !bound.value) continue;
    if (m_hasA[idx] && m_hasB[idx])
      bound.value->set(Lerp(m_valA[idx], m_valB[idx], w));
    else if (m_hasB[idx])
      bound.value->set(Lerp(bound.captured, m_valB[idx], w));
    else if (m_hasA[idx])
      bound.value->set(m_valA[idx]);
  }
  // Stepped values cannot blend: the clip with more weight decides.
  const bool toB = w >= 0.5f;
  // Before the halfway point the destination's stepped tracks write nothing.
  for (std::size_t i = 0; i < b.steppedTracks.size(); ++i)
    if (int idx = bb.stepped[i]; idx >= 0 && toB)
      if (const std::string* v = b.steppedTracks[i].ValueAt(static_cast<float>(tb)))
        setStepped(m_bound[static_cast<std::size_t>(idx)], *v);
  // From halfway on, the source still writes the stepped values that the destination does not
  // drive.
  for (std::size_t i = 0; i < a.steppedTracks.size(); ++i)
    if (int idx = ba.stepped[i];
        idx >= 0 && (!toB || std::find(bb.stepped.begin(), bb.stepped.end(), idx) == bb.stepped.end()))
      if (const std::string* v = a.steppedTracks[i].ValueAt(static_cast<float>(ta)))
        setStepped(m_bound[static_cast<std::size_t>(idx)], *v);
}

void Animator::Step(float seconds) {
  if (!m_controller || m_controller->states.empty()) return;
  const std::shared_ptr<const AnimatorController> machine = m_controller; // alive through the step
  if (m_current.state < 0) Enter(m_controller->defaultState, 0);
  const double dt = seconds;

  const double lenA = LengthOf(m_current.state);
  const double a0 = m_current.time;
  // Not wrapped at the clip's end, since FireEvents and Crossed count passes from the running
  // total.
  m_current.time += dt * SpeedOf(m_current.state);
  if (m_inTransition) {
    const double lenB = LengthOf(m_next.state);
    const double b0 = m_next.time;
    m_next.time += dt * SpeedOf(m_next.state);
    m_blendTime += dt;
    // Handlers may call Play or CrossFade and change the members, so the events are raised from
    // copies.
    Playback src = m_current, dst = m_next;
    // Source events come before destination events. When either call reports that the animator is
    // gone, disabled or on another machine, the rest of the step is dropped.
    if (!FireEvents(src, a0, src.time) || !FireEvents(dst, b0, dst.time)) return;
    // The flag is read again because a handler may have ended the blend. Finishing here, before
    // transitions are tried, lets the new state's own transitions be taken in the same step.
    if (m_inTransition && m_blendTime >= m_blendLength) {
      m_current = m_next;
      m_inTransition = false;
    }
    TryTransitions(b0 / lenB, m_next.time / lenB);
  } else {
    Playback src = m_current;
    if (!FireEvents(src, a0, src.time)) return;
    TryTransitions(a0 / lenA, m_current.time / lenA);
  }
  // Comes after the transition check, so a jump shows in this frame and a new blend starts at
  // weight 0.
  Apply();
}

void Animator::PreparePictures() {
  // Every picture a sprite track of the machine can switch to is read now and sent to the device with the
  // next frame drawn, the frame that builds this object: the first putt must not wait for the putter's.
  Render::RenderSystem* render = Render::RenderSystem::Of(app());
  for (const State& state : m_controller->states)
    for (const SteppedTrack& track : state.clip->steppedTracks) {
      if (track.property != Property::Sprite) continue;
      const Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
      const Render::Renderer* drawn = t ? t->gameObject().GetComponent<Render::Renderer>() : nullptr;
      const bool grey = drawn && drawn->sharedMaterial && drawn->sharedMaterial->greyscale;
      for (const auto& key : track.keys) {
        Render::TexturePtr texture = Render::Texture::Load(key.second);
        if (render) render->Prepare(std::move(texture), grey);
      }
    }
}

void Animator::Start() {
  if (!m_controller || m_controller->states.empty()) return;
  PreparePictures();
  if (m_current.state < 0) Enter(m_controller->defaultState, 0);
  Apply();
}

void Animator::Update() {
  const Time& t = app().time();
  Step(updateMode == UpdateMode::UnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

} // namespace Engine::Anim

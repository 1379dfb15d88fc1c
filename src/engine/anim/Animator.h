#pragma once
// Plays an AnimatorController on its object: keeps the parameters and the current state, advances the clip
// every Update (game time, or real time for menus), takes the first transition whose conditions hold (any-state
// transitions first), cross-fades the animated values over the transition's duration, and raises the clip's
// named events exactly once each time the clip passes them, in clip order, through the source and the
// destination clip alike during a cross-fade.
//
// Events reach game code two ways: subscribe by name, or implement IAnimationEventReceiver on a component of
// the same object (as the golfer does with "Shoot"):
//   animator.onEvent("Shoot").Subscribe([this](const Anim::AnimationEvent&) { Shoot(); });
//
// Unknown parameter, trigger or state names are logged once per machine and ignored. A disabled animator
// keeps its state and parameters.
#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine::Anim {

struct AnimationEvent {
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  std::string state; // the state whose clip fired it
  float time = 0;    // clip time of the event
};

class IAnimationEventReceiver {
public:
  virtual ~IAnimationEventReceiver() = default;
  // Returns whether the event meant something to this receiver.
  virtual bool OnAnimationEvent(const AnimationEvent& e) = 0;
};

class Animator final : public Component {
public:
  enum class UpdateMode { Normal, UnscaledTime };

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  // By resource path ("anim/arrow.controller"); false (logged) when it is missing.
  bool LoadController(const std::string& resourcePath);
  const AnimatorController* controller() const { return m_controller.get(); }

  // Multiplies every state's speed.
  float speed = 1;
  UpdateMode updateMode = UpdateMode::Normal;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Jumps to a state at once (no blend), at a normalized time.
  void Play(const std::string& state, float normalizedTime = 0);
  // Blends to a state over `seconds`.
  void CrossFade(const std::string& state, float seconds, float normalizedTime = 0);

  const std::string& GetCurrentStateName() const;
  // Of the current state: 0 at its start, 1 at its end, 2.5 halfway through its third loop.
  float normalizedTime() const;
  bool IsInTransition() const { return m_inTransition; }
  const std::string& nextStateName() const;

  // Where the playback stands, exactly (state index, seconds into it), so a recorded game can go on from the
  // very same moment of a looping animation. SetPlayback ignores a state the controller does not have.
  struct PlaybackPosition {
    int state = -1;
    double time = 0;
  };
  PlaybackPosition playback() const { return {m_current.state, m_current.time}; }
  void SetPlayback(const PlaybackPosition& position);

  // Subscribers for one event name.
  Event<const AnimationEvent&>& onEvent(const std::string& functionName) { return m_named[functionName]; }
  // Every event, whatever its name.
  Event<const AnimationEvent&> onAnyEvent;

  // Advances by `seconds` of the animator's clock (Update does this with the frame's time).
  void Step(float seconds);

  void Start() override;
  void Update() override;

private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playback {
    int state = -1;
    double time = 0; // seconds since the state began, unwrapped
  };
  struct Bound {
    bool stepped = false;
    Property property = Property::PositionX;
    Ref<GameObject> target;
    std::optional<FloatAccess> value;
    std::optional<SpriteSetter> sprite;
    std::string lastStepped;
    float captured = 0;
  };
  struct ClipBinding {
    std::vector<int> floats;  // per float track: index into m_bound, -1 when unbound
    std::vector<int> stepped; // per stepped track
  };

  int Param(const std::string& name, Parameter::Type wanted, const char* op) const;
  void Complain(const std::string& key, const std::string& message) const;
  void PreparePictures();
  const State& StateAt(int index) const { return m_controller->states[static_cast<std::size_t>(index)]; }
  double LengthOf(int state) const;
  double SpeedOf(int state) const;
  void Enter(int state, float normalizedTime);
  const ClipBinding& BindingFor(const AnimationClip& clip);
  int BindTrack(const std::string& path, Property property, bool stepped);
  void BeginTransition(const Transition& t, double sourceLength);
  void StartBlend(int state, float normalizedTime, double seconds);
  bool TryTransitions(double prevNormalized, double newNormalized);
  bool Ready(const Transition& t, double prevNormalized, double newNormalized) const;
  bool Holds(const Condition& c) const;
  // False when the animator went away or was switched off while handlers ran.
  bool FireEvents(const Playback& p, double from, double to);
  void Dispatch(const AnimationEvent& e, const std::string& clipName);
  void Apply();
  double ClipTime(const Playback& p) const;

  std::shared_ptr<const AnimatorController> m_controller;
  std::vector<ParamValue> m_params;
  Playback m_current, m_next;
  bool m_inTransition = false;
  double m_blendTime = 0, m_blendLength = 0;
  std::vector<Bound> m_bound;
  std::map<std::pair<std::string, Property>, int> m_boundIndex;
  std::map<const AnimationClip*, ClipBinding> m_clipBindings;
  std::map<std::string, Event<const AnimationEvent&>> m_named;
  mutable std::set<std::string> m_ownComplaints; // when there is no machine to keep them
  std::vector<float> m_valA, m_valB;
  std::vector<char> m_hasA, m_hasB;
};

} // namespace Engine::Anim

#pragma once
// An animation state machine as data: parameters (float, int, bool, trigger), states that each play a clip at
// a speed (optionally multiplied by a float parameter), and transitions between them with conditions, an exit
// time and a cross-fade duration, plus transitions from any state. One controller is shared by every animator
// that uses it (all golfers of one kind); the per-object state lives in the Animator. Loaded from JSON
// (assets/anim/README.md); a broken file is logged and gives an empty machine, never an exception.
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class ResourceStore;
}

namespace Engine::Anim {

struct Parameter {
  enum class Type { Float, Int, Bool, Trigger };
  std::string name;
  Type type = Type::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct Condition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  int parameter = -1; // index into the controller's parameters
  Mode mode = Mode::If;
  float threshold = 0;
};

struct Transition {
  int to = -1; // state index
  std::vector<Condition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;               // normalized time of the source state
  float duration = 0;               // cross-fade length
  bool fixedDuration = true;        // duration in seconds (else a fraction of the source state's length)
  float offset = 0;                 // normalized time the destination starts at
  bool canTransitionToSelf = false; // any-state transitions only
};

struct State {
  std::string name;
  std::shared_ptr<const AnimationClip> clip; // never null (an empty clip when none was given)
  float speed = 1;
  int speedParameter = -1; // a float parameter multiplying the speed, or -1
  std::vector<Transition> transitions;
};

class AnimatorController final {
public:
  std::string name;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> anyStateTransitions;
  int defaultState = 0;

  int FindState(const std::string& stateName) const;
  int FindParameter(const std::string& parameterName) const;

  // Parses a machine. Clips named by path ("anim/arrow_swing.clip") come from `store`; clips may also be
  // written inline as objects.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json, const std::string& name,
                                                            ResourceStore& store);
  // The controller at a resource path ("anim/arrow.controller" = assets/anim/arrow.controller.json), shared
  // and cached. Missing or broken: logged once, and an empty machine comes back.
  static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
  static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath, ResourceStore& store);

  // Names already complained about, so each unknown name is logged once per machine.
  bool FirstComplaint(const std::string& what) const { return m_complaints.insert(what).second; }

private:
  mutable std::set<std::string> m_complaints;
};

} // namespace Engine::Anim

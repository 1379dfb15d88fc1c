/*
 * Turns a machine's JSON into an AnimatorController whose states, parameters and transitions refer
 * to each other by index instead of by name. FromJson reads in a fixed order, parameters, state
 * names, clips and speeds, then transitions, because later steps look up names that earlier ones
 * stored. Bad entries are dropped or given a fallback, and reading goes on with the rest. Load
 * puts a process-wide cache in front of it.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimJson.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"

#include <map>

namespace Engine::Anim {
namespace {

// The store appends ".json" itself, so a path that kept its extension would be sought as
// "x.json.json". "anim/arrow.controller.json" has 26 characters and is cut to the first 21. A bare
// ".json" is left alone, since the path must be longer than the extension.
std::string WithoutJsonExtension(std::string path) {
  const std::string ext = ".json";
  if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
    path.resize(path.size() - ext.size());
  return path;
}

std::shared_ptr<const AnimationClip> EmptyClip(const std::string& name) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  return c;
}

// An object is parsed on the spot and named owner/name, or owner/inline without a name; a string
// is a path for the store. Any other JSON type gives an unnamed empty clip and a missing file an
// empty clip named by its path, so neither leaves the state with a null clip.
std::shared_ptr<const AnimationClip> LoadClip(const nlohmann::json& ref, const std::string& owner,
                                              ResourceStore& store) {
  if (ref.is_object()) return AnimationClip::FromJson(ref, owner + "/" + Json::String(ref, "name", "inline"));
  if (!ref.is_string()) return EmptyClip("");
  std::string path = WithoutJsonExtension(ref.get<std::string>());
  std::shared_ptr<const nlohmann::json> j = store.Json(path);
  if (!j) {
    Log::Warn("anim", "machine '{}': clip '{}' is missing; its state shows no animation", owner, path);
    return EmptyClip(path);
  }
  return AnimationClip::FromJson(*j, path);
}

// Names match exactly, case included; "trigger" and "true" are other spellings of If, "false" of
// IfNot. On an unknown name m keeps its old value, so check the result first.
bool ParseMode(const std::string& s, Condition::Mode& m) {
  static const std::map<std::string, Condition::Mode> Modes = {
      {"If", Condition::Mode::If},      {"IfNot", Condition::Mode::IfNot},   {"Greater", Condition::Mode::Greater},
      {"Less", Condition::Mode::Less},  {"Equals", Condition::Mode::Equals}, {"NotEqual", Condition::Mode::NotEqual},
      {"trigger", Condition::Mode::If}, {"true", Condition::Mode::If},       {"false", Condition::Mode::IfNot}};
  auto it = Modes.find(s);
  if (it == Modes.end()) return false;
  m = it->second;
  return true;
}

struct Parser {
  AnimatorController& c;
  const std::string& name;

  // Returns whether the transition may be kept; on false, out can be half filled and the caller
  // must discard it. States and parameters must already be in c, because names are turned into
  // indices here.
  bool ReadTransition(const nlohmann::json& t, Transition& out) {
    if (!t.is_object()) return false;
    std::string to = Json::String(t, "to");
    out.to = c.FindState(to);
    if (out.to < 0) {
      Log::Warn("anim", "machine '{}': a transition goes to unknown state '{}' and is dropped", name, to);
      return false;
    }
    out.hasExitTime = Json::Bool(t, "hasExitTime", false);
    out.exitTime = Json::Float(t, "exitTime", 1);
    out.duration = std::max(0.0f, Json::Float(t, "duration", 0));
    out.fixedDuration = Json::Bool(t, "fixedDuration", true);
    out.offset = Json::Float(t, "offset", 0);
    out.canTransitionToSelf = Json::Bool(t, "canTransitionToSelf", false);
    if (const nlohmann::json* conds = Json::Array(t, "conditions")) {
      for (const nlohmann::json& k : *conds) {
        if (!k.is_object()) continue;
        Condition cond;
        std::string param = Json::String(k, "parameter");
        cond.parameter = c.FindParameter(param);
        std::string mode = Json::String(k, "mode", "If");
        // One unreadable condition drops the whole transition. Skipping just the condition would
        // keep a transition with fewer conditions than the file gives it.
        if (cond.parameter < 0 || !ParseMode(mode, cond.mode)) {
          Log::Warn("anim", "machine '{}': condition on '{}' ({}) cannot be read; the transition to '{}' is dropped",
                    name, param, mode, to);
          return false;
        }
        cond.threshold = Json::Float(k, "threshold", 0);
        out.conditions.push_back(cond);
      }
    }
    // Entries that are not objects were skipped above, so a list such as [5] counts as empty here
    // and needs an exit time to survive.
    if (out.conditions.empty() && !out.hasExitTime) {
      Log::Warn("anim", "machine '{}': a transition to '{}' has neither conditions nor exit time and is dropped", name,
                to);
      return false;
    }
    return true;
  }
};

} // namespace

// Transition::to and defaultState store this index, so states must keep their order once it has
// been handed out. -1 means no match.
int AnimatorController::FindState(const std::string& stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, const std::string& name,
                                                                       ResourceStore& store) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  if (!j.is_object()) {
    Log::Warn("anim", "machine '{}' is not a JSON object", name);
    return c;
  }
  try {
    if (const nlohmann::json* params = Json::Array(j, "parameters")) {
      for (const nlohmann::json& p : *params) {
        if (!p.is_object()) continue;
        Parameter par;
        par.name = Json::String(p, "name");
        std::string type = Json::String(p, "type", "float");
        if (type == "float")
          par.type = Parameter::Type::Float;
        else if (type == "int")
          par.type = Parameter::Type::Int;
        else if (type == "bool")
          par.type = Parameter::Type::Bool;
        else if (type == "trigger")
          par.type = Parameter::Type::Trigger;
        else {
          Log::Warn("anim", "machine '{}': parameter '{}' has unknown type '{}'", name, par.name, type);
          continue;
        }
        // The first parameter of a name wins; nameless and repeated ones are skipped without a
        // log. The check comes before push_back, so an entry cannot find itself.
        if (par.name.empty() || c->FindParameter(par.name) >= 0) continue;
        par.defaultFloat = Json::Float(p, "default", 0);
        par.defaultInt = Json::Int(p, "default", 0);
        par.defaultBool = Json::Bool(p, "default", false);
        c->parameters.push_back(std::move(par));
      }
    }
    const nlohmann::json* states = Json::Array(j, "states");
    if (states) {
      // Names first, so transitions may point at states defined later.
      for (const nlohmann::json& s : *states) {
        State st;
        st.name = s.is_object() ? Json::String(s, "name") : std::string();
        if (st.name.empty() || c->FindState(st.name) >= 0) {
          Log::Warn("anim", "machine '{}': a state without a unique name is dropped", name);
          st.name = "";
        }
        // Dropped states are pushed too, so c->states[i] matches entry i of the JSON array in the
        // passes below. Names A, A, B give the slots A, empty, B, and B keeps index 2.
        c->states.push_back(std::move(st));
      }
      for (std::size_t i = 0; i < states->size(); ++i) {
        const nlohmann::json& s = (*states)[i];
        State& st = c->states[i];
        if (st.name.empty()) continue;
        // The contains test is needed because operator[] on a const JSON object requires the key
        // to exist. A non-empty name already proves that s is an object.
        st.clip = s.contains("clip") ? LoadClip(s["clip"], name, store) : EmptyClip(st.name);
        st.speed = Json::Float(s, "speed", 1);
        std::string sp = Json::String(s, "speedParameter");
        if (!sp.empty()) {
          st.speedParameter = c->FindParameter(sp);
          // The negative test must come first, or -1 cast to size_t would index far outside the
          // vector. An int, bool or trigger parameter is turned down as well.
          if (st.speedParameter < 0 ||
              c->parameters[static_cast<std::size_t>(st.speedParameter)].type != Parameter::Type::Float) {
            Log::Warn("anim", "machine '{}': state '{}' speed parameter '{}' is not a float parameter", name, st.name,
                      sp);
            st.speedParameter = -1;
          }
        }
      }
      Parser parser{*c, name};
      for (std::size_t i = 0; i < states->size(); ++i) {
        const nlohmann::json& s = (*states)[i];
        if (c->states[i].name.empty()) continue;
        if (const nlohmann::json* ts = Json::Array(s, "transitions"))
          for (const nlohmann::json& t : *ts) {
            Transition tr;
            if (parser.ReadTransition(t, tr)) c->states[i].transitions.push_back(std::move(tr));
          }
      }
      // Read only when there is a states array, since without one these transitions would have no
      // target.
      if (const nlohmann::json* any = Json::Array(j, "anyState"))
        for (const nlohmann::json& t : *any) {
          Transition tr;
          if (parser.ReadTransition(t, tr)) c->anyStateTransitions.push_back(std::move(tr));
        }
    }
    // Dropped states keep their slot (indices stay stable) but get an empty clip.
    for (State& st : c->states)
      if (!st.clip) st.clip = EmptyClip(st.name);
    std::string def = Json::String(j, "defaultState");
    // No name means state 0 without a warning; an unknown name also ends at 0 but is logged. A
    // machine without states has 0 too, so check that states is not empty before indexing with it.
    c->defaultState = def.empty() ? 0 : c->FindState(def);
    if (c->defaultState < 0) {
      Log::Warn("anim", "machine '{}': default state '{}' does not exist; the first state is used", name, def);
      c->defaultState = 0;
    }
  } catch (const std::exception& e) {
    Log::Error("anim", "machine '{}' could not be read: {}", name, e.what());
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
  return Load(resourcePath, ResourceStore::Shared());
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath,
                                                                   ResourceStore& store) {
  // Machines are small and few; keeping them (failed ones too) means each is read and reported once.
  static std::map<std::pair<const ResourceStore*, std::string>, std::shared_ptr<const AnimatorController>> cache;
  std::string path = WithoutJsonExtension(resourcePath);
  // The store's address is in the key because two stores may hold different files at one path.
  // Entries are not erased, so clearing the store's own cache does not make a machine load again.
  auto key = std::make_pair(&store, path);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const nlohmann::json> j = store.Json(path);
  std::shared_ptr<const AnimatorController> c;
  if (!j) {
    Log::Warn("anim", "animation machine '{}' is missing; the object will not animate", path);
    auto empty = std::make_shared<AnimatorController>();
    empty->name = path;
    c = empty;
  } else {
    c = FromJson(*j, path, store);
  }
  cache[key] = c;
  return c;
}

} // namespace Engine::Anim

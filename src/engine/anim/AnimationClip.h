#pragma once
// A keyframed animation: curves for numeric properties of objects under the animated one (position, z
// rotation, scale, colour channels, alpha, image fill), stepped tracks for sprites and active flags, and named
// events at clip times. Clips are data (JSON, see assets/anim/README.md); a clip knows nothing of the objects
// it will drive until an Animator binds it.
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine::Anim {

// How a curve moves from one key to the next (the key's mode governs the segment that follows it).
enum class Interpolation { Linear, Constant, Smooth, Auto, Tangents };

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;  // value per second arriving at the key (Tangents and Auto)
  float outTangent = 0; // value per second leaving the key
  Interpolation mode = Interpolation::Linear;
};

class AnimationCurve final {
public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Sorts the keys and works out Auto tangents (the slope between the neighbours).
  void SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& keys() const { return m_keys; }
  // Before the first key its value, after the last key the last value.
  float Evaluate(float time) const;
  float duration() const { return m_keys.empty() ? 0 : m_keys.back().time; }

private:
  std::vector<Keyframe> m_keys;
};

// What a track drives on its target object.
enum class Property {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  FillAmount,
  Sprite, // stepped: a sprite's resource path
  Active  // stepped: the target object's active flag
};
const char* PropertyName(Property p);

struct FloatTrack {
  std::string path; // object path under the animated object, "" for itself
  Property property = Property::PositionX;
  AnimationCurve curve;
};

// A value that jumps at each key: sprite paths, or "1"/"0" for active flags.
struct SteppedTrack {
  std::string path;
  Property property = Property::Sprite;
  std::vector<std::pair<float, std::string>> keys; // sorted by time
  // The value in force at `time` (the last key at or before it; the first key before it starts).
  const std::string* ValueAt(float time) const;
};

struct ClipEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class AnimationClip final {
public:
  std::string name;
  float length = 1; // seconds
  bool loop = false;
  std::vector<FloatTrack> floatTracks;
  std::vector<SteppedTrack> steppedTracks;
  std::vector<ClipEvent> events; // sorted by time

  // Reads a clip; bad entries are logged (tagged with `name`) and skipped, never thrown.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, const std::string& name);
};

} // namespace Engine::Anim

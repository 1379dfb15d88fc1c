/*
 * Builds clips from JSON and samples their tracks over time. FromJson turns numeric curves into
 * keyframes, whose AnimationCurve sorts them and works out automatic slopes once, so Evaluate only
 * has to find the segment and blend. Sprite and active curves become stepped tracks that hold a
 * value until the next key. Entries that cannot be read are skipped, so a clip always comes back,
 * and the latest key or event time serves as its length when the JSON gives no usable one.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine::Anim {
namespace {

struct PropertyInfo {
  const char* name;
  Property property;
};
// ColorA is listed twice. Both names parse, but PropertyName returns the first match, so "color.a"
// must stay ahead of "alpha".
const PropertyInfo Properties[] = {
    {"position.x", Property::PositionX}, {"position.y", Property::PositionY}, {"position.z", Property::PositionZ},
    {"rotation.x", Property::RotationX}, {"rotation.y", Property::RotationY}, {"rotation.z", Property::RotationZ},
    {"scale.x", Property::ScaleX},       {"scale.y", Property::ScaleY},       {"scale.z", Property::ScaleZ},
    {"color.r", Property::ColorR},       {"color.g", Property::ColorG},       {"color.b", Property::ColorB},
    {"color.a", Property::ColorA},       {"alpha", Property::ColorA},         {"fillAmount", Property::FillAmount},
    {"sprite", Property::Sprite},        {"active", Property::Active},
};

// An unknown name leaves out untouched, so the caller keeps the mode it had already set.
bool ParseInterpolation(const std::string& s, Interpolation& out) {
  if (s == "linear")
    out = Interpolation::Linear;
  else if (s == "constant" || s == "step")
    out = Interpolation::Constant;
  else if (s == "smooth" || s == "easeInOut")
    out = Interpolation::Smooth;
  else if (s == "auto")
    out = Interpolation::Auto;
  else if (s == "tangents")
    out = Interpolation::Tangents;
  else
    return false;
  return true;
}

// s runs from 0 to 1 across the segment, while tangents are slopes per unit of time, hence the
// factor dt. From 0 to 10 over 2 seconds with flat tangents, s = 0.5 gives 5; an outTangent of 4
// adds 0.125 * 2 * 4 = 1, giving 6.
float Hermite(const Keyframe& a, const Keyframe& b, float s) {
  float dt = b.time - a.time;
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * dt * b.inTangent;
}

// A key's time and raw value: [time, value] or {"time": t, "value": v, ...}.
bool KeyParts(const nlohmann::json& k, float& time, const nlohmann::json*& value) {
  // value points into k, so it is valid only as long as the JSON is. Its type is left for the
  // caller to check, and on failure neither output is changed.
  if (k.is_array() && k.size() >= 2 && k[0].is_number()) {
    time = k[0].get<float>();
    value = &k[1];
    return true;
  }
  if (k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value")) {
    time = k["time"].get<float>();
    value = &k["value"];
    return true;
  }
  return false;
}

} // namespace

const char* PropertyName(Property p) {
  for (const PropertyInfo& i : Properties)
    if (i.property == p) return i.name;
  return "?";
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Sorting comes first because the slopes below depend on neighbours and Evaluate searches by
  // time. Being stable, it keeps keys with equal times in their given order, so two inner keys at
  // one time make a jump from the first value to the second.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].mode != Interpolation::Auto) continue;
    // Catmull-Rom style: the slope from the previous key to the next (one-sided at the ends).
    std::size_t a = i > 0 ? i - 1 : i, b = i + 1 < keys.size() ? i + 1 : i;
    float dt = keys[b].time - keys[a].time;
    // For keys (0, 0), (1, 4) and (2, 10) the middle slope is (10 - 0) / 2 = 5 and the first is 4.
    // A lone key, or neighbours at the same time, have dt = 0 and get a flat slope.
    float slope = dt > 0 ? (keys[b].value - keys[a].value) / dt : 0;
    keys[i].inTangent = keys[i].outTangent = slope;
  }
  m_keys = std::move(keys);
}

float AnimationCurve::Evaluate(float t) const {
  if (m_keys.empty()) return 0;
  if (t <= m_keys.front().time) return m_keys.front().value;
  if (t >= m_keys.back().time) return m_keys.back().value;
  // The clamps above leave a numeric t strictly between the first and last key, so the search
  // finds a later key that also has one before it.
  auto it = std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  float s = span > 0 ? (t - a.time) / span : 1;
  // The left key's mode rules the whole segment; the right key adds only its value and inTangent.
  switch (a.mode) {
  case Interpolation::Constant:
    return a.value;
  case Interpolation::Linear:
    return Lerp(a.value, b.value, s);
  case Interpolation::Smooth:
    // Eases in and out: a quarter of the way from 0 to 10 gives 1.5625, and halfway gives 5.
    return Lerp(a.value, b.value, s * s * (3 - 2 * s));
  // SetKeys has already stored the slopes of Auto keys, so both modes use the same formula.
  case Interpolation::Auto:
  case Interpolation::Tangents:
    return Hermite(a, b, s);
  }
  return a.value;
}

const std::string* SteppedTrack::ValueAt(float time) const {
  if (keys.empty()) return nullptr;
  // A time before the first key still gets the first value. With keys at 0 and 2, time 1.9 gives
  // the first and time 2 the second. The scan stops at the first later key, so keys must be
  // sorted.
  const std::string* v = &keys.front().second;
  for (const auto& [t, value] : keys) {
    if (t > time) break;
    v = &value;
  }
  return v;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& name) {
  auto clip = std::make_shared<AnimationClip>();
  // This may run before the object check, since find() on a JSON value that is not an object
  // returns end() and the given name is used.
  clip->name = Json::String(j, "name", name);
  if (!j.is_object()) {
    Log::Warn("anim", "clip '{}' is not a JSON object; it animates nothing", name);
    return clip;
  }
  clip->loop = Json::Bool(j, "loop", false);
  float lastKey = 0;

  if (const nlohmann::json* curves = Json::Array(j, "curves")) {
    for (const nlohmann::json& c : *curves) {
      if (!c.is_object()) continue;
      std::string path = Json::String(c, "path");
      std::string prop = Json::String(c, "property");
      Interpolation mode = Interpolation::Linear;
      std::string interp = Json::String(c, "interpolation", "linear");
      if (!ParseInterpolation(interp, mode))
        Log::Warn("anim", "clip '{}': unknown interpolation '{}', using linear", name, interp);
      const nlohmann::json* keys = Json::Array(c, "keys");
      if (!keys) {
        Log::Warn("anim", "clip '{}': curve '{}' on '{}' has no keys", name, prop, path);
        continue;
      }

      // Whole-colour and uniform-scale curves expand into one track per channel.
      if (prop == "color" || prop == "scale") {
        const bool color = prop == "color";
        // The four channels of a key share its time and the curve's mode; interpolation or
        // tangents set on single keys are not read here. For a scale, only the first two channels
        // become tracks, so a key of 2 drives x and y to 2 and leaves z alone.
        std::vector<Keyframe> channels[4];
        for (const nlohmann::json& k : *keys) {
          float t = 0;
          const nlohmann::json* v = nullptr;
          if (!KeyParts(k, t, v)) continue;
          Color col;
          if (color && v->is_string())
            col = Color::FromHex(v->get<std::string>().c_str(), Color::White());
          else if (!color && v->is_number())
            col = {v->get<float>(), v->get<float>(), v->get<float>(), 1};
          else
            continue;
          const float parts[4] = {col.r, col.g, col.b, col.a};
          for (int i = 0; i < 4; ++i)
            channels[i].push_back({t, parts[i], 0, 0, mode});
          lastKey = std::max(lastKey, t);
        }
        const Property cp[4] = {Property::ColorR, Property::ColorG, Property::ColorB, Property::ColorA};
        const Property sp[2] = {Property::ScaleX, Property::ScaleY};
        for (int i = 0; i < (color ? 4 : 2); ++i)
          clip->floatTracks.push_back({path, color ? cp[i] : sp[i], AnimationCurve(channels[i])});
        continue;
      }

      const PropertyInfo* info = nullptr;
      for (const PropertyInfo& p : Properties)
        if (prop == p.name) info = &p;
      if (!info) {
        Log::Warn("anim", "clip '{}': unknown property '{}' on '{}' is ignored", name, prop, path);
        continue;
      }

      if (info->property == Property::Sprite || info->property == Property::Active) {
        SteppedTrack track{path, info->property, {}};
        for (const nlohmann::json& k : *keys) {
          float t = 0;
          const nlohmann::json* v = nullptr;
          if (!KeyParts(k, t, v)) continue;
          // Active flags are stored as "1" or "0" so that both kinds of stepped track can share
          // string keys. A value of the wrong type drops that key and does not count towards
          // lastKey.
          if (info->property == Property::Active && v->is_boolean())
            track.keys.emplace_back(t, v->get<bool>() ? "1" : "0");
          else if (info->property == Property::Sprite && v->is_string())
            track.keys.emplace_back(t, v->get<std::string>());
          else
            continue;
          lastKey = std::max(lastKey, t);
        }
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (!track.keys.empty()) clip->steppedTracks.push_back(std::move(track));
        continue;
      }

      std::vector<Keyframe> frames;
      for (const nlohmann::json& k : *keys) {
        float t = 0;
        const nlohmann::json* v = nullptr;
        if (!KeyParts(k, t, v) || !v->is_number()) continue;
        Keyframe f{t, v->get<float>(), 0, 0, mode};
        if (k.is_object()) {
          std::string keyMode = Json::String(k, "interpolation");
          // A misspelt mode on a key silently leaves it with the curve's mode.
          if (!keyMode.empty()) ParseInterpolation(keyMode, f.mode);
          if (k.contains("in") || k.contains("out")) {
            f.inTangent = Json::Float(k, "in", 0);
            f.outTangent = Json::Float(k, "out", 0);
            // Giving either tangent is enough to switch the key to Tangents, with the other at 0:
            // an "out" of 3 alone gives in 0 and out 3. A mode named on the key wins, and if that
            // is "auto", SetKeys overwrites both tangents.
            if (keyMode.empty()) f.mode = Interpolation::Tangents;
          }
        }
        frames.push_back(f);
        lastKey = std::max(lastKey, t);
      }
      if (frames.empty()) continue;
      clip->floatTracks.push_back({path, info->property, AnimationCurve(std::move(frames))});
    }
  }

  if (const nlohmann::json* events = Json::Array(j, "events")) {
    for (const nlohmann::json& e : *events) {
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number()) continue;
      ClipEvent ev;
      ev.time = e["time"].get<float>();
      ev.function = Json::String(e, "function");
      if (ev.function.empty()) {
        Log::Warn("anim", "clip '{}': an event at {} s names no function", name, ev.time);
        continue;
      }
      ev.stringParameter = Json::String(e, "string");
      ev.floatParameter = Json::Float(e, "float", 0);
      ev.intParameter = Json::Int(e, "int", 0);
      clip->events.push_back(std::move(ev));
    }
    // Stable, so events at the same time keep the order they have in the JSON.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  // An event after the last key stretches the default length: keys up to 2 and an event at 3 give
  // 3.
  for (const ClipEvent& e : clip->events)
    lastKey = std::max(lastKey, e.time);

  clip->length = Json::Float(j, "length", lastKey);
  // Written as a negation so that NaN is caught too. Zero is replaced without a warning. The
  // result is always positive, falling back to 1 when no key or event lies after time 0, while a
  // positive length shorter than the keys is kept as given.
  if (!(clip->length > 0)) {
    if (clip->length < 0 || std::isnan(clip->length))
      Log::Warn("anim", "clip '{}': length {} is not usable", name, clip->length);
    clip->length = lastKey > 0 ? lastKey : 1.0f;
  }
  return clip;
}

} // namespace Engine::Anim

#pragma once
// Small, forgiving readers for the animation JSON: a field of the wrong type reads as the default instead of
// throwing, so a typo in a clip costs that value, not the whole clip.
#include <nlohmann/json.hpp>

#include <string>

namespace Engine::Anim::Json {

inline float Float(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
inline int Int(const nlohmann::json& j, const char* key, int fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}
inline bool Bool(const nlohmann::json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
inline std::string String(const nlohmann::json& j, const char* key, const std::string& fallback = {}) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}
inline const nlohmann::json* Array(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_array() ? &*it : nullptr;
}

} // namespace Engine::Anim::Json

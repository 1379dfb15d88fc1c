/*
 * Holds int, float and string settings in a map, backed by one JSON file. The constructor loads
 * the file when there is a path; from then on getters read the map, and setters and deletes change
 * it and mark it dirty. Save rewrites the whole file from the map when that mark is set, so a
 * change lasts past this run only once Save has succeeded.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

// A static inside a function is ready on its first use, even when another file's static
// initialiser asks for it.
Preferences*& SharedSlot() {
  static Preferences* shared = nullptr;
  return shared;
}

} // namespace

Preferences::Preferences(std::string filePath) : m_path(std::move(filePath)) {
  if (!m_path.empty()) Load();
}

// A file that cannot be used is set aside and the map stays empty; a single unusable value costs
// only its own key, which then reads as the caller's default.
void Preferences::Load() {
  nlohmann::json root;
  const JsonFile::Read read = JsonFile::ReadFile(m_path, root);
  if (read.status == JsonFile::Read::Status::Missing) return; // no file yet: a first start
  if (!read.ok() || !root.is_object()) {
    const std::string aside = Files::SetAside(m_path);
    Log::Error("prefs", "{}; kept as '{}', starting with defaults",
               read.ok() ? "'" + m_path + "' is not an object of preferences" : read.error,
               aside.empty() ? std::string("(could not be moved)") : aside);
    return;
  }
  if (read.dropped)
    Log::Warn("prefs", "'{}' holds more keys than preferences ever have; {} left out", m_path, read.dropped);
  for (const auto& [key, value] : root.items()) {
    // The unsigned case is compared as unsigned because a huge value would turn negative as int64
    // and could pass the range test. For example 3000000000 is parsed as unsigned, exceeds
    // 2147483647 and is skipped, while -5 takes the signed test and is kept.
    if (value.is_number_integer()) {
      // Both signed and unsigned integers land here; anything beyond int cannot be one of ours.
      if (value.is_number_unsigned()
              ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
              : (value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                 value.get<std::int64_t>() > std::numeric_limits<int>::max())) {
        Log::Warn("prefs", "key '{}' holds {} which is out of range; ignored", key, value.dump());
        continue;
      }
      m_values[key] = static_cast<int>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
      m_values[key] = static_cast<float>(value.get<double>());
    } else if (value.is_string()) {
      m_values[key] = value.get<std::string>();
    } else {
      Log::Warn("prefs", "key '{}' holds {} which is not an int, float or string; ignored", key, value.dump());
    }
  }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return defaultValue;
  // The stored type must match exactly, here and in the other getters: a key set with SetInt gives
  // GetFloat its default, not a converted number.
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return defaultValue;
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
  m_values[key] = value;
  m_dirty = true;
}

void Preferences::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    // JSON has no spelling for these; storing one would make the file unreadable next start.
    Log::Warn("prefs", "refusing to store the non-finite value {} under '{}'", value, key);
    return;
  }
  m_values[key] = value;
  m_dirty = true;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  m_values[key] = value;
  m_dirty = true;
}

bool Preferences::HasKey(const std::string& key) const { return m_values.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
  // Deleting a key that is not there leaves the mark alone, so it causes no write.
  if (m_values.erase(key) != 0) m_dirty = true;
}

void Preferences::DeleteAll() {
  if (!m_values.empty()) m_dirty = true;
  m_values.clear();
}

bool Preferences::Save() {
  if (!m_dirty) return true;
  // With no file to write, the change counts as saved.
  if (m_path.empty()) {
    m_dirty = false;
    return true;
  }
  // Built from the map alone, so keys that Load skipped are gone from the file after this.
  nlohmann::json root = nlohmann::json::object();
  for (const auto& entry : m_values) {
    // Named, not a structured binding: older compilers (the browser build's) cannot capture one.
    const auto& key = entry.first;
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>)
            root[key] = static_cast<double>(v);
          else
            root[key] = v;
        },
        entry.second);
  }
  std::string error;
  // Invalid UTF-8 in a stored string is written replaced rather than failing the whole save.
  std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!Files::WriteAtomically(m_path, text, &error)) {
    Log::Error("prefs", "preferences not saved: {}", error);
    return false; // still dirty: the next Save tries again
  }
  m_dirty = false;
  return true;
}

Preferences& Preferences::Shared() {
  if (Preferences* p = SharedSlot()) return *p;
  // One fallback instance serves callers until SetShared installs another; values set on it are
  // not carried over.
  static Preferences memoryOnly;
  return memoryOnly;
}

// Stores the pointer without owning it: the object must outlive its use through Shared, and null
// brings the fallback back.
void Preferences::SetShared(Preferences* prefs) { SharedSlot() = prefs; }

} // namespace Engine

/*
 * Serves the game's remote switches from a JSON object held in memory. Refresh picks a path,
 * empties the old values, reads the file and raises onUpdated; LoadFile does the same after
 * changing the path. The getters look a key up through Find and convert the JSON value when asked,
 * so a file may hold a number as 48 or as "48". A missing key, or a value that cannot be
 * converted, gives the caller's default.
 */
#include "engine/platform/RemoteSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace Engine {

struct RemoteSettings::Impl {
  nlohmann::json values = nlohmann::json::object();
  std::string explicitPath; // empty: the data folder's file

  // Worked out again on each call, so DataFolder is asked at every Refresh unless an explicit path
  // is set.
  std::string FilePath() const { return explicitPath.empty() ? DataFolder::File("remoteSettings.json") : explicitPath; }
  const nlohmann::json* Find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
  }
};

namespace {

// The service hands some numbers over as text; accept those that are wholly a number.
std::optional<double> AsNumber(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so "12" leaves end at the terminator and
    // passes, while "12px" leaves it at 'p' and is refused. A value too large for a double sets
    // errno, which is why errno is cleared first.
    double d = std::strtod(s.c_str(), &end);
    if (errno == 0 && end && *end == '\0' && std::isfinite(d)) return d;
  }
  return std::nullopt;
}

} // namespace

RemoteSettings::RemoteSettings() : m_impl(std::make_unique<Impl>()) {}
RemoteSettings::~RemoteSettings() = default;

RemoteSettings& RemoteSettings::Shared() {
  static RemoteSettings instance;
  return instance;
}

void RemoteSettings::Refresh() {
  const std::string path = m_impl->FilePath();
  // Emptied before the read, so a file that has gone or no longer parses brings back the defaults
  // instead of leaving stale values. Values given through Set are lost here too.
  m_impl->values = nlohmann::json::object();
  nlohmann::json root;
  const JsonFile::Read read = JsonFile::ReadFile(path, root);
  if (read.status == JsonFile::Read::Status::Missing) {
    Log::Info("remote", "no remote settings at '{}'; using defaults", path);
  } else if (!read.ok()) {
    Log::Error("remote", "{}; using defaults", read.error);
  } else if (!root.is_object()) {
    Log::Error("remote", "'{}' is not an object of settings; using defaults", path);
  } else {
    m_impl->values = std::move(root);
    Log::Info("remote", "{} remote settings read from '{}'", m_impl->values.size(), path);
    if (read.dropped)
      Log::Warn("remote", "'{}': {} entries past the first {} of a list or object left out", path, read.dropped,
                JsonFile::Limits{}.maxEntries);
  }
  // Raised after a failed read as well, because the values may have just fallen back to defaults.
  onUpdated.Raise();
}

void RemoteSettings::LoadFile(const std::string& path) {
  // An empty path selects the data folder's file again.
  m_impl->explicitPath = path;
  Refresh();
}

// Does not raise onUpdated and reads nothing; the store stays empty until the next Refresh,
// LoadFile or Set.
void RemoteSettings::Reset() {
  m_impl->values = nlohmann::json::object();
  m_impl->explicitPath.clear();
}

bool RemoteSettings::HasKey(const std::string& key) const { return m_impl->Find(key) != nullptr; }

int RemoteSettings::GetInt(const std::string& key, int defaultValue) const {
  const nlohmann::json* v = m_impl->Find(key);
  if (!v) return defaultValue;
  std::optional<double> d = AsNumber(*v);
  // The range is checked while the value is still a double, since converting one that does not fit
  // an int is undefined. A fraction passes and is cut toward zero: 3.9 gives 3.
  if (!d || *d < std::numeric_limits<int>::min() || *d > std::numeric_limits<int>::max()) {
    Log::Warn("remote", "'{}' = {} is not an integer; using {}", key, v->dump(), defaultValue);
    return defaultValue;
  }
  return static_cast<int>(*d);
}

float RemoteSettings::GetFloat(const std::string& key, float defaultValue) const {
  const nlohmann::json* v = m_impl->Find(key);
  if (!v) return defaultValue;
  std::optional<double> d = AsNumber(*v);
  if (!d) {
    Log::Warn("remote", "'{}' = {} is not a number; using {}", key, v->dump(), defaultValue);
    return defaultValue;
  }
  return static_cast<float>(*d);
}

bool RemoteSettings::GetBool(const std::string& key, bool defaultValue) const {
  const nlohmann::json* v = m_impl->Find(key);
  if (!v) return defaultValue;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_string()) {
    const std::string& s = v->get_ref<const std::string&>();
    if (s == "true" || s == "True" || s == "TRUE") return true;
    if (s == "false" || s == "False" || s == "FALSE") return false;
  }
  // Numbers, and text such as "1" or "0", are decided here; text such as "yes" falls through to
  // the warning.
  if (std::optional<double> d = AsNumber(*v)) return *d != 0.0;
  Log::Warn("remote", "'{}' = {} is not a switch; using {}", key, v->dump(), defaultValue);
  return defaultValue;
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& defaultValue) const {
  const nlohmann::json* v = m_impl->Find(key);
  if (!v) return defaultValue;
  if (v->is_string()) return v->get<std::string>();
  // A key holding null, an object or a list gives the default here although HasKey reports it.
  if (v->is_null() || v->is_object() || v->is_array()) return defaultValue;
  return v->dump(); // numbers and switches read as they are written
}

void RemoteSettings::Set(const std::string& key, const std::string& jsonValue) {
  nlohmann::json value = nlohmann::json::parse(jsonValue, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) value = jsonValue;
  // Replaces an earlier value of the key without raising onUpdated.
  m_impl->values[key] = std::move(value);
}

} // namespace Engine

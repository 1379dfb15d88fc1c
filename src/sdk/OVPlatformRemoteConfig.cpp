#include "sdk/OVPlatformRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonFile.h"

namespace Orvane {

OVPlatformRemoteConfig::TaskEnd OVPlatformRemoteConfig::Fetch(double) {
  const std::string path = Engine::DataFolder::File(FileName);
  nlohmann::json values = nlohmann::json::object();
  const Engine::JsonFile::Read read = Engine::JsonFile::ReadFile(path, values);
  // A missing file is not an error: it passes both checks and ends as a successful fetch.
  if (!read.ok() && read.status != Engine::JsonFile::Read::Status::Missing) {
    const std::string aside = Engine::Files::SetAside(path);
    Engine::Log::Error("remote-switches", "{}; kept as '{}', the defaults stay", read.error, aside);
    // The time of the last successful fetch is carried over, because a failure must not move it.
    m_info = {LastFetchStatus::Failure, FailureReason::Error, m_info.fetchTimeLocal, 0};
    return TaskEnd::Faulted;
  }
  if (read.ok() && !values.is_object()) {
    Engine::Log::Error("remote-switches", "'{}' is not a JSON object of switches; the defaults stay", path);
    m_info = {LastFetchStatus::Failure, FailureReason::Error, m_info.fetchTimeLocal, 0};
    return TaskEnd::Faulted;
  }
  m_fetched = std::move(values);
  m_hasFetched = true;
  m_info = {LastFetchStatus::Success, FailureReason::None, Engine::Clock::LocalNow(), 0};
  return TaskEnd::Completed;
}

bool OVPlatformRemoteConfig::Activate() {
  if (!m_hasFetched) return false;
  // The whole set is replaced, not merged, so a key absent from the new one falls back to its
  // default. Clearing the flag makes a second call return false until another fetch succeeds.
  m_active = m_fetched;
  m_hasFetched = false;
  return true;
}

bool OVPlatformRemoteConfig::GetBool(const std::string& key) const {
  auto fallback = m_defaults.find(key);
  bool def = fallback != m_defaults.end() && fallback->second;
  auto it = m_active.find(key);
  if (it == m_active.end()) return def;
  if (it->is_boolean()) return it->get<bool>();
  // Any non-zero number is on, so 0.5 and -1 both read as true.
  if (it->is_number()) return it->get<double>() != 0;
  if (it->is_string()) {
    std::string s = it->get<std::string>();
    for (char& c : s)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
  }
  // Reached by text such as "yes" and by null, lists and objects.
  Engine::Log::Warn("remote-switches", "'{}' = {} is not a switch; using {}", key, it->dump(), def);
  return def;
}

std::string OVPlatformRemoteConfig::GetString(const std::string& key, const std::string& fallback) const {
  auto it = m_active.find(key);
  if (it == m_active.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  Engine::Log::Warn("remote-switches", "'{}' = {} is not text; using '{}'", key, it->dump(), fallback);
  return fallback;
}

} // namespace Orvane

#pragma once
// The analytics platform's remote configuration, as the game's switches see it. There is no such service in
// this build: a "fetch" reads "analyticsRemoteConfig.json" in the data folder (an object of key to value;
// none published when the file is missing), and activation makes what was read the values in force.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Orvane {

class OVPlatformRemoteConfig final {
public:
  static constexpr const char* FileName = "analyticsRemoteConfig.json";

  enum class TaskEnd { Canceled, Faulted, Completed };
  enum class LastFetchStatus { Success, Failure, Pending };
  enum class FailureReason { None, Error, Throttled };
  struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FailureReason reason = FailureReason::None;
    std::int64_t fetchTimeLocal = 0;    // local seconds of the last successful fetch
    std::int64_t throttledEndLocal = 0; // with FailureReason::Throttled
  };

  void SetDefaults(const std::map<std::string, bool>& defaults) { m_defaults = defaults; }
  // Reads the file now; `cacheExpirySeconds` 0 means "do not use what was read before".
  TaskEnd Fetch(double cacheExpirySeconds);
  const FetchInfo& info() const { return m_info; }
  // Puts the fetched values in force; false when there was nothing new.
  bool Activate();
  // The value in force for `key`, else its default (false for unknown keys).
  bool GetBool(const std::string& key) const;
  // The value in force for `key` as text (numbers as written), else `fallback`.
  std::string GetString(const std::string& key, const std::string& fallback) const;

private:
  std::map<std::string, bool> m_defaults;
  nlohmann::json m_fetched = nlohmann::json::object();
  nlohmann::json m_active = nlohmann::json::object();
  bool m_hasFetched = false;
  FetchInfo m_info;
};

} // namespace Orvane

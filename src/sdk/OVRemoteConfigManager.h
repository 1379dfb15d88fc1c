#pragma once
// The store of remote values by key. Every key has a default (the game's own keys are listed in the
// settings asset, the SDK's switches register themselves); fetched parameters replace the values of
// registered keys only. The fetchers below it fill it once per launch.
#include "sdk/OVABTest.h"
#include "sdk/OVModuleAbstract.h"
#include "sdk/OVRemoteValue.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {

struct OVRemoteConfigValue {
  std::string name;
  std::string value;
};

struct OVRemoteConfigSettings : OVModuleSettings {
  std::vector<OVRemoteConfigValue> CustomDefaultValues;
  // Scheme and host of the publisher's A/B-test API followed by "/v1/abtests/"; empty: no service, the
  // fetch fails at once and the cache applies.
  std::string RemoteConfigApi;
  double RequestTimeoutSeconds = 4.0; // below the fetcher's 5 s watcher, so the fetch settles first
  long long MaxResponseBytes = 1024 * 1024;
  void Read(const nlohmann::json& json, const std::string& assetName) override;
};

class OVRemoteConfigManager final : public OVModuleAbstract<OVRemoteConfigManager, OVRemoteConfigSettings> {
public:
  static constexpr const char* ClassName = "OVRemoteConfigManager";
  static constexpr const char* SettingsAssetName = "OVRemoteConfigSettings";

  std::string EventName() const override { return "RemoteConfig"; }
  std::string RemoteConfigKey() const override { return "OVRemoteConfig"; }

  // Empty keys stand for a missing key.
  void AddDefaultValue(const std::string& key, const OVRemoteValue& value);
  void OverrideDefaultValue(const std::string& key, const OVRemoteValue& value);
  std::int32_t GetIntValue(const std::string& key);
  double GetDoubleValue(const std::string& key);
  float GetFloat(const std::string& key);
  bool GetBooleanValue(const std::string& key);
  std::string GetStringValue(const std::string& key);
  std::optional<OVRemoteValue> GetValueByKey(const std::string& key);
  bool HasKey(const std::string& key);
  // For the log gate: the key as a whole number, without logging anything.
  int PeekInt(const std::string& key, int fallback);

  // A fetched value for `key`: stored (and logged) only when the key is registered.
  bool MergeValue(const std::string& key, const nlohmann::ordered_json& value);

  const std::optional<OVABTest>& CurrentABTest() const { return m_currentABTest; }
  void SetCurrentABTest(const OVABTest& test) { m_currentABTest = test; }

  const std::map<std::string, OVRemoteValue>& ValuesDictionary();

protected:
  OVModule* FindParent() override;
  void OnAwake() override { EnsureDefaults(); }

private:
  void EnsureDefaults();
  std::optional<OVRemoteValue> Lookup(const std::string& key, const char* getter);

  std::map<std::string, OVRemoteValue> m_values;
  bool m_defaultsLoaded = false;
  std::optional<OVABTest> m_currentABTest;
};

} // namespace Orvane

#pragma once
// The attribution-aware A/B-test fetch ("KV RemoteConfigNetworkAttribution"): whenever the attribution of the
// installation changes, it asks the service again with the attribution in the query, and reports the
// player's cohort to the attribution service.
#include "sdk/OVAttributionManager.h"
#include "sdk/OVKVRemoteConfigAbstract.h"
#include "sdk/OVModuleAbstract.h"

namespace Orvane {

struct OVKVRemoteConfigNetworkAttributionSettings : OVModuleSettings {
  std::string AttributionEventToken;
  void Read(const nlohmann::json& json, const std::string& assetName) override;
};

class OVKVRemoteConfigNetworkAttribution final
    : public OVModuleAbstract<OVKVRemoteConfigNetworkAttribution, OVKVRemoteConfigNetworkAttributionSettings,
                              OVModuleCallbacks, OVKVRemoteConfigAbstract> {
public:
  static constexpr const char* ClassName = "OVKVRemoteConfigNetworkAttribution";
  static constexpr const char* SettingsAssetName = "OVKVRemoteConfigNetworkAttributionSettings";

  std::string EventName() const override { return "KV RemoteConfigNetworkAttribution"; }
  std::string RemoteConfigKey() const override { return "OVKelvaneRemoteConfigNetworkAttribution"; }

  // Raised after each attribution-aware fetch.
  static inline Engine::Event<bool> OnDataFetched;

  // "?network=...&campaign=..." (values URL-encoded, empty ones left out); "" without a network.
  static std::string AttributionQuery(const OVAttributionData& data);
  static std::string UrlEncode(const std::string& text);

  void OnAttributionChanged(const OVAttributionData& data);
  const OVAttributionData& attribution() const { return m_attribution; }

protected:
  void InitializeCallbacks() override;
  void InitializeModule() override;
  void ClearInitialization() override;

private:
  void OnFetched(bool success);
  OVAttributionData m_attribution;
  Engine::EventHandle m_subscription = 0;
};

} // namespace Orvane

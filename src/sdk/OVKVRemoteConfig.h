#pragma once
// The launch's A/B-test fetch ("KV RemoteConfig"): once per process, when the remote-configuration manager
// starts, it asks the publisher's service and fills the value store.
#include "sdk/OVKVRemoteConfigAbstract.h"
#include "sdk/OVModuleAbstract.h"

namespace Orvane {

class OVKVRemoteConfig final
    : public OVModuleAbstract<OVKVRemoteConfig, OVModuleSettings, OVModuleCallbacks, OVKVRemoteConfigAbstract> {
public:
  static constexpr const char* ClassName = "OVKVRemoteConfig";
  static constexpr const char* SettingsAssetName = "OVKVRemoteConfigSettings";

  // Set by the first fetch of the process; later starts fetch nothing.
  static inline bool isInit = false;

  std::string EventName() const override { return "KV RemoteConfig"; }
  std::string RemoteConfigKey() const override { return "OVKelvaneRemoteConfig"; }

protected:
  void InitializeModule() override;
};

} // namespace Orvane

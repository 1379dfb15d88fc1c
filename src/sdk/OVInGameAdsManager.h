#pragma once
// The in-game ads manager. No in-game ad service is part of this build: the module takes its place in the tree and
// completes at once.
#include "sdk/OVModuleAbstract.h"

namespace Orvane {

class OVInGameAdsManager final : public OVModuleAbstract<OVInGameAdsManager, OVModuleSettings> {
public:
  static constexpr const char* ClassName = "OVInGameAdsManager";
  static constexpr const char* SettingsAssetName = "OVInGameAdsSettings";

  std::string EventName() const override { return "InGameAds"; }
  std::string RemoteConfigKey() const override { return "OVInGameAds"; }

protected:
  OVModule* FindParent() override;
};

} // namespace Orvane

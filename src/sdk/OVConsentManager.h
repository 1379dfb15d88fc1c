#pragma once
// The consent manager. No consent prompt is part of this build: the module takes its place in the tree and
// completes at once.
#include "sdk/OVModuleAbstract.h"

namespace Orvane {

class OVConsentManager final : public OVModuleAbstract<OVConsentManager, OVModuleSettings> {
public:
  static constexpr const char* ClassName = "OVConsentManager";
  static constexpr const char* SettingsAssetName = "OVConsentSettings";

  std::string EventName() const override { return "Consent"; }
  std::string RemoteConfigKey() const override { return "OVConsent"; }

protected:
  OVModule* FindParent() override;
};

} // namespace Orvane

#pragma once
// The first analytics service module ("Firebase"). Once it has checked what it depends on, it also starts the
// game switches that come from the analytics platform's remote configuration.
#include "sdk/OVJournalAnalyticsService.h"
#include "sdk/OVModuleAbstract.h"

namespace Orvane {

class OVFirebase final
    : public OVModuleAbstract<OVFirebase, OVModuleSettings, OVModuleCallbacks, OVJournalAnalyticsService> {
public:
  static constexpr const char* ClassName = "OVFirebase";
  static constexpr const char* SettingsAssetName = "OVFirebaseSettings";

  std::string EventName() const override { return "Firebase"; }
  std::string RemoteConfigKey() const override { return "OVFirebase"; }

protected:
  void InitializeModule() override;
};

} // namespace Orvane

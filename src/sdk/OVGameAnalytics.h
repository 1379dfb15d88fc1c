/*
 * Supplies only names: events are handled by the inherited OVJournalAnalyticsService, which writes
 * them to the journal under this module's EventName(), and the module hangs under the analytics
 * manager.
 */
#pragma once
// The second analytics service module ("GameAnalytics").
#include "sdk/OVJournalAnalyticsService.h"
#include "sdk/OVModuleAbstract.h"

namespace Orvane {

class OVGameAnalytics final
    : public OVModuleAbstract<OVGameAnalytics, OVModuleSettings, OVModuleCallbacks, OVJournalAnalyticsService> {
public:
  static constexpr const char* ClassName = "OVGameAnalytics";
  static constexpr const char* SettingsAssetName = "OVGameAnalyticsSettings";

  std::string EventName() const override { return "GameAnalytics"; }
  std::string RemoteConfigKey() const override { return "OVGameAnalytics"; }
};

} // namespace Orvane

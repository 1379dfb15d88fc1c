#pragma once
// The attribution manager ("Attribution"). There is no attribution service in this build: it completes at
// once, and passes on attribution changes (from whoever learns them) and the events sent to the service.
#include "engine/core/Event.h"
#include "sdk/OVModuleAbstract.h"

#include <string>
#include <utility>
#include <vector>

namespace Orvane {

struct OVAttributionData {
  std::string network, campaign, adgroup, creative, trackerName, trackerToken;
};

class OVAttributionManager final : public OVModuleAbstract<OVAttributionManager, OVModuleSettings> {
public:
  static constexpr const char* ClassName = "OVAttributionManager";
  static constexpr const char* SettingsAssetName = "OVAttributionSettings";

  std::string EventName() const override { return "Attribution"; }
  std::string RemoteConfigKey() const override { return "OVAttribution"; }

  // The attribution of this installation changed.
  static inline Engine::Event<const OVAttributionData&> onAttributionChanged;
  // An event sent to the attribution service (token, callback parameters).
  static inline Engine::Event<const std::string&, const std::vector<std::pair<std::string, std::string>>&>
      onEventTracked;

  static void TrackEvent(const std::string& token, const std::vector<std::pair<std::string, std::string>>& parameters);

protected:
  OVModule* FindParent() override;
};

} // namespace Orvane

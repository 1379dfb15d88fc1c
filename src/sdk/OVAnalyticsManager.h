#pragma once
// The analytics manager ("Analytics"): passes every event of the OVAnalytics facade to each of its service
// modules, catching and reporting whatever a service throws.
#include "sdk/OVAnalytics.h"
#include "sdk/OVModuleAbstract.h"

namespace Orvane {

struct OVAnalyticsSettings : OVModuleSettings {
  // "analytics.jsonl" is set aside as "analytics.1.jsonl" once it would grow past this.
  long long JournalMaxBytes = 512 * 1024;
  void Read(const nlohmann::json& json, const std::string& assetName) override;
};

class OVAnalyticsManager final : public OVModuleAbstract<OVAnalyticsManager, OVAnalyticsSettings> {
public:
  static constexpr const char* ClassName = "OVAnalyticsManager";
  static constexpr const char* SettingsAssetName = "OVAnalyticsSettings";

  std::string EventName() const override { return "Analytics"; }
  std::string RemoteConfigKey() const override { return "OVAnalytics"; }

  void SendDesignEvent(const OVDesignEvent& event);
  void SendProgressionEvent(const OVProgressionEvent& event);
  void SendAdEvent(const OVAdEvent& event);

protected:
  OVModule* FindParent() override;

private:
  std::vector<OVAnalyticsService*> Services() const;
};

} // namespace Orvane

#pragma once
// The root of the SDK's module tree ("SDK"). It counts launches, remembers the first and last connection
// dates, starts the whole tree before its first frame and, once every module has reported, sends the
// start-up analytics ("HardwareInfo" on the first launch, "SDKLoadComplete" every launch).
#include "sdk/OVMainSettings.h"
#include "sdk/OVModuleAbstract.h"

#include <cstdint>
#include <string>

namespace Orvane {

class OVCore final : public OVModuleAbstract<OVCore, OVMainSettings> {
public:
  static constexpr const char* ClassName = "OVCore";
  static constexpr const char* SettingsAssetName = "OVMainSettings";

  std::string EventName() const override { return "SDK"; }
  std::string RemoteConfigKey() const override { return "OVCore"; }

  bool isFirstConnection() const { return m_isFirstConnection; }
  std::int32_t daysSinceFirstConnection() const { return m_daysSinceFirstConnection; }
  std::int32_t daysSinceLastConnection() const { return m_daysSinceLastConnection; }
  std::int32_t currentSessionNumber() const { return m_currentSessionNumber; }
  double playTimeSeconds() const;

protected:
  OVModule* FindParent() override { return nullptr; }
  void OnAwake() override;
  void InitializeCallbacks() override;
  void OnStart() override;
  void InitializeModule() override;

private:
  void SendStartupAnalytics();
  std::int32_t DaysSince(const std::string& key, std::int64_t now);

  bool m_isFirstConnection = false;
  std::int32_t m_daysSinceFirstConnection = 0;
  std::int32_t m_daysSinceLastConnection = 0;
  std::int32_t m_currentSessionNumber = 0;
  double m_playTimeStart = 0;
};

} // namespace Orvane

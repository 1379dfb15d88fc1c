/*
 * Forwards static calls to the single manager, so callers need not hold it. Most calls go through
 * Instance, which creates the manager on first use and gives null only when no application is
 * running; each call then returns a neutral result. CurrentABTest and PeekInt use Existing, so
 * they never bring the manager into being.
 */
#include "sdk/OVRemoteConfig.h"

#include "sdk/OVRemoteConfigManager.h"

namespace Orvane {

void OVRemoteConfig::AddDefaultValue(const std::string& key, const OVRemoteValue& value) {
  if (auto* m = OVRemoteConfigManager::Instance()) m->AddDefaultValue(key, value);
}
void OVRemoteConfig::OverrideDefaultValue(const std::string& key, const OVRemoteValue& value) {
  if (auto* m = OVRemoteConfigManager::Instance()) m->OverrideDefaultValue(key, value);
}
void OVRemoteConfig::AddDefaultValues(const std::map<std::string, OVRemoteValue>& defaultValues) {
  // Each pair takes the single-value path, so a key that is already registered keeps its value and
  // the rest are still added.
  for (const auto& [key, value] : defaultValues)
    AddDefaultValue(key, value);
}
std::int32_t OVRemoteConfig::GetIntValue(const std::string& key) {
  auto* m = OVRemoteConfigManager::Instance();
  // The manager also answers -1 for unknown keys and failed conversions, so callers cannot tell
  // these cases from a stored -1.
  return m ? m->GetIntValue(key) : -1;
}
double OVRemoteConfig::GetDoubleValue(const std::string& key) {
  auto* m = OVRemoteConfigManager::Instance();
  return m ? m->GetDoubleValue(key) : -1.0;
}
float OVRemoteConfig::GetFloat(const std::string& key) {
  auto* m = OVRemoteConfigManager::Instance();
  return m ? m->GetFloat(key) : -1.0f;
}
bool OVRemoteConfig::GetBooleanValue(const std::string& key) {
  auto* m = OVRemoteConfigManager::Instance();
  return m ? m->GetBooleanValue(key) : false;
}
std::string OVRemoteConfig::GetStringValue(const std::string& key) {
  auto* m = OVRemoteConfigManager::Instance();
  return m ? m->GetStringValue(key) : std::string();
}
std::optional<OVRemoteValue> OVRemoteConfig::GetValueByKey(const std::string& key) {
  auto* m = OVRemoteConfigManager::Instance();
  return m ? m->GetValueByKey(key) : std::nullopt;
}
OVModuleCallbacks* OVRemoteConfig::Callbacks() {
  auto* m = OVRemoteConfigManager::Instance();
  // Points into the manager itself, so it must not be kept beyond the manager's life.
  return m ? &m->Callbacks() : nullptr;
}
std::optional<OVABTest> OVRemoteConfig::CurrentABTest() {
  auto* m = OVRemoteConfigManager::Existing();
  return m ? m->CurrentABTest() : std::nullopt;
}
int OVRemoteConfig::PeekInt(const std::string& key, int fallback) {
  auto* m = OVRemoteConfigManager::Existing();
  return m ? m->PeekInt(key, fallback) : fallback;
}

} // namespace Orvane

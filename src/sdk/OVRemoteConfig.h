#pragma once
// The game's way to remote values: a class-wide facade over the one OVRemoteConfigManager. Until the
// launch's fetch settles every key reads its registered default.
//
//   int distance = Orvane::OVRemoteConfig::GetIntValue("SomeKey");
//   bool highValue = Orvane::OVRemoteConfig::GetBooleanValue("HighValueAds");
#include "sdk/OVABTest.h"
#include "sdk/OVModule.h"
#include "sdk/OVRemoteValue.h"

#include <map>
#include <optional>
#include <string>

namespace Orvane {

class OVRemoteConfig final {
public:
  static void AddDefaultValue(const std::string& key, const OVRemoteValue& value);
  static void OverrideDefaultValue(const std::string& key, const OVRemoteValue& value);
  static void AddDefaultValues(const std::map<std::string, OVRemoteValue>& defaultValues);

  static std::int32_t GetIntValue(const std::string& key);
  static double GetDoubleValue(const std::string& key);
  static float GetFloat(const std::string& key);
  static bool GetBooleanValue(const std::string& key);
  static std::string GetStringValue(const std::string& key);
  static std::optional<OVRemoteValue> GetValueByKey(const std::string& key);

  // The manager's callbacks: Initialization (its fetchers start) and OnInitialized (values settled).
  static OVModuleCallbacks* Callbacks();
  static std::optional<OVABTest> CurrentABTest();

  // Without logging and without creating the store (the SDK's own log gate reads "OVLogLevel" here).
  static int PeekInt(const std::string& key, int fallback);
};

} // namespace Orvane

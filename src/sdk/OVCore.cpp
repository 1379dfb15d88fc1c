/*
 * Runs the root module of the SDK and keeps the player's session count and connection dates.
 * OnAwake counts the session, OnStart starts the initialization, and InitializeModule works out
 * the days since earlier launches before it completes. Once OnInitialized is raised,
 * SendStartupAnalytics walks the module tree and reports which modules came up. The count and the
 * dates live in the shared preferences, so they carry over from one launch to the next.
 */
#include "sdk/OVCore.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "sdk/OVAnalytics.h"
#include "sdk/OVCulture.h"
#include "sdk/OVDeviceInfo.h"
#include "sdk/OVRemoteConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Orvane {

void OVMainSettings::Read(const nlohmann::json& json, const std::string& assetName) {
  OVModuleSettings::Read(json, assetName);
  SettingsField::Read(json, "ApiKey", ApiKey, assetName);
  SettingsField::Read(json, "SigningKey", SigningKey, assetName);
  SettingsField::Read(json, "QaModeInEditor", QaModeInEditor, assetName);
  // The level may be given by name or by number; a missing or unknown value leaves the member as
  // it was.
  if (auto it = json.find("LogLevel"); it != json.end()) {
    if (*it == "None" || *it == 0)
      LogLevel = LogLevel::None;
    else if (*it == "Verbose" || *it == 1)
      LogLevel = LogLevel::Verbose;
    else
      Engine::Log::Warn("OV", "settings '{}': LogLevel should be \"None\" or \"Verbose\"", assetName);
  }
}

// Unscaled time keeps this independent of the game's time scale; it counts from the moment
// InitializeCallbacks ran.
double OVCore::playTimeSeconds() const { return app().time().unscaledTime() - m_playTimeStart; }

void OVCore::OnAwake() {
  Engine::Preferences& prefs = Engine::Preferences::Shared();
  // The count comes from a file anyone can edit: it never goes below the first session nor wraps past the
  // largest number it can hold.
  const int stored = prefs.HasKey("CurrentSessionNumber") ? std::max(prefs.GetInt("CurrentSessionNumber"), 0) : 0;
  // A missing key gives session 1, a stored 4 gives 5, and a stored -3 is raised to 0 first and
  // gives 1.
  m_currentSessionNumber = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
  prefs.SetInt("CurrentSessionNumber", m_currentSessionNumber);
  prefs.Save();
}

void OVCore::InitializeCallbacks() {
  OVRemoteConfig::AddDefaultValue("OVLogLevel", 0);
  m_playTimeStart = app().time().unscaledTime();
  // The core waits for every manager, however long they take; each manager has its own watcher.
  InitWithoutTimer();
  // There is no QA console and no SDK popup template in this build; the popups come with the screens.
  m_callbacks.OnInitialized += [this](bool) { SendStartupAnalytics(); };
}

void OVCore::OnStart() {
  // The SDK's popups need the UI event system; the engine keeps at most one per application.
  Engine::UI::EventSystem::Of(app());
  Initialize();
}

std::int32_t OVCore::DaysSince(const std::string& key, std::int64_t now) {
  Engine::Preferences& prefs = Engine::Preferences::Shared();
  // No stored date means no earlier launch to count from, as with "dateLastCo" on the first run.
  if (!prefs.HasKey(key)) return 0;
  std::string stored = prefs.GetString(key);
  // InitializeModule writes the invariant form, so that is tried first; the current culture's form
  // is only for text it cannot read.
  std::optional<std::int64_t> then = ParseInvariantDateTime(stored);
  if (!then) then = OVCulture::Current().ParseDateTime(stored);
  if (!then) {
    LogWarning("\"" + key + "\" holds \"" + stored + "\", which is not a date; counting 0 days.");
    return 0;
  }
  // Counts full spans of 86400 seconds, not calendar days: 80000 seconds give 0 and 90000 give 1.
  return static_cast<std::int32_t>((now - *then) / 86400);
}

void OVCore::InitializeModule() {
  Engine::Preferences& prefs = Engine::Preferences::Shared();
  const std::int64_t now = Engine::Clock::LocalNow();
  const std::string nowText = FormatInvariantDateTime(now);
  // The absence of this key is what marks a first launch, so it must be tested before the date is
  // written.
  if (!prefs.HasKey("dateFirstCo")) {
    m_isFirstConnection = true;
    prefs.SetString("dateFirstCo", nowText);
    Log("Save Date First Connection : " + nowText);
  }
  m_daysSinceFirstConnection = DaysSince("dateFirstCo", now);
  // Must be read before "dateLastCo" is overwritten below, or the result would be 0 at every
  // launch.
  m_daysSinceLastConnection = DaysSince("dateLastCo", now);
  prefs.SetString("dateLastCo", nowText);
  prefs.Save();
  Log("Day since first connection : " + std::to_string(m_daysSinceFirstConnection));
  Log("Day since last connection : " + std::to_string(m_daysSinceLastConnection));
  Log("Session #: " + std::to_string(m_currentSessionNumber));

  // Sent on the first launch only, since "dateFirstCo" exists from then on.
  if (m_isFirstConnection) {
    OVDeviceInfo device = OVDeviceInfo::Collect();
    OVCustomFields fields = {
        {"Type", device.type},
        {"Model", device.model},
        {"Name", device.name},
        {"SystemMemory", static_cast<std::int64_t>(device.systemMemoryMB)},
        {"GraphicsMemory", static_cast<std::int64_t>(device.graphicsMemoryMB)},
        {"ProcessorCount", static_cast<std::int64_t>(device.processorCount)},
        {"ProcessorFrequency", static_cast<std::int64_t>(device.processorFrequencyMHz)},
    };
    OVAnalytics::NewDesignEvent("HardwareInfo", fields, 0);
  }
  InitializationComplete(true);
}

void OVCore::SendStartupAnalytics() {
  OVCustomFields fields;
  std::vector<std::string> seen;
  // A lambda cannot name itself, so it receives itself as `self` to recurse; a parent is listed
  // before its children.
  auto add = [&](auto&& self, OVModule& module) -> void {
    const OVModuleInfo& info = module.ModuleInfo();
    // A module with no Id, or with one already seen, adds no field, but its children are still
    // visited. For a repeated Id the first module found counts; version 1.2 of an initialized
    // module is reported as "1.2:True".
    if (!info.Id.empty() && std::find(seen.begin(), seen.end(), info.Id) == seen.end()) {
      seen.push_back(info.Id);
      fields.emplace_back(info.Id, info.Version + ":" + (module.IsInitialized() ? "True" : "False"));
    }
    for (OVModule* child : module.SubModules())
      self(self, *child);
  };
  add(add, *this);
  OVAnalytics::NewDesignEvent("SDKLoadComplete", fields, 0);
}

} // namespace Orvane

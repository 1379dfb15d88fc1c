/*
 * Holds the options of the run, creates the SDK's modules and answers launch questions from the
 * core. SetRunOptions replaces the whole set of options, and RunOptions hands out a reference to
 * that same object. The query methods look for an existing core and fall back to false or 0
 * without one, so those answers can also mean that the core is not there yet.
 */
#include "sdk/OrvaneSDK.h"

#include "engine/platform/HttpClient.h"
#include "engine/platform/Reachability.h"
#include "engine/runtime/Application.h"
#include "sdk/ExampleRemoteConfigABtests.h"
#include "sdk/OVAnalyticsManager.h"
#include "sdk/OVAttributionManager.h"
#include "sdk/OVConsentManager.h"
#include "sdk/OVCore.h"
#include "sdk/OVFirebase.h"
#include "sdk/OVGameAnalytics.h"
#include "sdk/OVInGameAdsManager.h"
#include "sdk/OVKVRemoteConfig.h"
#include "sdk/OVKVRemoteConfigNetworkAttribution.h"
#include "sdk/OVMediationManager.h"
#include "sdk/OVRemoteConfigManager.h"

namespace Orvane {
namespace {
OVRunOptions& Options() {
  // A function-local static is built on first use, so the options can be set before anything else
  // in the SDK exists.
  static OVRunOptions options;
  return options;
}
} // namespace

void OrvaneSDK::SetRunOptions(OVRunOptions options) { Options() = std::move(options); }
const OVRunOptions& OrvaneSDK::RunOptions() { return Options(); }

std::optional<OVRewardedMode> OrvaneSDK::ParseRewardedMode(const std::string& text) {
  // The match is exact and case-sensitive: "Always" gives nullopt, which leaves the caller to
  // choose between an error and a default.
  if (text == "always") return OVRewardedMode::Always;
  if (text == "never") return OVRewardedMode::Never;
  if (text == "fail") return OVRewardedMode::Fail;
  if (text == "simulated") return OVRewardedMode::Simulated;
  return std::nullopt;
}

void OrvaneSDK::CreateModuleTree() {
  // The HTTP client joins the frame loop here, at a scene load, rather than on the first request: a request
  // made from inside another engine system's step must not add a system while the loop walks them.
  if (Engine::Application* app = Engine::Application::Current()) Engine::HttpClient::For(*app);
  // The order of these calls is the start order: the core comes first, then the remote
  // configuration and its fetchers, ahead of the analytics, ad and consent modules.
  OVCore::Instance();
  OVRemoteConfigManager::Instance();
  OVKVRemoteConfig::Instance();
  OVKVRemoteConfigNetworkAttribution::Instance();
  OVAnalyticsManager::Instance();
  OVFirebase::Instance();
  OVGameAnalytics::Instance();
  OVMediationManager::Instance();
  OVAttributionManager::Instance();
  OVInGameAdsManager::Instance();
  OVConsentManager::Instance();
  ExampleRemoteConfigABtests::FindOrCreate();
}

OVModuleCallbacks* OrvaneSDK::Callbacks() {
  // Asks for the core through Instance, unlike the queries below, which use Existing; the result
  // can still be null and callers must check it.
  OVCore* core = OVCore::Instance();
  return core ? &core->Callbacks() : nullptr;
}

bool OrvaneSDK::IsInitialized() {
  OVCore* core = OVCore::Existing();
  return core && core->IsInitialized();
}

bool OrvaneSDK::IsFirstConnection() {
  OVCore* core = OVCore::Existing();
  return core && core->isFirstConnection();
}

bool OrvaneSDK::IsConnectedToInternet() { return Engine::Reachability::IsReachable(); }

std::int32_t OrvaneSDK::DaysSinceFirstCo() {
  OVCore* core = OVCore::Existing();
  return core ? core->daysSinceFirstConnection() : 0;
}

std::int32_t OrvaneSDK::DaysSinceLastCo() {
  OVCore* core = OVCore::Existing();
  return core ? core->daysSinceLastConnection() : 0;
}

std::int32_t OrvaneSDK::CurrentSessionNumber() {
  OVCore* core = OVCore::Existing();
  return core ? core->currentSessionNumber() : 0;
}

} // namespace Orvane

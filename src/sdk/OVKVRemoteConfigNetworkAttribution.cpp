/*
 * Fetches the A/B-test configuration anew, with the attribution in the query, each time that
 * attribution changes, then reports the resulting cohort as a tracked event. A change is stored,
 * turned into a query string and handed to the base class's FetchData; OnFetched tells the
 * listeners before it looks up the current test in the store. The initialisation step sends no
 * request itself: it only checks the event token and notes the launch.
 */
#include "sdk/OVKVRemoteConfigNetworkAttribution.h"

#include "sdk/OVRemoteConfigManager.h"

#include <nlohmann/json.hpp>

namespace Orvane {

void OVKVRemoteConfigNetworkAttributionSettings::Read(const nlohmann::json& json, const std::string& assetName) {
  OVModuleSettings::Read(json, assetName);
  SettingsField::Read(json, "AttributionEventToken", AttributionEventToken, assetName);
}

std::string OVKVRemoteConfigNetworkAttribution::UrlEncode(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because the byte is shifted into an index: é in UTF-8 is the bytes C3 A9 and becomes
  // %C3%A9, while a negative signed char would index before the table.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string OVKVRemoteConfigNetworkAttribution::AttributionQuery(const OVAttributionData& data) {
  // The network carries the question mark and the other keys start with an ampersand, so without
  // it there is no query. Network "A B" and creative "x" alone give ?network=A%20B&creative=x.
  if (data.network.empty()) return {};
  std::string query = "?network=" + UrlEncode(data.network);
  const std::pair<const char*, const std::string*> optional[] = {
      {"&campaign=", &data.campaign},       {"&adgroup=", &data.adgroup},           {"&creative=", &data.creative},
      {"&trackerName=", &data.trackerName}, {"&trackerToken=", &data.trackerToken},
  };
  for (const auto& [key, value] : optional)
    if (!value->empty()) query += key + UrlEncode(*value);
  return query;
}

void OVKVRemoteConfigNetworkAttribution::InitializeCallbacks() {
  Engine::Ref<OVKVRemoteConfigNetworkAttribution> self(this);
  m_subscription = OVAttributionManager::onAttributionChanged.Subscribe([self](const OVAttributionData& data) {
    if (auto* m = self.Get()) m->OnAttributionChanged(data);
  });
}

// Also reached through Clear when the remote switch is off, so a switched-off module stops
// fetching.
void OVKVRemoteConfigNetworkAttribution::ClearInitialization() {
  OVAttributionManager::onAttributionChanged.Unsubscribe(m_subscription);
  m_subscription = 0;
}

void OVKVRemoteConfigNetworkAttribution::InitializeModule() {
  const auto* settings = Settings();
  if (!settings || settings->AttributionEventToken.empty()) {
    LogError("AttributionEventToken is not set in settings");
    InitializationComplete(false);
    return;
  }
  NoteLaunch();
  InitializationComplete(true);
}

void OVKVRemoteConfigNetworkAttribution::OnAttributionChanged(const OVAttributionData& data) {
  m_attribution = data;
  std::string query = AttributionQuery(data);
  if (query.empty()) Log("No network info");
  Engine::Ref<OVKVRemoteConfigNetworkAttribution> self(this);
  FetchData(
      [self](bool success) {
        if (auto* m = self.Get()) m->OnFetched(success);
      },
      query);
}

// Runs after a failed fetch too: the cohort is reported whenever the store has a current test.
void OVKVRemoteConfigNetworkAttribution::OnFetched(bool success) {
  OnDataFetched.Raise(success);
  OVRemoteConfigManager* store = OVRemoteConfigManager::Existing();
  if (!store || !store->CurrentABTest()) return;
  const std::string& name = store->CurrentABTest()->Name;
  Log("Send current AB Test to Adjust: " + name);
  const auto* settings = Settings();
  OVAttributionManager::TrackEvent(settings ? settings->AttributionEventToken : std::string(), {{"ua_cohort", name}});
}

} // namespace Orvane

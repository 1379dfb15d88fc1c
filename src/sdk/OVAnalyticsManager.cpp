/*
 * Fans each analytics event out to the child modules that can take it. The three Send methods
 * share one pattern: collect the services, call them in the order of the module tree, and turn an
 * exception into a critical log line so that it does not reach the game code that reported the
 * event.
 */
#include "sdk/OVAnalyticsManager.h"

#include "sdk/OVCore.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace Orvane {

void OVAnalyticsSettings::Read(const nlohmann::json& json, const std::string& assetName) {
  OVModuleSettings::Read(json, assetName);
  SettingsField::Read(json, "JournalMaxBytes", JournalMaxBytes, assetName);
}

OVModule* OVAnalyticsManager::FindParent() { return OVCore::Instance(); }

// The list is rebuilt from the children for every event, so a module added later is picked up
// without registration; children that do not implement OVAnalyticsService are skipped.
std::vector<OVAnalyticsService*> OVAnalyticsManager::Services() const {
  std::vector<OVAnalyticsService*> out;
  for (OVModule* child : SubModules())
    if (auto* service = dynamic_cast<OVAnalyticsService*>(child)) out.push_back(service);
  return out;
}

void OVAnalyticsManager::SendDesignEvent(const OVDesignEvent& event) {
  // One try surrounds the whole loop: when a service throws, those after it do not get this event.
  try {
    for (OVAnalyticsService* s : Services())
      s->SendDesignEvent(event);
  } catch (const std::exception& e) {
    LogCritical("An exception was raised while sending Design Event :" + ExceptionText(e.what()));
  }
}

void OVAnalyticsManager::SendProgressionEvent(const OVProgressionEvent& event) {
  try {
    for (OVAnalyticsService* s : Services())
      s->SendProgressionEvent(event);
  } catch (const std::exception& e) {
    LogCritical("An exception was raised while sending Progression Event :" + ExceptionText(e.what()));
  }
}

void OVAnalyticsManager::SendAdEvent(const OVAdEvent& event) {
  try {
    for (OVAnalyticsService* s : Services())
      s->SendAdEvent(event);
  } catch (const std::exception& e) {
    LogCritical("An exception was raised while sending Ad Event :" + ExceptionText(e.what()));
  }
}

} // namespace Orvane

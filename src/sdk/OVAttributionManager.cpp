/*
 * Places the attribution module under the core and announces tracked events, logging them on the
 * way.
 */
#include "sdk/OVAttributionManager.h"

#include "sdk/OVCore.h"

namespace Orvane {

OVModule* OVAttributionManager::FindParent() { return OVCore::Instance(); }

void OVAttributionManager::TrackEvent(const std::string& token,
                                      const std::vector<std::pair<std::string, std::string>>& parameters) {
  if (OVAttributionManager* m = Instance()) {
    std::string text;
    for (const auto& [k, v] : parameters)
      text += " " + k + "=" + v;
    m->Log("Attribution event " + token + text);
  }
  // Raised outside the check above, so listeners hear the event even when no manager exists.
  onEventTracked.Raise(token, parameters);
}

} // namespace Orvane

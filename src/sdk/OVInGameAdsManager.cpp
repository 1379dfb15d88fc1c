/*
 * Places the in-game ads module directly under the root module.
 */
#include "sdk/OVInGameAdsManager.h"

#include "sdk/OVCore.h"

namespace Orvane {

OVModule* OVInGameAdsManager::FindParent() { return OVCore::Instance(); }

} // namespace Orvane

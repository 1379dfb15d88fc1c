/*
 * Places the consent module under the core in the tree.
 */
#include "sdk/OVConsentManager.h"

#include "sdk/OVCore.h"

namespace Orvane {

OVModule* OVConsentManager::FindParent() { return OVCore::Instance(); }

} // namespace Orvane

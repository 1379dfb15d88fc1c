/*
 * Passes the game's rewarded-video requests on to the mediation manager and keeps no state of its
 * own. Without a manager nothing is ready and a request is answered with false during the call;
 * without settings the ad unit id is an empty string and the request still goes on to the manager.
 */
#include "sdk/OVMediation.h"

#include "sdk/OVMediationManager.h"

namespace Orvane {

bool OVMediation::IsRewardedReady() {
  OVMediationManager* m = OVMediationManager::Instance();
  return m && m->IsRewardedReady();
}

void OVMediation::ShowRewarded(RewardedCallback rewardedCallback, const std::string& placement) {
  const OVMediationSettings* s = OVMediationManager::Settings();
  ShowRewardedWithId(s ? s->DefaultRewardedAdUnitId : std::string(), std::move(rewardedCallback), placement);
}

void OVMediation::ShowRewardedWithId(const std::string& adUnitId, RewardedCallback rewardedCallback,
                                     const std::string& placement) {
  OVMediationManager* m = OVMediationManager::Instance();
  if (!m) {
    // No application is running: there is no later frame to answer on.
    if (rewardedCallback) rewardedCallback(false);
    return;
  }
  m->ShowRewarded(adUnitId, std::move(rewardedCallback), placement);
}

std::string OVMediation::HighValueRewardedAdUnitId() {
  const OVMediationSettings* s = OVMediationManager::Settings();
  return s ? s->HighValueRewardedAdUnitId : std::string();
}

} // namespace Orvane

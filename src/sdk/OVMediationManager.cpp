/*
 * Runs rewarded-video requests through a provider and lets each request's callback run no more
 * than once, however the attempt ends. A shown video is answered through the handler given to the
 * provider; a refused or throwing attempt is queued and answered from Update. OnAwake builds the
 * provider before InitializeModule starts it, and Update drives it each frame.
 */
#include "sdk/OVMediationManager.h"

#include "engine/runtime/Application.h"
#include "sdk/OVAnalytics.h"
#include "sdk/OVCore.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Orvane {

void OVMediationSettings::Read(const nlohmann::json& json, const std::string& assetName) {
  OVModuleSettings::Read(json, assetName);
  SettingsField::Read(json, "DefaultRewardedAdUnitId", DefaultRewardedAdUnitId, assetName);
  SettingsField::Read(json, "HighValueRewardedAdUnitId", HighValueRewardedAdUnitId, assetName);
  SettingsField::Read(json, "LoadDelaySeconds", LoadDelaySeconds, assetName);
  SettingsField::Read(json, "VideoSeconds", VideoSeconds, assetName);
}

OVModule* OVMediationManager::FindParent() { return OVCore::Instance(); }

void OVMediationManager::OnAwake() {
  // The creation step stops before this call when BaseSettings() is null, so the settings are used
  // here without a check.
  const OVMediationSettings* s = Settings();
  m_provider = std::make_unique<OVSimulatedRewardedProvider>(OrvaneSDK::RunOptions().rewarded, s->LoadDelaySeconds,
                                                             s->VideoSeconds);
}

void OVMediationManager::InitializeModule() {
  if (m_provider) m_provider->Initialize();
  InitializationComplete(true);
}

bool OVMediationManager::IsRewardedReady() const { return m_provider && m_provider->IsReady(); }

void OVMediationManager::AnswerLater(RewardedCallback callback, const std::string& placement, bool rewarded) {
  m_answers.push_back({std::move(callback), placement, rewarded});
}

void OVMediationManager::ShowRewarded(const std::string& adUnitId, RewardedCallback callback,
                                      const std::string& placement) {
  // One answer per request, however the request ends.
  auto answered = std::make_shared<bool>(false);
  // The provider's handler and the failure queue hold copies of this function that share one flag
  // through the pointer. If Show keeps its handler and then throws, the first answer wins and a
  // later one is dropped.
  RewardedCallback once = [callback = std::move(callback), answered](bool rewarded) {
    if (*answered) return;
    *answered = true;
    if (callback) callback(rewarded);
  };
  bool shown = false;
  try {
    if (m_provider) {
      std::string unit = adUnitId;
      shown = m_provider->Show(unit, [this, once, placement](bool rewarded) {
        if (rewarded)
          OVAnalytics::NewAdEvent(OVAdAction::RewardReceived, OVAdType::RewardedVideo, "Simulated", placement);
        Log(std::string("Rewarded video closed, ") + (rewarded ? "reward earned." : "no reward."));
        once(rewarded);
      });
    }
  } catch (const std::exception& e) {
    LogCritical("An exception was raised while Showing Rewarded Ad :" + ExceptionText(e.what()));
    shown = false;
  }
  if (shown) {
    OVAnalytics::NewAdEvent(OVAdAction::Show, OVAdType::RewardedVideo, "Simulated", placement);
    Log("Showing a rewarded video of " + adUnitId + " (" + placement + ").");
    return;
  }
  OVAnalytics::NewAdEvent(OVAdAction::FailedShow, OVAdType::RewardedVideo, "Simulated", placement);
  LogWarning("No rewarded video could be shown (" + placement + ").");
  AnswerLater(std::move(once), placement, false);
}

void OVMediationManager::Update() {
  // Unscaled time keeps the provider's clock going while a paused game holds its time scale at
  // zero.
  if (m_provider) m_provider->Update(app().time().unscaledDeltaTime());
  if (m_answers.empty()) return;
  // The list is taken over before the first call, because a callback may ask for another video. If
  // that request fails too, its answer lands in the emptied m_answers and waits for the next
  // Update instead of growing the vector under this loop.
  std::vector<PendingAnswer> answers = std::move(m_answers);
  m_answers.clear();
  for (auto& a : answers)
    a.callback(a.rewarded);
}

} // namespace Orvane

#pragma once
// The ad-mediation manager ("Mediation"). Of the mediation platform the game uses only rewarded videos: the
// manager forwards requests to its provider and guarantees each request exactly one answer, after the video
// has closed, and never during the call that asked (callers pause the game right after asking).
#include "sdk/OVModuleAbstract.h"
#include "sdk/OVRewardedProvider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane {

struct OVMediationSettings : OVModuleSettings {
  std::string DefaultRewardedAdUnitId;
  std::string HighValueRewardedAdUnitId; // 16 lowercase hexadecimal digits
  double LoadDelaySeconds = 2.0;
  double VideoSeconds = 3.0;
  void Read(const nlohmann::json& json, const std::string& assetName) override;
};

class OVMediationManager final : public OVModuleAbstract<OVMediationManager, OVMediationSettings> {
public:
  static constexpr const char* ClassName = "OVMediationManager";
  static constexpr const char* SettingsAssetName = "OVMediationSettings";
  using RewardedCallback = std::function<void(bool rewarded)>;

  std::string EventName() const override { return "Mediation"; }
  std::string RemoteConfigKey() const override { return "OVMediation"; }

  bool IsRewardedReady() const;
  void ShowRewarded(const std::string& adUnitId, RewardedCallback callback, const std::string& placement);

  // Replaces the provider (before initialisation; tests).
  void SetProvider(std::unique_ptr<OVRewardedProvider> provider) { m_provider = std::move(provider); }
  OVRewardedProvider* provider() const { return m_provider.get(); }

protected:
  OVModule* FindParent() override;
  void OnAwake() override;
  void InitializeModule() override;
  void Update() override;

private:
  struct PendingAnswer {
    RewardedCallback callback;
    std::string placement;
    bool rewarded = false;
  };
  void AnswerLater(RewardedCallback callback, const std::string& placement, bool rewarded);
  std::unique_ptr<OVRewardedProvider> m_provider;
  std::vector<PendingAnswer> m_answers; // failures, answered on the next frame
};

} // namespace Orvane

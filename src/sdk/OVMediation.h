#pragma once
// The game's way to rewarded videos. The callback runs exactly once per request, after the video has closed:
// true when the player earned the reward, false otherwise (also when no video could be shown).
//
//   if (OVMediation::IsRewardedReady())
//     OVMediation::ShowRewarded([](bool rewarded) { ... }, "default");
#include <functional>
#include <string>

namespace Orvane {

class OVMediation final {
public:
  using RewardedCallback = std::function<void(bool rewarded)>;

  static bool IsRewardedReady();
  static void ShowRewarded(RewardedCallback rewardedCallback, const std::string& placement);
  static void ShowRewardedWithId(const std::string& adUnitId, RewardedCallback rewardedCallback,
                                 const std::string& placement);
  // The ad unit that the remote switch "HighValueAds" asks for.
  static std::string HighValueRewardedAdUnitId();
};

} // namespace Orvane

#pragma once
// The class-wide face of the SDK: launch facts from the core (session number, first connection, days since
// the first and last connection), its callbacks, and the options a run was started with.
#include "sdk/OVModule.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Scene;
}

namespace Orvane {

// How the simulated rewarded-video provider behaves for a run.
enum class OVRewardedMode {
  Simulated, // a video loads after a delay, plays a few seconds and rewards
  Always,    // always ready, always rewards
  Never,     // never ready; every request fails
  Fail,      // ready, but showing fails
};

struct OVRunOptions {
  std::string remoteConfigUrl;                 // replaces the settings' A/B-test API address when not empty
  std::optional<std::string> signingKey;       // replaces the settings' signing key when given
  std::string caFile;                          // an extra certificate authority for the HTTPS checks
  std::optional<double> requestTimeoutSeconds; // replaces the settings' A/B-test request time-out (slow links, tests)
  OVRewardedMode rewarded = OVRewardedMode::Simulated;
};

class OrvaneSDK final {
public:
  static void SetRunOptions(OVRunOptions options);
  static const OVRunOptions& RunOptions();
  // "always", "never", "fail" (and "simulated"); nullopt for anything else.
  static std::optional<OVRewardedMode> ParseRewardedMode(const std::string& text);

  // Creates the module tree (kept across scene loads) in the order the SDK starts it. It initialises itself
  // before its first frame.
  static void CreateModuleTree();

  static OVModuleCallbacks* Callbacks();
  static bool IsInitialized();
  static bool IsFirstConnection();
  static bool IsConnectedToInternet();
  static std::int32_t DaysSinceFirstCo();
  static std::int32_t DaysSinceLastCo();
  static std::int32_t CurrentSessionNumber();
};

} // namespace Orvane

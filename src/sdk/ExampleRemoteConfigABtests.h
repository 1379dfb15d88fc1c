#pragma once
// Two game switches that come from the analytics platform's remote configuration rather than from the
// A/B-test store: the club house's random-character button and the rewarded-upgrade button. Both stay off
// until the launch's fetch has been copied in; screens read them when they are shown. One instance, kept
// across scene loads; a second copy removes itself.
#include "engine/core/Component.h"
#include "sdk/OVPlatformRemoteConfig.h"

namespace Orvane {

class ExampleRemoteConfigABtests final : public Engine::Component {
public:
  bool ShowRondomChar = false;
  bool ShowUpgrade = false;
  bool isFirebaseInitialized = false; // the fetch has settled, one way or another

  static ExampleRemoteConfigABtests* Current();
  static ExampleRemoteConfigABtests* FindOrCreate();
  // Asked by the analytics module once it has checked its dependencies.
  static void RequestInitialize();

  // Once per launch: defaults, then a fetch that settles on a later frame.
  void Initialize();
  // How the fetch ended and what the service says of it (steps after the fetch).
  void OnFetchEnded(OVPlatformRemoteConfig::TaskEnd end, const OVPlatformRemoteConfig::FetchInfo& info);

  OVPlatformRemoteConfig& service() { return m_service; }

  void Awake() override;
  void OnDestroy() override;

private:
  Engine::Routine Fetch();
  OVPlatformRemoteConfig m_service;
  bool m_initialized = false;
};

} // namespace Orvane

#pragma once
// The ad-mediation platform's rewarded videos, as the mediation manager sees them. This build has no such
// platform: OVSimulatedRewardedProvider stands in for it (a video loads after a delay and "plays" for a few
// seconds of real time).
#include "sdk/OrvaneSDK.h"

#include <functional>
#include <string>

namespace Orvane {

class OVRewardedProvider {
public:
  using Closed = std::function<void(bool rewarded)>;
  virtual ~OVRewardedProvider() = default;
  virtual void Initialize() = 0; // starts loading the first video
  virtual bool IsReady() const = 0;
  // Starts a video of `adUnitId`. True: `closed` will be called once when it closes. False: nothing is shown
  // and `closed` is never called.
  virtual bool Show(const std::string& adUnitId, Closed closed) = 0;
  // Real (unscaled) time passing: the game's clock stops while a video plays.
  virtual void Update(double realSeconds) = 0;
};

class OVSimulatedRewardedProvider final : public OVRewardedProvider {
public:
  OVSimulatedRewardedProvider(OVRewardedMode mode, double loadSeconds, double videoSeconds)
      : m_mode(mode), m_loadSeconds(loadSeconds), m_videoSeconds(videoSeconds) {}

  void Initialize() override;
  bool IsReady() const override;
  bool Show(const std::string& adUnitId, Closed closed) override;
  void Update(double realSeconds) override;

  bool playing() const { return static_cast<bool>(m_closed); }
  const std::string& lastAdUnitId() const { return m_lastAdUnitId; }

private:
  enum class State { Idle, Loading, Ready, Playing };
  OVRewardedMode m_mode;
  double m_loadSeconds;
  double m_videoSeconds;
  State m_state = State::Idle;
  double m_timer = 0;
  Closed m_closed;
  std::string m_lastAdUnitId;
};

} // namespace Orvane

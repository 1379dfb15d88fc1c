/*
 * Simulates rewarded videos with one timer and a state that goes from Idle through Loading and
 * Ready to Playing and back, driven by Update. Show needs a ready video and keeps the callback
 * until the video's time is up.
 */
#include "sdk/OVRewardedProvider.h"

namespace Orvane {

void OVSimulatedRewardedProvider::Initialize() {
  if (m_state != State::Idle) return;
  m_state = m_mode == OVRewardedMode::Always ? State::Ready : State::Loading;
  m_timer = 0;
}

bool OVSimulatedRewardedProvider::IsReady() const { return m_mode != OVRewardedMode::Never && m_state == State::Ready; }

bool OVSimulatedRewardedProvider::Show(const std::string& adUnitId, Closed closed) {
  if (!IsReady() || m_mode == OVRewardedMode::Fail) return false;
  m_lastAdUnitId = adUnitId;
  m_state = State::Playing;
  m_timer = 0;
  m_closed = std::move(closed);
  return true;
}

void OVSimulatedRewardedProvider::Update(double realSeconds) {
  m_timer += realSeconds;
  if (m_state == State::Loading && m_timer >= m_loadSeconds) {
    m_state = State::Ready;
  } else if (m_state == State::Playing && m_timer >= m_videoSeconds) {
    // The next video loads while the player collects the reward.
    m_state = m_mode == OVRewardedMode::Always ? State::Ready : State::Loading;
    m_timer = 0;
    // The member is emptied before the call, so playing() is already false inside the callback and
    // a new Show made there keeps its own callback.
    Closed closed = std::move(m_closed);
    m_closed = nullptr;
    closed(true);
  }
}

} // namespace Orvane

// The game's one rewarded-video path: the game stops (time scale 0) under the processing popup until the
// video's outcome arrives, and the screen that asked hears Rewarded or Failed exactly once: also when the
// mediation reports twice, reports while the request is still being made, or never reports at all (after
// m_videoTimeoutSeconds of real time the request counts as failed and a later report is ignored).
#include "app/MainSceneManager.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/runtime/Application.h"
#include "screens/main/MainSceneUIManager.h"
#include "sdk/OVMediation.h"
#include "sdk/OVRemoteConfig.h"
#include "ui/UIManager.h"

namespace Quillo::Scene {

namespace {
constexpr const char* Placement = "default";
} // namespace

bool MainSceneManager::ShowRewardedVideo(std::function<void(Screens::RewardedVideoEvent)> adEvent) {
  if (!CanWatchRewardedVideo()) return false;
  if (m_videoCallback) {
    // One video at a time: a second request while one is pending is refused, so nothing is paid for twice.
    Engine::Log::Info("ads", "MainSceneManager: a rewarded video is already pending; request refused");
    return false;
  }
  const std::uint64_t request = ++m_videoRequest;
  m_videoCallback = adEvent ? std::move(adEvent) : [](Screens::RewardedVideoEvent) {};
  app().time().timeScale = 0;
  m_ui->OpenProcessingPopup(Engine::Localization::Shared().GetTerm("ad_loading"));
  const bool highValue = m_host ? (m_host->highValueAds && m_host->highValueAds())
                                : Orvane::OVRemoteConfig::GetBooleanValue("HighValueAds");
  m_videoWatchdog = StartRoutine(VideoWatchdog(request, m_videoTimeoutSeconds));

  // An outcome reported while the request is still being made waits for the next frame, so the caller
  // always hears `true` first and the outcome after.
  auto requesting = std::make_shared<bool>(true);
  std::weak_ptr<bool> alive = m_alive;
  auto closed = [this, alive, request, requesting](bool rewarded) {
    const auto living = alive.lock();
    if (!living || !*living) return;
    if (*requesting) {
      StartRoutine([](MainSceneManager* self, std::uint64_t id, bool outcome) -> Engine::Routine {
        co_await Engine::NextFrame();
        self->DeliverVideo(id, outcome);
      }(this, request, rewarded));
      return;
    }
    DeliverVideo(request, rewarded);
  };
  if (m_host) {
    if (m_host->showVideo)
      m_host->showVideo(highValue, closed);
    else
      closed(false);
  } else if (highValue) {
    Orvane::OVMediation::ShowRewardedWithId(Orvane::OVMediation::HighValueRewardedAdUnitId(), closed, Placement);
  } else {
    Orvane::OVMediation::ShowRewarded(closed, Placement);
  }
  *requesting = false;
  return true;
}

void MainSceneManager::DeliverVideo(std::uint64_t request, bool rewarded) {
  if (request != m_videoRequest || !m_videoCallback) return; // a late or a second report
  auto callback = std::move(m_videoCallback);
  m_videoCallback = nullptr;
  if (m_videoWatchdog) StopRoutine(m_videoWatchdog);
  m_videoWatchdog = {};
  app().time().timeScale = 1;
  callback(rewarded ? Screens::RewardedVideoEvent::Rewarded : Screens::RewardedVideoEvent::Failed);
  if (m_ui) m_ui->CloseProcessingPopup();
}

Engine::Routine MainSceneManager::VideoWatchdog(std::uint64_t request, double seconds) {
  co_await Engine::WaitForSecondsRealtime(seconds);
  if (request != m_videoRequest || !m_videoCallback) co_return;
  Engine::Log::Warn("ads", "MainSceneManager: the rewarded video never reported; counted as failed");
  m_videoWatchdog = {};
  DeliverVideo(request, false);
}

} // namespace Quillo::Scene

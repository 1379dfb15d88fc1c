#include "sdk/QP_QuietObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Application.h"
#include "sdk/OrvaneSDK.h"
#include "sdk/QP_Version.h"

#include <memory>

namespace Orvane {
namespace {
Engine::Ref<QP_QuietObject>& Slot() {
  static Engine::Ref<QP_QuietObject> slot;
  return slot;
}
} // namespace

QP_QuietObject* QP_QuietObject::instance() { return Slot().Get(); }

QP_QuietObject* QP_QuietObject::FindOrCreate() {
  if (auto* existing = instance()) return existing;
  Engine::Application* app = Engine::Application::Current();
  if (!app) return nullptr;
  Engine::GameObject& object = app->scenes().persistentScene().CreateObject("QP_QuietObject");
  return &object.AddComponent<QP_QuietObject>();
}

std::string QP_QuietObject::StoreAddress() {
  std::string configured = Engine::Preferences::Shared().GetString(StoreAddressKey);
  if (!configured.empty() && Engine::Browser::IsAcceptable(configured)) return configured;
  if (!configured.empty())
    Engine::Log::Warn("quiet", "the store address '{}' is not an http(s) address; the default is used", configured);
  return "https://play.google.com/store/apps/details?id=" + Engine::SystemInfo::ApplicationIdentifier();
}

void QP_QuietObject::Awake() {
  if (instance() && instance() != this) {
    Engine::GameObject::Destroy(&gameObject());
    return;
  }
  Slot() = this;
  gameObject().DontDestroyOnLoad();
}

void QP_QuietObject::OnDestroy() {
  if (m_request) {
    if (Engine::Application* app = Engine::Application::Current()) Engine::HttpClient::For(*app).Cancel(m_request);
    m_request = 0;
  }
  if (instance() == this) Slot().Reset();
}

void QP_QuietObject::Init(bool forceInternet, bool forceUpdate, const std::string& remoteVersion) {
  if (m_initialized || destroyed()) return;
  m_initialized = true;
  forceInternetValue = forceInternet;
  forceUpdateValue = forceUpdate;
  if (forceInternet) StartRoutine(Checks(check_internet_each_5sc));
  if (forceUpdate) {
    m_remoteVersion = remoteVersion;
    RunVersionCheck();
  }
}

void QP_QuietObject::SetApplicationVersion(const std::string& version) {
  m_applicationVersion = version;
  RunVersionCheck();
}

void QP_QuietObject::RunVersionCheck() {
  if (m_versionChecked || !m_remoteVersion || m_applicationVersion.empty()) return;
  m_versionChecked = true;
  std::optional<std::string> remote = QP_Version::Accept(*m_remoteVersion);
  if (!remote) {
    Engine::Log::Warn("quiet", "QP_Version: \"app_version\" '{}' is not a version; no update is asked",
                      *m_remoteVersion);
    return;
  }
  const int result = QP_Version::Compare(m_applicationVersion, *remote);
  Engine::Log::Info("quiet", "QP_Version: {}", result);
  if (result < 0 && !m_updateOpen) {
    m_updateOpen = true;
    onUpdatePopup.Raise();
  }
}

void QP_QuietObject::OpenStore() {
  const std::string address = StoreAddress();
  if (!Engine::Browser::Open(address)) Engine::Log::Warn("quiet", "the store page '{}' could not be opened", address);
}

void QP_QuietObject::StartCheck(std::function<void(bool)> done) {
  ++m_checksStarted;
  if (checker) {
    checker(std::move(done));
    return;
  }
  if (!Engine::Reachability::IsReachable()) {
    done(false);
    return;
  }
  Engine::HttpRequest request;
  request.url = checkAddress.empty() ? Engine::Preferences::Shared().GetString(CheckAddressKey, DefaultCheckAddress)
                                     : checkAddress;
  // The check's own 5 s limit runs on the game's unscaled clock (below); the transfer's wall-clock limit is
  // only a backstop.
  request.timeoutSeconds = CheckTimeoutSeconds + 1;
  request.connectTimeoutSeconds = CheckTimeoutSeconds;
  request.maxResponseBytes = 64 * 1024;
  request.extraCaFile = !extraCaFile.empty() ? extraCaFile : OrvaneSDK::RunOptions().caFile; // --ca-file
  Engine::Ref<QP_QuietObject> self(this);
  m_request =
      Engine::HttpClient::For(app()).Send(std::move(request), [self, done](const Engine::HttpResponse& response) {
        if (QP_QuietObject* me = self.Get()) me->m_request = 0;
        if (response.error != Engine::HttpResponse::Error::None)
          Engine::Log::Info("quiet", "connection check: {}", response.Describe());
        done(response.error == Engine::HttpResponse::Error::None);
      });
}

Engine::Routine QP_QuietObject::Checks(bool loop) {
  // One routine for the whole schedule: with the loop, each round waits 5 s and checks; a failed first attempt
  // is retried once 5 s later before the popup is asked for.
  do {
    if (loop) co_await Engine::WaitForSecondsRealtime(RecheckSeconds);
    for (int attempt = 0;; ++attempt) {
      // The answer lands here whenever it comes; a check that outlives its time-out is dropped.
      auto answer = std::make_shared<std::optional<bool>>();
      StartCheck([answer](bool connected) {
        if (!answer->has_value()) *answer = connected;
      });
      const double started = app().time().unscaledTime();
      // Polled frame by frame: an awaited temporary that owns a capture (WaitUntil's predicate) is destroyed
      // twice by this compiler's coroutines, which released `answer` twice and corrupted the heap.
      while (!answer->has_value() && app().time().unscaledTime() - started < CheckTimeoutSeconds)
        co_await Engine::NextFrame();
      if (!answer->has_value()) {
        Engine::Log::Info("quiet", "connection check: no answer within {} s", CheckTimeoutSeconds);
        if (m_request) {
          Engine::HttpClient::For(app()).Cancel(m_request);
          m_request = 0;
        }
        *answer = false;
      }
      if (**answer) {
        CloseInternetPopup();
        break;
      }
      if (attempt == 0) {
        Engine::Log::Info("quiet", "QP_QuietCheckInternet :  {} : wait 5 sec recheck", attempt);
        co_await Engine::WaitForSecondsRealtime(RecheckSeconds);
        continue;
      }
      Engine::Log::Info("quiet", "QP_QuietCheckInternet : {} :  open open", attempt);
      OpenInternetPopup();
      break;
    }
  } while (loop);
}

void QP_QuietObject::OpenInternetPopup() {
  if (m_internetOpen) return;
  m_internetOpen = true;
  onInternetPopup.Raise(true);
}

void QP_QuietObject::CloseInternetPopup() {
  if (!m_internetOpen) return;
  m_internetOpen = false;
  onInternetPopup.Raise(false);
}

} // namespace Orvane

#include "sdk/ExampleRemoteConfigABtests.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "sdk/OVCulture.h"
#include "sdk/QP_QuietObject.h"

namespace Orvane {
namespace {
Engine::Ref<ExampleRemoteConfigABtests>& Slot() {
  static Engine::Ref<ExampleRemoteConfigABtests> slot;
  return slot;
}
} // namespace

ExampleRemoteConfigABtests* ExampleRemoteConfigABtests::Current() { return Slot().Get(); }

// Gives null when no application is running, in which case RequestInitialize does nothing.
ExampleRemoteConfigABtests* ExampleRemoteConfigABtests::FindOrCreate() {
  if (auto* existing = Current()) return existing;
  Engine::Application* app = Engine::Application::Current();
  if (!app) return nullptr;
  Engine::GameObject& object = app->scenes().persistentScene().CreateObject("ExampleRemoteConfigABtests");
  return &object.AddComponent<ExampleRemoteConfigABtests>();
}

void ExampleRemoteConfigABtests::RequestInitialize() {
  if (auto* instance = FindOrCreate()) instance->Initialize();
}

void ExampleRemoteConfigABtests::Awake() {
  // A second instance destroys its own object and leaves the registered one in place.
  if (Current() && Current() != this) {
    Engine::GameObject::Destroy(&gameObject());
    return;
  }
  Slot() = this;
  gameObject().DontDestroyOnLoad();
}

void ExampleRemoteConfigABtests::OnDestroy() {
  // The check matters for a rejected duplicate: its destruction must not clear the slot of the
  // surviving instance.
  if (Current() == this) Slot().Reset();
}

void ExampleRemoteConfigABtests::Initialize() {
  if (m_initialized || destroyed()) return;
  m_initialized = true;
  m_service.SetDefaults(
      {{"ShowRondomChar", false}, {"ShowUpgrade", false}, {"use_force_internet", false}, {"use_force_update", false}});
  Engine::Log::Info("remote-switches", "Fetching data...");
  StartRoutine(Fetch());
}

Engine::Routine ExampleRemoteConfigABtests::Fetch() {
  // The service answers asynchronously: never in the frame that asked.
  co_await Engine::NextFrame();
  OVPlatformRemoteConfig::TaskEnd end = m_service.Fetch(0);
  OnFetchEnded(end, m_service.info());
}

void ExampleRemoteConfigABtests::OnFetchEnded(OVPlatformRemoteConfig::TaskEnd end,
                                              const OVPlatformRemoteConfig::FetchInfo& info) {
  using TaskEnd = OVPlatformRemoteConfig::TaskEnd;
  using Status = OVPlatformRemoteConfig::LastFetchStatus;
  if (end == TaskEnd::Canceled)
    Engine::Log::Info("remote-switches", "Fetch canceled.");
  else if (end == TaskEnd::Faulted)
    Engine::Log::Info("remote-switches", "Fetch encountered an error.");
  else
    Engine::Log::Info("remote-switches", "Fetch completed successfully!");

  switch (info.status) {
  case Status::Success:
    m_service.Activate();
    Engine::Log::Info("remote-switches", "Remote data loaded and ready (last fetch time {}).",
                      FormatInvariantDateTime(info.fetchTimeLocal));
    ShowRondomChar = m_service.GetBool("ShowRondomChar");
    ShowUpgrade = m_service.GetBool("ShowUpgrade");
    isFirebaseInitialized = true;
    // The blocking update and connection checks read their switches once, now that they are in force.
    if (QP_QuietObject* quiet = QP_QuietObject::FindOrCreate())
      quiet->Init(m_service.GetBool("use_force_internet"), m_service.GetBool("use_force_update"),
                  m_service.GetString("app_version", "0"));
    break;
  case Status::Failure:
    isFirebaseInitialized = true;
    if (info.reason == OVPlatformRemoteConfig::FailureReason::Throttled)
      Engine::Log::Info("remote-switches", "Fetch throttled until {}", FormatInvariantDateTime(info.throttledEndLocal));
    else
      Engine::Log::Info("remote-switches", "Fetch failed for unknown reason");
    break;
  case Status::Pending:
    isFirebaseInitialized = true;
    Engine::Log::Info("remote-switches", "Latest Fetch call still pending.");
    break;
  }
}

} // namespace Orvane

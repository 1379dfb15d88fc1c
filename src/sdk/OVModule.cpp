/*
 * Takes a tree of modules through creation, first frame and initialisation, and reports the
 * outcome from the leaves up. On creation a module registers with its parent and subscribes to the
 * parent's Initialization event, so starting a parent starts its children after the parent's own
 * step. InitializationComplete records the module's own result; CheckModuleInitialization then
 * waits until the live children have completed, raises OnInitialized and asks the parent to check
 * again. A watcher routine ends an initialisation that takes too long, and exceptions in the three
 * steps are caught and logged.
 */
#include "sdk/OVModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "sdk/OVCore.h"
#include "sdk/OVModuleAbstract.h"
#include "sdk/OVRemoteConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace Orvane {

namespace OVSingleton {
// Built on first use, so it is ready even for a call made during static initialisation. Being
// recursive, it can be locked again by the thread that already holds it.
std::recursive_mutex& Mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
void NoteCreated(const char* typeName) {
  Engine::Log::Logger().info("[OVSingleton] An instance of {} has been created.", typeName);
}
void NoteDuplicate(const char* typeName) {
  Engine::Log::Logger().warn("[OVSingleton] Another instance of {} was found; it is destroyed.", typeName);
}
} // namespace OVSingleton

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Both positions are inclusive, hence the + 1: "  KV " has b = 2 and e = 3 and yields two
// characters. Text of blanks only is caught first, as it has no such positions.
std::string Trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
} // namespace

OVModule::~OVModule() = default;

const OVModuleInfo& OVModule::ModuleInfo() const {
  static const OVModuleInfo none;
  const OVModuleSettings* settings = BaseSettings();
  return settings ? settings->moduleInfo : none;
}

// True when the module's own step and those of its live children, at every depth, succeeded.
// Destroyed children no longer count.
bool OVModule::IsInitialized() const {
  if (!m_isSelfInitialized) return false;
  if (m_disabled) return true; // a switched-off module never starts its children
  for (const auto& ref : m_children)
    if (const OVModule* child = ref.Get(); child && !child->IsInitialized()) return false;
  return true;
}

// Completed means finished, not successful: a failed child counts here, and its failure shows in
// IsInitialized instead.
bool OVModule::IsChildCompleted() const {
  if (m_disabled) return true;
  for (const auto& ref : m_children)
    if (const OVModule* child = ref.Get(); child && child->initializationStatus() != InitializationStatus::COMPLETED)
      return false;
  return true;
}

std::vector<OVModule*> OVModule::SubModules() const {
  std::vector<OVModule*> out;
  for (const auto& ref : m_children)
    if (OVModule* child = ref.Get()) out.push_back(child);
  return out;
}

// Reflects the last MapDescendants call; a module that registered later is missing until the tree
// is mapped again.
std::vector<OVModule*> OVModule::Descendants() const {
  std::vector<OVModule*> out;
  for (const auto& ref : m_recursiveChildren)
    if (OVModule* m = ref.Get()) out.push_back(m);
  return out;
}

float OVModule::TotalSubModules() const { return static_cast<float>(Descendants().size()); }

float OVModule::TotalSubModulesCompleted() const {
  float n = 0;
  for (OVModule* m : Descendants())
    if (m->initializationStatus() == InitializationStatus::COMPLETED) n += 1;
  return n;
}

void OVModule::MapDescendants() {
  m_recursiveChildren.clear();
  std::vector<OVModule*> stack;
  // Depth first in registration order, each module once even if the tree is not a tree.
  auto visit = [&](auto&& self, OVModule& node) -> void {
    for (OVModule* child : node.SubModules()) {
      if (child == this) continue;
      bool seen = std::any_of(m_recursiveChildren.begin(), m_recursiveChildren.end(),
                              [&](const auto& r) { return r.Get() == child; });
      if (seen) continue;
      // Listed before the descent, so that modules which refer back to each other are found as
      // seen and the recursion ends.
      m_recursiveChildren.emplace_back(child);
      self(self, *child);
    }
  };
  visit(visit, *this);
  m_mapped = true;
}

void OVModule::AddChild(OVModule& child) {
  for (const auto& ref : m_children)
    if (ref.Get() == &child) return;
  m_children.emplace_back(&child);
}

double OVModule::Now() const { return app().time().time(); }

std::string OVModule::ExceptionText(const char* what) {
  return std::string(what ? what : "unknown exception") + "\n" + "(no stack trace in this build)";
}

// --- life cycle -------------------------------------------------------------------------------

void OVModule::Awake() {
  if (!m_initLock) RunCreationStep();
}

void OVModule::Start() {
  if (!m_initLock) RunFirstFrameStep();
}

void OVModule::OnDestroy() {
  StopWatcher();
  Clear();
}

void OVModule::RunCreationStep() {
  if (m_initLock || m_created) return;
  m_created = true;
  try {
    if (!BaseSettings()) {
      m_inert = true;
      // Written straight to the logger, because LogError obeys LogsAllowed, which refuses a module
      // without settings unless the remote log level is set. Returning here also keeps the module
      // out of its parent's children, so the parent does not wait for one that never starts.
      Engine::Log::Logger().error("{}", LogLine(EventName() + "Settings is null !"));
      return;
    }
    if (OVModule* parent = FindParent()) {
      m_parent = parent;
      parent->AddChild(*this);
      Engine::Ref<OVModule> self(this);
      parent->BaseCallbacks().Initialization += [self] {
        if (OVModule* m = self.Get()) m->Initialize();
      };
    }
    InitializeCallbacks();
    // The default for the switch that Initialize reads under the same key.
    OVRemoteConfig::AddDefaultValue(RemoteConfigKey(), 1);
    OnAwake();
    Log("Version : " + ModuleInfo().Version);
  } catch (const std::exception& e) {
    LogCritical("An exception was raised during creation (Awake) :" + ExceptionText(e.what()));
  }
}

void OVModule::RunFirstFrameStep() {
  if (m_initLock || m_firstFrameDone || m_inert) return;
  m_firstFrameDone = true;
  try {
    MapDescendants();
    OnStart();
  } catch (const std::exception& e) {
    LogCritical("An exception was raised before the first frame (Start) :" + ExceptionText(e.what()));
  }
}

void OVModule::Initialize() {
  if (m_initLock || m_inert) return;
  try {
    // A parent may start this module in the same frame, before the engine got to its first-frame step.
    if (!m_mapped) MapDescendants();
    if (IsInitialized()) {
      LogWarning("Module already initialized !");
      return;
    }
    Log("[" + ModuleInfo().Version + "] Initialization started...");
    m_timer = Now();
    bool enabled = OVRemoteConfig::GetBooleanValue(RemoteConfigKey());
    if (!enabled) {
      LogWarning(std::string("Module disabled ! (Remote =") + TrueFalse(enabled) + ")");
      // Clear has to come before InitializationComplete, because it resets m_isSelfInitialized; in
      // the reverse order the module would count as failed. Success is reported so that a
      // switched-off module neither holds up nor fails its parent.
      Clear();
      m_disabled = true;
      InitializationComplete(true);
      return;
    }
    m_initializationStatus = InitializationStatus::IN_PROGRESS;
    if (m_useCheckInit) {
      Engine::RoutineHandle handle = StartRoutine(CheckInit());
      // The watcher runs up to its first wait inside StartRoutine; keep its handle only if it is still on.
      if (app().routines().IsRunning(handle)) m_checkInitRoutine = handle;
    }
    InitializeModule();
    // The children start as soon as InitializeModule returns, even if this module reports its own
    // completion later or has reported a failure.
    BaseCallbacks().Initialization.Raise();
  } catch (const std::exception& e) {
    LogCritical("An exception was raised during init flow :" + ExceptionText(e.what()));
    InitializationComplete(false);
  }
}

Engine::Routine OVModule::CheckInit() {
  // Counted in whole milliseconds so that 25 waits of 0.2 s make exactly 5 s (not a hair more).
  const long long maxMs = static_cast<long long>(static_cast<double>(m_maxInitTime) * 1000.0 + 0.5);
  long long counterMs = 0;
  for (;;) {
    if (IsInitialized() || counterMs > maxMs) {
      // Dropped first, because InitializationComplete can lead to StopWatcher, which would
      // otherwise stop the very routine that is running this code.
      m_checkInitRoutine = {};
      InitializationComplete(IsInitialized());
      co_return;
    }
    co_await Engine::WaitForSeconds(0.2);
    counterMs += 200;
  }
}

void OVModule::StopWatcher() {
  if (!m_checkInitRoutine) return;
  Engine::RoutineHandle handle = m_checkInitRoutine;
  m_checkInitRoutine = {};
  if (Engine::Application* a = Engine::Application::Current()) a->routines().Stop(handle);
}

// Only a full success closes the door. After a failure or a time-out a later call is still
// accepted and can turn the result into a success.
void OVModule::InitializationComplete(bool success) {
  if (IsInitialized()) {
    LogWarning("End of initialization has already been triggered !");
    return;
  }
  m_isSelfInitialized = success;
  m_selfInitializationStatus = InitializationStatus::COMPLETED;
  CheckModuleInitialization();
}

// Reached from the module's own completion and from each child that completes. Each outcome is
// announced at most once, but a failure may be followed by a success, so listeners of
// OnInitialized must cope with false and then true.
void OVModule::CheckModuleInitialization() {
  if (!IsChildCompleted() || m_selfInitializationStatus != InitializationStatus::COMPLETED) return;
  const bool initialized = IsInitialized();
  if (initialized && m_initAlreadySucceeded) return;
  if (!initialized && m_initAlreadyFailed) return;

  m_totalInitTime = static_cast<float>(Now() - m_timer);
  StopWatcher();
  std::string seconds = fmt::format("{}", m_totalInitTime);
  if (initialized) {
    Log("...initialization succeeded after " + seconds + " secs !");
    m_initAlreadySucceeded = true;
  } else {
    LogError("...initialization failed after " + seconds + " secs !");
    for (OVModule* child : SubModules()) {
      std::string name = child->ModuleInfo().Name.empty() ? child->EventName() : child->ModuleInfo().Name;
      LogError(name + " is init : " + TrueFalse(child->IsInitialized()));
    }
    LogError(std::string("Is self init : ") + TrueFalse(m_isSelfInitialized));
    m_initAlreadyFailed = true;
  }
  // Must be set before the parent is asked below: its IsChildCompleted reads this status and would
  // otherwise go on waiting for this module.
  m_initializationStatus = InitializationStatus::COMPLETED;
  BaseCallbacks().OnInitialized.Raise(initialized);
  if (OVModule* parent = m_parent.Get()) parent->CheckModuleInitialization();
}

// Leaves the completion status and the two already-reported flags as they are, so it does not make
// the module ready for a fresh start.
void OVModule::Clear() {
  ClearInitialization();
  BaseCallbacks().Clear();
  m_isSelfInitialized = false;
}

// Locks the whole branch below this module: while locked, Awake, Start and Initialize do nothing.
void OVModule::SetManualInit() {
  Log("Manual initialization is enabled !");
  if (OVModule* parent = m_parent.Get()) parent->InitWithoutTimer();
  for (OVModule* child : SubModules())
    child->SetManualInit();
  m_initLock = true;
}

// Opens this module only and starts nothing; children locked along with it keep their own locks.
void OVModule::UnlockManualInit() {
  Log("Manual initialization unlocked !");
  m_initLock = false;
}

// --- logging ----------------------------------------------------------------------------------

std::string OVModule::LogLine(const std::string& message) const {
  return "[OV " + Trimmed(EventName()) + "] " + message;
}

// A non-zero remote level overrides both local switches. At level 0 the module must have settings
// with logging enabled, and the main settings can still silence it; missing main settings do not.
bool OVModule::LogsAllowed(int remoteLogLevel, const OVModuleSettings* moduleSettings, const OVMainSettings* main) {
  if (remoteLogLevel != 0) return true;
  if (!moduleSettings || !moduleSettings->logEnabled) return false;
  return !main || main->LogLevel != LogLevel::None;
}

bool OVModule::MayShowLogs() const {
  return LogsAllowed(OVRemoteConfig::PeekInt("OVLogLevel", 0), BaseSettings(), OVCore::Settings());
}

void OVModule::Log(const std::string& message) const {
  if (!MayShowLogs()) return;
  const OVModuleSettings* settings = BaseSettings();
  std::string color = settings ? settings->LogColor.Hex() : "FFFFFF";
  Engine::Log::Logger().info("<color=#{}>{}</color>", color, LogLine(message));
}

void OVModule::Log(std::initializer_list<std::string> parts) const {
  std::string joined;
  for (const std::string& p : parts)
    joined += (joined.empty() ? "" : "\n") + p;
  Log(joined);
}

void OVModule::LogError(const std::string& message) const {
  if (!MayShowLogs()) return;
  Engine::Log::Logger().error("<color=#FF0000>{}</color>", LogLine(message));
}

void OVModule::LogWarning(const std::string& message) const {
  if (!MayShowLogs()) return;
  Engine::Log::Logger().warn("{}", LogLine(message));
}

// Skips MayShowLogs, so caught exceptions reach the log even when module logging is off.
void OVModule::LogCritical(const std::string& message) const { Engine::Log::Logger().critical("{}", LogLine(message)); }

} // namespace Orvane

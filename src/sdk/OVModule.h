#pragma once
// One piece of the publisher SDK. Modules form a tree under the core: each registers with its parent when it
// is created, maps its descendants before its first frame, and initialises when its parent starts, bounded by
// a time-out watcher on the game clock. A module counts as complete when its own part and every child are
// complete; completion travels up the tree. Modules log through one channel ("[OV " + name + "] ...") that the
// remote "OVLogLevel" and the settings' switches gate.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "sdk/OVMainSettings.h"
#include "sdk/OVModuleSettings.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Orvane {

enum class InitializationStatus { NOT_INITIALIZED = 0, IN_PROGRESS = 1, COMPLETED = 2 };

// The events a module raises; module types may add their own.
struct OVModuleCallbacks {
  virtual ~OVModuleCallbacks() = default;
  Engine::Event<> OnStart;           // for the module's own use; the framework does not raise it
  Engine::Event<> Initialization;    // raised when the module has started: its children start on it
  Engine::Event<bool> OnInitialized; // the module and its children are done (true: all succeeded)
  virtual void Clear() {
    OnStart.Clear();
    Initialization.Clear();
    OnInitialized.Clear();
  }
};

class OVModule : public Engine::Component {
public:
  ~OVModule() override;

  // What each module type says about itself.
  virtual std::string EventName() const = 0;       // the name in its log lines
  virtual std::string RemoteConfigKey() const = 0; // the key of its enable switch
  virtual const char* TypeName() const = 0;
  virtual const OVModuleSettings* BaseSettings() const = 0; // nullptr: the settings asset is missing
  virtual OVModuleCallbacks& BaseCallbacks() = 0;

  const OVModuleInfo& ModuleInfo() const;
  // Own result and, recursively, every child's.
  bool IsInitialized() const;
  bool IsChildCompleted() const;
  InitializationStatus initializationStatus() const { return m_initializationStatus; }
  InitializationStatus selfInitializationStatus() const { return m_selfInitializationStatus; }
  bool isSelfInitialized() const { return m_isSelfInitialized; }
  bool isInert() const { return m_inert; }
  bool isDisabled() const { return m_disabled; }
  std::vector<OVModule*> SubModules() const;
  // Descendants mapped before the first frame, depth first, each once.
  std::vector<OVModule*> Descendants() const;
  float TotalSubModules() const;
  float TotalSubModulesCompleted() const;
  float totalInitTime() const { return m_totalInitTime; }
  float maxInitTime() const { return m_maxInitTime; }
  bool usesCheckInit() const { return m_useCheckInit; }
  bool initLocked() const { return m_initLock; }
  OVModule* parentModule() const { return m_parent.Get(); }

  void Initialize();
  void CheckModuleInitialization();
  void AddChild(OVModule& child);
  void InitWithoutTimer() { m_useCheckInit = false; }
  void SetMaxInitTime(float seconds) { m_maxInitTime = seconds; }
  void SetManualInit();
  void UnlockManualInit();

  void Log(const std::string& message) const;
  void Log(std::initializer_list<std::string> parts) const; // joined with line breaks
  void LogError(const std::string& message) const;
  void LogWarning(const std::string& message) const;
  // Whether Log, LogError and LogWarning write anything now.
  bool MayShowLogs() const;
  // The rule behind it: a remote "OVLogLevel" other than 0 shows every module's logs; otherwise a module
  // logs when its settings allow it and the main settings' level is not None.
  static bool LogsAllowed(int remoteLogLevel, const OVModuleSettings* moduleSettings, const OVMainSettings* main);
  std::string LogLine(const std::string& message) const; // "[OV " + name + "] " + message

  // The life-cycle steps. The engine runs them from Awake and Start; a module under the manual lock skips
  // them until OVModuleInitializer runs them in order.
  void RunCreationStep();
  void RunFirstFrameStep();

protected:
  OVModule() = default;

  // The module's parent, found or created on demand; nullptr for the core.
  virtual OVModule* FindParent() = 0;

  void InitializationComplete(bool success);
  void LogCritical(const std::string& message) const;
  // Empties the module's hooks and callbacks and resets its own result.
  void Clear();

  virtual void InitializeCallbacks() {}
  virtual void OnAwake() {}
  virtual void OnStart() {}
  // The module's own work; it must end in InitializationComplete (now or later).
  virtual void InitializeModule() { InitializationComplete(true); }
  virtual void ClearInitialization() {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  double Now() const;
  // "message\n(stack trace)" for critical reports of exceptions.
  static std::string ExceptionText(const char* what);

private:
  Engine::Routine CheckInit();
  void MapDescendants();
  void StopWatcher();

  std::vector<Engine::Ref<OVModule>> m_children;
  std::vector<Engine::Ref<OVModule>> m_recursiveChildren;
  Engine::Ref<OVModule> m_parent;
  bool m_isSelfInitialized = false;
  double m_timer = 0;
  float m_totalInitTime = 0;
  Engine::RoutineHandle m_checkInitRoutine;
  bool m_useCheckInit = true;
  float m_maxInitTime = 5.0f;
  bool m_initLock = false;
  bool m_initAlreadySucceeded = false;
  bool m_initAlreadyFailed = false;
  InitializationStatus m_initializationStatus = InitializationStatus::NOT_INITIALIZED;
  InitializationStatus m_selfInitializationStatus = InitializationStatus::NOT_INITIALIZED;
  bool m_created = false;
  bool m_mapped = false;
  bool m_firstFrameDone = false;
  bool m_inert = false;
  bool m_disabled = false;
};

} // namespace Orvane

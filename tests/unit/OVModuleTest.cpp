/*
 * Checks how modules start, finish and report through a parent-child tree, using small probe
 * modules in place of real ones. Instance() finds or creates a probe, FindParent links it upwards,
 * and the first frame starts the tree from the root. A module completes when its own work and its
 * children have ended, and the result then travels to its parent. Tests therefore create the
 * probes and set behaviours, timeouts and remote switches before running that frame, then read
 * statuses, call counts and log lines.
 */
#include "sdk/OVModuleAbstract.h"
#include "sdk/OVModuleInitializer.h"
#include "sdk/OVRemoteConfig.h"
#include "support/LogCapture.h"
#include "support/SdkTestEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvane;
using QuilloTest::LogCapture;
using QuilloTest::SdkTestEnvironment;

namespace {

// Never returns from InitializeModule without reporting, so the module stays open until its
// watcher fires or a test calls Finish.
enum class Behaviour { CompleteAtOnce, Never, Throw };

// Test modules: settings made in code, behaviour chosen per test before the first frame.
template <class Self> class Probe : public OVModuleAbstract<Self, OVModuleSettings> {
public:
  // Returning null is how a probe plays a module with no settings asset, which leaves it inert.
  // Otherwise the values derive from the class constants, so ProbeMid gets the Id "test.ProbeMid".
  static std::unique_ptr<const OVModuleSettings> LoadSettings() {
    if (!Self::HasSettings) return nullptr;
    auto s = std::make_unique<OVModuleSettings>();
    s->moduleInfo.Id = std::string("test.") + Self::ClassName;
    s->moduleInfo.Name = Self::ClassName;
    s->moduleInfo.Version = "9.9.9";
    s->logEnabled = Self::LogEnabled;
    return s;
  }
  std::string EventName() const override { return Self::ClassName; }
  // For ProbeMid this gives "SwitchProbeMid", the remote key that a test sets to 0 to turn the
  // module off.
  std::string RemoteConfigKey() const override { return std::string("Switch") + Self::ClassName; }

  Behaviour behaviour = Behaviour::CompleteAtOnce;
  int initializeModuleCalls = 0;
  // Opens the protected completion call to tests, so they can report a result late or a second
  // time.
  void Finish(bool success) { this->InitializationComplete(success); }
  void Critical(const std::string& message) { this->LogCritical(message); }

protected:
  void InitializeModule() override {
    // Counted before the behaviour is looked at, so a start that throws or never reports is still
    // counted.
    ++initializeModuleCalls;
    if (behaviour == Behaviour::Throw) throw std::runtime_error("probe failure");
    if (behaviour == Behaviour::CompleteAtOnce) this->InitializationComplete(true);
  }
};

// The root starts its tree before its first frame and waits for it without a watcher, as the core does.
class ProbeRoot final : public Probe<ProbeRoot> {
public:
  static constexpr const char* ClassName = "ProbeRoot";
  static constexpr const char* SettingsAssetName = "ProbeRootSettings";
  static constexpr bool HasSettings = true;
  static constexpr bool LogEnabled = true;

protected:
  // Having no parent makes this probe the top of the tree.
  OVModule* FindParent() override { return nullptr; }
  void InitializeCallbacks() override { InitWithoutTimer(); }
  void OnStart() override { Initialize(); }
};

class ProbeMid final : public Probe<ProbeMid> {
public:
  static constexpr const char* ClassName = "ProbeMid";
  static constexpr const char* SettingsAssetName = "ProbeMidSettings";
  static constexpr bool HasSettings = true;
  static constexpr bool LogEnabled = true;

protected:
  // Instance() creates the module if there is none, so looking up a parent can bring it into
  // being.
  OVModule* FindParent() override { return ProbeRoot::Instance(); }
};

class ProbeLeaf final : public Probe<ProbeLeaf> {
public:
  static constexpr const char* ClassName = "ProbeLeaf";
  static constexpr const char* SettingsAssetName = "ProbeLeafSettings";
  static constexpr bool HasSettings = true;
  static constexpr bool LogEnabled = true;

protected:
  OVModule* FindParent() override { return ProbeMid::Instance(); }
};

// The one probe whose settings turn logging off, used to show which lines get through regardless.
class ProbeQuiet final : public Probe<ProbeQuiet> {
public:
  static constexpr const char* ClassName = "ProbeQuiet";
  static constexpr const char* SettingsAssetName = "ProbeQuietSettings";
  static constexpr bool HasSettings = true;
  static constexpr bool LogEnabled = false;

protected:
  OVModule* FindParent() override { return ProbeRoot::Instance(); }
};

// Has no settings, so LoadSettings returns null and the probe must stay out of the tree.
class ProbeUnsettled final : public Probe<ProbeUnsettled> {
public:
  static constexpr const char* ClassName = "ProbeUnsettled";
  static constexpr const char* SettingsAssetName = "ProbeUnsettledSettings";
  static constexpr bool HasSettings = false;
  static constexpr bool LogEnabled = true;

protected:
  OVModule* FindParent() override { return ProbeRoot::Instance(); }
};

struct OVModuleFixture : ::testing::Test {
  SdkTestEnvironment env;
  LogCapture log;
  Engine::Testing::HeadlessDriver* driver = nullptr;
  // Launched without the SDK so that tests build their own tree. No frame has run yet, which
  // leaves time to configure the probes.
  void SetUp() override { driver = &env.Launch(/*withSdk=*/false); }
};

} // namespace

TEST_F(OVModuleFixture, CompletionTravelsUpTheTreeInTheFirstFrame) {
  ProbeRoot* root = ProbeRoot::Instance();
  ProbeMid* mid = ProbeMid::Instance();
  ProbeLeaf* leaf = ProbeLeaf::Instance();
  ASSERT_TRUE(root && mid && leaf);
  // SubModules lists direct children, so the leaf is absent here. Descendants and the totals below
  // cover the whole subtree, giving 2 for mid and leaf.
  EXPECT_EQ(root->SubModules(), std::vector<OVModule*>{mid});
  EXPECT_EQ(mid->parentModule(), root);
  int reports = 0;
  // Subscribed before the first frame, because the whole tree completes within it and a later
  // handler would miss the report.
  root->Callbacks().OnInitialized += [&](bool ok) {
    ++reports;
    EXPECT_TRUE(ok);
  };
  driver->Frames(1);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(root->IsInitialized());
  EXPECT_EQ(leaf->initializationStatus(), InitializationStatus::COMPLETED);
  EXPECT_EQ(root->Descendants(), (std::vector<OVModule*>{mid, leaf}));
  EXPECT_EQ(root->TotalSubModules(), 2.0f);
  EXPECT_EQ(root->TotalSubModulesCompleted(), 2.0f);
  EXPECT_TRUE(log.Contains("[OV ProbeLeaf] Version : 9.9.9"));
  EXPECT_TRUE(log.Contains("[OV ProbeLeaf] [9.9.9] Initialization started..."));
  EXPECT_TRUE(log.Contains("[OV ProbeRoot] ...initialization succeeded after "));
}

// The parent's own watcher records failure at 5.2 s, but the parent completes only when its child's
// (longer) watcher has fired too; the root above waits for both.
TEST_F(OVModuleFixture, AChildThatNeverCompletesIsTimedOutOnTheGameClock) {
  ProbeRoot* root = ProbeRoot::Instance();
  ProbeMid* mid = ProbeMid::Instance();
  ProbeLeaf* leaf = ProbeLeaf::Instance();
  leaf->behaviour = Behaviour::Never;
  // Must be set before the first frame starts the watcher. The leaf then times out at 8.2 s, which
  // is 41 waits of 0.2 s, while mid keeps the shorter default.
  leaf->SetMaxInitTime(8);
  driver->Frames(1);
  driver->Seconds(5.0);
  EXPECT_TRUE(mid->isSelfInitialized()) << "its own part is done; the watcher has not fired yet";
  EXPECT_EQ(mid->initializationStatus(), InitializationStatus::IN_PROGRESS);

  driver->Seconds(0.3); // past 26 waits of 0.2 s
  // The self status covers a module's own part and the plain status includes its children.
  // COMPLETED says that the work ended, not that it succeeded, so success has to be read
  // separately.
  EXPECT_EQ(mid->selfInitializationStatus(), InitializationStatus::COMPLETED);
  EXPECT_FALSE(mid->isSelfInitialized()) << "a module that times out records failure";
  EXPECT_EQ(mid->initializationStatus(), InitializationStatus::IN_PROGRESS) << "its child is still running";
  EXPECT_NE(root->initializationStatus(), InitializationStatus::COMPLETED);
  // The failure line is held back until the module as a whole completes, which needs the leaf.
  EXPECT_FALSE(log.Contains("[OV ProbeMid] ...initialization failed"));

  // The clock is now at 5.0 + 0.3 + 3.0 = 8.3 s, just past the leaf's limit.
  driver->Seconds(3.0); // the leaf's 8 s watcher fires at 8.2 s
  EXPECT_EQ(leaf->initializationStatus(), InitializationStatus::COMPLETED);
  EXPECT_EQ(mid->initializationStatus(), InitializationStatus::COMPLETED);
  EXPECT_EQ(root->initializationStatus(), InitializationStatus::COMPLETED);
  // The failure reaches the root although its own work succeeded: one failed descendant is enough.
  EXPECT_FALSE(root->IsInitialized());
  EXPECT_TRUE(log.Contains("[OV ProbeMid] ...initialization failed after 8.2", "error")) << log.All();
  EXPECT_TRUE(log.Contains("[OV ProbeMid] ProbeLeaf is init : False", "error"));
  EXPECT_TRUE(log.Contains("[OV ProbeMid] Is self init : False", "error"));
  EXPECT_EQ(log.Count("[OV ProbeRoot] ...initialization failed"), 1);
}

TEST_F(OVModuleFixture, AChildThatSucceedsAfterItsParentTimedOutStillReportsItsSuccess) {
  ProbeRoot* root = ProbeRoot::Instance();
  ProbeMid* mid = ProbeMid::Instance();
  ProbeLeaf* leaf = ProbeLeaf::Instance();
  leaf->behaviour = Behaviour::Never;
  // With no watcher and a behaviour that never reports, Finish is the one thing that can end the
  // leaf, however long the clock runs.
  leaf->InitWithoutTimer();
  driver->Frames(1);
  // Past mid's 5.2 s limit, so its failure is already recorded while it still waits for the leaf.
  driver->Seconds(6.0);
  EXPECT_FALSE(mid->isSelfInitialized());
  // No frame runs after this call, so the checks below show that completion climbs through mid to
  // the root inside it.
  leaf->Finish(true);
  EXPECT_TRUE(leaf->IsInitialized());
  EXPECT_TRUE(log.Contains("[OV ProbeLeaf] ...initialization succeeded"));
  EXPECT_EQ(log.Count("[OV ProbeMid] ...initialization failed"), 1);
  // The leaf's success does not undo the failure that mid recorded when it timed out.
  EXPECT_FALSE(mid->IsInitialized());
  EXPECT_EQ(root->initializationStatus(), InitializationStatus::COMPLETED);
}

TEST_F(OVModuleFixture, ASwitchedOffModuleCompletesAsSuccessfulWithoutItsOwnWorkOrItsChildren) {
  ProbeRoot* root = ProbeRoot::Instance();
  ProbeMid* mid = ProbeMid::Instance();
  ProbeLeaf* leaf = ProbeLeaf::Instance();
  leaf->behaviour = Behaviour::Never; // would hold the tree up if it were started
  int midCallbacks = 0;
  mid->Callbacks().OnInitialized += [&](bool) { ++midCallbacks; };
  // Has to follow Instance(), since creating the module registers the key and an override is
  // ignored for an unregistered one. It also has to precede the first frame, when the switch is
  // read.
  OVRemoteConfig::OverrideDefaultValue("SwitchProbeMid", 0);
  driver->Frames(1);
  EXPECT_TRUE(log.Contains("[OV ProbeMid] Module disabled ! (Remote =False)", "warning"));
  EXPECT_EQ(mid->initializeModuleCalls, 0);
  EXPECT_EQ(leaf->initializeModuleCalls, 0);
  EXPECT_EQ(midCallbacks, 0) << "its callbacks were emptied";
  // Being switched off counts as success, so the root is neither blocked nor marked as failed.
  EXPECT_TRUE(mid->IsInitialized());
  EXPECT_TRUE(root->IsInitialized());
}

TEST_F(OVModuleFixture, CompletingTwiceWarnsTheSecondTime) {
  ProbeRoot::Instance();
  ProbeMid* mid = ProbeMid::Instance();
  driver->Frames(1);
  ASSERT_TRUE(mid->IsInitialized());
  // Mid already completed in the first frame, so this call adds a warning and no second success
  // line.
  mid->Finish(true);
  EXPECT_EQ(log.Count("[OV ProbeMid] End of initialization has already been triggered !", "warning"), 1);
  EXPECT_EQ(log.Count("[OV ProbeMid] ...initialization succeeded"), 1);
}

TEST_F(OVModuleFixture, AnExceptionDuringInitialisationIsCriticalAndAFailure) {
  ProbeRoot* root = ProbeRoot::Instance();
  ProbeMid* mid = ProbeMid::Instance();
  // The exception is caught by the init flow and turned into a failed completion, so mid still
  // ends and the root is not left waiting.
  mid->behaviour = Behaviour::Throw;
  driver->Frames(1);
  EXPECT_TRUE(log.Contains("[OV ProbeMid] An exception was raised during init flow :probe failure", "critical"));
  EXPECT_EQ(mid->initializationStatus(), InitializationStatus::COMPLETED);
  EXPECT_FALSE(mid->IsInitialized());
  EXPECT_EQ(root->initializationStatus(), InitializationStatus::COMPLETED) << "a failure never stops the others";
}

TEST_F(OVModuleFixture, AModuleWithoutSettingsStaysInert) {
  ProbeRoot* root = ProbeRoot::Instance();
  ProbeUnsettled* inert = ProbeUnsettled::Instance();
  // Logged as soon as the module is created, before any frame has run.
  EXPECT_TRUE(log.Contains("[OV ProbeUnsettled] ProbeUnsettledSettings is null !", "error"));
  EXPECT_TRUE(inert->isInert());
  // Staying unregistered matters because the root has no watcher: a child that never starts would
  // keep it waiting for ever.
  EXPECT_TRUE(root->SubModules().empty()) << "it never registered with its parent";
  driver->Frames(1);
  EXPECT_EQ(inert->initializeModuleCalls, 0);
  EXPECT_TRUE(root->IsInitialized());
}

TEST_F(OVModuleFixture, OnlyOneInstanceOfAModuleTypeSurvivesTheFirstLookup) {
  Engine::GameObject& a = driver->scene().CreateObject("a");
  ProbeRoot& first = a.AddComponent<ProbeRoot>();
  Engine::GameObject& b = driver->scene().CreateObject("b");
  b.AddComponent<ProbeRoot>();
  // The lookup adopts the component added first instead of creating one, which is why no creation
  // line is logged. The duplicate is gone once a frame has run.
  EXPECT_EQ(ProbeRoot::Instance(), &first);
  driver->Frames(1);
  EXPECT_EQ(driver->scene().FindObjectsOfType<ProbeRoot>().size(), 1u);
  EXPECT_FALSE(log.Contains("[OVSingleton] An instance of ProbeRoot has been created."));

  // Nothing of this type exists yet, so the first lookup creates it and logs that once. Later
  // lookups return the same object.
  ProbeMid::Instance();
  EXPECT_EQ(log.Count("[OVSingleton] An instance of ProbeMid has been created."), 1);
  EXPECT_EQ(ProbeMid::Instance(), ProbeMid::Instance());
  EXPECT_EQ(log.Count("[OVSingleton] An instance of ProbeMid has been created."), 1);
}

TEST_F(OVModuleFixture, ManualInitialisationWaitsForTheInitializer) {
  Engine::GameObject& holder = driver->scene().CreateObject("holder");
  holder.SetActive(false); // not yet awake: its creation step has not run
  ProbeRoot& root = holder.AddComponent<ProbeRoot>();
  OVModuleInitializer initializer;
  // Must come before the holder is activated, because waking the module without this mark would
  // let it start by itself.
  initializer.AddModule(root);
  holder.SetActive(true);
  driver->Frames(2);
  EXPECT_TRUE(log.Contains("[OV ProbeRoot] Manual initialization is enabled !"));
  EXPECT_EQ(root.initializeModuleCalls, 0);
  EXPECT_FALSE(log.Contains("[OV ProbeRoot] Version : "));

  // Starts the module inside the call, so the version line and the single InitializeModule call
  // are visible without another frame.
  initializer.ForceInit();
  EXPECT_TRUE(log.Contains("[OV ProbeRoot] Manual initialization unlocked !"));
  EXPECT_TRUE(log.Contains("[OV ProbeRoot] Version : 9.9.9"));
  EXPECT_EQ(root.initializeModuleCalls, 1);
  EXPECT_TRUE(root.IsInitialized());
  driver->Frames(1);
  EXPECT_EQ(root.initializeModuleCalls, 1) << "the engine's own first-frame step does not start it again";
}

TEST_F(OVModuleFixture, ModuleLogsObeyTheRemoteLevelAndTheSettingsSwitches) {
  ProbeRoot::Instance();
  ProbeQuiet* quiet = ProbeQuiet::Instance();
  // Drops the lines written while the probes were created, so the checks below see this test's own
  // messages.
  log.Clear();
  quiet->Log("hello");
  quiet->LogWarning("careful");
  quiet->LogError("broken");
  EXPECT_FALSE(log.Contains("[OV ProbeQuiet]")) << "its settings switch its logs off";
  quiet->Critical("it broke");
  EXPECT_TRUE(log.Contains("[OV ProbeQuiet] it broke", "critical")) << "critical lines are always written";

  OVRemoteConfig::AddDefaultValue("OVLogLevel", 0);
  // Adding keeps any value already present and overriding needs a registered key, so the pair
  // yields 1 whether or not the key existed.
  OVRemoteConfig::OverrideDefaultValue("OVLogLevel", 1);
  // List items are joined by line breaks under a single module prefix.
  quiet->Log({"one", "two"});
  EXPECT_TRUE(log.Contains("[OV ProbeQuiet] one\ntwo")) << "a remote log level turns every module's logs on";
  EXPECT_TRUE(log.Contains("<color=#FFFFFF>[OV ProbeQuiet] one"));
  quiet->LogError("broken");
  EXPECT_TRUE(log.Contains("<color=#FF0000>[OV ProbeQuiet] broken</color>", "error"));
}

// LogsAllowed is static and takes all its inputs as arguments, so no environment is launched.
TEST(OVModuleLogs, GateFollowsRemoteLevelThenSettings) {
  OVModuleSettings on, off;
  off.logEnabled = false;
  OVMainSettings verbose, none;
  none.LogLevel = LogLevel::None;
  struct Case {
    int remote;
    const OVModuleSettings* module;
    const OVMainSettings* main;
    bool shown;
  };
  // With remote 0, the module must have logs enabled and the main level must not be None; a null
  // module counts as disabled. A remote level of 1 or 2 shows logs whatever the settings say.
  const Case cases[] = {
      {0, &on, &verbose, true},      {0, &on, &none, false}, {0, &off, &verbose, false},
      {0, nullptr, &verbose, false}, {1, &off, &none, true}, {2, &on, &none, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OVModule::LogsAllowed(c.remote, c.module, c.main), c.shown)
        << "remote " << c.remote << ", module logs " << (c.module ? c.module->logEnabled : false);
}

#pragma once
// A clean slate for tests of the publisher SDK: its own data folder and preference file, a frozen clock, no
// run options, and the SDK's process-wide flags reset. Each "launch" is a new HeadlessDriver with the SDK's
// module tree; the preference file carries over from one launch to the next as it does on a device.
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "support/LoopbackHttpsServer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuilloTest {

class SdkTestEnvironment final {
public:
  // 2024-05-31 12:00:00 UTC
  static constexpr std::int64_t StartUtc = 1717156800;

  SdkTestEnvironment();
  ~SdkTestEnvironment();
  SdkTestEnvironment(const SdkTestEnvironment&) = delete;
  SdkTestEnvironment& operator=(const SdkTestEnvironment&) = delete;

  // Ends the current launch (if any) and starts the next one: preferences read back from their file, a new
  // application with an empty scene, and (when `withSdk`) the SDK's module tree. No frame has run yet.
  Engine::Testing::HeadlessDriver& Launch(bool withSdk = true);
  void EndLaunch();
  Engine::Testing::HeadlessDriver& driver() { return *m_driver; }

  // Moves the frozen clock.
  void SetUtc(std::int64_t utc);
  std::int64_t utc() const { return m_utc; }

  std::string DataFile(const std::string& name) const { return m_folder.File(name); }
  void WriteDataFile(const std::string& name, const std::string& text) const;
  std::string ReadDataFile(const std::string& name) const; // "" when missing
  std::vector<std::string> DataFiles() const;              // names in the data folder
  // Lines of analytics.jsonl, parsed.
  std::vector<nlohmann::ordered_json> AnalyticsLines() const;
  std::vector<nlohmann::ordered_json> DesignEvents(const std::string& eventId,
                                                   const std::string& module = "Firebase") const;

  Engine::Preferences& prefs() { return *m_prefs; }

private:
  TempFolder m_folder;
  std::string m_previousDataFolder;
  std::unique_ptr<Engine::Preferences> m_prefs;
  std::unique_ptr<Engine::Testing::HeadlessDriver> m_driver;
  std::int64_t m_utc = StartUtc;
};

} // namespace QuilloTest

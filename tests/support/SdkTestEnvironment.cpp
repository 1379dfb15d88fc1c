/*
 * Replaces process-wide state (data folder, clock, run options, culture, remote config flag) on
 * construction and restores or resets it on destruction. In between, Launch builds new preferences
 * and a new driver over the same folder, so files survive from one launch to the next. The
 * analytics readers parse what was written to that folder.
 */
#include "support/SdkTestEnvironment.h"

#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "sdk/OVCulture.h"
#include "sdk/OVKVRemoteConfig.h"
#include "sdk/OrvaneSDK.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace QuilloTest {

SdkTestEnvironment::SdkTestEnvironment() {
  // Read before Init replaces it, since the destructor has to put it back.
  m_previousDataFolder = Engine::DataFolder::Path();
  Engine::DataFolder::Init(m_folder.path());
  Engine::Clock::Fake(m_utc, /*frozen=*/true);
  Orvane::OrvaneSDK::SetRunOptions({});
  Orvane::OVCulture::SetCurrent(Orvane::OVCulture::FromLocale("en-US"));
  Orvane::OVKVRemoteConfig::isInit = false;
}

SdkTestEnvironment::~SdkTestEnvironment() {
  // The launch ends first, while the test's folder and clock are still in place; the folder itself
  // goes later, with the members.
  EndLaunch();
  Orvane::OrvaneSDK::SetRunOptions({});
  Orvane::OVCulture::ResetCurrent();
  Orvane::OVKVRemoteConfig::isInit = false;
  Engine::Clock::SetSource(nullptr);
  Engine::DataFolder::Init(m_previousDataFolder);
}

Engine::Testing::HeadlessDriver& SdkTestEnvironment::Launch(bool withSdk) {
  // Must precede the new Preferences: it saves prefs.json, which the next line opens.
  EndLaunch();
  m_prefs = std::make_unique<Engine::Preferences>(m_folder.File("prefs.json"));
  // The shared preferences are a plain pointer to the object m_prefs owns, set before the scene
  // loads so the module tree can use them.
  Engine::Preferences::SetShared(m_prefs.get());
  Orvane::OVKVRemoteConfig::isInit = false; // a new process
  m_driver = std::make_unique<Engine::Testing::HeadlessDriver>();
  m_driver->RegisterScene("SdkTest", [withSdk](Engine::Scene&) {
    if (withSdk) Orvane::OrvaneSDK::CreateModuleTree();
  });
  m_driver->LoadScene("SdkTest");
  return *m_driver;
}

void SdkTestEnvironment::EndLaunch() {
  // Without a launch there is nothing to end, so repeated calls do nothing.
  if (!m_driver) return;
  // The driver goes before the save, so preferences changed during its teardown still reach the
  // file. The shared pointer is cleared before its object is destroyed.
  m_driver.reset();
  if (m_prefs) m_prefs->Save();
  Engine::Preferences::SetShared(nullptr);
  m_prefs.reset();
}

void SdkTestEnvironment::SetUtc(std::int64_t utc) {
  m_utc = utc;
  Engine::Clock::Fake(utc, /*frozen=*/true);
}

void SdkTestEnvironment::WriteDataFile(const std::string& name, const std::string& text) const {
  std::ofstream(m_folder.File(name), std::ios::binary) << text;
}

std::string SdkTestEnvironment::ReadDataFile(const std::string& name) const {
  return Engine::Files::ReadAll(m_folder.File(name)).value_or("");
}

// The directory iterator gives no fixed order, so sort the names before comparing them with a
// list.
std::vector<std::string> SdkTestEnvironment::DataFiles() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(m_folder.path()))
    names.push_back(e.path().filename().string());
  return names;
}

std::vector<nlohmann::ordered_json> SdkTestEnvironment::AnalyticsLines() const {
  std::vector<nlohmann::ordered_json> out;
  // A missing file reads as "" and gives an empty result; a line that isn't valid JSON makes parse
  // throw.
  std::istringstream in(ReadDataFile("analytics.jsonl"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

std::vector<nlohmann::ordered_json> SdkTestEnvironment::DesignEvents(const std::string& eventId,
                                                                     const std::string& module) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& line : AnalyticsLines())
    if (line["module"] == module && line["kind"] == "design" && line["fields"]["eventId"] == eventId)
      out.push_back(line);
  return out;
}

} // namespace QuilloTest

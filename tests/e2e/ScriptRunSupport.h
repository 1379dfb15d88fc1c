#pragma once
// The real game binary run headless on a script of tests/data, its data folder prepared by the test, and the UI
// descriptions the script dumps read back.
#include "unit/PlatformTempFolder.h"

#include "data/GameDatas.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace ScriptRunSupport {

inline std::string Quoted(const std::string& s) { return "'" + s + "'"; }

inline nlohmann::json Dump(const std::string& file) {
  const auto text = Engine::Files::ReadAll(file);
  if (!text) return nlohmann::json::object();
  return nlohmann::json::parse(*text);
}

// A text field of the dump ("currentPanel", "activePopup"...): "" when it is null or missing.
inline std::string Field(const nlohmann::json& dump, const char* key) {
  const auto it = dump.find(key);
  return it != dump.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The control called `name` on the screen the dump describes, or null when it is not there.
inline nlohmann::json Control(const nlohmann::json& dump, const std::string& name) {
  for (const auto& c : dump.value("controls", nlohmann::json::array()))
    if (c.at("name") == name) return c;
  return nullptr;
}

// Opens the player's record in `data` (created when missing), lets `change` edit it and saves it.
inline void EditPlayer(const std::string& data, const std::function<void(Quillo::GameDatas&)>& change) {
  ASSERT_TRUE(Engine::Files::EnsureDirectory(data));
  Engine::Preferences prefs(data + "/prefs.json");
  Quillo::GameDatas player(data + "/product.sav", prefs);
  player.LoadDatas();
  // A player who was here earlier today: no daily gift and no offline earnings greet the script's start.
  const auto now = static_cast<std::uint32_t>(Engine::Clock::UtcNow());
  player.SetLastDailyGiftTime(now);
  player.SetLastApplicationQuitTime(now);
  change(player);
  ASSERT_TRUE(player.ForceSave());
  prefs.Save();
}

// Runs the game on the script tests/data/`script` with its dumps written into `folder`; the exit code.
inline int RunScript(PlatformTest::TempFolder& folder, const std::string& data, const std::string& script,
                     const std::string& flags) {
  std::ifstream in(std::string(QUILLO_TEST_DATA) + "/" + script);
  std::stringstream text;
  text << in.rdbuf();
  std::string lines = text.str();
  if (lines.empty()) return -1;
  for (std::size_t at; (at = lines.find("DUMPS/")) != std::string::npos;)
    lines.replace(at, 6, folder.File(""));
  const std::string scriptFile = folder.File(script);
  if (!Engine::Files::WriteAtomically(scriptFile, lines)) return -1;
  const std::string command = Quoted(QUILLO_GAME_BINARY) + " --headless --data-dir " + Quoted(data) + " --input " +
                              Quoted(scriptFile) + " " + flags + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

} // namespace ScriptRunSupport

// The real game binary played by a script through its screens (tests/data/screens-loop.txt): a drive, the
// jackpot that the full gauge offers (spin, collect), the card's payment, an upgrade bought with the coins, and
// the UI dumps that show the balances after each step.
#include "unit/PlatformTempFolder.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

nlohmann::json Dump(const std::string& file) {
  const auto text = Engine::Files::ReadAll(file);
  if (!text) return nlohmann::json::object();
  return nlohmann::json::parse(*text);
}

bool Shows(const nlohmann::json& dump, const std::string& name) {
  for (const auto& c : dump.value("controls", nlohmann::json::array()))
    if (c.at("name") == name) return true;
  return false;
}

TEST(ScreensScript, CollectsSpinsTheJackpotAndUpgradesWithTheBalancesInTheDumps) {
  PlatformTest::TempFolder folder;
  const std::string data = folder.File("data");
  ASSERT_TRUE(Engine::Files::EnsureDirectory(data));
  {
    // A player one game short of a full jackpot gauge, who has never spun it.
    Engine::Preferences prefs(data + "/prefs.json");
    Quillo::GameDatas player(data + "/product.sav", prefs);
    player.LoadDatas();
    player.SetHaveGDPRConsent(true);
    // Here earlier today: no daily gift or offline earnings at this start.
    const auto now = static_cast<std::uint32_t>(Engine::Clock::UtcNow());
    player.SetLastDailyGiftTime(now);
    player.SetLastApplicationQuitTime(now);
    player.SetJackpotProgression(Quillo::GameConfig::Load().game.gamesForJackpot - 1);
    ASSERT_TRUE(player.ForceSave());
    prefs.Save();
  }
  // The script writes its dumps into the folder it is run from.
  std::ifstream in(std::string(QUILLO_TEST_DATA) + "/screens-loop.txt");
  std::stringstream script;
  script << in.rdbuf();
  ASSERT_FALSE(script.str().empty());
  const std::string scriptFile = folder.File("script.txt");
  std::string text = script.str();
  for (std::size_t at; (at = text.find("DUMPS/")) != std::string::npos;)
    text.replace(at, 6, folder.File(""));
  ASSERT_TRUE(Engine::Files::WriteAtomically(scriptFile, text));

  const std::string command = Quoted(QUILLO_GAME_BINARY) + " --headless --data-dir " + Quoted(data) + " --input " +
                              Quoted(scriptFile) + " --frames 2400 >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  // The card of the drive, with the full gauge: the jackpot is offered.
  const auto card = Dump(folder.File("card.json"));
  EXPECT_EQ(card.value("currentPanel", ""), "EndGamePanel") << card.dump();
  EXPECT_TRUE(Shows(card, "JackpotButton")) << card.dump();
  const std::uint64_t before = card.at("balances").at("coins");

  // The machine, spun.
  const auto spin = Dump(folder.File("spin.json"));
  EXPECT_TRUE(Shows(spin, "JackpotOdd0")) << "the odds are on the machine's screen";
  EXPECT_EQ(spin.at("balances").at("jackpotProgression"), 0) << "the spin empties the gauge";

  // Back at the next drive: the jackpot's coins are in the wallet.
  const auto paid = Dump(folder.File("paid.json"));
  EXPECT_EQ(paid.value("currentPanel", ""), "FakeMainPanel") << paid.dump();
  const std::uint64_t after = paid.at("balances").at("coins");
  EXPECT_GT(after, before);
  EXPECT_EQ(after % 30, 0u) << "a player's first jackpot pays thirty times the game's coins";

  // One strength level bought with them.
  const auto bought = Dump(folder.File("bought.json"));
  EXPECT_EQ(bought.at("balances").at("strength"), 1);
  EXPECT_EQ(bought.at("balances").at("coins").get<std::uint64_t>(),
            after - Quillo::GameConfig::Load().game.GetUpgradePrice(0));
}

} // namespace

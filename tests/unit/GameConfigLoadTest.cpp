/*
 * Checks how GameConfig is read from text, from a file and through a ResourceStore, and how a
 * loaded configuration follows remote settings. Reading starts from the defaults of the two
 * sections, "application" and "game", and replaces the fields that are present and acceptable;
 * what is refused is logged by name. LogCapture must therefore be alive before the load under
 * test. The second half works on the process-wide RemoteSettings: Inititialize() starts listening
 * if the configuration allows it, each update then raises onDataLoaded, and OnDisable(), a move or
 * destruction must end or transfer that listening.
 */
#include "data/GameConfig.h"

#include "engine/assets/ResourceStore.h"
#include "engine/platform/Files.h"
#include "engine/platform/RemoteSettings.h"

#include "unit/GameConfigTestLog.h"
#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using GameDataTest::LogCapture;
using Quillo::ApplicationConfig;
using Quillo::GameConfig;
using Quillo::GameSettings;

namespace {

// Comparing whole sections, not just the named fields, also shows that nothing else was touched.
TEST(GameConfigLoad, MissingFieldsKeepTheirDefaults) {
  LogCapture log;
  GameConfig config = GameConfig::FromText(R"({"application": {"jsonID": "spring"},
                                               "game": {"powerBase": 90, "holescoreMultipliers": [3, 4, 6]}})",
                                           "test");
  ApplicationConfig app;
  app.jsonID = "spring";
  GameSettings game;
  game.powerBase = 90;
  game.holescoreMultipliers = {3, 4, 6};
  EXPECT_EQ(config.application, app);
  EXPECT_EQ(config.game, game);
  EXPECT_EQ(config.game.GetPower(0), 90);
  EXPECT_TRUE(log.Problems().empty());

  // Sections may be missing as a whole.
  EXPECT_EQ(GameConfig::FromText("{}", "test").game, GameSettings{});
}

TEST(GameConfigLoad, UnreadableFilesGiveTheDefaultsAndSaySo) {
  // Broken texts as well as valid JSON that is not an object. The third fails only at its trailing
  // comma, after a readable powerBase of 90; the result must still be the full defaults, not a
  // half-read section.
  const char* texts[] = {"", "{", "{\"game\": {\"powerBase\": 90,}}", "[1, 2]", "null", "\"tuning\"", "42"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    LogCapture log;
    GameConfig config = GameConfig::FromText(text, "GameConfig.json");
    EXPECT_EQ(config.application, ApplicationConfig{});
    EXPECT_EQ(config.game, GameSettings{});
    EXPECT_TRUE(log.ProblemMentions("GameConfig.json"));
  }

  PlatformTest::TempFolder folder;
  LogCapture log;
  // The folder exists and the file does not, so the complaint can only be about the file.
  GameConfig missing = GameConfig::LoadFile(folder.File("absent.json"));
  EXPECT_EQ(missing.game, GameSettings{});
  EXPECT_TRUE(log.ProblemMentions("absent.json"));
}

TEST(GameConfigLoad, ReadsTheFileOnDisk) {
  PlatformTest::TempFolder folder;
  const std::string path = folder.File("GameConfig.json");
  // Without the file the checks below would say nothing about reading, so a failed write stops the
  // test.
  ASSERT_TRUE(
      Engine::Files::WriteAtomically(path, R"({"application": {"enableAds": true}, "game": {"gamesForJackpot": 5}})"));
  GameConfig config = GameConfig::LoadFile(path);
  EXPECT_TRUE(config.application.enableAds);
  EXPECT_EQ(config.game.gamesForJackpot, 5);
}

TEST(GameConfigLoad, ComesFromTheAssetFolders) {
  PlatformTest::TempFolder root;
  Engine::ResourceStore store({root.path()});
  {
    LogCapture log;
    // First load, from an empty folder: defaults, and a complaint naming the resource.
    EXPECT_EQ(GameConfig::Load(store).game, GameSettings{});
    EXPECT_TRUE(log.ProblemMentions("config/GameConfig"));
  }
  ASSERT_TRUE(Engine::Files::EnsureDirectory(root.File("config")));
  ASSERT_TRUE(Engine::Files::WriteAtomically(root.File("config/GameConfig.json"), R"({"game": {"puttType": 1}})"));
  // The failed lookup above went through this same store, so its cache is emptied before the file
  // that now exists is asked for.
  store.ClearCache();
  EXPECT_EQ(GameConfig::Load(store).game.puttType, 1);
}

// Each row puts one bad value next to a good one: the bad field keeps its default, the good one is read, and
// the log names the bad field.
enum Section { Game, App };
// The section says which of the two objects the bad member is written into; the member is its JSON
// text without a trailing comma.
struct BadField {
  Section section;
  const char* member;
  const char* key;
  // Compares against the defaults, so a row fails if the bad value was taken over or converted.
  std::function<bool(const GameConfig&)> keptDefault;
};

TEST(GameConfigLoad, AFieldOfTheWrongTypeKeepsItsDefaultAlone) {
  // Captured by reference in the rows below, so both must outlive them.
  const GameSettings d;
  const ApplicationConfig a;
  // Three kinds of refusal are covered. Wrong types are not converted: true is no number, and 1 is
  // no boolean. Numbers must fit: 1e300 exceeds a float, and 4294967296 is 2^32, which would
  // become 0 if cut to 32 bits. Tables are taken whole or not at all: one bad element, a wrong
  // length or a price factor of 0 drops the full table.
  const BadField rows[] = {
      {Game, R"("powerBase": "strong")", "powerBase",
       [&](const GameConfig& c) { return c.game.powerBase == d.powerBase; }},
      {Game, R"("powerBase": true)", "powerBase", [&](const GameConfig& c) { return c.game.powerBase == d.powerBase; }},
      {Game, R"("powerBase": 1e300)", "powerBase",
       [&](const GameConfig& c) { return c.game.powerBase == d.powerBase; }},
      {Game, R"("gamesForJackpot": 2.5)", "gamesForJackpot",
       [&](const GameConfig& c) { return c.game.gamesForJackpot == d.gamesForJackpot; }},
      {Game, R"("gamesForJackpot": 4294967296)", "gamesForJackpot",
       [&](const GameConfig& c) { return c.game.gamesForJackpot == d.gamesForJackpot; }},
      {Game, R"("gamesForJackpot": 0)", "gamesForJackpot",
       [&](const GameConfig& c) { return c.game.gamesForJackpot == d.gamesForJackpot; }},
      {Game, R"("useNewFXs": 1)", "useNewFXs", [&](const GameConfig& c) { return c.game.useNewFXs == d.useNewFXs; }},
      {Game, R"("holescoreMultipliers": [2, "x", 5])", "holescoreMultipliers",
       [&](const GameConfig& c) { return c.game.holescoreMultipliers == d.holescoreMultipliers; }},
      {Game, R"("holescoreMultipliers": [2, 3])", "holescoreMultipliers",
       [&](const GameConfig& c) { return c.game.holescoreMultipliers == d.holescoreMultipliers; }},
      {Game, R"("characterUnlockDistance": [])", "characterUnlockDistance",
       [&](const GameConfig& c) { return c.game.characterUnlockDistance == d.characterUnlockDistance; }},
      {Game, R"("characterUnlockDistance": "400,900")", "characterUnlockDistance",
       [&](const GameConfig& c) { return c.game.characterUnlockDistance == d.characterUnlockDistance; }},
      {Game, R"("jackpotMultipliers": [{"chance": 50, "multiplier": 2}, 7])", "jackpotMultipliers",
       [&](const GameConfig& c) { return c.game.jackpotMultipliers == d.jackpotMultipliers; }},
      {Game, R"("jackpotMultipliers": [])", "jackpotMultipliers",
       [&](const GameConfig& c) { return c.game.jackpotMultipliers == d.jackpotMultipliers; }},
      {Game, R"("priceMultipliers": [{"multiplier": 0}])", "priceMultipliers",
       [&](const GameConfig& c) { return c.game.priceMultipliers == d.priceMultipliers; }},
      {Game, R"("ballCosts": [{"gemPrice": 1}, {"gemPrice": 2}])", "ballCosts",
       [&](const GameConfig& c) { return c.game.ballCosts == d.ballCosts; }},
      {Game, R"("wheelGifts": [{"type": "Gold", "amount": 5}])", "wheelGifts",
       [&](const GameConfig& c) { return c.game.wheelGifts == d.wheelGifts; }},
      {Game, R"("planetDifficulty": -1)", "planetDifficulty",
       [&](const GameConfig& c) { return c.game.planetDifficulty == d.planetDifficulty; }},
      {App, R"("targetFrameRate": "fast")", "targetFrameRate",
       [&](const GameConfig& c) { return c.application.targetFrameRate == a.targetFrameRate; }},
      {App, R"("targetFrameRate": 0)", "targetFrameRate",
       [&](const GameConfig& c) { return c.application.targetFrameRate == a.targetFrameRate; }},
      {App, R"("version": 2)", "version", [&](const GameConfig& c) { return c.application.version == a.version; }},
  };
  for (const BadField& row : rows) {
    SCOPED_TRACE(row.member);
    // Only the row's own section gets the bad member, followed by a comma, since a good member
    // always comes after it. The first row gives {"game": {"powerBase": "strong",
    // "moneyMultiplier": 2}, "application": {"jsonID": "b"}}.
    const std::string game = row.section == Game ? std::string(row.member) + ", " : "";
    const std::string app = row.section == App ? std::string(row.member) + ", " : "";
    const std::string text =
        "{\"game\": {" + game + "\"moneyMultiplier\": 2}, \"application\": {" + app + "\"jsonID\": \"b\"}}";
    LogCapture log;
    GameConfig config = GameConfig::FromText(text, "test");
    EXPECT_TRUE(row.keptDefault(config));
    // Read after the bad member in the game rows, so this proves that one refusal does not end the
    // section.
    EXPECT_EQ(config.game.moneyMultiplier, 2);
    EXPECT_EQ(config.application.jsonID, "b");
    EXPECT_TRUE(log.ProblemMentions(row.key)) << "the log names the field";
  }

  // A section of the wrong type leaves the whole section at its defaults.
  LogCapture log;
  GameConfig config = GameConfig::FromText(R"({"game": 12, "application": {"jsonID": "b"}})", "test");
  EXPECT_EQ(config.game, GameSettings{});
  EXPECT_EQ(config.application.jsonID, "b");
  EXPECT_TRUE(log.ProblemMentions("game"));
}

// 4.0 has no fraction and counts as the integer 4, unlike the 2.5 refused above. Wheel gifts may
// be given by name or by number, mixed in one table: 1 is Gold, 6 is OrangeBall.
TEST(GameConfigLoad, WholeNumbersAndNamesAreAcceptedWhereTheyMeanTheSame) {
  LogCapture log;
  GameConfig config = GameConfig::FromText(R"({"game": {"gamesForJackpot": 4.0, "wheelGifts": [
      {"type": 1, "amount": 100}, {"type": "GoldenBall", "amount": 2}, {"type": "Diamond", "amount": 5},
      {"type": 3, "amount": 2}, {"type": "Gold", "amount": 900}, {"type": "BlueBall", "amount": 2},
      {"type": "VioletBall", "amount": 1}, {"type": 6, "amount": 3}]}})",
                                           "test");
  EXPECT_TRUE(log.Problems().empty());
  EXPECT_EQ(config.game.gamesForJackpot, 4);
  // The table needs its eight entries to be accepted at all, and the checks below index into it.
  ASSERT_EQ(config.game.wheelGifts.size(), 8u);
  EXPECT_EQ(config.game.wheelGifts[0].type, Quillo::WheelGiftType::Gold);
  EXPECT_EQ(config.game.wheelGifts[6].type, Quillo::WheelGiftType::VioletBall);
  EXPECT_EQ(config.game.wheelGifts[7].type, Quillo::WheelGiftType::OrangeBall);
}

// These faults are reported but not refused, unlike a wrong type. A key differing only in case is
// unknown and has no effect, while one starting with an underscore passes silently as a note. The
// chances make 30 + 30 = 60 instead of 100, and three tier boundaries have a single factor.
TEST(GameConfigLoad, MisspeltKeysAndTablesThatDoNotFitAreReported) {
  LogCapture log;
  GameConfig config = GameConfig::FromText(R"({"game": {"powerbase": 90, "_comment": "for the designer",
      "jackpotMultipliers": [{"chance": 30, "multiplier": 2}, {"chance": 30, "multiplier": 4}],
      "powerBonuses": [{"startLevel": 0}, {"startLevel": 5}, {"startLevel": 9}],
      "priceMultipliers": [{"multiplier": 1.1}]}})",
                                           "test");
  EXPECT_EQ(config.game.powerBase, GameSettings{}.powerBase);
  EXPECT_TRUE(log.ProblemMentions("powerbase"));
  EXPECT_FALSE(log.ProblemMentions("_comment"));
  EXPECT_TRUE(log.ProblemMentions("add up to 60"));
  EXPECT_TRUE(log.ProblemMentions("price factors"));
  // Both tables are still used as written.
  EXPECT_EQ(config.game.jackpotMultipliers.size(), 2u);
  // Draw 70 lies past the sum of 60 and falls back to the first row.
  EXPECT_EQ(config.game.GetJackpotMultiplier(70), 2);
}

// ---- the remote-settings hook ------------------------------------------------------------------------------

class GameConfigRemote : public ::testing::Test {
protected:
  // Shared() outlives the single test, so it is reset after each one. The configurations are
  // locals of the test body and are already destroyed by then.
  void TearDown() override { Engine::RemoteSettings::Shared().Reset(); }
  // The returned configuration may listen but does not yet: that begins with Inititialize(), which
  // each test calls after setting up its subscribers.
  static GameConfig Listening(bool enabled) {
    GameConfig config;
    config.application.enableRemoteSettings = enabled;
    return config;
  }
  // Raises the event directly, for tests that need an update but no settings file.
  static void Update() { Engine::RemoteSettings::Shared().onUpdated.Raise(); }
};

TEST_F(GameConfigRemote, AnUpdateRaisesOnDataLoadedWhenEnabled) {
  GameConfig config = Listening(true);
  int loaded = 0;
  config.onDataLoaded.Subscribe([&] { ++loaded; });
  config.Inititialize();
  // A second registration would make one update count twice, and the check for 1 below would fail.
  config.Inititialize(); // asked twice, still heard once

  // Created after the initialisation, so the message it finds was logged later, by the update.
  LogCapture log;
  PlatformTest::TempFolder folder;
  ASSERT_TRUE(
      Engine::Files::WriteAtomically(folder.File("remoteSettings.json"), R"({"OfflineEarningNotificationTime": 24})"));
  // Loading a settings file raises the update by itself; Update() is not needed here.
  Engine::RemoteSettings::Shared().LoadFile(folder.File("remoteSettings.json"));
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(log.Contains("GameConfig - OnRemoteSettingsUpdate()"));

  // Afterwards the event is still raised, but the count must stay where it was.
  config.OnDisable();
  Update();
  EXPECT_EQ(loaded, 1) << "a disabled asset no longer listens";
}

TEST_F(GameConfigRemote, NothingIsHeardWhenDisabled) {
  GameConfig config = Listening(false);
  int loaded = 0;
  config.onDataLoaded.Subscribe([&] { ++loaded; });
  config.Inititialize();
  // The refusal already shows before an update: with the flag off, Inititialize() registers
  // nothing.
  EXPECT_FALSE(config.listensToRemoteSettings());
  Update();
  EXPECT_EQ(loaded, 0);
}

// Raising onDataLoaded with nobody subscribed must do no harm, and the log line is then the one
// visible sign of the update.
TEST_F(GameConfigRemote, AnUpdateWithoutSubscribersOnlyLogs) {
  GameConfig config = Listening(true);
  config.Inititialize();
  LogCapture log;
  Update();
  EXPECT_TRUE(log.Contains("GameConfig - OnRemoteSettingsUpdate()"));
}

// A registered listener refers to the configuration by its address, so a move has to withdraw the
// old registration and make one for the new object. The subscribers of onDataLoaded must travel
// along, or the counter would stop.
TEST_F(GameConfigRemote, MovedOrDestroyedConfigurationsAreNeverCalledAtTheirOldAddress) {
  // Taken before anything registers, so the last check can ask for exactly this number again.
  const std::size_t listenersBefore = Engine::RemoteSettings::Shared().onUpdated.Count();
  int loaded = 0;
  {
    GameConfig first = Listening(true);
    first.onDataLoaded.Subscribe([&] { ++loaded; });
    first.Inititialize();
    GameConfig moved(std::move(first));
    EXPECT_TRUE(moved.listensToRemoteSettings());
    // Asking the moved-from object is intended: it must know that it no longer listens.
    EXPECT_FALSE(first.listensToRemoteSettings());
    Update();
    // One update, one call. A count of 2 would mean that the old object was still registered as
    // well.
    EXPECT_EQ(loaded, 1);

    GameConfig assigned;
    // Move assignment is a path of its own: the target already exists and has never listened, yet
    // must take over both the listening and the subscribers.
    assigned = std::move(moved);
    Update();
    EXPECT_EQ(loaded, 2);
  }
  Update(); // every copy is gone: nobody may be called (the sanitiser build catches a dangling one)
  EXPECT_EQ(loaded, 2);
  // The count also catches a registration that was left behind without being called.
  EXPECT_EQ(Engine::RemoteSettings::Shared().onUpdated.Count(), listenersBefore);
}

} // namespace

// The headless autoplay: seeded drives, one line per game, the same lines for the same seed; the coins spent
// on upgrades between games; a run never touches the player's save.
#include "AutoplayRunSupport.h"
#include "GameplayFixture.h"
#include "unit/PlatformTempFolder.h"
#include "unit/SaveFileTestSupport.h"

#include "app/Autoplay.h"
#include "app/LaunchOptions.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace GameplayTest {
namespace {

using AutoplayRunSupport::RunFromTheCommandLine;

// A short course: fairway, a bunker, fairway, a pond, a green and fairway beyond.
PlanetAsset Course() {
  return StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 9.5f), PlanetFixture::Arc(Kind::Bunker, -10, 4),
                         PlanetFixture::Arc(Kind::Fair, -14, 10), PlanetFixture::Arc(Kind::Water, -24, 5),
                         PlanetFixture::Arc(Kind::Fair, -29, 6), PlanetFixture::Arc(Kind::Green, -35, 5),
                         PlanetFixture::Arc(Kind::Fair, -40, 60)});
}

class AutoplayRun : public GameplayFixture {
public:
  explicit AutoplayRun(std::uint64_t seed) : m_seed(seed) {}
  void TestBody() override {}

  std::vector<std::string> Play(int games) {
    driver.app().random().Seed(m_seed);
    std::vector<std::string> lines;
    Quillo::Autoplay* autoplay = nullptr;
    beforeBuild = [&] {
      // A player with a little saved up, so the first games already shop.
      datas->UnlockWorld(0);
      datas->SetSelectedWorldId(0);
      datas->SetCoins(StartCoins);
    };
    afterBuild = [&](Engine::Scene& scene) {
      Quillo::Autoplay::Settings settings;
      settings.games = games;
      settings.planet = "course";
      settings.output = [&](const std::string& line) { lines.push_back(line); };
      settings.datas = datas.get();
      settings.prices = &config.game;
      autoplay = &scene.CreateObject("Autoplay").AddComponent<Quillo::Autoplay>(game, settings);
    };
    Build(Course(), /*fixedArrow=*/false);
    driver.FramesUntil([&] { return autoplay->done(); }, games * 60 * 60);
    return lines;
  }

  static constexpr std::uint64_t StartCoins = 300;
  const Quillo::GameSettings& prices() const { return config.game; }

private:
  std::uint64_t m_seed;
};

TEST(GameplayAutoplayTest, TheSameSeedPlaysTheSameGamesLineForLine) {
  std::vector<std::string> first, second, other;
  Quillo::GameSettings prices;
  {
    AutoplayRun run(7);
    first = run.Play(4);
    prices = run.prices();
  }
  {
    AutoplayRun run(7);
    second = run.Play(4);
  }
  {
    AutoplayRun run(8);
    other = run.Play(4);
  }
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);

  std::set<double> angles;
  int levels[3] = {0, 0, 0};
  std::uint64_t wallet = AutoplayRun::StartCoins;
  int purchases = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i]);
    const auto line = nlohmann::json::parse(first[i]);
    EXPECT_EQ(line["game"], static_cast<int>(i + 1));
    EXPECT_EQ(line["world"], "course");
    const double angle = line["arrowAngle"];
    EXPECT_GE(angle, 0.0);
    EXPECT_LE(angle, 60.0);
    angles.insert(angle);
    EXPECT_GE(line["distance"].get<int>(), 0);
    EXPECT_GE(line["frames"].get<int>(), 30);
    for (const char* key : {"perfect", "lastEarnedCoins", "landing", "holeScore", "state", "timedOut"})
      EXPECT_TRUE(line.contains(key)) << key;
    // Each game pays for the distance it ended at (plain games: one times the distance).
    if (line["holeScore"] == "None") {
      EXPECT_EQ(line["lastEarnedCoins"].get<int>(), static_cast<int>(line["distance"].get<int>() * 0.2f));
    }
    // Each game is played with the levels bought after the games before it, and the wallet accounts for every
    // coin: what was there, plus the game's earnings, less the price of each level bought.
    for (int type = 0; type < Quillo::Autoplay::UpgradeCount; ++type)
      EXPECT_EQ(line["levels"][Quillo::Autoplay::UpgradeName(type)].get<int>(), levels[type]) << type;
    wallet += line["lastEarnedCoins"].get<std::uint64_t>();
    for (const auto& name : line["bought"]) {
      int type = 0;
      while (type < Quillo::Autoplay::UpgradeCount && name != Quillo::Autoplay::UpgradeName(type))
        ++type;
      ASSERT_LT(type, Quillo::Autoplay::UpgradeCount) << name;
      const std::uint64_t price = prices.GetUpgradePrice(levels[type]);
      ASSERT_GE(wallet, price);
      wallet -= price;
      ++levels[type];
      ++purchases;
    }
    EXPECT_EQ(line["coins"].get<std::uint64_t>(), wallet);
  }
  EXPECT_GT(purchases, 0);
  EXPECT_GT(angles.size(), 1u);
}

// A run from the command line plays as a new player on the catalogue's planet: the save and preferences in the
// data folder are neither read (the first drive is a level-0 drive though the save has levels) nor written,
// and the same seed prints the same lines again.
TEST(GameplayAutoplayTest, ARunPlaysOnAFreshRecordLeavesThePlayersFilesAloneAndRepeatsWithItsSeed) {
  PlatformTest::TempFolder folder;
  {
    Engine::Preferences prefs(folder.File("prefs.json"));
    Quillo::GameDatas player(folder.File("product.sav"), prefs);
    player.LoadDatas();
    player.SetStrengthLevel(7);
    player.SetCoins(12345);
    prefs.SetInt("ShootCount", 41);
    ASSERT_TRUE(player.ForceSave());
  }
  const std::string save = SaveTest::ReadFile(folder.File("product.sav"));
  const std::string settings = SaveTest::ReadFile(folder.File("prefs.json"));
  const std::vector<std::string> entries = folder.Entries();

  int code = -1, againCode = -1;
  const std::string out = RunFromTheCommandLine(folder.path(), 3, 2, code);
  const std::string again = RunFromTheCommandLine(folder.path(), 3, 2, againCode);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(againCode, 0);
  EXPECT_EQ(out, again);
  ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
  const auto line = nlohmann::json::parse(out.substr(0, out.find('\n')));
  EXPECT_EQ(line["world"], "meadow_hard");
  EXPECT_EQ(line["levels"]["strength"], 0);
  // A new player's wallet: the daily gift that opens the run and the first game's coins, less any level bought.
  EXPECT_TRUE(AutoplayRunSupport::Visited(line, "dailyGift")) << line.dump();
  EXPECT_LE(line["coins"].get<std::uint64_t>(),
            line["collected"].get<std::uint64_t>() + Quillo::Screens::MainPanel::DailyGiftCoins);
  EXPECT_EQ(line["diamonds"], Quillo::Screens::MainPanel::DailyGiftDiamonds);
  EXPECT_EQ(SaveTest::ReadFile(folder.File("product.sav")), save);
  EXPECT_EQ(SaveTest::ReadFile(folder.File("prefs.json")), settings);
  EXPECT_EQ(folder.Entries(), entries);
}

// Every game pays what its own landing and hole score are worth, once: a ball that settles in the cup and
// touches its trigger again neither changes the score nor announces a second hole landing. Through the screens
// the card then pays exactly that, times the jackpot or three when one was taken, and each world's wallet
// accounts for every coin: what was there, plus the daily gift and what the card paid, less each level bought.
// (Seed 3 holes at its 2nd and 14th games.)
TEST(GameplayAutoplayTest, EveryLinesCoinsAreItsOwnLandingAndHoleScoreApplied) {
  PlatformTest::TempFolder folder;
  int code = -1;
  const std::string out = RunFromTheCommandLine(folder.path(), 3, 30, code);
  ASSERT_EQ(code, 0);
  AutoplayRunSupport::Ledger ledger;
  int holes = 0, jackpots = 0;
  const auto lines = AutoplayRunSupport::Lines(out);
  for (const auto& line : lines) {
    ledger.Enter(line);
    if (line["holeScore"] != "None") {
      ++holes;
      EXPECT_EQ(line["landing"], "Hole") << line.dump();
    }
    if (line["jackpot"].get<int>() > 0) ++jackpots;
  }
  EXPECT_EQ(lines.size(), 30u);
  EXPECT_GE(holes, 1);
  const int cards = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const nlohmann::json& line) {
    return line["landing"] != "Orbit"; // an orbit has no end-of-game card
  }));
  EXPECT_EQ(jackpots, cards / ledger.config().game.gamesForJackpot)
      << "a spin every " << ledger.config().game.gamesForJackpot << " games";
}

} // namespace
} // namespace GameplayTest

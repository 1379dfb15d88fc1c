// The headless autoplay: seeded drives, one line per game, the same lines for the same seed; the coins spent
// on upgrades between games; a run never touches the player's save.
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

// One run as the command line starts it, with the data folder set to `folder`; its lines on stdout.
std::string RunFromTheCommandLine(const std::string& folder, std::uint64_t seed, int games, int& code) {
  const std::string previousFolder = Engine::DataFolder::Path();
  Engine::DataFolder::Init(folder);
  std::string out;
  {
    Engine::Preferences prefs(Engine::DataFolder::File("prefs.json")); // as the game opens and shares them
    Engine::Preferences::SetShared(&prefs);
    Engine::Testing::HeadlessDriver driver;
    driver.app().random().Seed(seed);
    Quillo::LaunchOptions options;
    options.headless = true;
    options.autoplay = games;
    options.world = "meadow";
    testing::internal::CaptureStdout();
    code = Quillo::RunAutoplay(driver.app(), options, prefs);
    out = testing::internal::GetCapturedStdout();
    prefs.Save();
    Engine::Preferences::SetShared(nullptr);
  }
  Engine::DataFolder::Init(previousFolder);
  return out;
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
  // A new player's wallet: the first game's coins, less any level they bought.
  EXPECT_LE(line["coins"].get<std::uint64_t>(), line["lastEarnedCoins"].get<std::uint64_t>());
  EXPECT_EQ(SaveTest::ReadFile(folder.File("product.sav")), save);
  EXPECT_EQ(SaveTest::ReadFile(folder.File("prefs.json")), settings);
  EXPECT_EQ(folder.Entries(), entries);
}

// What a line's game pays by the rule of the end of a game: the multiplier of its hole score in the state it
// ended in, times its own distance and the economy's factors.
int CoinsFor(const nlohmann::json& line, const Quillo::GameConfig& config, int worldMultiplier) {
  const std::string score = line["holeScore"], state = line["state"];
  const auto& m = config.game.holescoreMultipliers;
  int multiplier = 0;
  if (state == "Green")
    multiplier = score == "Birdie" ? m[0] : score == "None" ? 1 : 0;
  else if (state == "Fairway")
    multiplier = score == "Eagle" ? m[1] : score == "Albatros" ? m[2] : 1;
  const float c = static_cast<float>(multiplier * line["distance"].get<int>()) * config.game.baseCoinMultiplier *
                  config.game.moneyMultiplier * static_cast<float>(worldMultiplier);
  return c > 0 ? static_cast<int>(c) : 0;
}

// Every game pays what its own landing and hole score are worth, once: a ball that settles in the cup and
// touches its trigger again neither changes the score nor announces a second hole landing. Through the screens
// the card then pays exactly that, times the jackpot or three when one was taken, and the wallet accounts for
// every coin: what was there, plus what the card paid, less each level bought. (Seed 1 holes a Birdie at the
// 30th game, putted after one more chance, and spins the jackpot at games 10, 20 and 30.)
TEST(GameplayAutoplayTest, EveryLinesCoinsAreItsOwnLandingAndHoleScoreApplied) {
  PlatformTest::TempFolder folder;
  int code = -1;
  const std::string out = RunFromTheCommandLine(folder.path(), 1, 30, code);
  ASSERT_EQ(code, 0);
  const Quillo::GameConfig config = Quillo::GameConfig::Load();
  Engine::Preferences prefs;
  Quillo::GameDatas fresh(std::string(), prefs);
  fresh.UnlockWorld(0);
  const int worldMultiplier = fresh.GetWorldMultiplier(0);
  int holes = 0, lines = 0, jackpots = 0;
  std::uint64_t wallet = 0;
  int levels[Quillo::Autoplay::UpgradeCount] = {0, 0, 0};
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const auto line = nlohmann::json::parse(out.substr(start, end - start));
    start = end == std::string::npos ? out.size() : end + 1;
    ++lines;
    SCOPED_TRACE(line.dump());
    EXPECT_GE(line["distance"].get<int>(), 0);
    EXPECT_EQ(line["lastEarnedCoins"].get<int>(), CoinsFor(line, config, worldMultiplier));
    if (line["holeScore"] != "None") {
      ++holes;
      EXPECT_EQ(line["landing"], "Hole");
    }
    const int jackpot = line["jackpot"].get<int>();
    if (jackpot > 0) ++jackpots;
    const std::uint64_t factor = jackpot > 0                   ? static_cast<std::uint64_t>(jackpot)
                                 : line["tripled"].get<bool>() ? 3
                                                               : 1;
    EXPECT_EQ(line["collected"].get<std::uint64_t>(), line["lastEarnedCoins"].get<std::uint64_t>() * factor);
    wallet += line["collected"].get<std::uint64_t>();
    for (const auto& name : line["bought"]) {
      int type = 0;
      while (type < Quillo::Autoplay::UpgradeCount && name != Quillo::Autoplay::UpgradeName(type))
        ++type;
      ASSERT_LT(type, Quillo::Autoplay::UpgradeCount) << name;
      wallet -= config.game.GetUpgradePrice(levels[type]++);
    }
    EXPECT_EQ(line["coins"].get<std::uint64_t>(), wallet);
  }
  EXPECT_EQ(lines, 30);
  EXPECT_GE(holes, 1);
  EXPECT_EQ(jackpots, 30 / config.game.gamesForJackpot) << "a spin every " << config.game.gamesForJackpot << " games";
}

} // namespace
} // namespace GameplayTest

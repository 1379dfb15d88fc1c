/*
 * Feeds small JSON texts, files and resource folders to the catalogue loader and compares the
 * outcome with a default-constructed GameAssets, which doubles as the built-in catalogue. A text
 * that cannot be read as an object gives that catalogue whole; a readable one is laid over it
 * field by field, and a bad value costs only its own field. LogCapture records what the loader
 * complains about, so it has to be created before the load it watches. The last tests skip loading
 * and check the lookups on hand-built data, where out-of-range arguments are led back to an
 * existing entry.
 */
#include "data/GameAssets.h"

#include "engine/assets/ResourceStore.h"
#include "engine/platform/Files.h"

#include "unit/GameConfigTestLog.h"
#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Engine::Color;
using GameDataTest::LogCapture;
using Quillo::GameAssets;

namespace {

// Failed loads fall back to this object, so it must hold enough to start a game on its own.
TEST(GameAssetsLoad, TheBuiltInCatalogueIsPlayable) {
  const GameAssets assets;
  ASSERT_FALSE(assets.golfers.empty());
  ASSERT_FALSE(assets.planets.empty());
  EXPECT_FALSE(assets.planets[0].prefabs.empty());
  EXPECT_EQ(assets.balls.size(), 6u);
  EXPECT_FALSE(assets.shopItems.empty());
  EXPECT_FALSE(assets.instagramGolfer.prefab.empty());
}

// The expected catalogue starts from the defaults and changes only what the text names, so
// comparing whole objects also catches a field that was altered by accident.
TEST(GameAssetsLoad, MissingFieldsKeepTheirDefaults) {
  LogCapture log;
  GameAssets assets = GameAssets::FromText(R"({"holePrefab": "FancyHole",
      "golfers": [{"name": "Solo", "prefab": "Golfer_Solo"}]})",
                                           "test");
  GameAssets expected;
  expected.holePrefab = "FancyHole";
  // A list in the file replaces the built-in list instead of adding to it, and its elements start
  // from the defaults of GolferData, not from the built-in golfer at the same position.
  expected.golfers = {Quillo::GolferData{}};
  expected.golfers[0].name = "Solo";
  expected.golfers[0].prefab = "Golfer_Solo";
  EXPECT_EQ(assets, expected);
  EXPECT_TRUE(assets.golfers[0].enabled) << "golfers are enabled unless the file says otherwise";
  EXPECT_TRUE(log.Problems().empty());
}

TEST(GameAssetsLoad, UnreadableFilesGiveTheBuiltInCatalogueAndSaySo) {
  // Nothing at all, a text cut off in the middle, and two valid JSON values that are not objects.
  for (const char* text : {"", "{\"golfers\": [", "[]", "true"}) {
    SCOPED_TRACE(text);
    // A new capture for each text, so an earlier complaint cannot stand in for a missing one.
    LogCapture log;
    EXPECT_EQ(GameAssets::FromText(text, "GameAssets.json"), GameAssets{});
    EXPECT_TRUE(log.ProblemMentions("GameAssets.json"));
  }
  LogCapture log;
  EXPECT_EQ(GameAssets::LoadFile("/nonexistent/GameAssets.json"), GameAssets{});
  EXPECT_TRUE(log.ProblemMentions("GameAssets.json"));
}

TEST(GameAssetsLoad, ComesFromTheAssetFolders) {
  PlatformTest::TempFolder root;
  Engine::ResourceStore store({root.path()});
  {
    LogCapture log;
    // The folder is still empty. The complaint names the resource, without root or extension.
    EXPECT_EQ(GameAssets::Load(store), GameAssets{});
    EXPECT_TRUE(log.ProblemMentions("config/GameAssets"));
  }
  ASSERT_TRUE(Engine::Files::EnsureDirectory(root.File("config")));
  ASSERT_TRUE(Engine::Files::WriteAtomically(root.File("config/GameAssets.json"), R"({"holePrefab": "Cup"})"));
  // The store has already been asked for this name, so its cache is emptied to make the next load
  // look at the folder again.
  store.ClearCache();
  EXPECT_EQ(GameAssets::Load(store).holePrefab, "Cup");
}

// One bad value per row; `kept` says the field (and only it) fell back, and the log names the key.
struct BadContent {
  // The bad member as JSON text, without the surrounding braces; the test adds those.
  const char* json;
  const char* key;
  // Receives the loaded catalogue and tells whether the fallback is the expected one.
  std::function<bool(const GameAssets&)> kept;
};

TEST(GameAssetsLoad, AFieldOfTheWrongTypeKeepsItsDefaultAlone) {
  // Top-level fields fall back to d, fields inside a list element to golfer or ball. The rows'
  // lambdas hold these by reference, so they must be declared before the rows and outlive them.
  const GameAssets d;
  const Quillo::GolferData golfer;
  const Quillo::BallData ball;
  // How much falls back depends on where the fault sits. A stray "B" among the golfers drops the
  // whole list, while a wrong "enabled" leaves its golfer in place. A single ball is refused
  // because six are needed. "#12345" has five digits, and a colour component of 2 lies above 1.
  const BadContent rows[] = {
      {R"("golfers": [])", "golfers", [&](const GameAssets& a) { return a.golfers == d.golfers; }},
      {R"("golfers": [{"name": "A"}, "B"])", "golfers", [&](const GameAssets& a) { return a.golfers == d.golfers; }},
      {R"("golfers": [{"name": "A", "enabled": "yes"}])", "enabled",
       [&](const GameAssets& a) { return a.golfers.size() == 1 && a.golfers[0].name == "A" && a.golfers[0].enabled; }},
      {R"("golfers": [{"name": "A", "look": {"shirt": "#12345", "hatStyle": "visor"}}])", "shirt",
       [&](const GameAssets& a) {
         return a.golfers[0].look.shirt == golfer.look.shirt && a.golfers[0].look.hatStyle == "visor";
       }},
      {R"("balls": [{"name": "only"}])", "balls", [&](const GameAssets& a) { return a.balls == d.balls; }},
      {R"("balls": [{}, {}, {}, {}, {}, {"ballColor": [1, 0.5, 2]}])", "ballColor",
       [&](const GameAssets& a) { return a.balls.size() == 6 && a.balls[5].ballColor == ball.ballColor; }},
      {R"("planets": {"name": "world_meadow"})", "planets",
       [&](const GameAssets& a) { return a.planets == d.planets; }},
      {R"("planets": [{"name": "w", "prefabs": "planets/a"}])", "prefabs",
       [&](const GameAssets& a) { return a.planets.size() == 1 && a.planets[0].prefabs.empty(); }},
      {R"("planets": [{"name": "w", "prefabs": ["p"], "birdsColor": ["#ffffff", 3]}])", "birdsColor",
       [&](const GameAssets& a) { return a.planets[0].birdsColor.keys.empty(); }},
      {R"("shopItems": [])", "shopItems", [&](const GameAssets& a) { return a.shopItems == d.shopItems; }},
      {R"("instagramGolfer": "Sam")", "instagramGolfer",
       [&](const GameAssets& a) { return a.instagramGolfer == d.instagramGolfer; }},
      {R"("audioMixer": 7)", "audioMixer", [&](const GameAssets& a) { return a.audioMixer == d.audioMixer; }},
  };
  for (const BadContent& row : rows) {
    SCOPED_TRACE(row.json);
    LogCapture log;
    // The good field follows the bad one, which shows that reading goes on after a complaint.
    GameAssets assets = GameAssets::FromText(std::string("{") + row.json + R"(, "oldHolePrefab": "Classic"})", "test");
    EXPECT_TRUE(row.kept(assets));
    EXPECT_EQ(assets.oldHolePrefab, "Classic");
    EXPECT_TRUE(log.ProblemMentions(row.key));
  }
}

// Covers the accepted notations: hex strings, arrays of three or four numbers, and keys with
// explicit times. Plain colours are spread from 0 to 1, so three of them sit at 0, 0.5 and 1, and
// a single one holds throughout.
TEST(GameAssetsLoad, GradientsAreColoursSpreadEvenlyOrExplicitKeys) {
  LogCapture log;
  GameAssets assets = GameAssets::FromText(R"({"planets": [{"name": "w", "prefabs": ["p"],
      "landParticlesColor": [["#000000", "#ffffff"], [{"time": 1, "color": "#ffffff"}, {"time": 0.25, "color": [0, 0, 0]}],
                             ["#ff0000"], ["#00ff00", "#0000ff", "#ff0000"]],
      "birdsColor": [[1, 1, 1, 0.5]]}]})",
                                           "test");
  EXPECT_TRUE(log.Problems().empty());
  const GameAssets::WorldData& w = assets.planets.at(0);
  // Guards the indexing below.
  ASSERT_EQ(w.landParticlesColor.size(), 4u);
  EXPECT_EQ(w.landParticlesColor[0].Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  // Keys are put in order of time; before the first key the gradient holds its colour.
  EXPECT_EQ(w.landParticlesColor[1].keys.front().time, 0.25f);
  EXPECT_EQ(w.landParticlesColor[1].Evaluate(0.1f), Color(0, 0, 0, 1));
  // 0.625 lies halfway between the keys at 0.25 and 1: (0.625 - 0.25) / 0.75 = 0.5, hence mid
  // grey. The black key was written with three numbers and gets alpha 1.
  EXPECT_EQ(w.landParticlesColor[1].Evaluate(0.625f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(w.landParticlesColor[2].Evaluate(0.9f), Color(1, 0, 0, 1));
  EXPECT_EQ(w.landParticlesColor[3].keys[1].time, 0.5f);
  EXPECT_EQ(w.birdsColor.Evaluate(0.3f), Color(1, 1, 1, 0.5f));
  // Without keys there is nothing to blend, and the answer is white.
  EXPECT_EQ(Quillo::ColorGradient{}.Evaluate(0.3f), Color::White());
}

TEST(GameAssetsLoad, AWorldWithoutLayoutsOrLandingColoursIsReported) {
  LogCapture log;
  GameAssets assets = GameAssets::FromText(R"({"planets": [{"name": "world_void"}]})", "test");
  // The incomplete world is kept; the loader only reports it.
  EXPECT_EQ(assets.planets.size(), 1u);
  EXPECT_TRUE(log.ProblemMentions("world_void"));
  EXPECT_TRUE(log.ProblemMentions("no planet layout"));
  EXPECT_TRUE(log.ProblemMentions("landing gradients"));
}

// The difficulty is clamped to the list: with two layouts, 5 becomes index 1 and -1 becomes 0. A
// world without layouts gives an empty name, as there is no index to clamp to.
TEST(GameAssetsLookups, LayoutsByDifficultyStayInRange) {
  GameAssets::WorldData world;
  EXPECT_EQ(world.Prefab(1), "");
  world.prefabs = {"planets/a_easy", "planets/a_hard"};
  EXPECT_EQ(world.Prefab(0), "planets/a_easy");
  EXPECT_EQ(world.Prefab(1), "planets/a_hard");
  EXPECT_EQ(world.Prefab(5), "planets/a_hard") << "a difficulty the world lacks plays its hardest layout";
  EXPECT_EQ(world.Prefab(-1), "planets/a_easy");
}

// Type 0 reads the ordinary list, 1 the premium one, and 2 the single special golfer, whatever the
// id. An unknown type or an id outside its list gives the first ordinary golfer, even when a
// premium one was asked for.
TEST(GameAssetsLookups, GolfersByTypeAndIdFallBackToTheStartingGolfer) {
  GameAssets assets;
  assets.golfers = {Quillo::GolferData{}, Quillo::GolferData{}};
  assets.golfers[0].name = "start";
  assets.golfers[1].name = "second";
  assets.premiumGolfers = {Quillo::GolferData{}};
  assets.premiumGolfers[0].name = "premium";
  assets.instagramGolfer.name = "special";
  const struct {
    int type, id;
    const char* name;
  } cases[] = {{0, 0, "start"}, {0, 1, "second"}, {1, 0, "premium"}, {2, 0, "special"}, {2, 9, "special"},
               {0, 2, "start"}, {1, 1, "start"},  {0, -1, "start"},  {3, 0, "start"},   {-1, 0, "start"}};
  for (const auto& c : cases)
    EXPECT_EQ(assets.GetGolfer(c.type, c.id).name, c.name) << c.type << "/" << c.id;
}

} // namespace

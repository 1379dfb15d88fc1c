// Reading planet files: every kind of bad content is logged and repaired or left out, never fatal.
#include "unit/GameConfigTestLog.h"

#include "world/PlanetAsset.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>

using nlohmann::json;

namespace {

// The names that the table below accepts as prefabs. Those used in Base must be in here, or the
// clean row would log a problem; those the bad rows put in, such as Volcano, Weed and Dragon, must
// not.
const std::set<std::string> KnownPrefabs{"Tree",       "Rock1",       "Bird",        "BirdPair",
                                         "InnerGrass", "OuterGrass1", "OuterGrass2", "TopGrass1",
                                         "TopGrass2",  "CloudNear",   "CloudFar"};

// A planet with three arcs (fairway, green, water) and one obstacle.
json Base() {
  // The arcs cover -86 to -82, -80 to -77 and -75 to -73 degrees. The gaps let a row shift one arc
  // and know exactly what it runs into. The rows address elements and obstacles by index, so their
  // order here has to stay.
  return json::parse(R"({
    "name": "test", "center": [0, -481.093445], "radius": 477.464829,
    "elements": [
      {"type": "Fair", "kind": "Fair", "arc": {"precision": 100, "startAngle": -86, "angle": 4, "angleDiff": 0,
       "startRadius": 471.46, "endRadius": 477.46}, "wave": [[0, 0], [0.5, 0.3], [1, 0]]},
      {"type": "Green", "kind": "Green", "arc": {"precision": 300, "startAngle": -80, "angle": 3, "angleDiff": 0,
       "startRadius": 471.46, "endRadius": 477.46}, "wave": [[0, 0.5], [1, 0.5]], "holePos": 0.4, "holeRadius": 0.6},
      {"type": "Water", "kind": "Water", "arc": {"precision": 80, "startAngle": -75, "angle": 2, "angleDiff": 0.5,
       "startRadius": 474.5, "endRadius": 477.11}}
    ],
    "obstacles": [{"prefab": "Tree", "angle": -5, "height": 0.2, "scale": 1, "flip": false}],
    "decorations": {"minDist": 1, "maxDist": 2, "innerGrass": "InnerGrass", "outerGrass": ["OuterGrass1"],
                    "topGrass": ["TopGrass1"], "cloud1": "CloudNear", "cloud2": "CloudFar"},
    "birds": ["Bird", "BirdPair"],
    "palette": {"fairway": "#7cc95a", "sky": ["#ffd9a8", "#8fc9ff"]}
  })");
}

// One row of the table: change spoils a fresh copy of Base, and check looks at the planet read
// from it. logged tells whether a problem must be reported; rows that end in false must read
// silently.
struct Case {
  const char* what;
  std::function<void(json&)> change;
  std::function<void(const PlanetAsset&)> check;
  bool logged = true;
};

// Makes a check that counts the arcs left: 2 of 3 means the bad one was dropped and the others
// kept. n is captured by value because the check outlives the call.
const auto Elements = [](std::size_t n) { return [n](const PlanetAsset& p) { EXPECT_EQ(p.arcs.size(), n); }; };

// Bad content ends in one of two ways: the entry is dropped, or a value is replaced or clamped and
// the entry stays. The rows about the full turn put the limit at 270 degrees: a width of 2 from
// 268 ends there and passes silently, while from 269 it is cut to 1.
TEST(PlanetAssetTest, BadContentIsLoggedAndRepairedOrLeftOut) {
  const Case cases[] = {
      {"a clean file", [](json&) {},
       [](const PlanetAsset& p) {
         EXPECT_EQ(p.arcs.size(), 3u);
         EXPECT_EQ(p.obstacles.size(), 1u);
         EXPECT_TRUE(p.arcs[1].hasHole);
         EXPECT_FLOAT_EQ(p.arcs[1].holePos, 0.4f);
         EXPECT_EQ(p.birds.size(), 2u);
       },
       false},
      {"an element without a type", [](json& j) { j["elements"][0].erase("type"); }, Elements(2)},
      {"an unknown element type", [](json& j) { j["elements"][0]["type"] = "Lava"; }, Elements(2)},
      {"a bird listed as an arc", [](json& j) { j["elements"][0]["type"] = "Bird"; }, Elements(2)},
      {"an element that is not an object", [](json& j) { j["elements"][1] = 7; }, Elements(2)},
      {"an arc without its shape", [](json& j) { j["elements"][2].erase("arc"); }, Elements(2)},
      {"a negative width", [](json& j) { j["elements"][1]["arc"]["angle"] = -3; }, Elements(2)},
      {"a width that is not a number", [](json& j) { j["elements"][1]["arc"]["angle"] = "wide"; }, Elements(2)},
      {"an inner radius above the outer", [](json& j) { j["elements"][0]["arc"]["startRadius"] = 480; }, Elements(2)},
      {"a negative inner radius", [](json& j) { j["elements"][0]["arc"]["startRadius"] = -4; },
       [](const PlanetAsset& p) { EXPECT_EQ(p.arcs.at(0).shape.startRadius, 0.0f); }},
      {"a missing precision", [](json& j) { j["elements"][0]["arc"].erase("precision"); },
       [](const PlanetAsset& p) { EXPECT_EQ(p.arcs.at(0).shape.precision, 400); }},
      {"a precision that would eat the memory", [](json& j) { j["elements"][0]["arc"]["precision"] = 1e9; },
       [](const PlanetAsset& p) { EXPECT_EQ(p.arcs.at(0).shape.precision, 800); }},
      {"a missing wave", [](json& j) { j["elements"][0].erase("wave"); },
       [](const PlanetAsset& p) { EXPECT_EQ(p.arcs.at(0).wave.Evaluate(0.5f), 0.0f); }},
      {"a malformed wave key", [](json& j) { j["elements"][0]["wave"][1] = "bump"; },
       [](const PlanetAsset& p) { EXPECT_EQ(p.arcs.at(0).wave.length(), 2); }},
      {"an arc overlapping the one before", [](json& j) { j["elements"][1]["arc"]["startAngle"] = -83; },
       [](const PlanetAsset& p) {
         // The fairway ends at -86 + 4 = -82, and the green was moved to -83 with a width of 3.
         // Its start is pushed to -82 while its end stays at -80, which leaves 2. ASSERT_EQ
         // returns from this lambda alone, which is enough to keep a missing arcs[1] from being
         // read.
         ASSERT_EQ(p.arcs.size(), 3u);
         EXPECT_FLOAT_EQ(p.arcs[1].shape.startAngle, -82.0f);
         EXPECT_FLOAT_EQ(p.arcs[1].shape.angle, 2.0f);
       }},
      {"an arc inside the one before",
       [](json& j) {
         // From -85 to -84 the green lies wholly within the fairway's -86 to -82, so trimming
         // leaves nothing of it and it is dropped.
         j["elements"][1]["arc"]["startAngle"] = -85;
         j["elements"][1]["arc"]["angle"] = 1;
       },
       Elements(2)},
      {"an arc out of order", [](json& j) { j["elements"][2]["arc"]["startAngle"] = -88; }, Elements(2)},
      {"an arc past the full turn", [](json& j) { j["elements"][2]["arc"]["startAngle"] = 268; },
       [](const PlanetAsset& p) { EXPECT_FLOAT_EQ(p.arcs.at(2).shape.angle, 2.0f); }, false},
      {"an arc running over the full turn", [](json& j) { j["elements"][2]["arc"]["startAngle"] = 269; },
       [](const PlanetAsset& p) { EXPECT_FLOAT_EQ(p.arcs.at(2).shape.angle, 1.0f); }},
      {"a hole beyond the green", [](json& j) { j["elements"][1]["holePos"] = 3; },
       [](const PlanetAsset& p) { EXPECT_FLOAT_EQ(p.arcs.at(1).holePos, 1.0f); }},
      {"a green without its hole position", [](json& j) { j["elements"][1].erase("holePos"); },
       [](const PlanetAsset& p) { EXPECT_FLOAT_EQ(p.arcs.at(1).holePos, 0.5f); }},
      {"a kind that does not fit the type", [](json& j) { j["elements"][1]["kind"] = "Hill"; },
       [](const PlanetAsset& p) { EXPECT_EQ(p.arcs.at(1).kind, PlanetAsset::Kind::Green); }},
      {"an unknown obstacle prefab", [](json& j) { j["obstacles"][0]["prefab"] = "Volcano"; },
       [](const PlanetAsset& p) { EXPECT_TRUE(p.obstacles.empty()); }},
      {"an obstacle without an angle", [](json& j) { j["obstacles"][0].erase("angle"); },
       [](const PlanetAsset& p) { EXPECT_TRUE(p.obstacles.empty()); }},
      {"a negative obstacle scale", [](json& j) { j["obstacles"][0]["scale"] = -2; },
       [](const PlanetAsset& p) { EXPECT_FLOAT_EQ(p.obstacles.at(0).scale, 0.1f); }},
      {"an unknown decoration prefab",
       [](json& j) {
         // Two plain strings in braces make a JSON array; nlohmann builds an object only when each
         // element is itself a pair that starts with a string.
         j["decorations"]["outerGrass"] = {"Weed", "OuterGrass1"};
       },
       [](const PlanetAsset& p) { EXPECT_EQ(p.decorations.outerGrass, std::vector<std::string>{"OuterGrass1"}); }},
      {"a tuft spacing of zero",
       [](json& j) {
         j["decorations"]["minDist"] = 0;
         j["decorations"]["maxDist"] = 0;
       },
       [](const PlanetAsset& p) {
         // Fixes the limits, not the repaired values: a minimum of at least 0.1, and a maximum
         // that is not below the minimum.
         EXPECT_GE(p.decorations.minDist, 0.1f);
         EXPECT_GE(p.decorations.maxDist, p.decorations.minDist);
       }},
      {"an unknown bird",
       [](json& j) {
         j["birds"] = {"Dragon", "Bird"};
       },
       [](const PlanetAsset& p) { EXPECT_EQ(p.birds, std::vector<std::string>{"Bird"}); }},
      {"a missing radius", [](json& j) { j.erase("radius"); },
       [](const PlanetAsset& p) { EXPECT_FLOAT_EQ(p.radius, PlanetAsset::StandardRadius); }},
      {"a malformed centre", [](json& j) { j["center"] = "middle"; },
       [](const PlanetAsset& p) { EXPECT_FLOAT_EQ(p.center.y, PlanetAsset::StandardCenterY); }},
      {"a malformed colour", [](json& j) { j["palette"]["fairway"] = "green"; },
       [](const PlanetAsset& p) { EXPECT_EQ(p.Colour("fairway"), Engine::Color::FromHex("#7bc950")); }},
      {"elements that are not a list", [](json& j) { j["elements"] = "many"; }, Elements(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Base for each row, so changes do not add up from one row to the next.
    json j = Base();
    c.change(j);
    // Lives for one row, so it holds only what reading this row's planet reports.
    GameDataTest::LogCapture log;
    std::optional<PlanetAsset> p =
        PlanetAsset::FromJson(j, "planets/test", [](const std::string& n) { return KnownPrefabs.count(n) > 0; });
    // The check below dereferences the result, so an empty one must stop here. ASSERT ends the
    // whole test, and the later rows do not run.
    ASSERT_TRUE(p.has_value());
    c.check(*p);
    // Compared both ways: a silent repair fails, and so does a complaint about sound content.
    EXPECT_EQ(!log.Problems().empty(), c.logged);
    if (c.logged) {
      EXPECT_TRUE(log.ProblemMentions("planets/test"));
    }
  }
}

TEST(PlanetAssetTest, SomethingThatIsNotAPlanetIsRefused) {
  // None of the three values is a JSON object, and each is refused outright instead of becoming a
  // planet of default values. The prefab check accepts everything, so it cannot be the cause.
  GameDataTest::LogCapture log;
  for (const json& j : {json::array({1, 2}), json("planet"), json(nullptr)})
    EXPECT_FALSE(PlanetAsset::FromJson(j, "planets/odd", [](const std::string&) { return true; }).has_value());
  EXPECT_TRUE(log.ProblemMentions("planets/odd"));
}

TEST(PlanetAssetTest, EveryShippedPlanetReadsCleanly) {
  // The generator's output is the game's content: it must need no repair.
  for (const char* world : {"meadow", "dunes", "lagoon", "glacier"})
    for (const char* difficulty : {"easy", "hard"}) {
      const std::string name = std::string(world) + "_" + difficulty;
      SCOPED_TRACE(name);
      std::ifstream in(std::string(QUILLO_SOURCE_ASSETS) + "/planets/" + name + ".json");
      json j = json::parse(in, nullptr, false);
      // With exceptions turned off, a missing file and broken JSON both give a discarded value, so
      // this one check covers both.
      ASSERT_FALSE(j.is_discarded());
      GameDataTest::LogCapture log;
      auto known = [](const std::string& n) {
        // A shipped planet that starts to use another prefab needs its name here, or reading it
        // logs an unknown prefab and the test fails.
        static const std::set<std::string> all{"Tree",      "PineTree",   "House1",      "House2",      "Rock1",
                                               "Rock2",     "Rock3",      "Boat",        "Bird",        "BirdPair",
                                               "BirdFlock", "InnerGrass", "OuterGrass1", "OuterGrass2", "TopGrass1",
                                               "TopGrass2", "CloudNear",  "CloudFar"};
        return all.count(n) > 0;
      };
      std::optional<PlanetAsset> p = PlanetAsset::FromJson(j, name, known);
      ASSERT_TRUE(p.has_value());
      // GoogleTest evaluates the streamed text only on failure, so front() is not called on an
      // empty list.
      EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
      EXPECT_GT(p->arcs.size(), 40u);
      EXPECT_FLOAT_EQ(p->radius, PlanetAsset::StandardRadius);
    }
}

} // namespace

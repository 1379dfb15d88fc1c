// Replays: a recorded autoplay run plays again game by game to the same lines; a damaged or foreign replay
// is refused with exit code 2; the ghost flies the recorded flight and never touches the real ball.
#include "support/LogCapture.h"
#include "unit/PlatformTempFolder.h"

#include "app/Autoplay.h"
#include "app/LaunchOptions.h"
#include "app/ReplayStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/GhostBall.h"
#include "gameplay/Replay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

std::string Record(const std::string& dir, std::uint64_t seed, int games, const std::string& world) {
  Engine::Preferences prefs;
  Engine::Preferences::SetShared(&prefs);
  Engine::Testing::HeadlessDriver driver;
  driver.app().random().Seed(seed);
  Quillo::LaunchOptions options;
  options.headless = true;
  options.seed = static_cast<long long>(seed);
  options.autoplay = games;
  options.world = world;
  options.recordDir = dir;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Quillo::RunAutoplay(driver.app(), options, prefs), 0);
  std::string out = testing::internal::GetCapturedStdout();
  Engine::Preferences::SetShared(nullptr);
  return out;
}

// Plays one replay file as `--replay FILE` does; its line, the exit code and what it said on stderr.
std::string Play(const std::string& file, int& code, std::string* errors = nullptr,
                 const Quillo::Replay* given = nullptr) {
  Engine::Preferences prefs;
  Engine::Preferences::SetShared(&prefs);
  Engine::Testing::HeadlessDriver driver;
  Quillo::LaunchOptions options;
  options.headless = true;
  options.replay = file;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  code = Quillo::RunAutoplayReplay(driver.app(), options, given);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  if (errors) *errors = err;
  Engine::Preferences::SetShared(nullptr);
  return out;
}

// The file a recorded run keeps its game `game` in (games count from 1, as the lines do).
std::string GameFile(const PlatformTest::TempFolder& folder, int game) {
  char name[32];
  std::snprintf(name, sizeof name, "game-%06d.json", game);
  return folder.File(name);
}

// Game `game` of a recorded run plays again to its very line, and the replay exits 0.
void ExpectReplaysToItsLine(const PlatformTest::TempFolder& folder, const std::vector<std::string>& lines, int game) {
  int code = -1;
  std::string errors;
  EXPECT_EQ(Play(GameFile(folder, game), code, &errors), lines[static_cast<std::size_t>(game - 1)] + "\n")
      << GameFile(folder, game);
  EXPECT_EQ(code, 0) << errors;
}

struct RunCase {
  const char* world;
  std::uint64_t seed;
  int games;
};

// Every world, several seeds: each recorded game replays to its very line (distance, landing, hole score,
// coins and all). Between them the runs hold plain drives, greens with putts, holes and give-ups. Each game
// but a run's first is played in a world that earlier games have shaken up (seed 13's 4th and 6th games
// bounced differently in a fresh world before every drive started from a rebuilt one).
TEST(ReplayTest, EveryRecordedGameOfARunReplaysToTheSameLine) {
  const RunCase cases[] = {{"meadow", 6, 6}, {"meadow", 13, 6}, {"dunes", 2, 4}, {"glacier", 7, 4}, {"lagoon", 3, 4}};
  std::set<std::string> landings, holes;
  int putted = 0;
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.world);
    PlatformTest::TempFolder folder;
    const std::vector<std::string> lines = Lines(Record(folder.path(), c.seed, c.games, c.world));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.games));
    for (int g = 1; g <= c.games; ++g) {
      ExpectReplaysToItsLine(folder, lines, g);
      const auto line = nlohmann::json::parse(lines[static_cast<std::size_t>(g - 1)]);
      landings.insert(line["landing"].get<std::string>());
      holes.insert(line["holeScore"].get<std::string>());
      if (line["putts"].get<int>() > 0) ++putted;
    }
  }
  EXPECT_GT(landings.size(), 1u);
  EXPECT_GT(putted, 0);
}

// Late in a long run the ball's shape has been rebuilt far out on the planet in earlier games: the games that
// follow still replay to their lines from a fresh world (these two split at their first bounce at the tee
// when that rebuild left the ball's circle a few millionths off its centre).
TEST(ReplayTest, GamesLateInALongRunReplayToTheSameLine) {
  PlatformTest::TempFolder folder;
  const std::vector<std::string> lines = Lines(Record(folder.path(), 4, 50, "meadow"));
  ASSERT_EQ(lines.size(), 50u);
  for (int g : {48, 49})
    ExpectReplaysToItsLine(folder, lines, g);
}

// A run that travels: the orbit game (no card, its line written on the world it was played on), the first game
// on the world the orbit led to, and the games on either side of a trip through the club house (the trip is
// played before the game's reset, on the world it leaves): each has its file, under its line's number, and
// replays to its line. A run whose last game goes into orbit ends there, its game kept too.
TEST(ReplayTest, GamesAroundAJourneyToAnotherWorldReplayToTheirLines) {
  PlatformTest::TempFolder folder;
  const std::vector<std::string> lines = Lines(Record(folder.path(), 4, 50, "meadow"));
  ASSERT_EQ(lines.size(), 50u);
  std::vector<nlohmann::json> parsed;
  for (const std::string& l : lines)
    parsed.push_back(nlohmann::json::parse(l));
  auto visited = [](const nlohmann::json& l, const char* what) {
    for (const auto& v : l["visited"])
      if (v == what) return true;
    return false;
  };
  struct Case {
    const char* name;
    std::function<bool(std::size_t)> is; // by index in the run
  };
  const Case cases[] = {
      {"an orbit game", [&](std::size_t i) { return parsed[i]["landing"] == "Orbit"; }},
      {"the first game on the world an orbit led to",
       [&](std::size_t i) {
         return i > 0 && parsed[i - 1]["landing"] == "Orbit" && parsed[i]["world"] != parsed[i - 1]["world"];
       }},
      {"a game on the world before, through the club house",
       [&](std::size_t i) {
         return i > 0 && visited(parsed[i], "clubHouseTravel") && parsed[i]["world"] != parsed[i - 1]["world"];
       }},
      {"the game back home through the club house",
       [&](std::size_t i) {
         return i > 1 && visited(parsed[i], "clubHouseTravel") && visited(parsed[i - 1], "clubHouseTravel") &&
                parsed[i]["world"] == parsed[i - 2]["world"];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int game = 0;
    for (std::size_t i = 0; i < lines.size() && game == 0; ++i)
      if (c.is(i)) game = static_cast<int>(i) + 1;
    ASSERT_GT(game, 0) << "the seeded run no longer holds " << c.name;
    ExpectReplaysToItsLine(folder, lines, game);
  }

  int orbit = 0;
  for (std::size_t i = 0; i < parsed.size() && orbit == 0; ++i)
    if (parsed[i]["landing"] == "Orbit") orbit = static_cast<int>(i) + 1;
  ASSERT_GT(orbit, 0);
  PlatformTest::TempFolder ending;
  const std::vector<std::string> upToOrbit = Lines(Record(ending.path(), 4, orbit, "meadow"));
  ASSERT_EQ(upToOrbit.size(), static_cast<std::size_t>(orbit));
  EXPECT_EQ(upToOrbit.back(), lines[static_cast<std::size_t>(orbit - 1)]);
  ExpectReplaysToItsLine(ending, upToOrbit, orbit);
}

// Plays `games` through the screens without recording: the lines a plain run prints.
std::string PlainRun(std::uint64_t seed, int games, const std::string& world) {
  Engine::Preferences prefs;
  Engine::Preferences::SetShared(&prefs);
  Engine::Testing::HeadlessDriver driver;
  driver.app().random().Seed(seed);
  Quillo::LaunchOptions options;
  options.headless = true;
  options.seed = static_cast<long long>(seed);
  options.autoplay = games;
  options.world = world;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Quillo::RunAutoplay(driver.app(), options, prefs), 0);
  std::string out = testing::internal::GetCapturedStdout();
  Engine::Preferences::SetShared(nullptr);
  return out;
}

// The kinds of game a replay must bring back, each found in a seeded run through the screens (a perfect drive,
// a putt holed, three putts and the hole given up): the replay of that game prints its very line.
TEST(ReplayTest, APerfectDriveAHoledPuttAndAThreePuttGiveUpReplayToTheirLines) {
  PlatformTest::TempFolder folder;
  const std::vector<std::string> lines = Lines(Record(folder.path(), 7, 26, "lagoon"));
  ASSERT_EQ(lines.size(), 26u);
  struct Case {
    const char* name;
    std::function<bool(const nlohmann::json&)> is;
  };
  const Case cases[] = {
      {"a perfect drive", [](const nlohmann::json& l) { return l["perfect"].get<bool>(); }},
      {"a holed putt", [](const nlohmann::json& l) { return l["holeScore"] == "Birdie"; }},
      {"a three-putt give-up",
       [](const nlohmann::json& l) { return l["putts"] == 3 && l["holeScore"] == "None" && l["landing"] == "Green"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int game = 0;
    for (std::size_t i = 0; i < lines.size() && game == 0; ++i)
      if (c.is(nlohmann::json::parse(lines[i]))) game = static_cast<int>(i) + 1;
    ASSERT_GT(game, 0) << "the seeded run no longer holds " << c.name;
    ExpectReplaysToItsLine(folder, lines, game);
  }
}

// Once a world's goals are all reached a perfect drive is an orbit shot, which has no game over: the run goes on
// past it (the autoplay stays in its world) and that game, ended when the next world was offered, replays to
// its line.
TEST(ReplayTest, ARunGoesOnPastAnOrbitShotAndItsGameReplaysToItsLine) {
  PlatformTest::TempFolder folder;
  const std::vector<std::string> lines = Lines(Record(folder.path(), 12, 14, "meadow"));
  ASSERT_EQ(lines.size(), 14u);
  int orbit = 0;
  for (std::size_t i = 0; i < lines.size() && orbit == 0; ++i) {
    const auto line = nlohmann::json::parse(lines[i]);
    if (line["perfect"].get<bool>() && line["state"] == "None") orbit = static_cast<int>(i) + 1;
  }
  ASSERT_GT(orbit, 0) << "the seeded run no longer holds an orbit shot";
  const auto line = nlohmann::json::parse(lines[static_cast<std::size_t>(orbit - 1)]);
  EXPECT_EQ(line["distance"].get<int>(), 0); // an orbit travels no distance, whatever the last drive did
  const auto file = Quillo::Replay::ReadFile(GameFile(folder, orbit));
  ASSERT_TRUE(file.replay) << file.error;
  EXPECT_EQ(file.replay->result.landing, "Orbit");
  ExpectReplaysToItsLine(folder, lines, orbit);
}

// Recording changes nothing of the run: the same seed prints the same lines with --record-dir and without,
// screens, shopping and a golfer chosen at the tee included; a folder that cannot be written is logged once
// and the run goes on to the same lines.
TEST(ReplayTest, RecordingLeavesTheRunsLinesAsTheyAreEvenWhenTheFolderCannotBeWritten) {
  const std::string plain = PlainRun(3, 12, "dunes");
  ASSERT_FALSE(plain.empty());
  PlatformTest::TempFolder folder;
  EXPECT_EQ(Record(folder.path(), 3, 12, "dunes"), plain);
  EXPECT_NE(plain.find("newGolfer"), std::string::npos) << "the run should choose a new golfer at a tee";

  std::ofstream(folder.File("blocked")) << "a file where the folder would be";
  QuilloTest::LogCapture log;
  EXPECT_EQ(Record(folder.File("blocked/replays"), 3, 12, "dunes"), plain);
  EXPECT_EQ(log.Count("replays", "warning"), 1) << log.All();
}

// One good replay, then each hostile change of it: refused with exit 2 and a message naming the problem.
TEST(ReplayTest, DamagedOrForeignReplaysAreRefusedWithTheReason) {
  PlatformTest::TempFolder folder;
  Record(folder.path(), 4, 1, "meadow");
  const std::string good = folder.File("game-000001.json");
  std::ifstream in(good);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json base = nlohmann::json::parse(text);

  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* says;
  };
  auto edited = [&](std::function<void(nlohmann::json&)> edit) {
    return [=] {
      nlohmann::json j = base;
      edit(j);
      return j.dump();
    };
  };
  const std::vector<Case> cases = {
      {"truncated", [&] { return text.substr(0, text.size() / 2); }, "not valid JSON"},
      {"oversized", [&] { return std::string(Quillo::Replay::MaxFileBytes + 10, ' '); }, "more than a replay can be"},
      {"another format", edited([](auto& j) { j["format"] = 99; }), "format 99"},
      {"another build", edited([](auto& j) { j["version"] = "0.0.0-old"; }), "version 0.0.0-old"},
      {"a changed planet", edited([](auto& j) { j["planetHash"] = "md5:0"; }), "has changed"},
      {"an unknown world", edited([](auto& j) { j["world"] = "atlantis"; }), "atlantis"},
      {"a negative step", edited([](auto& j) {
         j["inputs"] = {{-5, "t"}};
       }),
       "negative frame"},
      {"steps out of order", edited([](auto& j) {
         j["inputs"] = {{40, "t"}, {30, "t"}};
       }),
       "out of order"},
      {"a million taps", edited([](auto& j) {
         nlohmann::json taps = nlohmann::json::array();
         for (int i = 0; i < 1'000'000; ++i)
           taps.push_back({i, "t"});
         j["inputs"] = taps;
       }),
       "more than a replay can be"},
      {"many taps", edited([](auto& j) {
         nlohmann::json taps = nlohmann::json::array();
         for (int i = 0; i < 3000; ++i)
           taps.push_back({i, "t"});
         j["inputs"] = taps;
       }),
       "inputs"},
      {"a NaN axis",
       [&] {
         nlohmann::json j = base;
         j["inputs"] = {{5, "d", 10, 10}, {9, "m", 0, 0}};
         std::string s = j.dump();
         return s.replace(s.find("[9,\"m\",0,0]"), 11, "[9,\"m\",NaN,0]");
       },
       "not valid JSON"},
      {"an axis off the screen", edited([](auto& j) {
         j["inputs"] = {{5, "d", 1e30, 10}};
       }),
       "finger position"},
      {"an unknown input", edited([](auto& j) {
         j["inputs"] = {{5, "x"}};
       }),
       "unknown kind"},
      {"edited seeds", edited([](auto& j) { j["seeds"]["decorations"] = 12345; }), "seeds"},
      {"a frame of negative length", edited([](auto& j) {
         j["clock"]["frames"] = {{-16666667, 10}};
       }),
       "frame's length"},
      {"a billion frames", edited([](auto& j) {
         j["clock"]["frames"] = {{16666667, 1'000'000'000}};
       }),
       "longest game"},
      {"a golfer change naming no golfer", edited([](auto& j) {
         j["inputs"] = {{5, "G", -3, 0}};
       }),
       "golfer"},
      {"an arrow angle that is text", edited([](auto& j) { j["clock"]["shot"] = "thirty"; }), "arrow's angle"},
      {"a missing field", edited([](auto& j) { j.erase("player"); }), "\"player\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("bad.json");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.make();
    int code = -1;
    std::string errors;
    const std::string out = Play(path, code, &errors);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
  }
}

// The ghost takes the recorded point of each physics step from the launch, waits at the end of its flight,
// goes when the game is back at the tee, and has nothing that could touch the real ball: no body, no collider.
TEST(ReplayTest, TheGhostFollowsTheRecordedFlightAndTouchesNothing) {
  PlatformTest::TempFolder folder;
  Record(folder.path(), 4, 3, "meadow");
  Quillo::ReplayStore store(folder.path(), true);
  const auto best = store.Best("meadow");
  ASSERT_TRUE(best.has_value());
  ASSERT_GT(best->ghost.size(), 30u);
  // The best file's own game replays to its line with the ghost's points in it.
  int code = -1;
  EXPECT_EQ(Play(store.BestFile("meadow"), code), best->result.line + "\n");
  EXPECT_EQ(code, 0);

  Engine::Event<> launch; // outlives the scene
  Engine::Testing::HeadlessDriver driver;
  Engine::Scene& scene = driver.app().scenes().activeScene();
  bool atTee = false;
  Engine::GameObject& root = scene.CreateObject("GhostBall");
  auto& ghost = root.AddComponent<Quillo::GhostBall>();
  ghost.m_launch = &launch;
  ghost.m_atTee = [&] { return atTee; };
  ghost.SetPath(best->ghost);
  driver.Frames(2);
  EXPECT_FALSE(ghost.flying());
  launch.Raise();
  const std::size_t n = best->ghost.size();
  for (std::size_t i = 0; i < n + 5; ++i) {
    driver.Frames(1);
    const std::size_t at = std::min(ghost.step(), n) - 1;
    const Engine::Vec3 p = ghost.transform().position();
    ASSERT_FLOAT_EQ(p.x, best->ghost[at].x) << i;
    ASSERT_FLOAT_EQ(p.y, best->ghost[at].y) << i;
  }
  EXPECT_EQ(ghost.step(), n);
  EXPECT_TRUE(ghost.flying());
  atTee = true;
  driver.Frames(1);
  EXPECT_FALSE(ghost.flying());
  EXPECT_TRUE(root.GetComponentsInChildren<Engine::Physics::Collider2D>(true).empty());
  EXPECT_TRUE(root.GetComponentsInChildren<Engine::Physics::Rigidbody2D>(true).empty());
}

} // namespace

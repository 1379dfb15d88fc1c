// "product.sav" against a real .NET runtime (mono and its BinaryFormatter, driven through SavePeer.cs): mono
// reads what the game writes, the game reads and repairs what mono writes, and records survive the trip
// both ways.
#include "interop/SaveRecordText.h"
#include "unit/PlatformTempFolder.h"
#include "unit/SaveFileTestSupport.h"

#include "data/GameDatas.h"
#include "data/save/SaveFileFormat.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/wait.h>

namespace {

using namespace SaveTest;
using SaveInterop::ToText;

// Passes save files between the game's own reader and writer and a mono program started through
// the shell, then compares the records. Records travel to and from mono as text made by ToText, so
// a dump can be compared with it directly. The fixture's helpers each run one peer command in a
// temporary folder. The later tests let mono write records in older shapes, load them through
// GameDatas and check the repaired values, and at the end start the game itself.
struct Ran {
  // Stays -1 when the command could not be started, and is set to -1 when it did not exit
  // normally, so a check for 0 fails in both cases.
  int code = -1;
  std::string output;
};

// Runs a shell command line made of our own paths; stdout and stderr together.
Ran Shell(const std::string& command) {
  Ran run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Reads until the pipe ends before closing it. A command with more output than the pipe can hold
  // would otherwise be stuck writing.
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    run.output.append(buffer, n);
  // pclose returns a wait status, not the exit code, so the code has to be taken out of it.
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Single quotes keep spaces and shell characters literal. The path must not contain a single quote
// itself.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class SaveInterop : public ::testing::Test {
protected:
  // What mono reads from `file`, as member lines.
  std::string MonoDump(const std::string& file) {
    const Ran run = Shell(std::string(QUILLO_MONO) + " " + QUILLO_SAVE_PEER + " dump " + Quoted(file));
    // EXPECT instead of ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_EQ(run.code, 0) << run.output;
    return run.output;
  }
  // Mono writes `record` to `file`, leaving out the members named in `omit` (comma separated).
  void MonoWrite(const Record& record, const std::string& file, const std::string& omit = {}) {
    const std::string input = folder.File("input.txt");
    // The record reaches mono as text on its standard input, in the same form that dump prints.
    WriteFile(input, ToText(record));
    const Ran run = Shell(std::string(QUILLO_MONO) + " " + QUILLO_SAVE_PEER + " write " + Quoted(file) +
                          (omit.empty() ? "" : " --omit " + omit) + " < " + Quoted(input));
    // A fatal failure leaves only this helper; the test that called it carries on with the next
    // statement.
    ASSERT_EQ(run.code, 0) << run.output;
  }
  void MonoRewrite(const std::string& in, const std::string& out) {
    const Ran run =
        Shell(std::string(QUILLO_MONO) + " " + QUILLO_SAVE_PEER + " rewrite " + Quoted(in) + " " + Quoted(out));
    ASSERT_EQ(run.code, 0) << run.output;
  }
  Record OursRead(const std::string& file) {
    Record record;
    std::string error;
    // After a failed read the test goes on with whatever the record holds, so a comparison that
    // follows may fail as well.
    EXPECT_TRUE(Quillo::Save::Deserialize(ReadFile(file), record, error)) << error;
    return record;
  }

  PlatformTest::TempFolder folder;
};

Record WithEmptyContainers() {
  Record r;
  r.unlockedCharacters.clear();
  r.unlockedBalls.clear();
  r.unlockedWorlds.clear();
  // emplace() makes a dictionary that is present but empty, unlike the reset() in
  // WithNullDictionaries. The format has to keep the two apart.
  r.temporaryBallLaunches.emplace();
  r.worldDatas.emplace();
  return r;
}
Record WithNullDictionaries() {
  Record r = TypicalRecord();
  r.temporaryBallLaunches.reset();
  r.worldDatas.reset();
  return r;
}

const struct {
  const char* name;
  Record record;
} Records[] = {
    {"new record", Record{}},
    {"typical record", TypicalRecord()},
    {"empty lists and dictionaries", WithEmptyContainers()},
    {"null dictionaries", WithNullDictionaries()},
};

TEST_F(SaveInterop, MonoReadsEveryMemberOfOurFile) {
  for (const auto& c : Records) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.File("ours.sav");
    WriteFile(file, Quillo::Save::Serialize(c.record));
    // Exact comparison of the whole output. Shell merges stderr into it, so a mere warning from
    // mono fails the test too.
    EXPECT_EQ(MonoDump(file), ToText(c.record));
  }
}

TEST_F(SaveInterop, WeReadEveryMemberOfMonosFile) {
  for (const auto& c : Records) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.File("mono.sav");
    MonoWrite(c.record, file);
    // Compared as text first, which shows the member that differs, then as whole records.
    EXPECT_EQ(ToText(OursRead(file)), ToText(c.record));
    EXPECT_EQ(OursRead(file), c.record);
  }
}

TEST_F(SaveInterop, OursToMonoToOursKeepsTheRecordAndMonoWritesNoSmallerFile) {
  const std::string ours = folder.File("ours.sav"), mono = folder.File("mono.sav");
  const std::string bytes = Quillo::Save::Serialize(TypicalRecord());
  WriteFile(ours, bytes);
  MonoRewrite(ours, mono);
  EXPECT_EQ(OursRead(mono), TypicalRecord());
  // Our file may be as large as mono's, but not larger.
  EXPECT_LE(bytes.size(), ReadFile(mono).size());
}

TEST_F(SaveInterop, MonoToOursToMonoKeepsTheRecord) {
  const std::string mono = folder.File("mono.sav"), ours = folder.File("ours.sav");
  MonoWrite(TypicalRecord(), mono);
  // Mono's view of its own file is taken before the trip and must equal its view of the file we
  // wrote from it.
  const std::string before = MonoDump(mono);
  WriteFile(ours, Quillo::Save::Serialize(OursRead(mono)));
  EXPECT_EQ(MonoDump(ours), before);
  // A record mono built itself (its lists keep spare room) is no smaller than ours.
  EXPECT_LE(ReadFile(ours).size(), ReadFile(mono).size());
}

// A later build of the game files its classes under another version of its library; .NET binds them all the
// same, and so do we.
TEST_F(SaveInterop, WeReadTheFileOfALaterBuildWhoseLibraryHasAnotherVersion) {
  const std::string file = folder.File("later.sav"), input = folder.File("input.txt");
  WriteFile(input, ToText(TypicalRecord()));
  const Ran run =
      Shell(std::string(QUILLO_MONO) + " " + QUILLO_SAVE_PEER_LATER + " write " + Quoted(file) + " < " + Quoted(input));
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string bytes = ReadFile(file);
  // Makes sure the file really carries the other version. Without this the test could pass on a
  // file just like those of the tests above.
  ASSERT_NE(bytes.find("QuilloGolf, Version=3.2.1.0"), std::string::npos) << "the peer did not carry the later version";
  EXPECT_EQ(OursRead(file), TypicalRecord());
}

// --- records of earlier builds, written by mono, loaded and repaired by the game --------------------------

struct LegacyCase {
  const char* name;
  // Changes a default record into the older one before mono writes it.
  std::function<void(Record&)> make;
  // Comma separated, and empty when the record is written with all its members. An omitted member
  // is missing from the file, which is a different case from a null one.
  const char* omit; // members the older build did not have
  // Runs after LoadDatas, on the repaired data.
  std::function<void(const Quillo::GameDatas&)> check;
};

const LegacyCase LegacyCases[] = {
    {"negative coins", [](Record& r) { r.coins = -1; }, "",
     [](const Quillo::GameDatas& d) {
       // A negative count becomes a large unsigned total and the old field goes to 0. Here -1
       // gives 2^32 - 3; the -20 in the last case gives 2^32 - 22.
       EXPECT_EQ(d.coins(), 4'294'967'293u);
       EXPECT_EQ(d.savedDatas().coins, 0);
     }},
    {"positive coins", [](Record& r) { r.coins = 2500; }, "",
     [](const Quillo::GameDatas& d) { EXPECT_EQ(d.coins(), 2500u); }},
    {"golden balls", [](Record& r) { r.goldenBallCount = 4; }, "",
     [](const Quillo::GameDatas& d) {
       // The old golden ball counter moves to the launches of ball 1 and is then cleared, so a
       // second load cannot add it again.
       EXPECT_EQ(d.GetBallCount(1), 4);
       EXPECT_EQ(d.savedDatas().goldenBallCount, 0);
     }},
    {"no unlocked world", [](Record& r) { r.unlockedWorlds.clear(), r.worldDatas->clear(); }, "",
     [](const Quillo::GameDatas& d) {
       // World 0 is unlocked again and gets a world record of its own, with multiplier 1.
       EXPECT_EQ(d.savedDatas().unlockedWorlds, std::vector<int>{0});
       EXPECT_EQ(d.GetWorldMultiplier(0), 1);
       EXPECT_EQ(d.savedDatas().worldDatas->count(0), 1u);
     }},
    {"no ball launches member", [](Record&) {}, "temporaryBallLaunches",
     [](const Quillo::GameDatas& d) {
       // A missing member is repaired to the single entry 0 with 0 launches, the same result as
       // for the null dictionary in the next case.
       EXPECT_EQ(d.savedDatas().temporaryBallLaunches, (std::map<int, int>{{0, 0}}));
     }},
    {"null ball launches", [](Record& r) { r.temporaryBallLaunches.reset(); }, "",
     [](const Quillo::GameDatas& d) {
       EXPECT_EQ(d.savedDatas().temporaryBallLaunches, (std::map<int, int>{{0, 0}}));
     }},
    {"no world records member",
     [](Record& r) {
       r.unlockedWorlds = {0, 1}, r.selectedWorldId = 1, r.characterLevel = 2, r.bestScore = 650;
     },
     "worldDatas",
     [](const Quillo::GameDatas& d) {
       // The old single level becomes the goal of every unlocked world, here 2 for both. The old
       // best score goes to the selected world alone: 650 for world 1 and 0 for world 0.
       EXPECT_EQ(d.GetWorldCurrentGoal(0), 2);
       EXPECT_EQ(d.GetWorldBestScore(0), 0);
       EXPECT_EQ(d.GetWorldCurrentGoal(1), 2);
       EXPECT_EQ(d.GetWorldBestScore(1), 650);
     }},
    {"premium character", [](Record& r) { r.isSelectedCharacterPremium = true; }, "",
     [](const Quillo::GameDatas& d) {
       // The premium flag turns into character type 1 and is cleared.
       EXPECT_EQ(d.selectedCharacterType(), 1);
       EXPECT_FALSE(d.savedDatas().isSelectedCharacterPremium);
     }},
    {"an old record with all of it",
     [](Record& r) {
       r.coins = -20, r.goldenBallCount = 1, r.unlockedWorlds.clear(), r.isSelectedCharacterPremium = true;
       r.characterLevel = 5, r.bestScore = 77;
     },
     "temporaryBallLaunches,worldDatas",
     [](const Quillo::GameDatas& d) {
       EXPECT_EQ(d.coins(), 4'294'967'274u);
       // Two repairs meet in one dictionary: the default entry for ball 0 and the one golden ball
       // under ball 1.
       EXPECT_EQ(d.savedDatas().temporaryBallLaunches, (std::map<int, int>{{0, 0}, {1, 1}}));
       EXPECT_EQ(d.GetWorldCurrentGoal(0), 5);
       EXPECT_EQ(d.GetWorldBestScore(0), 77);
       EXPECT_EQ(d.selectedCharacterType(), 1);
     }},
};

TEST_F(SaveInterop, MonoWrittenLegacyRecordsAreRepairedOnLoadAndRewrittenForMono) {
  for (const LegacyCase& c : LegacyCases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, so no save file is left over from the case before.
    PlatformTest::TempFolder dir;
    const std::string file = dir.File("product.sav");
    Record legacy;
    c.make(legacy);
    MonoWrite(legacy, file, c.omit);

    Engine::Preferences prefs;
    Quillo::GameDatas datas(file, prefs);
    datas.LoadDatas();
    c.check(datas);
    // The repaired record was written back at once, and mono reads it as the game holds it.
    EXPECT_EQ(MonoDump(file), ToText(datas.savedDatas()));
  }
}

TEST_F(SaveInterop, AFirstHeadlessRunLeavesAFileMonoReadsWithANewPlayer) {
  const std::string dir = folder.File("data");
  // Starts the real game with a data folder the test has not created, so the save file read next
  // comes from this run.
  const Ran run = Shell(std::string(QUILLO_GAME_EXE) + " --headless --frames 60 --data-dir " + Quoted(dir));
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string dump = MonoDump(dir + "/product.sav");
  // The line break at the end of each text is part of the match: "unlockedWorlds=0" followed by a
  // second world would not pass.
  for (const char* line : {"unlockedWorlds=0\n", "unlockedBalls=0\n", "unlockedCharacters=0\n", "worldDatas=0\n",
                           "worldDatas[0].coins=0\n", "worldDatas[0].goldMultiplier=1\n", "dayTime=1\n",
                           "isFirstJackpot=true\n", "temporaryBallLaunches=\n", "selectedWorldId=0\n", "coins=0\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << " in\n" << dump;
}

} // namespace

// The player's data: first start, what marks it dirty, the repair of older records, the settings and their
// side effects, and when and how it reaches the disk.
#include "PlatformTempFolder.h"
#include "SaveFileTestSupport.h"

#include "data/GameDatas.h"
#include "data/save/SaveFileFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

namespace {

using namespace SaveTest;
using Quillo::GameDatas;
using Quillo::Types::Language;
using Key = Quillo::GameDatas::PlayerPrefKey;

// Runs the player's data against a temporary save file and preference store, with the mixer,
// localisation, golfer count and random draws replaced by lambdas over the fixture's own fields.
// The usual path is build, load, apply settings, change something, save. Results are read through
// the getters, the dirty flag or the file itself. The dirty flag links the stages: changes raise
// it, a successful save lowers it, and a write that failed keeps it raised. Two tables of cases
// cover what raises the flag and how older records are repaired.
class GameDatasTest : public ::testing::Test {
protected:
  // onLoadComplete is static and outlives every GameDatas, so a handler left by one test would run
  // in the next. The first start test subscribes a lambda that refers to a local variable, which
  // would be gone by then.
  void SetUp() override { GameDatas::onLoadComplete.Clear(); }
  void TearDown() override { GameDatas::onLoadComplete.Clear(); }

  // Builds the object without loading anything; an empty path means the fixture's saveFile. The
  // lambdas capture the fixture and read its fields at call time, so the result must not outlive
  // the test, and a later change to golfers or knownLanguages still takes effect. worldCount is
  // left unset here; the test about a limited world catalogue fills its own Services.
  std::unique_ptr<GameDatas> Make(const std::string& savePath = {}) {
    GameDatas::Services services;
    services.setMixerParameter = [this](std::string_view p, float db) { mixer.emplace_back(std::string(p), db); };
    services.currentLanguage = [this] { return currentLanguage; };
    services.isLanguageKnown = [this](std::string_view name) { return knownLanguages.count(std::string(name)) > 0; };
    services.setCurrentLanguage = [this](std::string_view name) { currentLanguage = std::string(name); };
    services.golferCount = [this] { return golfers; };
    services.randomRange = [this](int min, int max) { return random.Range(min, max); };
    return std::make_unique<GameDatas>(savePath.empty() ? saveFile : savePath, prefs, services);
  }
  // Loaded, settings applied, clean.
  std::unique_ptr<GameDatas> Loaded() {
    auto datas = Make();
    datas->LoadDatas();
    datas->LoadSettings();
    // LoadSettings sends the master, music and effects levels to the mixer. They are dropped here
    // so that a test sees only the calls it causes itself.
    mixer.clear();
    return datas;
  }
  // Decodes the file directly instead of asking a GameDatas, so it shows what was really written.
  // A decoding error is recorded as a test failure, but the record is still returned and the
  // caller goes on.
  Record OnDisk() const {
    Record record;
    std::string error;
    EXPECT_TRUE(Quillo::Save::Deserialize(ReadFile(saveFile), record, error)) << error;
    return record;
  }

  // Must stay above saveFile and prefs: members are initialised in declaration order, and both
  // build their paths from this folder.
  PlatformTest::TempFolder folder;
  std::string saveFile = folder.File("product.sav");
  Engine::Preferences prefs{folder.File("prefs.json")};
  std::vector<std::pair<std::string, float>> mixer;
  std::string currentLanguage = "English";
  std::set<std::string> knownLanguages{"English", "French", "German", "Italian", "Spanish", "Portuguese", "Japanese"};
  int golfers = 12;
  // The fixed seed makes the draws repeat from run to run. The tests compare sets of ids, so they
  // do not depend on the order drawn.
  Engine::Random random{99};
  LogCapture log;
};

TEST_F(GameDatasTest, FirstStartWritesTheFileAtOnceWithANewPlayer) {
  int raised = 0;
  // Subscribed before LoadDatas because the event is raised during that call, even when there is
  // no file to read.
  GameDatas::onLoadComplete.Subscribe([&] { ++raised; });
  auto datas = Make();
  datas->LoadDatas();
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(datas->dirty());

  const Record disk = OnDisk();
  EXPECT_EQ(disk.unlockedWorlds, std::vector<int>{0});
  EXPECT_EQ(disk.unlockedBalls, std::vector<int>{0});
  EXPECT_EQ(disk.unlockedCharacters, std::vector<int>{0});
  ASSERT_TRUE(disk.worldDatas);
  ASSERT_EQ(disk.worldDatas->size(), 1u);
  EXPECT_EQ(disk.worldDatas->at(0), Record::WorldData{});
  EXPECT_EQ(disk.worldDatas->at(0).goldMultiplier, 1);
  EXPECT_EQ(disk.dayTime, 1);
  EXPECT_TRUE(disk.isFirstJackpot);
  // Present but empty is not the same as absent: Repair fills an absent map with an entry for ball
  // 0 and leaves an empty one alone.
  ASSERT_TRUE(disk.temporaryBallLaunches);
  EXPECT_TRUE(disk.temporaryBallLaunches->empty());
  // A new player is simply a default Record. The single checks above pin down what that default
  // holds, which this comparison alone could not notice changing.
  EXPECT_EQ(disk, Record{});

  EXPECT_EQ(datas->coins(), 0u);
  EXPECT_EQ(datas->unlockedWorldCount(), 1);
  EXPECT_TRUE(datas->isSoundActive());
  EXPECT_FLOAT_EQ(datas->musicVolume(), 1.0f);
  EXPECT_FALSE(datas->enableOENotifications());
  EXPECT_TRUE(datas->firstTimeOEPopup());
}

// --- what marks the data dirty --------------------------------------------------------------------------

struct DirtyCase {
  const char* name;
  // Runs on a loaded, clean object, so the flag afterwards comes from this call alone.
  std::function<void(GameDatas&)> change;
  bool dirty;
};

// Writing a value that is already there still counts as a change, as the rows for the same coins
// and for the already unlocked ball and world show. UnlockCharacter, IncrementWorldCurrentGoal and
// SetWorldBestScore alter the record without raising the flag, so their result reaches the disk
// with some other change or through ForceSave. Upgrade index 3 is past the last one and changes
// nothing.
const DirtyCase DirtyCases[] = {
    {"enableOENotifications", [](GameDatas& d) { d.SetEnableOENotifications(true); }, true},
    {"firstTimeOEPopup", [](GameDatas& d) { d.SetFirstTimeOEPopup(false); }, true},
    {"alreadyUsedAGoldenBall", [](GameDatas& d) { d.SetAlreadyUsedAGoldenBall(true); }, true},
    {"sessionCount", [](GameDatas& d) { d.SetSessionCount(3); }, true},
    {"haveGDPRConsent", [](GameDatas& d) { d.SetHaveGDPRConsent(true); }, true},
    {"rateboxShown", [](GameDatas& d) { d.SetRateboxShown(2); }, true},
    {"rvCount48sent", [](GameDatas& d) { d.SetRvCount48sent(true); }, true},
    {"rvCount72sent", [](GameDatas& d) { d.SetRvCount72sent(true); }, true},
    {"lastApplicationLaunchTime", [](GameDatas& d) { d.SetLastApplicationLaunchTime(5); }, true},
    {"firstApplicationLaunchTime", [](GameDatas& d) { d.SetFirstApplicationLaunchTime(5); }, true},
    {"lastApplicationQuitTime", [](GameDatas& d) { d.SetLastApplicationQuitTime(5); }, true},
    {"lastFreeGiftTime", [](GameDatas& d) { d.SetLastFreeGiftTime(5); }, true},
    {"lastDailyGiftTime", [](GameDatas& d) { d.SetLastDailyGiftTime(5); }, true},
    {"lastChristmasEventSeenTime", [](GameDatas& d) { d.SetLastChristmasEventSeenTime(5); }, true},
    {"consecutiveDaysLaunches", [](GameDatas& d) { d.SetConsecutiveDaysLaunches(2); }, true},
    {"isSoundActive", [](GameDatas& d) { d.SetIsSoundActive(false); }, true},
    {"isVibrationActive", [](GameDatas& d) { d.SetIsVibrationActive(false); }, true},
    {"musicVolume", [](GameDatas& d) { d.SetMusicVolume(0.5f); }, true},
    {"sfxVolume", [](GameDatas& d) { d.SetSfxVolume(0.5f); }, true},
    {"language known", [](GameDatas& d) { d.SetLanguage(Language::French); }, true},
    {"bestScore", [](GameDatas& d) { d.SetBestScore(10); }, true},
    {"coins", [](GameDatas& d) { d.SetCoins(10); }, true},
    {"coins to the same value", [](GameDatas& d) { d.SetCoins(d.coins()); }, true},
    {"diamonds", [](GameDatas& d) { d.SetDiamonds(10); }, true},
    {"strengthLevel", [](GameDatas& d) { d.SetStrengthLevel(1); }, true},
    {"speedLevel", [](GameDatas& d) { d.SetSpeedLevel(1); }, true},
    {"bounceLevel", [](GameDatas& d) { d.SetBounceLevel(1); }, true},
    {"isFirstJackpot", [](GameDatas& d) { d.SetIsFirstJackpot(false); }, true},
    {"jackpotProgression", [](GameDatas& d) { d.SetJackpotProgression(4); }, true},
    {"lifetimeShots", [](GameDatas& d) { d.SetLifetimeShots(4); }, true},
    {"lifetimeRewardedShown", [](GameDatas& d) { d.SetLifetimeRewardedShown(4); }, true},
    {"dayTime", [](GameDatas& d) { d.SetDayTime(2); }, true},
    {"selectedCharacterId", [](GameDatas& d) { d.SetSelectedCharacterId(2); }, true},
    {"selectedCharacterType", [](GameDatas& d) { d.SetSelectedCharacterType(1); }, true},
    {"selectedBallId", [](GameDatas& d) { d.SetSelectedBallId(2); }, true},
    {"selectedWorldId", [](GameDatas& d) { d.SetSelectedWorldId(0); }, true},
    {"isInstagramCharacterUnlocked", [](GameDatas& d) { d.SetIsInstagramCharacterUnlocked(true); }, true},
    {"isInstagramShown", [](GameDatas& d) { d.SetIsInstagramShown(true); }, true},
    {"SetUpgradeLevel", [](GameDatas& d) { d.SetUpgradeLevel(2, 3); }, true},
    {"SetUpgradeLevel of no upgrade", [](GameDatas& d) { d.SetUpgradeLevel(3, 3); }, false},
    {"UnlockCharacter", [](GameDatas& d) { d.UnlockCharacter(5); }, false},
    {"UnlockRandomCharacter", [](GameDatas& d) { d.UnlockRandomCharacter(); }, true},
    {"UnlockBall", [](GameDatas& d) { d.UnlockBall(3); }, true},
    {"UnlockBall already unlocked", [](GameDatas& d) { d.UnlockBall(0); }, true},
    {"AddBalls", [](GameDatas& d) { d.AddBalls(2, 3); }, true},
    {"RemoveBall with launches",
     [](GameDatas& d) {
       d.AddBalls(2, 3);
       // AddBalls has already raised the flag; without this reset the row would pass even if
       // RemoveBall left it alone.
       d.SetDirty(false);
       d.RemoveBall(2);
     },
     true},
    {"RemoveBall without entry", [](GameDatas& d) { d.RemoveBall(4); }, false},
    {"UnlockWorld", [](GameDatas& d) { d.UnlockWorld(1); }, true},
    {"UnlockWorld already unlocked", [](GameDatas& d) { d.UnlockWorld(0); }, true},
    {"IncrementWorldCurrentGoal", [](GameDatas& d) { d.IncrementWorldCurrentGoal(0); }, false},
    {"SetWorldBestScore", [](GameDatas& d) { d.SetWorldBestScore(0, 500); }, false},
    {"reading everything",
     [](GameDatas& d) {
       (void)(d.coins() + d.GetBallCount(0) + d.GetWorldBestScore(0) + d.GetUpgradeLevel(0) + d.IsBallUnlocked(2));
     },
     false},
};

TEST_F(GameDatasTest, SettersAndOperationsMarkTheDataDirtyAsDocumented) {
  for (const DirtyCase& c : DirtyCases) {
    SCOPED_TRACE(c.name);
    // A new object for each row, so a flag raised by one case cannot carry over into the next.
    auto datas = Loaded();
    ASSERT_FALSE(datas->dirty());
    c.change(*datas);
    EXPECT_EQ(datas->dirty(), c.dirty);
  }
}

// --- operations -----------------------------------------------------------------------------------------

TEST_F(GameDatasTest, CoinsAndUpgradeLevelsBelongToTheSelectedWorld) {
  auto datas = Loaded();
  datas->SetCoins(700);
  datas->SetUpgradeLevel(0, 5);
  datas->SetSpeedLevel(6);
  // The world needs its record before it is selected, since coins and levels are stored there. The
  // new record is why both read 0 just below, although world 0 holds 700 coins and strength 5.
  datas->UnlockWorld(1);
  datas->SetSelectedWorldId(1);
  EXPECT_EQ(datas->coins(), 0u);
  EXPECT_EQ(datas->GetUpgradeLevel(0), 0);
  // Goes to world 1, which is selected at this point. Back in world 0 the same upgrade, index 2,
  // must still read 0.
  datas->SetBounceLevel(9);
  datas->SetSelectedWorldId(0);
  EXPECT_EQ(datas->coins(), 700u);
  EXPECT_EQ(datas->strengthLevel(), 5);
  EXPECT_EQ(datas->GetUpgradeLevel(1), 6);
  EXPECT_EQ(datas->GetUpgradeLevel(2), 0);
  // Valid indexes run from 0 to 2. One step outside on either side reads as level 0 instead of
  // failing.
  EXPECT_EQ(datas->GetUpgradeLevel(3), 0);
  EXPECT_EQ(datas->GetUpgradeLevel(-1), 0);
  EXPECT_EQ(datas->savedDatas().worldDatas->at(1).bounceLevel, 9);
}

// Launch counts read from the save (anyone can edit it) never wrap when launches are added or used.
TEST_F(GameDatasTest, BallLaunchesReadFromTheSaveSaturate) {
  constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
  struct Case {
    int stored;
    std::function<int(GameDatas&)> change;
    int expected;
  } cases[] = {
      {Max, [](GameDatas& d) { return d.AddBalls(2, 3), d.GetBallCount(2); }, Max},
      {Max - 1, [](GameDatas& d) { return d.AddBalls(2, 3), d.GetBallCount(2); }, Max},
      {Min, [](GameDatas& d) { return d.RemoveBall(2); }, Min},
      {Min, [](GameDatas& d) { return d.AddBalls(2, -1), d.GetBallCount(2); }, Min},
      {5, [](GameDatas& d) { return d.RemoveBall(2); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Record r = TypicalRecord();
    GameDatas::Repair(r);
    (*r.temporaryBallLaunches)[2] = c.stored;
    WriteFile(saveFile, Quillo::Save::Serialize(r));
    std::filesystem::remove(saveFile + ".sum"); // as a hand-edited file: no checksum of ours beside it
    auto datas = Loaded();
    ASSERT_EQ(datas->GetBallCount(2), c.stored);
    EXPECT_EQ(c.change(*datas), c.expected);
  }
}

TEST_F(GameDatasTest, BallLaunchesAreCountedPerBall) {
  auto datas = Loaded();
  EXPECT_TRUE(datas->IsBallUnlocked(1)) << "the golden ball is always available";
  EXPECT_FALSE(datas->IsBallUnlocked(2));
  EXPECT_EQ(datas->GetBallCount(2), 0);
  datas->AddBalls(2, 3);
  datas->AddBalls(2, 2);
  EXPECT_EQ(datas->GetBallCount(2), 5);
  // RemoveBall returns the launches left, not the number removed: 3 + 2 = 5, then one used leaves
  // 4.
  EXPECT_EQ(datas->RemoveBall(2), 4);
  EXPECT_EQ(datas->GetBallCount(2), 4);
  // A copy, not a reference, so the comparison can reveal an entry with count 0 that RemoveBall
  // might add for ball 5.
  const auto before = *datas->savedDatas().temporaryBallLaunches;
  EXPECT_EQ(datas->RemoveBall(5), 0);
  EXPECT_EQ(*datas->savedDatas().temporaryBallLaunches, before) << "a ball without entry gets none";
  datas->UnlockBall(2);
  datas->UnlockBall(2);
  EXPECT_TRUE(datas->IsBallUnlocked(2));
  // Balls 0 and 2. The second unlock adds no duplicate, and ball 1 is usable without being counted
  // in the list.
  EXPECT_EQ(datas->unlockedBallCount(), 2);
}

TEST_F(GameDatasTest, UnlockingAWorldGivesItANewRecordOnce) {
  auto datas = Loaded();
  datas->UnlockWorld(2);
  datas->SetWorldBestScore(2, 300);
  datas->IncrementWorldCurrentGoal(2);
  // Unlocking again must not replace the record: a new one would reset the best score of 300 and
  // the goal of 1 to zero.
  datas->UnlockWorld(2);
  EXPECT_EQ(datas->unlockedWorldCount(), 2);
  EXPECT_TRUE(datas->IsWorldUnlocked(2));
  EXPECT_EQ(datas->GetWorldBestScore(2), 300);
  EXPECT_EQ(datas->GetWorldCurrentGoal(2), 1);
  EXPECT_EQ(datas->GetWorldMultiplier(2), 1);
}

TEST_F(GameDatasTest, WorldsWithoutRecordReadDefaultsAndIgnoreWrites) {
  auto datas = Loaded();
  // The multiplier defaults to 1, the same as in a new record, while goal and score default to 0.
  EXPECT_EQ(datas->GetWorldMultiplier(5), 1);
  EXPECT_EQ(datas->GetWorldCurrentGoal(5), 0);
  EXPECT_EQ(datas->GetWorldBestScore(5), 0);
  datas->IncrementWorldCurrentGoal(5);
  datas->SetWorldBestScore(5, 10);
  // Still only world 0. Neither the reads nor the writes above may create a record for world 5 as
  // a side effect.
  EXPECT_EQ(datas->savedDatas().worldDatas->size(), 1u);
  EXPECT_EQ(datas->GetWorldBestScore(5), 0);
}

TEST_F(GameDatasTest, RandomCharacterUnlockDrawsOnlyLockedGolfersUntilNoneIsLeft) {
  golfers = 4;
  auto datas = Loaded();
  std::set<int> drawn;
  // The catalogue holds ids 0 to 3 and golfer 0 is unlocked from the start, so exactly three draws
  // can succeed. A repeated id would leave the set below with fewer than three members.
  for (int i = 0; i < 3; ++i) {
    const int id = datas->UnlockRandomCharacter();
    EXPECT_GE(id, 1);
    EXPECT_LT(id, 4);
    drawn.insert(id);
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
  // The successful draws raised the flag. It is cleared to show that a draw with nobody left
  // returns -1 and changes neither the list nor the flag.
  datas->SetDirty(false);
  const auto before = datas->savedDatas().unlockedCharacters;
  EXPECT_EQ(datas->UnlockRandomCharacter(), -1);
  EXPECT_EQ(datas->savedDatas().unlockedCharacters, before);
  EXPECT_FALSE(datas->dirty());
}

TEST_F(GameDatasTest, RandomCharacterUnlockIgnoresIdsNoLongerInTheCatalogue) {
  // Three unlocked ids beyond a catalogue of four: the draw must still find golfers 1 to 3, then stop.
  golfers = 4;
  auto datas = Loaded();
  // After these calls the unlocked list is 0, 40, 41, 42: four entries for a catalogue of four.
  // Comparing the two sizes would wrongly conclude that no golfer is left, so the draw has to look
  // at which ids are locked.
  datas->UnlockCharacter(40);
  datas->UnlockCharacter(41);
  datas->UnlockCharacter(42);
  std::set<int> drawn;
  for (int i = 0; i < 3; ++i)
    drawn.insert(datas->UnlockRandomCharacter());
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(datas->UnlockRandomCharacter(), -1);
}

// --- repair of records written by earlier builds ----------------------------------------------------------

struct RepairCase {
  const char* name;
  // Edits a default Record, in which world 0 is unlocked and selected and both optional maps are
  // present. That is why rows may dereference the maps without a check.
  std::function<void(Record&)> before;
  std::function<void(const Record&)> check;
};

const RepairCase RepairCases[] = {
    {"a current record is left as it is",
     [](Record& r) { r = TypicalRecord(), r.goldenBallCount = 0, r.coins = 0, r.isSelectedCharacterPremium = false; },
     [](const Record& r) {
       // The three fields set here are old ones whose contents Repair moves elsewhere. With them
       // cleared there is nothing to move, so the record must come back identical.
       Record expected = TypicalRecord();
       expected.goldenBallCount = 0, expected.coins = 0, expected.isSelectedCharacterPremium = false;
       EXPECT_EQ(r, expected);
     }},
    {"missing world records", [](Record& r) { r.worldDatas.reset(), r.characterLevel = 3, r.bestScore = 900; },
     [](const Record& r) {
       ASSERT_TRUE(r.worldDatas);
       ASSERT_EQ(r.worldDatas->size(), 1u);
       const Record::WorldData& w = r.worldDatas->at(0);
       EXPECT_EQ(w.goldMultiplier, 1);
       EXPECT_EQ(w.currentGoal, 3);
       EXPECT_EQ(w.highScore, 900);
       EXPECT_EQ(w.coins, 0u);
       EXPECT_EQ(w.strengthLevel + w.speedLevel + w.bounceLevel + w.finishedGoal, 0);
     }},
    {"missing ball launches", [](Record& r) { r.temporaryBallLaunches.reset(); },
     [](const Record& r) {
       EXPECT_EQ(r.temporaryBallLaunches, (std::map<int, int>{{0, 0}}));
     }},
    {"present but empty ball launches stay empty", [](Record&) {},
     [](const Record& r) { EXPECT_EQ(r.temporaryBallLaunches, (std::map<int, int>{})); }},
    {"no unlocked world", [](Record& r) { r.unlockedWorlds.clear(), r.worldDatas->clear(); },
     [](const Record& r) {
       EXPECT_EQ(r.unlockedWorlds, std::vector<int>{0});
       EXPECT_EQ(r.worldDatas->size(), 1u);
       EXPECT_EQ(r.worldDatas->count(0), 1u);
     }},
    {"no unlocked ball", [](Record& r) { r.unlockedBalls.clear(); },
     [](const Record& r) { EXPECT_EQ(r.unlockedBalls, std::vector<int>{0}); }},
    {"unlocked worlds without records, in list order",
     [](Record& r) {
       r.unlockedWorlds = {0, 5, 2};
       (*r.worldDatas)[0].highScore = 77;
       r.selectedWorldId = 2, r.characterLevel = 4, r.bestScore = 900;
     },
     [](const Record& r) {
       EXPECT_EQ(r.worldDatas->size(), 3u);
       EXPECT_EQ(r.worldDatas->at(0).highScore, 77) << "an existing record is kept";
       EXPECT_EQ(r.worldDatas->at(0).currentGoal, 0);
       EXPECT_EQ(r.worldDatas->at(5).currentGoal, 4);
       EXPECT_EQ(r.worldDatas->at(5).highScore, 0);
       EXPECT_EQ(r.worldDatas->at(2).currentGoal, 4);
       EXPECT_EQ(r.worldDatas->at(2).highScore, 900) << "the selected world gets the old best score";
     }},
    {"golden balls become launches of ball 1", [](Record& r) { r.goldenBallCount = 3; },
     [](const Record& r) {
       EXPECT_EQ(r.goldenBallCount, 0);
       EXPECT_EQ(r.temporaryBallLaunches, (std::map<int, int>{{1, 3}}));
     }},
    {"golden balls join launches already there",
     [](Record& r) { r.goldenBallCount = 3, (*r.temporaryBallLaunches)[1] = 2; },
     [](const Record& r) { EXPECT_EQ(r.temporaryBallLaunches->at(1), 5); }},
    {"golden balls onto launches near the largest count stay at the largest",
     [](Record& r) {
       r.goldenBallCount = 3;
       (*r.temporaryBallLaunches)[1] = std::numeric_limits<int>::max() - 1;
     },
     [](const Record& r) { EXPECT_EQ(r.temporaryBallLaunches->at(1), std::numeric_limits<int>::max()); }},
    {"negative legacy coins", [](Record& r) { r.coins = -1; },
     [](const Record& r) {
       EXPECT_EQ(r.coins, 0);
       EXPECT_EQ(r.worldDatas->at(0).coins, 4'294'967'293u);
     }},
    {"most negative legacy coins", [](Record& r) { r.coins = std::numeric_limits<int>::min(); },
     [](const Record& r) { EXPECT_EQ(r.worldDatas->at(0).coins, 2'147'483'646u); }},
    {"positive legacy coins go to the selected world",
     [](Record& r) {
       r.coins = 500, r.unlockedWorlds = {0, 1}, r.selectedWorldId = 1;
       (*r.worldDatas)[0].coins = 9;
     },
     [](const Record& r) {
       EXPECT_EQ(r.coins, 0);
       EXPECT_EQ(r.worldDatas->at(1).coins, 500u);
       EXPECT_EQ(r.worldDatas->at(0).coins, 9u);
     }},
    {"no legacy coins leaves the wallet alone", [](Record& r) { (*r.worldDatas)[0].coins = 12; },
     [](const Record& r) { EXPECT_EQ(r.worldDatas->at(0).coins, 12u); }},
    {"premium character flag", [](Record& r) { r.isSelectedCharacterPremium = true; },
     [](const Record& r) {
       EXPECT_FALSE(r.isSelectedCharacterPremium);
       EXPECT_EQ(r.selectedCharacterType, 1);
     }},
    {"a selected world without record falls back to the first unlocked one",
     [](Record& r) {
       r.unlockedWorlds = {3, 0}, r.selectedWorldId = 8, r.coins = 40;
     },
     [](const Record& r) {
       EXPECT_EQ(r.selectedWorldId, 3);
       EXPECT_EQ(r.worldDatas->at(3).coins, 40u);
     }},
};

TEST_F(GameDatasTest, RepairBringsOlderRecordsUpToDate) {
  for (const RepairCase& c : RepairCases) {
    SCOPED_TRACE(c.name);
    Record record;
    c.before(record);
    GameDatas::Repair(record);
    // A failed ASSERT inside a check returns from that lambda only, so the remaining rows still
    // run.
    c.check(record);
  }
}

TEST_F(GameDatasTest, AnOlderFileIsRepairedOnLoadAndRewrittenInTheCurrentForm) {
  Record legacy;
  legacy.coins = -1;
  legacy.goldenBallCount = 2;
  legacy.isSelectedCharacterPremium = true;
  legacy.unlockedWorlds.clear();
  std::vector<Quillo::Save::RecordMember> layout;
  // Leaves both maps out of the layout, so the written bytes do not contain them at all, as
  // opposed to containing empty ones. Loading then has to treat them as absent.
  for (const auto& m : Quillo::Save::SavedDatasLayout)
    if (m.shape.name != "temporaryBallLaunches" && m.shape.name != "worldDatas") layout.push_back(m);
  std::string bytes;
  Quillo::Save::Serialize(legacy, layout, bytes);
  WriteFile(saveFile, bytes);

  auto datas = Make();
  datas->LoadDatas();
  EXPECT_EQ(datas->coins(), 4'294'967'293u);
  EXPECT_EQ(datas->GetBallCount(1), 2);
  EXPECT_EQ(datas->GetBallCount(0), 0);
  EXPECT_EQ(datas->selectedCharacterType(), 1);
  EXPECT_EQ(datas->unlockedWorldCount(), 1);

  const Record disk = OnDisk();
  // LoadDatas itself rewrote the file; no save was called.
  EXPECT_EQ(disk, datas->savedDatas());
  // Ball 0 comes from filling the absent map, ball 1 from the two golden balls. Both being there
  // shows the order: had the golden balls gone first, the map would no longer have counted as
  // absent.
  EXPECT_EQ(disk.temporaryBallLaunches, (std::map<int, int>{{0, 0}, {1, 2}}));
  EXPECT_EQ(disk.coins, 0);
}

// --- settings ---------------------------------------------------------------------------------------------

TEST_F(GameDatasTest, AudioSettingsDriveTheMixerInDecibels) {
  const struct {
    std::function<void(GameDatas&)> set;
    const char* parameter;
    // Volumes map linearly onto -80 to 0 dB, that is volume * 80 - 80: 0.5 gives -40 and 0.25
    // gives -60. The sound switch uses just the two ends of that range.
    float decibels;
  } cases[] = {
      {[](GameDatas& d) { d.SetMusicVolume(0.5f); }, "Music", -40.0f},
      {[](GameDatas& d) { d.SetMusicVolume(0.0f); }, "Music", -80.0f},
      {[](GameDatas& d) { d.SetMusicVolume(1.0f); }, "Music", 0.0f},
      {[](GameDatas& d) { d.SetSfxVolume(0.25f); }, "Sfx", -60.0f},
      {[](GameDatas& d) { d.SetSfxVolume(1.0f); }, "Sfx", 0.0f},
      {[](GameDatas& d) { d.SetIsSoundActive(true); }, "Master", 0.0f},
      {[](GameDatas& d) { d.SetIsSoundActive(false); }, "Master", -80.0f},
  };
  auto datas = Loaded();
  for (const auto& c : cases) {
    mixer.clear();
    c.set(*datas);
    // One setter sends one parameter and does not repeat the others. The ASSERT also protects the
    // access to the first element below.
    ASSERT_EQ(mixer.size(), 1u);
    EXPECT_EQ(mixer[0].first, c.parameter);
    EXPECT_FLOAT_EQ(mixer[0].second, c.decibels);
  }
}

TEST_F(GameDatasTest, StoredSettingsAreLoadedAndAppliedAndLeaveTheDataClean) {
  prefs.SetInt(Key::SoundActive, 0);
  prefs.SetFloat(Key::MusicVolume, 0.25f);
  prefs.SetFloat(Key::SfxVolume, 0.75f);
  prefs.SetInt(Key::EnableOENotifications, 1);
  prefs.SetInt(Key::FirstTimeOEPopup, 0);
  prefs.SetInt(Key::Language, static_cast<int>(Language::Italian)); // written for the record, never read
  currentLanguage = "German";

  auto datas = Make();
  datas->LoadDatas();
  EXPECT_FALSE(datas->isSoundActive());
  EXPECT_FLOAT_EQ(datas->musicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(datas->sfxVolume(), 0.75f);
  EXPECT_TRUE(datas->enableOENotifications());
  EXPECT_FALSE(datas->firstTimeOEPopup());
  EXPECT_EQ(datas->language(), Language::German);
  EXPECT_TRUE(mixer.empty()) << "loading alone touches nothing";

  // Raised by hand to show that LoadSettings lowers it when no failed write is pending.
  datas->SetDirty(true);
  datas->LoadSettings();
  EXPECT_FALSE(datas->dirty());
  // Sent in the order master, music, effects. Switching the sound off silences the master only;
  // the two volumes are still sent at their stored levels, 0.25 as -60 and 0.75 as -20.
  EXPECT_EQ(mixer,
            (std::vector<std::pair<std::string, float>>{{"Master", -80.0f}, {"Music", -60.0f}, {"Sfx", -20.0f}}));
  EXPECT_EQ(currentLanguage, "German");
}

TEST_F(GameDatasTest, SavingWritesTheSixPreferenceKeysToTheStore) {
  auto datas = Loaded();
  datas->SetIsSoundActive(false);
  datas->SetMusicVolume(0.5f);
  datas->SetSfxVolume(0.125f);
  datas->SetLanguage(Language::Spanish);
  datas->SetEnableOENotifications(true);
  datas->SetFirstTimeOEPopup(false);
  // Changed as well, but not one of the six stored keys, so the restarted object below has
  // vibration on again.
  datas->SetIsVibrationActive(false);
  ASSERT_TRUE(datas->SaveDatas());

  // A second Preferences on the same file sees what was written to disk and not what prefs holds
  // in memory. The default of -1 tells a missing key from a stored 0.
  Engine::Preferences reread(folder.File("prefs.json"));
  EXPECT_EQ(reread.GetInt(Key::SoundActive, -1), 0);
  EXPECT_FLOAT_EQ(reread.GetFloat(Key::MusicVolume, -1), 0.5f);
  EXPECT_FLOAT_EQ(reread.GetFloat(Key::SfxVolume, -1), 0.125f);
  // The language is stored as its enum value, so reordering the enum would change the meaning of
  // stored settings.
  EXPECT_EQ(reread.GetInt(Key::Language, -1), 4);
  EXPECT_EQ(reread.GetInt(Key::EnableOENotifications, -1), 1);
  EXPECT_EQ(reread.GetInt(Key::FirstTimeOEPopup, -1), 0);

  auto restarted = Make();
  restarted->LoadDatas();
  EXPECT_TRUE(restarted->isVibrationActive()) << "vibration is on at every start";
  EXPECT_FALSE(restarted->isSoundActive());
}

TEST_F(GameDatasTest, ALanguageTheLocalisationDoesNotKnowChangesNothing) {
  knownLanguages.erase("Japanese");
  auto datas = Loaded();
  datas->SetLanguage(Language::Japanese);
  // A refused language must leave the data, the localisation and the dirty flag as they were; the
  // log entry is its only trace.
  EXPECT_EQ(datas->language(), Language::English);
  EXPECT_EQ(currentLanguage, "English");
  EXPECT_FALSE(datas->dirty());
  EXPECT_TRUE(log.Has("error", "language Japanese does not exist"));

  datas->SetLanguage(Language::Portuguese);
  EXPECT_EQ(datas->language(), Language::Portuguese);
  EXPECT_EQ(currentLanguage, "Portuguese");
}

// --- saving -----------------------------------------------------------------------------------------------

TEST_F(GameDatasTest, SaveWritesTheFileOnlyWhenSomethingChanged) {
  auto datas = Loaded();
  // Replaces the file behind the object's back. If the text survives, SaveDatas wrote nothing, and
  // it still returns true because nothing was owed.
  WriteFile(saveFile, "untouched");
  ASSERT_TRUE(datas->SaveDatas());
  EXPECT_EQ(ReadFile(saveFile), "untouched");

  datas->SetDiamonds(55);
  ASSERT_TRUE(datas->SaveDatas());
  EXPECT_FALSE(datas->dirty());
  EXPECT_EQ(OnDisk().diamonds, 55);

  WriteFile(saveFile, "untouched");
  ASSERT_TRUE(datas->SaveDatas());
  EXPECT_EQ(ReadFile(saveFile), "untouched");
  // Writes even though the data is clean. The contents come from memory, which is how the 55
  // diamonds return after the file was overwritten.
  ASSERT_TRUE(datas->ForceSave());
  EXPECT_EQ(OnDisk().diamonds, 55);
}

TEST_F(GameDatasTest, NothingIsWrittenOverTheFileBeforeItHasBeenRead) {
  auto datas = Make();
  datas->SetDiamonds(5);
  // Before LoadDatas a save reports success, creates no file and lowers the flag, so a change made
  // that early is not kept pending. Load first, then change.
  EXPECT_TRUE(datas->SaveDatas());
  EXPECT_FALSE(Engine::Files::Exists(saveFile));
  EXPECT_FALSE(datas->dirty());
}

TEST_F(GameDatasTest, AFailedWriteIsReportedAndTriedAgainByTheNextSave) {
  // A plain file takes the name the save path needs as a folder, so the write fails without
  // relying on access rights.
  WriteFile(folder.File("blocked"), "a file where the data folder should be");
  auto datas = Make(folder.File("blocked/product.sav"));
  datas->LoadDatas();
  EXPECT_TRUE(datas->dirty()) << "the first write failed: the next save must try again";
  EXPECT_TRUE(log.Has("error", "cannot write the save file"));

  // Clears what the failed first write left behind, so the flag checked at the end belongs to the
  // failed save of this change.
  datas->SetDirty(false);
  datas->SetDiamonds(3);
  EXPECT_FALSE(datas->SaveDatas());
  EXPECT_TRUE(datas->dirty());
}

TEST_F(GameDatasTest, AFailedFirstWriteStaysPendingThroughTheSettingsUntilAWriteSucceeds) {
  const std::string blocked = folder.File("blocked");
  WriteFile(blocked, "a file where the data folder should be");
  auto datas = Make(blocked + "/product.sav");
  datas->LoadDatas();
  datas->LoadSettings(); // as the application does right after loading
  EXPECT_TRUE(datas->dirty()) << "applying the settings must not forget the write that failed";
  EXPECT_FALSE(datas->SaveDatas());
  EXPECT_TRUE(datas->dirty());

  // The folder becomes usable: the next save writes the file, and only then is nothing owed.
  std::filesystem::remove(blocked);
  std::filesystem::create_directory(blocked);
  EXPECT_TRUE(datas->SaveDatas());
  EXPECT_FALSE(datas->dirty());
  EXPECT_TRUE(Engine::Files::Exists(blocked + "/product.sav"));
  datas->LoadSettings();
  EXPECT_FALSE(datas->dirty()) << "once written, applying the settings leaves the data clean";
}

TEST_F(GameDatasTest, WorldsTheCatalogueLacksAreKeptInTheFileButNeverPlayed) {
  Record r = TypicalRecord(); // worlds 0 to 9, world 9 selected below
  // Repaired before world 515 is added, so the unknown record reaches the file exactly as built
  // here.
  GameDatas::Repair(r);
  Record::WorldData unknown;
  unknown.coins = 5150;
  unknown.highScore = 77;
  r.worldDatas->emplace(515, unknown);
  r.unlockedWorlds.push_back(515);
  r.selectedWorldId = 515;
  WriteFile(saveFile, Quillo::Save::Serialize(r));

  GameDatas::Services services;
  // Six worlds means ids 0 to 5 can be played. The other services stay unset, and LoadDatas has to
  // manage without them.
  services.worldCount = [] { return 6; };
  GameDatas datas(saveFile, prefs, services);
  datas.LoadDatas();
  EXPECT_GE(datas.selectedWorldId(), 0);
  EXPECT_LT(datas.selectedWorldId(), 6) << "a world the catalogue lacks is never the one played";
  EXPECT_NE(datas.coins(), 5150u);
  EXPECT_TRUE(log.Has("warning", "not in the catalogue"));

  const Record disk = OnDisk();
  ASSERT_TRUE(disk.worldDatas && disk.worldDatas->count(515));
  EXPECT_EQ(disk.worldDatas->at(515), unknown) << "its record is written back untouched";
  // Exactly one: the id is neither dropped from the unlocked list nor added a second time.
  EXPECT_EQ(std::count(disk.unlockedWorlds.begin(), disk.unlockedWorlds.end(), 515), 1);
}

TEST_F(GameDatasTest, ProgressSurvivesARestart) {
  {
    auto datas = Loaded();
    datas->SetCoins(123);
    datas->UnlockWorld(1);
    datas->AddBalls(4, 2);
    datas->SetHaveGDPRConsent(true);
    ASSERT_TRUE(datas->SaveDatas());
  }
  // The first object is gone with its block, so all that follows can only come from the disk.
  auto datas = Make();
  datas->LoadDatas();
  EXPECT_EQ(datas->coins(), 123u);
  EXPECT_TRUE(datas->IsWorldUnlocked(1));
  EXPECT_EQ(datas->GetBallCount(4), 2);
  EXPECT_TRUE(datas->haveGDPRConsent());
}

TEST_F(GameDatasTest, AnUnreadableSaveFallsBackToTheBackup) {
  Record kept = TypicalRecord();
  // Repaired up front so that loading finds nothing to change and the comparisons below can be
  // exact.
  GameDatas::Repair(kept);
  WriteFile(saveFile + ".bak", Quillo::Save::Serialize(kept));
  // The length is passed because the data starts with a zero byte; without it the string would end
  // there and the file would be empty.
  WriteFile(saveFile, std::string("\x00\x01\x02", 3));
  auto datas = Make();
  datas->LoadDatas();
  EXPECT_EQ(datas->savedDatas(), kept);
  // The recovered record is also written back over the damaged file during loading, without a save
  // call.
  EXPECT_EQ(OnDisk(), kept);
  EXPECT_TRUE(log.Has("error", "is unreadable"));
}

} // namespace

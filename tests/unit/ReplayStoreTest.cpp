// The replays folder: the last 20 games and each world's best are kept; a folder that cannot be written is
// logged once and play goes on; a replay reads back as it was written.
#include "unit/PlatformTempFolder.h"

#include "app/ReplayStore.h"
#include "gameplay/Replay.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

Quillo::Replay AGame(long long game, int distance, int best) {
  Quillo::Replay r;
  r.version = "test";
  r.world = "meadow";
  r.planet = "planets/meadow_hard";
  r.planetHash = "md5:abc";
  r.game = game;
  r.fromReset = game > 1;
  r.levels = {3, 1, 2};
  r.coins = 77;
  r.best = best;
  r.unlocked = {0};
  r.drive = {1, 2, 3, 4};
  r.decorations = {5, 6, 7, 8};
  r.fixedStep = 0.02f;
  r.wallClock = true;
  r.frameNs = {{16'666'667, 60}, {16'702'113, 1}, {33'333'334, 2}};
  r.shotAngle = 37.43099975585938f;
  r.accumulatorNs = 1234567;
  r.birdsAngle = 12.345678f;
  r.arrowState = 0;
  r.arrowTime = 1.8500000964850187;
  r.inputs = {{10, Quillo::ReplayInput::Kind::Golfer, {0, 2}},
              {20, Quillo::ReplayInput::Kind::ForcePerfect, {0, 0}},
              {64, Quillo::ReplayInput::Kind::Tap, {0, 0}},
              {300, Quillo::ReplayInput::Kind::Down, {270, 528}},
              {310, Quillo::ReplayInput::Kind::Move, {250.12345f, 600.5f}},
              {313, Quillo::ReplayInput::Kind::Up, {250.12345f, 600.5f}},
              {400, Quillo::ReplayInput::Kind::GiveUp, {0, 0}}};
  r.result.distance = distance;
  r.result.landing = "Green";
  r.result.holeScore = "None";
  r.ghost = {{0.5f, -3.5f}, {0.75f, -3.25f}};
  return r;
}

TEST(ReplayStoreTest, AReplayReadsBackExactlyAsWritten) {
  const Quillo::Replay r = AGame(3, 500, 100);
  const auto back = Quillo::Replay::Parse(r.ToJson());
  ASSERT_TRUE(back.replay) << back.error;
  EXPECT_EQ(back.replay->ToJson(), r.ToJson());
  EXPECT_EQ(back.replay->inputs, r.inputs);
  EXPECT_EQ(back.replay->drive, r.drive);
  EXPECT_EQ(back.replay->birdsAngle, r.birdsAngle);
  EXPECT_EQ(back.replay->arrowTime, r.arrowTime);
  EXPECT_EQ(back.replay->accumulatorNs, r.accumulatorNs);
  EXPECT_EQ(back.replay->decorations, r.decorations);
  EXPECT_EQ(back.replay->frameNs, r.frameNs);
  EXPECT_TRUE(back.replay->wallClock);
  EXPECT_EQ(back.replay->shotAngle, r.shotAngle);
  // Frame lengths read back one by one, and past the end the last one goes on.
  EXPECT_EQ(back.replay->FrameLengthNs(59), 16'666'667);
  EXPECT_EQ(back.replay->FrameLengthNs(60), 16'702'113);
  EXPECT_EQ(back.replay->FrameLengthNs(62), 33'333'334);
  EXPECT_EQ(back.replay->FrameLengthNs(500), 33'333'334);
}

TEST(ReplayStoreTest, KeepsTheLastTwentyGamesAndTheBestOfTheWorldWithItsFlight) {
  PlatformTest::TempFolder folder;
  Quillo::ReplayStore store(folder.File("replays"), /*keepAll=*/false);
  // Game 7 reaches 900 against a best of 100 and the others stop at 50, so one of the 25 games is
  // a new best. The 18 plain games after it must not replace it.
  for (int g = 1; g <= 25; ++g)
    EXPECT_FALSE(store.Save(AGame(g, g == 7 ? 900 : 50, 100)).empty());
  int games = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.File("replays")))
    if (e.path().filename().string().rfind("game-", 0) == 0) ++games;
  EXPECT_EQ(games, Quillo::ReplayStore::KeptGames);
  // With 20 kept, games 6 to 25 remain and game 5 is the newest one dropped.
  EXPECT_FALSE(Quillo::Replay::ReadFile(folder.File("replays/game-000005.json")).replay);
  const auto last = Quillo::Replay::ReadFile(folder.File("replays/game-000025.json"));
  ASSERT_TRUE(last.replay) << last.error;
  EXPECT_TRUE(last.replay->ghost.empty()); // a plain game keeps no flight
  const auto best = store.Best("meadow");
  ASSERT_TRUE(best);
  EXPECT_EQ(best->result.distance, 900);
  EXPECT_EQ(best->ghost.size(), 2u);
}

TEST(ReplayStoreTest, AFolderThatCannotBeWrittenIsLoggedOnceAndPlayGoesOn) {
  PlatformTest::TempFolder folder;
  // A plain file takes the parent folder's name, so blocked/replays cannot be created whatever
  // rights the user has. The stream is a temporary and closes before the store is made.
  std::ofstream(folder.File("blocked")) << "a file where the folder would be";
  QuilloTest::LogCapture log;
  Quillo::ReplayStore store(folder.File("blocked/replays"), false);
  // An empty result means nothing was saved. The second Save fails the same way but must add no
  // second warning.
  EXPECT_TRUE(store.Save(AGame(1, 50, 100)).empty());
  EXPECT_TRUE(store.Save(AGame(2, 50, 100)).empty());
  EXPECT_TRUE(store.failed());
  EXPECT_EQ(log.Count("replays", "warning"), 1) << log.All();
}

} // namespace

// The autoplay's visits through the screens over a long seeded run: the daily gift that opens it, new golfers
// chosen, the orbit that takes it to the next world, and trips through the club house to the world before and
// back, with every world's wallet and levels kept apart and intact, the same lines again for the same seed.
#include "AutoplayRunSupport.h"
#include "unit/PlatformTempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using AutoplayRunSupport::Visited;

TEST(AutoplayVisitsTest, ALongRunTravelsAndComesBackWithEachWorldsCoinsIntactAndRepeatsWithItsSeed) {
  PlatformTest::TempFolder folder;
  int code = -1, againCode = -1;
  const std::string out = AutoplayRunSupport::RunFromTheCommandLine(folder.path(), 1, 60, code);
  const std::string again = AutoplayRunSupport::RunFromTheCommandLine(folder.path(), 1, 60, againCode);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(againCode, 0);
  EXPECT_EQ(out, again) << "the same seed visits the same screens and plays the same games";

  const auto lines = AutoplayRunSupport::Lines(out);
  ASSERT_EQ(lines.size(), 60u);
  AutoplayRunSupport::Ledger ledger; // each world's wallet and levels: a journey loses or mixes nothing
  for (const auto& line : lines)
    ledger.Enter(line);

  EXPECT_TRUE(Visited(lines.front(), "dailyGift")) << lines.front().dump();
  int orbits = 0, trips = 0, newGolfers = 0, revisitsWithCoins = 0;
  std::set<std::string> worlds;
  std::set<int> golfers;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    SCOPED_TRACE(line.dump());
    worlds.insert(line["world"].get<std::string>());
    golfers.insert(line["golfer"].get<int>());
    const bool last = i + 1 == lines.size();
    if (Visited(line, "orbitTravel")) {
      // The orbit ends its game without a card, and the next game is played on the next world.
      ++orbits;
      EXPECT_EQ(line["landing"], "Orbit");
      EXPECT_EQ(line["collected"], 0);
      if (!last) {
        EXPECT_NE(lines[i + 1]["world"], line["world"]);
      }
    } else {
      EXPECT_NE(line["landing"], "Orbit");
    }
    if (Visited(line, "clubHouseTravel")) {
      // A trip through the club house took this game to another world than the game before.
      ++trips;
      ASSERT_GT(i, 0u);
      EXPECT_NE(line["world"], lines[i - 1]["world"]);
      // A wallet left behind with coins in it is found again (the ledger checked the amount).
      for (std::size_t j = i; j-- > 0;)
        if (lines[j]["world"] == line["world"]) {
          if (lines[j]["coins"].get<std::uint64_t>() > 0) ++revisitsWithCoins;
          break;
        }
    }
    if (Visited(line, "newGolfer") && !last) {
      // The golfer just unlocked is chosen: the next game is played with another one.
      ++newGolfers;
      EXPECT_NE(lines[i + 1]["golfer"], line["golfer"]);
    }
  }
  EXPECT_GE(orbits, 1);
  EXPECT_GE(trips, 2) << "there and back";
  EXPECT_GE(revisitsWithCoins, 1);
  EXPECT_GE(newGolfers, 2);
  EXPECT_GE(worlds.size(), 2u);
  EXPECT_GE(golfers.size(), 3u);
}

} // namespace

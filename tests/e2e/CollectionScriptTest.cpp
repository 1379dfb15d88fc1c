// The real game binary played by scripts through the collection (tests/data/collection-tour.txt and
// collection-buy.txt): a ball one diamond short sends the player to the shop, a drive past the first goal
// unlocks a golfer who is chosen, an orbit travels to the next world and the club house brings the player back
// with each world's coins and levels as they were, and after a restart the ball is bought with exactly its
// price. The UI dumps show each step; the save shows what stayed.
#include "ScriptRunSupport.h"

#include "data/GameConfig.h"

namespace {

using ScriptRunSupport::Control;
using ScriptRunSupport::Dump;
using ScriptRunSupport::Field;

constexpr int RedBall = 2;
constexpr int Levels = 12; // far enough for the first goal (400 m) at the script's tap

TEST(CollectionScript, ShortAndExactBallPricesAGolferUnlockedAndATripToTheNextWorldAndBack) {
  PlatformTest::TempFolder folder;
  const std::string data = folder.File("data");
  const int price = Quillo::GameConfig::Load().game.ballCosts.at(RedBall).gemPrice;
  ScriptRunSupport::EditPlayer(data, [&](Quillo::GameDatas& player) {
    player.SetHaveGDPRConsent(true);
    player.SetDiamonds(price - 1);
    for (int type = 0; type < 3; ++type)
      player.SetUpgradeLevel(type, Levels);
  });
  ASSERT_EQ(ScriptRunSupport::RunScript(folder, data, "collection-tour.txt", "--debug --frames 3800"), 0);

  // The red ball previewed with its price; one diamond short, the shop opens and nothing is paid.
  const auto ball = Dump(folder.File("ball.json"));
  EXPECT_EQ(Field(ball, "currentPanel"), "ClubHousePanel") << ball.dump();
  ASSERT_FALSE(Control(ball, "ClubHouseBuyButton").is_null()) << ball.dump();
  EXPECT_EQ(Control(ball, "ClubHouseBuyButton").at("text"), std::to_string(price));
  const auto shortOne = Dump(folder.File("short.json"));
  EXPECT_EQ(Field(shortOne, "currentPanel"), "ShopPanel") << shortOne.dump();
  EXPECT_EQ(shortOne.at("balances").at("diamonds"), price - 1);

  // The drive passed the first goal: the popup presents the unlocked golfer, and choosing leads back to the tee.
  const auto unlock = Dump(folder.File("unlock.json"));
  EXPECT_EQ(Field(unlock, "activePopup"), "CharacterUnlockPopup") << unlock.dump();
  EXPECT_EQ(Field(Dump(folder.File("golfer.json")), "currentPanel"), "FakeMainPanel");

  // The orbit panel on the first world, with the coins the drive paid; the next world has a wallet and levels of
  // its own; back on the first, its coins and levels are as they were left.
  const auto orbit = Dump(folder.File("orbit.json"));
  EXPECT_EQ(Field(orbit, "currentPanel"), "OrbitPanel") << orbit.dump();
  EXPECT_EQ(orbit.at("balances").at("world"), 0);
  const std::uint64_t firstWorldCoins = orbit.at("balances").at("coins");
  EXPECT_GT(firstWorldCoins, 0u);
  const auto next = Dump(folder.File("world1.json"));
  EXPECT_EQ(next.at("balances").at("world"), 1) << next.dump();
  EXPECT_EQ(next.at("balances").at("coins"), 0);
  EXPECT_EQ(next.at("balances").at("strength"), 0);
  const auto back = Dump(folder.File("back.json"));
  EXPECT_EQ(Field(back, "currentPanel"), "FakeMainPanel") << back.dump();
  EXPECT_EQ(back.at("balances").at("world"), 0);
  EXPECT_EQ(back.at("balances").at("coins"), firstWorldCoins);
  EXPECT_EQ(back.at("balances").at("strength"), Levels);

  int golfer = 0;
  ScriptRunSupport::EditPlayer(data, [&](Quillo::GameDatas& player) {
    golfer = player.selectedCharacterId();
    EXPECT_NE(golfer, 0) << "the unlocked golfer was chosen";
    EXPECT_TRUE(player.IsCharacterUnlocked(golfer));
    EXPECT_TRUE(player.IsWorldUnlocked(1));
    EXPECT_FALSE(player.IsBallUnlocked(RedBall));
    EXPECT_EQ(player.diamonds(), price - 1);
    player.SetDiamonds(price); // the next start: exactly the price
  });

  ASSERT_EQ(ScriptRunSupport::RunScript(folder, data, "collection-buy.txt", "--frames 480"), 0);
  const auto bought = Dump(folder.File("bought.json"));
  EXPECT_EQ(Field(bought, "currentPanel"), "ClubHousePanel") << bought.dump();
  EXPECT_EQ(bought.at("balances").at("diamonds"), 0);
  EXPECT_EQ(bought.at("balances").at("coins"), firstWorldCoins) << "the first world's coins survive the restart";
  ScriptRunSupport::EditPlayer(data, [&](Quillo::GameDatas& player) {
    EXPECT_TRUE(player.IsBallUnlocked(RedBall));
    EXPECT_EQ(player.selectedBallId(), RedBall);
    EXPECT_EQ(player.diamonds(), 0);
    EXPECT_EQ(player.selectedCharacterId(), golfer);
  });
}

} // namespace

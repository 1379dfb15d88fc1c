// Bad input through the real collection screens: stale saves, money at the edge, taps that race each other,
// a back press mid-journey, the year's turn and a clock moved back. Each row starts a fresh scene.
#include "CollectionTestSupport.h"

#include "screens/collection/RewardRules.h"

#include <gtest/gtest.h>

#include <limits>

#include <cctype>

namespace CollectionTest {
namespace {

namespace Rules = Quillo::Scene::MainScene::UI::RewardRules;
using State = AShopCard::State;
using Type = AShopCard::Type;

struct BadInputRow {
  const char* what;
  std::function<void(CollectionFixture&)> save; // what the loaded save holds
  std::function<void(CollectionFixture&)> play; // what the player (or the clock) does, and what must follow
};

class ClubHouseBadInputTest : public CollectionFixture, public ::testing::WithParamInterface<BadInputRow> {};

const BadInputRow Rows[] = {
    {"a selected golfer the catalogue no longer has",
     [](CollectionFixture& f) {
       f.datas->SetSelectedCharacterId(40);
       f.datas->SetSelectedCharacterType(0);
     },
     [](CollectionFixture& f) {
       EXPECT_EQ(f.datas->selectedCharacterId(), 0);
       EXPECT_EQ(f.datas->selectedCharacterType(), 0);
       EXPECT_TRUE(f.main->Called("UpdateGolfer"));
       f.OpenClubHouse();
       EXPECT_EQ(f.clubHouse->CharacterCard(Type::Normal, 0)->state(), State::Selected);
     }},
    {"a selected premium golfer past the list",
     [](CollectionFixture& f) {
       f.datas->SetSelectedCharacterId(9);
       f.datas->SetSelectedCharacterType(1);
     },
     [](CollectionFixture& f) {
       EXPECT_EQ(f.datas->selectedCharacterType(), 0);
       EXPECT_EQ(f.datas->selectedCharacterId(), 0);
     }},
    {"a selected ball the catalogue no longer has", [](CollectionFixture& f) { f.datas->SetSelectedBallId(12); },
     [](CollectionFixture& f) {
       EXPECT_EQ(f.datas->selectedBallId(), 0);
       EXPECT_TRUE(f.main->Called("UpdateBall"));
       f.OpenClubHouse();
       f.OpenTab("ClubHouseBallTab");
       EXPECT_EQ(f.clubHouse->missionText(), "");
     }},
    {"a selected world the catalogue no longer has",
     [](CollectionFixture& f) {
       f.datas->UnlockWorld(7);
       f.datas->SetSelectedWorldId(7);
       f.datas->SetCoins(900); // world 7's wallet stays in the save
     },
     [](CollectionFixture& f) {
       EXPECT_EQ(f.datas->selectedWorldId(), 0);
       EXPECT_EQ(f.datas->savedDatas().worldDatas->at(7).coins, 900u);
       f.OpenClubHouse();
       f.OpenTab("ClubHouseWorldTab");
       EXPECT_EQ(f.clubHouse->WorldCard(0)->state(), State::Selected);
       EXPECT_EQ(f.clubHouse->previewedWorld(), 0);
     }},
    {"a ball bought with exactly the price, then tapped again", [](CollectionFixture& f) { f.datas->SetDiamonds(100); },
     [](CollectionFixture& f) {
       f.OpenClubHouse();
       f.OpenTab("ClubHouseBallTab");
       f.TapCard(*f.clubHouse->BallCard(5)); // 100 diamonds
       ASSERT_TRUE(f.clubHouse->buyShown());
       f.clubHouse->BuyBall();
       f.clubHouse->BuyBall(); // the same frame
       EXPECT_TRUE(f.datas->IsBallUnlocked(5));
       EXPECT_EQ(f.datas->diamonds(), 0);
       EXPECT_FALSE(f.main->Called("OpenPanel ShopPanel"));
     }},
    {"a ball one diamond short", [](CollectionFixture& f) { f.datas->SetDiamonds(99); },
     [](CollectionFixture& f) {
       f.OpenClubHouse();
       f.OpenTab("ClubHouseBallTab");
       f.TapCard(*f.clubHouse->BallCard(5));
       ASSERT_TRUE(f.TapControl("ClubHouseBuyButton"));
       EXPECT_FALSE(f.datas->IsBallUnlocked(5));
       EXPECT_EQ(f.datas->diamonds(), 99);
       EXPECT_EQ(f.CurrentName(), "ShopPanel");
     }},
    {"taps on two cards in one frame",
     [](CollectionFixture& f) {
       f.datas->UnlockCharacter(1);
       f.datas->UnlockCharacter(2);
     },
     [](CollectionFixture& f) {
       f.OpenClubHouse();
       f.driver.Seconds(0.6);
       const auto one = Quillo::UI::FindVisibleControl(f.driver.app(), "GolferCard1");
       const auto two = Quillo::UI::FindVisibleControl(f.driver.app(), "GolferCard2");
       ASSERT_TRUE(one && two);
       f.driver.PointerDown(*one, 0);
       f.driver.PointerDown(*two, 1);
       f.driver.Frames(1);
       f.driver.PointerUp(*one, 0);
       f.driver.PointerUp(*two, 1);
       f.driver.Frames(1);
       // Whichever came last is the player's golfer, shown as such, and only its card carries the tick.
       const int chosen = f.datas->selectedCharacterId();
       ASSERT_TRUE(chosen == 1 || chosen == 2);
       EXPECT_EQ(f.clubHouse->previewedCharacter(), chosen);
       int ticks = 0;
       for (int id = 0; id < int(f.assets->golfers.size()); ++id)
         ticks += f.clubHouse->CharacterCard(Type::Normal, id)->showsTick() ? 1 : 0;
       for (int id = 0; id < int(f.assets->premiumGolfers.size()); ++id)
         ticks += f.clubHouse->CharacterCard(Type::Premium, id)->showsTick() ? 1 : 0;
       EXPECT_EQ(ticks, 1);
       EXPECT_TRUE(f.clubHouse->CharacterCard(Type::Normal, chosen)->showsTick());
     }},
    {"back in the middle of a travel", [](CollectionFixture& f) { f.datas->UnlockWorld(1); },
     [](CollectionFixture& f) {
       f.OpenClubHouse();
       f.OpenTab("ClubHouseWorldTab");
       f.TapCard(*f.clubHouse->WorldCard(1));
       ASSERT_TRUE(f.TapControl("ClubHouseTravelButton"));
       f.driver.Back(); // the journey's black screen is still fading in
       f.driver.Frames(2);
       EXPECT_EQ(f.CurrentName(), "RootPanel");
       f.clubHouse->Travel(); // nothing may start a second journey
       EXPECT_EQ(f.Count("OnWorldChange 1"), 1);
       // The journey ends: the world cards follow the new selection.
       f.datas->SetSelectedWorldId(1);
       f.main->onWorldChanged.Raise(1);
       EXPECT_EQ(f.clubHouse->WorldCard(1)->state(), State::Selected);
       EXPECT_EQ(f.clubHouse->WorldCard(0)->state(), State::Unlocked);
     }},
    {"the seasonal panel on 31 December and 1 January",
     {},
     [](CollectionFixture&) {
       constexpr std::uint32_t Dec31 = 1798718400; // 31 December 2026, 12:00 UTC
       constexpr std::uint32_t Jan1 = Dec31 + 86400;
       EXPECT_TRUE(Rules::IsSeasonalEventDue(Dec31, 0));
       EXPECT_FALSE(Rules::IsSeasonalEventDue(Jan1, Dec31)); // seen last night: the same winter
       EXPECT_TRUE(Rules::IsSeasonalEventDue(Jan1, Dec31 - 365 * 86400));
     }},
    {"a daily gift to a save at the top of the diamonds' range",
     [](CollectionFixture& f) { f.datas->SetLastDailyGiftTime(1767268800); },
     [](CollectionFixture& f) {
       f.main->utcNow = 1767268800 + 86400;
       f.datas->SetDiamonds(std::numeric_limits<int>::max() - 10);
       bool newDay = true;
       EXPECT_TRUE(Rules::GrantDailyGift(*f.main, newDay));
       EXPECT_EQ(f.datas->diamonds(), std::numeric_limits<int>::max()) << "no wrap to a negative count";
     }},
    {"a clock moved back a day", [](CollectionFixture& f) { f.datas->SetLastDailyGiftTime(1767268800); },
     [](CollectionFixture& f) {
       f.main->utcNow = 1767268800 - 86400; // the phone now reads yesterday
       f.datas->SetDiamonds(0);
       bool newDay = true; // the day number changed, backwards
       EXPECT_FALSE(Rules::GrantDailyGift(*f.main, newDay));
       EXPECT_EQ(f.datas->diamonds(), 0);
       EXPECT_EQ(f.datas->lastDailyGiftTime(), 1767268800u);
       EXPECT_EQ(f.ActiveName(), "");
     }},
};

TEST_P(ClubHouseBadInputTest, FallsBackLogsAndNeverPaysTwice) {
  const BadInputRow& row = GetParam();
  SCOPED_TRACE(row.what);
  Start([this, &row] {
    if (row.save) row.save(*this);
  });
  row.play(*this);
}

// Each row is named after what it tries: "a_ball_one_diamond_short".
std::string RowName(const ::testing::TestParamInfo<BadInputRow>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, ClubHouseBadInputTest, ::testing::ValuesIn(Rows), RowName);

} // namespace
} // namespace CollectionTest

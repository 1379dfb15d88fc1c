// The club house through the real screens: card states, previews, buying balls, the random golfer, travel.
#include "CollectionTestSupport.h"

#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "sdk/OVRemoteConfig.h"

#include <gtest/gtest.h>

namespace CollectionTest {
namespace {

using State = AShopCard::State;
using Type = AShopCard::Type;

struct ClubHouseTest : CollectionFixture {};

// What a card shows, as the player sees it: its state and the marks that say it without colour.
void ExpectLooks(const AShopCard& card, State state, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(card.state(), state);
  EXPECT_EQ(card.showsTick(), state == State::Selected);
  EXPECT_EQ(card.showsOutline(), state == State::Selected || state == State::LockedSelected);
  EXPECT_EQ(card.showsLock(), state == State::Locked || state == State::LockedSelected);
  EXPECT_EQ(card.pictureLocked(), state == State::Locked || state == State::LockedSelected);
}

TEST_F(ClubHouseTest, EveryCardTypeStartsInTheStateThePlayersDataGivesIt) {
  Start([this] {
    datas->UnlockCharacter(2);
    datas->SetSelectedCharacterId(2);
    datas->UnlockCharacter(4);
    datas->AddBalls(4, 3); // three launches from the gift wheel
    datas->UnlockBall(2);
    datas->SetSelectedBallId(2);
    datas->UnlockWorld(1);
  });
  struct Row {
    const char* what;
    std::function<AShopCard*()> card;
    State state;
  } rows[] = {
      {"selected golfer", [this] { return clubHouse->CharacterCard(Type::Normal, 2); }, State::Selected},
      {"unlocked golfer", [this] { return clubHouse->CharacterCard(Type::Normal, 4); }, State::Unlocked},
      {"starting golfer, not selected", [this] { return clubHouse->CharacterCard(Type::Normal, 0); }, State::Unlocked},
      {"locked golfer", [this] { return clubHouse->CharacterCard(Type::Normal, 7); }, State::Locked},
      {"premium golfer", [this] { return clubHouse->CharacterCard(Type::Premium, 1); }, State::Unlocked},
      {"bought ball, selected", [this] { return clubHouse->BallCard(2); }, State::Selected},
      {"golden ball", [this] { return clubHouse->BallCard(1); }, State::Unlocked},
      {"ball with launches left", [this] { return clubHouse->BallCard(4); }, State::Unlocked},
      {"locked ball", [this] { return clubHouse->BallCard(5); }, State::Locked},
      {"current world", [this] { return clubHouse->WorldCard(0); }, State::Selected},
      {"unlocked world", [this] { return clubHouse->WorldCard(1); }, State::Unlocked},
      {"locked world", [this] { return clubHouse->WorldCard(3); }, State::Locked},
  };
  for (const Row& row : rows) {
    AShopCard* card = row.card();
    ASSERT_NE(card, nullptr) << row.what;
    ExpectLooks(*card, row.state, row.what);
  }
  // The special golfer is listed only once unlocked; the plain ball is never listed.
  EXPECT_EQ(clubHouse->CharacterCard(Type::Instagram, 0), nullptr);
  EXPECT_FALSE(clubHouse->BallCard(0)->gameObject().activeSelf());
  EXPECT_EQ(clubHouse->cardCount(), int(assets->golfers.size() + assets->premiumGolfers.size() + assets->balls.size() +
                                        assets->planets.size()));
  EXPECT_TRUE(static_cast<SkinShopCardWorld*>(clubHouse->WorldCard(0))->showsGold());
  EXPECT_FALSE(static_cast<SkinShopCardWorld*>(clubHouse->WorldCard(1))->showsGold());
}

TEST_F(ClubHouseTest, TheSpecialGolferIsListedAndChosenOnceUnlocked) {
  Start([this] { datas->SetIsInstagramCharacterUnlocked(true); });
  OpenClubHouse();
  AShopCard* card = clubHouse->CharacterCard(Type::Instagram, 0);
  ASSERT_NE(card, nullptr);
  ExpectLooks(*card, State::Unlocked, "special golfer");
  TapCard(*card);
  EXPECT_EQ(datas->selectedCharacterType(), 2);
  EXPECT_EQ(datas->selectedCharacterId(), 0);
  ExpectLooks(*card, State::Selected, "special golfer chosen");
  ExpectLooks(*clubHouse->CharacterCard(Type::Normal, 0), State::Unlocked, "starting golfer let go");
  EXPECT_TRUE(main->Called("UpdateGolfer"));
}

TEST_F(ClubHouseTest, PreviewingALockedGolferShowsTheGoalAndLeavingItRestoresTheCard) {
  Start();
  OpenClubHouse();
  ASSERT_EQ(clubHouse->currentTab(), ClubHousePanel::Tab::Characters);
  AShopCard& locked = *clubHouse->CharacterCard(Type::Normal, 3);
  TapCard(locked);
  ExpectLooks(locked, State::LockedSelected, "previewed locked golfer");
  EXPECT_EQ(clubHouse->previewedCharacter(), 3);
  EXPECT_TRUE(clubHouse->preview().locked());
  EXPECT_TRUE(clubHouse->missionShown());
  // A fresh world is chasing its first goal, 400 m, which unlocks a golfer.
  EXPECT_NE(clubHouse->missionText().find("400"), std::string::npos) << clubHouse->missionText();
  EXPECT_EQ(datas->selectedCharacterId(), 0); // a preview selects nothing locked
  ExpectLooks(*clubHouse->CharacterCard(Type::Normal, 0), State::Selected, "still the player's golfer");

  TapCard(*clubHouse->CharacterCard(Type::Premium, 2));
  ExpectLooks(locked, State::Locked, "left behind");
  ExpectLooks(*clubHouse->CharacterCard(Type::Premium, 2), State::Selected, "premium chosen");
  ExpectLooks(*clubHouse->CharacterCard(Type::Normal, 0), State::Unlocked, "starting golfer let go");
  EXPECT_FALSE(clubHouse->missionShown());
  EXPECT_EQ(datas->selectedCharacterType(), 1);
  EXPECT_EQ(datas->selectedCharacterId(), 2);
  EXPECT_EQ(Count("UpdateGolfer"), 1);
}

// Under the preview: the golfer's or the world's name, unless the goal line of a locked golfer stands there.
TEST_F(ClubHouseTest, ThePreviewedGolferOrWorldIsNamedWhereNoGoalLineShows) {
  auto shownName = [this]() -> std::string {
    Engine::GameObject* go = driver.Find("Canvas/ClubHousePanel/ClubHouseItemName");
    auto* text = go ? go->GetComponent<Engine::UI::Text>() : nullptr;
    return text && go->activeInHierarchy() ? text->text() : "<hidden>";
  };
  Engine::Localization::Shared().SetCurrentLanguage("English");
  Start();
  OpenClubHouse();
  EXPECT_EQ(shownName(), assets->golfers[0].name);
  TapCard(*clubHouse->CharacterCard(Type::Normal, 3));
  EXPECT_TRUE(clubHouse->missionShown());
  EXPECT_EQ(shownName(), "<hidden>") << "the goal line takes the place";
  TapCard(*clubHouse->CharacterCard(Type::Premium, 1));
  EXPECT_EQ(shownName(), assets->premiumGolfers[1].name);
  OpenTab("ClubHouseBallTab");
  EXPECT_EQ(shownName(), "<hidden>");
  OpenTab("ClubHouseWorldTab");
  EXPECT_EQ(shownName(), "Meadow");
}

TEST_F(ClubHouseTest, CountersReadUnlockedOfTotalAndFillTheBarAsMuch) {
  Start([this] {
    for (int id : {1, 2, 3})
      datas->UnlockCharacter(id);
    datas->UnlockWorld(1);
  });
  OpenClubHouse();
  const int golfers = int(assets->golfers.size());
  EXPECT_EQ(clubHouse->characterCounter(), "4 / " + std::to_string(golfers));
  EXPECT_FLOAT_EQ(clubHouse->characterFill(), 4.0f / float(golfers));
  OpenTab("ClubHouseWorldTab");
  EXPECT_EQ(clubHouse->worldCounter(), "2 / " + std::to_string(assets->planets.size()));
  EXPECT_FLOAT_EQ(clubHouse->worldFill(), 2.0f / float(assets->planets.size()));
}

TEST_F(ClubHouseTest, BallTabPreviewsTheSelectedBallOrNothingForThePlainOne) {
  Start();
  OpenClubHouse();
  OpenTab("ClubHouseBallTab");
  EXPECT_EQ(clubHouse->missionText(), "");
  EXPECT_TRUE(clubHouse->preview().layers.empty());
  EXPECT_FALSE(clubHouse->buyShown());

  TapCard(*clubHouse->BallCard(1)); // the golden ball is always there to play
  EXPECT_EQ(datas->selectedBallId(), 1);
  EXPECT_FALSE(clubHouse->buyShown());
  EXPECT_EQ(clubHouse->missionText(), Quillo::Scene::MainScene::UI::CollectionWidgets::Term("ball_tooltip_golden"));
  EXPECT_TRUE(main->Called("UpdateBall"));
}

TEST_F(ClubHouseTest, ABallWithGiftLaunchesIsPlayedOnPreviewAndStillOffersToBuy) {
  Start([this] { datas->AddBalls(4, 3); });
  OpenClubHouse();
  OpenTab("ClubHouseBallTab");
  TapCard(*clubHouse->BallCard(4));
  EXPECT_EQ(datas->selectedBallId(), 4);
  ExpectLooks(*clubHouse->BallCard(4), State::Selected, "ball with launches");
  EXPECT_TRUE(clubHouse->buyShown());
  EXPECT_EQ(clubHouse->buyText(), std::to_string(config->game.ballCosts[4].gemPrice));
}

// Buying the previewed ball: enough diamonds buys it for good, fewer opens the shop and spends nothing. The
// rows run one after the other in one scene, coming back from the shop when it opened.
TEST_F(ClubHouseTest, BuyingABallPaysItsPriceOrSendsThePlayerToTheShop) {
  struct Row {
    int ball;
    int diamonds;
    bool bought;
  } rows[] = {
      {2, 149, false}, // one diamond short
      {2, 150, true},  // exactly the price
      {3, 1000, true}, // more than enough
      {5, 0, false},
  };
  Start();
  OpenClubHouse();
  for (const Row& row : rows) {
    SCOPED_TRACE("ball " + std::to_string(row.ball) + " with " + std::to_string(row.diamonds));
    datas->SetDiamonds(row.diamonds);
    const int selectedBefore = datas->selectedBallId();
    OpenTab("ClubHouseBallTab");
    TapCard(*clubHouse->BallCard(row.ball));
    ExpectLooks(*clubHouse->BallCard(row.ball), State::LockedSelected, "previewed");
    ASSERT_TRUE(clubHouse->buyShown());
    ASSERT_TRUE(TapControl("ClubHouseBuyButton"));
    driver.Frames(2);
    const int price = config->game.ballCosts[std::size_t(row.ball)].gemPrice;
    EXPECT_EQ(datas->IsBallUnlocked(row.ball), row.bought);
    EXPECT_EQ(datas->diamonds(), row.bought ? row.diamonds - price : row.diamonds);
    EXPECT_EQ(CurrentName() == "ShopPanel", !row.bought);
    if (row.bought) {
      EXPECT_EQ(datas->selectedBallId(), row.ball);
      ExpectLooks(*clubHouse->BallCard(row.ball), State::Selected, "bought");
      EXPECT_FALSE(clubHouse->buyShown());
      EXPECT_EQ(clubHouse->diamondText(), std::to_string(row.diamonds - price));
    } else {
      EXPECT_EQ(datas->selectedBallId(), selectedBefore);
      shop->OnBackButtonPressed();
      driver.Seconds(0.3);
      ASSERT_EQ(CurrentName(), "ClubHousePanel");
      driver.Frames(2);
    }
  }
}

TEST_F(ClubHouseTest, TheRandomGolferOfferUnlocksOneOnlyForAWatchedVideo) {
  Orvane::OVRemoteConfig::AddDefaultValue("ShowRondomChar", true);
  Orvane::OVRemoteConfig::OverrideDefaultValue("ShowRondomChar", true);
  Start();
  OpenClubHouse();
  ASSERT_TRUE(clubHouse->randomCharShown());
  ASSERT_TRUE(TapControl("RondomCharButton"));
  ASSERT_TRUE(main->pendingVideo);
  clubHouse->GetRandomeChar(); // a second tap while the video plays asks for nothing more
  EXPECT_EQ(Count("ShowRewardedVideo"), 1);
  main->FinishVideo(false);
  EXPECT_EQ(datas->unlockedCharacterCount(), 1);

  ASSERT_TRUE(TapControl("RondomCharButton"));
  main->FinishVideo(true);
  driver.Frames(1);
  EXPECT_TRUE(datas->IsCharacterUnlocked(5));
  EXPECT_EQ(datas->selectedCharacterId(), 5);
  ExpectLooks(*clubHouse->CharacterCard(Type::Normal, 5), State::Selected, "the new golfer");
  EXPECT_TRUE(main->rewardedShown);
  Orvane::OVRemoteConfig::OverrideDefaultValue("ShowRondomChar", false);
}

TEST_F(ClubHouseTest, TravelIsOfferedOnlyForAnotherUnlockedWorldAndAsksOnce) {
  Start([this] { datas->UnlockWorld(1); });
  OpenClubHouse();
  OpenTab("ClubHouseWorldTab");
  EXPECT_FALSE(clubHouse->travelShown()); // the current world's card
  TapCard(*clubHouse->WorldCard(2));
  EXPECT_FALSE(clubHouse->travelShown()); // locked
  EXPECT_TRUE(clubHouse->missionShown());
  ExpectLooks(*clubHouse->WorldCard(2), State::LockedSelected, "locked world previewed");
  ExpectLooks(*clubHouse->WorldCard(0), State::Selected, "current world keeps its tick");
  TapCard(*clubHouse->WorldCard(1));
  ExpectLooks(*clubHouse->WorldCard(2), State::Locked, "locked world left");
  EXPECT_TRUE(clubHouse->travelShown());
  EXPECT_FALSE(clubHouse->missionShown());
  ASSERT_TRUE(TapControl("ClubHouseTravelButton"));
  clubHouse->Travel();
  EXPECT_EQ(Count("OnWorldChange 1"), 1);
  EXPECT_FALSE(clubHouse->travelShown());
}

// Coins are kept per world: earning in one world and travelling back leaves the other's wallet as it was.
TEST_F(ClubHouseTest, TravellingAndComingBackKeepsEachWorldsBalance) {
  Start([this] {
    datas->SetCoins(500);
    datas->UnlockWorld(1);
    datas->SetDiamonds(50);
  });
  const auto travel = [this](int world) {
    OpenClubHouse();
    OpenTab("ClubHouseWorldTab");
    TapCard(*clubHouse->WorldCard(world));
    ASSERT_TRUE(TapControl("ClubHouseTravelButton"));
    ASSERT_TRUE(main->Called("OnWorldChange " + std::to_string(world)));
    // What the scene manager does on its travel: select the world, tell the screens.
    datas->SetSelectedWorldId(world);
    main->onWorldChanged.Raise(world);
    ui->Back();
    driver.Frames(1);
  };
  travel(1);
  EXPECT_EQ(datas->coins(), 0u);
  ui->OpenPanel<ShopPanel>(true, false);
  driver.Seconds(0.3);
  ASSERT_TRUE(TapControl("ShopBuyButton0"));
  EXPECT_EQ(datas->coins(), std::uint64_t(assets->shopItems[0].softCurrencyAmount));
  shop->OnBackButtonPressed();
  driver.Seconds(0.3);
  travel(0);
  EXPECT_EQ(datas->coins(), 500u);
  OpenClubHouse();
  EXPECT_EQ(clubHouse->coinText(), "500");
  ExpectLooks(*clubHouse->WorldCard(0), State::Selected, "home again");
}

} // namespace
} // namespace CollectionTest

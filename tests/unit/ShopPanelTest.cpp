// The shop through the real screens: the exact price, coins to the selected world only, one charge per tap
// whatever earlier scenes left behind, and the fade-out before going back.
#include "CollectionTestSupport.h"

#include "ui/MathHelper.h"

#include <gtest/gtest.h>

namespace CollectionTest {
namespace {

struct ShopPanelTest : CollectionFixture {
  void OpenShop() {
    main->OpenShop();
    driver.Seconds(0.3); // the fade-in
  }
};

TEST_F(ShopPanelTest, APackIsPaidWithExactlyItsPriceAndNothingHappensOneDiamondShort) {
  const auto& pack = assets->shopItems.at(0);
  struct Row {
    int diamonds;
    bool bought;
  } rows[] = {{pack.hardCurrencyPrice, true}, {pack.hardCurrencyPrice - 1, false}, {pack.hardCurrencyPrice * 2, true}};
  Start([this] { datas->SetCoins(70); });
  OpenShop();
  std::uint64_t coins = 70;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.diamonds);
    datas->SetDiamonds(row.diamonds);
    const int updates = Count("UpdateCurrencies");
    const std::string shownBefore = shop->diamondText();
    ASSERT_TRUE(TapControl("ShopBuyButton0"));
    if (row.bought) coins += std::uint64_t(pack.softCurrencyAmount);
    EXPECT_EQ(datas->diamonds(), row.bought ? row.diamonds - pack.hardCurrencyPrice : row.diamonds);
    EXPECT_EQ(datas->coins(), coins);
    EXPECT_EQ(Count("UpdateCurrencies") > updates, row.bought);
    // Nothing is shown for a pack not bought; a bought one rewrites the balance.
    EXPECT_EQ(shop->diamondText(), row.bought ? Quillo::Helpers::MathHelper::ConvertToEgineeringNotation(
                                                    std::uint64_t(row.diamonds - pack.hardCurrencyPrice))
                                              : shownBefore);
  }
}

TEST_F(ShopPanelTest, CoinsGoToTheSelectedWorldOnly) {
  Start([this] {
    datas->SetCoins(100); // world 0
    datas->UnlockWorld(2);
    datas->SetSelectedWorldId(2);
    datas->SetCoins(5);
    datas->SetDiamonds(assets->shopItems[0].hardCurrencyPrice);
  });
  OpenShop();
  ASSERT_TRUE(TapControl("ShopBuyButton0"));
  EXPECT_EQ(datas->coins(), 5u + std::uint64_t(assets->shopItems[0].softCurrencyAmount));
  datas->SetSelectedWorldId(0);
  EXPECT_EQ(datas->coins(), 100u);
}

// The buy event is class-wide: a shop of an earlier scene (a language change reloads the main scene) must
// not charge again when the next scene's card is tapped.
TEST_F(ShopPanelTest, AShopLeftByAnEarlierSceneDoesNotChargeAgain) {
  const int price = assets->shopItems[0].hardCurrencyPrice;
  Start([this, price] { datas->SetDiamonds(price * 3); });
  OpenShop();
  // An earlier scene's shop, built and gone.
  {
    Engine::GameObject& holder = scene().CreateObject("EarlierScene", &canvas->transform());
    ShopPanel& earlier = ShopPanel::Build(scene(), holder.transform(), *main);
    driver.Frames(1);
    Engine::GameObject::Destroy(&earlier.gameObject());
    driver.Frames(1);
  }
  ASSERT_TRUE(TapControl("ShopBuyButton0"));
  EXPECT_EQ(datas->diamonds(), price * 2);
}

TEST_F(ShopPanelTest, BackFadesThePanelOutBeforeTheHistoryGoesBack) {
  Start();
  OpenShop();
  ASSERT_EQ(CurrentName(), "ShopPanel");
  EXPECT_FLOAT_EQ(shop->alpha(), 1.0f);
  ASSERT_TRUE(TapControl("ShopBackButton"));
  EXPECT_EQ(CurrentName(), "ShopPanel"); // still there while it fades
  EXPECT_LT(shop->alpha(), 1.0f);
  EXPECT_TRUE(main->Called("UpdateCurrencies"));
  shop->OnBackButtonPressed(); // a second back during the fade goes back only once
  driver.Seconds(0.3);
  EXPECT_EQ(CurrentName(), "RootPanel");
  EXPECT_FALSE(shop->gameObject().activeSelf());
  EXPECT_EQ(ui->previousPanels().Count(), 0);
}

} // namespace
} // namespace CollectionTest

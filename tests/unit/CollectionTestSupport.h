#pragma once
// The collection screens built into the screens' stand-in main scene: a plain root panel first (as the main
// scene's empty root), then every collection screen, registered, with the club house and the unlock popup
// initialised as at scene start. The player's data gets the catalogue's golfer count and a fixed random draw,
// so the random-golfer offer can unlock someone.
#include "ScreensTestSupport.h"

#include "engine/ui/ScrollRect.h"
#include "screens/collection/CharacterUnlockPopup.h"
#include "screens/collection/ClubHousePanel.h"
#include "screens/collection/CollectionScreens.h"
#include "screens/collection/OrbitScreens.h"
#include "screens/collection/RewardScreens.h"
#include "screens/collection/ShopPanel.h"
#include "ui/PushButton.h"

#include <functional>

namespace CollectionTest {

using namespace Quillo::Scene::MainScene::UI;
using Card = AShopCard;

class RootPanel final : public Quillo::UI::AUIPanel {};

struct CollectionFixture : ScreensTest::ScreensFixture {
  ClubHousePanel* clubHouse = nullptr;
  ShopPanel* shop = nullptr;
  OrbitPanel* orbit = nullptr;
  ChristmasPanel* christmas = nullptr;
  NewWorldPopup* newWorld = nullptr;
  CharacterUnlockPopup* unlock = nullptr;
  DailyGiftPopup* dailyGift = nullptr;
  GoldenBallPopup* goldenBall = nullptr;

  void SetUp() override {
    ScreensFixture::SetUp();
    Quillo::GameDatas::Services services;
    services.golferCount = [this] { return int(assets->golfers.size()); };
    services.randomRange = [](int min, int) { return min + 5; }; // golfer 5 when it is still locked
    datas = std::make_unique<Quillo::GameDatas>(folder.File("product.sav"), *prefs, services);
    main = std::make_unique<ScreensTest::FakeMainScene>(*config, *assets, *datas);
    main->manager = ui;
  }

  // Builds and registers the screens; `beforeInit` changes the player's data as a loaded save would.
  void Start(const std::function<void()>& beforeInit = {}) {
    if (beforeInit) beforeInit();
    Engine::GameObject& root = scene().CreateObject("RootPanel", &canvas->transform());
    Engine::UI::RectTransform::Of(root).StretchToParent();
    panels.push_back(&root.AddComponent<RootPanel>());
    Quillo::Screens::ScreenBuild b = build();
    Quillo::Screens::BuildCollectionScreens(b);
    Register();
    clubHouse = ui->GetPanel<ClubHousePanel>();
    shop = ui->GetPanel<ShopPanel>();
    orbit = ui->GetPanel<OrbitPanel>();
    christmas = ui->GetPanel<ChristmasPanel>();
    newWorld = ui->GetPopup<NewWorldPopup>();
    unlock = ui->GetPopup<CharacterUnlockPopup>();
    dailyGift = ui->GetPopup<DailyGiftPopup>();
    goldenBall = ui->GetPopup<GoldenBallPopup>();
    clubHouse->Init();
    unlock->Init();
    driver.Frames(1);
  }

  // Opens the club house as the main panel's button does, and lets its first tab open.
  void OpenClubHouse() {
    ui->OpenPanel<ClubHousePanel>(true, false);
    driver.Frames(3);
  }
  void OpenTab(const char* tab) {
    ASSERT_TRUE(TapControl(tab)) << tab;
    driver.Frames(1);
  }
  // Taps a card as a player would when it shows whole in its grid's view; a card scrolled out of the view is
  // clicked through its button (the same path a tap takes from there on).
  void TapCard(AShopCard& card) {
    driver.Seconds(0.6); // the panel's own glide to the selected card ends first
    Engine::Transform* content = card.transform().parent();
    Engine::GameObject* view = content && content->parent() ? &content->parent()->gameObject() : nullptr;
    const Engine::UI::Rect box = Engine::UI::RectTransform::Of(card.gameObject()).WorldBounds();
    const Engine::UI::Rect shown = view ? Engine::UI::RectTransform::Of(*view).WorldBounds() : box;
    const bool whole = box.y >= shown.y && box.yMax() <= shown.yMax();
    if (whole) {
      ASSERT_TRUE(TapControl(card.gameObject().name())) << card.gameObject().name();
    } else {
      card.selectButton()->InvokeOnClick();
      driver.Frames(1);
    }
  }
  std::string ActiveName() const {
    return ui->activePopup() ? Quillo::UI::ShortClassName(typeid(*ui->activePopup())) : std::string();
  }
  std::string CurrentName() const {
    return ui->currentPanel() ? Quillo::UI::ShortClassName(typeid(*ui->currentPanel())) : std::string();
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : main->calls)
      n += c == call ? 1 : 0;
    return n;
  }
};

} // namespace CollectionTest

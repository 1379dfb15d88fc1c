// The collection screens drawn for real (software renderer): a locked card reads darker than an unlocked
// one, and the selected card carries its tick. With QUILLO_COLLECTION_SHOTS set to a folder, the test also
// leaves there a picture of each screen at 540 x 960 (and the club house at 1280 x 720) for a person to
// look at.
#include "CollectionTestSupport.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "screens/collection/RewardRules.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace CollectionTest {
namespace {

struct ClubHouseLookTest : CollectionFixture {
  Engine::Render::RenderSystem* render = nullptr;

  void Screen(int w, int h) {
    driver.app().SetScreenSize(w, h);
    auto device =
        std::shared_ptr<Engine::Render::RenderDevice>(Engine::Render::RenderDevice::CreateOffscreen(w, h, true));
    ASSERT_NE(device, nullptr);
    render = &static_cast<Engine::Render::RenderSystem&>(
        driver.app().AddSystem(std::make_unique<Engine::Render::RenderSystem>(driver.app(), device)));
    render->drawEveryFrame = false;
  }
  Engine::Render::Image Shot(const std::string& name) {
    render->RequestCapture();
    driver.Frames(1);
    auto img = render->TakeCapture();
    if (const char* folder = std::getenv("QUILLO_COLLECTION_SHOTS"); folder && img)
      img->SavePng(std::string(folder) + "/" + name + ".png");
    return img ? *img : Engine::Render::Image{};
  }
  // Mean brightness (0..255) over a card's picture, from the window pixels its rectangle covers.
  static float Brightness(const Engine::Render::Image& img, const AShopCard& card, float screenHeight) {
    const Engine::UI::Rect r = Engine::UI::RectTransform::Of(card.gameObject()).WorldBounds();
    float sum = 0;
    int n = 0;
    for (int y = int(r.y + r.height * 0.35f); y < int(r.y + r.height * 0.75f); ++y)
      for (int x = int(r.x + r.width * 0.3f); x < int(r.x + r.width * 0.7f); ++x) {
        const auto p = img.At(x, int(screenHeight) - 1 - y);
        sum += (float(p.r) + float(p.g) + float(p.b)) / 3;
        ++n;
      }
    return n ? sum / float(n) : 0;
  }
};

TEST_F(ClubHouseLookTest, LockedCardsAreDrawnInTheLockedMaterial) {
  Screen(540, 960);
  Start([this] {
    datas->UnlockCharacter(1);
    datas->SetDiamonds(120);
  });
  OpenClubHouse();
  driver.Seconds(0.6);
  const Engine::Render::Image golfers = Shot("clubhouse_golfers");
  ASSERT_FALSE(golfers.rgba.empty());
  // Golfers 1 (unlocked) and 2 (locked) share the second row of the grid.
  const float unlocked = Brightness(golfers, *clubHouse->CharacterCard(AShopCard::Type::Normal, 1), 960);
  const float locked = Brightness(golfers, *clubHouse->CharacterCard(AShopCard::Type::Normal, 2), 960);
  EXPECT_GT(unlocked, locked + 40) << "unlocked " << unlocked << ", locked " << locked;

  TapCard(*clubHouse->CharacterCard(AShopCard::Type::Normal, 2));
  driver.Seconds(0.6);
  Shot("clubhouse_golfer_locked_preview");
  OpenTab("ClubHouseBallTab");
  TapCard(*clubHouse->BallCard(2));
  driver.Seconds(0.6);
  Shot("clubhouse_balls");
  OpenTab("ClubHouseWorldTab");
  driver.Seconds(0.6);
  Shot("clubhouse_worlds");
  main->OpenShop();
  driver.Seconds(0.4);
  Shot("shop");
  shop->OnBackButtonPressed();
  driver.Seconds(0.4);
  ui->Back();
  driver.Frames(1);
  ui->OpenPanel<OrbitPanel>(true, false);
  driver.Seconds(2.2);
  Shot("orbit");
  ui->ClosePanel<OrbitPanel>();
  datas->UnlockCharacter(5);
  main->OpenPopupNamed("CharacterUnlockPopup");
  unlock->AnimateSlide(5);
  driver.Seconds(2.6);
  Shot("character_unlock");
  ui->CloseActivePopup(true);
  bool newDay = true;
  main->utcNow += 86400;
  Quillo::Scene::MainScene::UI::RewardRules::GrantDailyGift(*main, newDay);
  driver.Seconds(0.6);
  Shot("daily_gift");
}

TEST_F(ClubHouseLookTest, TheClubHouseFitsALandscapeWindow) {
  Screen(1280, 720);
  canvas->matchWidthOrHeight = 1; // a landscape window follows the screen's height
  Start();
  OpenClubHouse();
  driver.Seconds(0.6);
  const Engine::Render::Image shot = Shot("clubhouse_1280x720");
  ASSERT_FALSE(shot.rgba.empty());
  // Every tab button lies inside the window.
  for (const char* tab : {"ClubHouseCharacterTab", "ClubHouseBallTab", "ClubHouseWorldTab", "ClubHouseBackButton"}) {
    const auto at = Quillo::UI::FindVisibleControl(driver.app(), tab);
    ASSERT_TRUE(at) << tab;
    EXPECT_TRUE(at->x > 0 && at->x < 1280 && at->y > 0 && at->y < 720) << tab;
  }
}

} // namespace
} // namespace CollectionTest

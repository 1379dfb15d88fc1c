// The gift wheel's layout: a title, the wheel of eight coloured segments with their gift cards, the pointer at
// the top, the cover and countdown while no spin is ready, spin and collect, and the table of chances.
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/system/GiftWheelPanel.h"
#include "screens/system/GiftWheelRules.h"
#include "screens/system/SystemBuilders.h"
#include "screens/system/SystemWidgets.h"
#include "ui/PushButton.h"

#include <cstdio>
#include <vector>

namespace Quillo::Screens {

using namespace SystemUI;
using Engine::GameObject;
namespace Rules = GiftWheelRules;

namespace {

std::string Term(const std::string& key, const std::string& fallback) {
  return Engine::Localization::Shared().TryGetTerm(key).value_or(fallback);
}

const Engine::Color SegmentColors[2] = {{0.98f, 0.55f, 0.38f, 1}, {0.99f, 0.86f, 0.45f, 1}};

struct GiftLook {
  std::string sprite;
  Engine::Color tint = Engine::Color::White();
};

// The gifts wear the pictures the rest of the game shows them with: the coin, the diamond, and the ball in its
// own colour (as on the club house's cards).
GiftLook LookOf(const WheelGift& gift, const GameAssets& assets) {
  const int ball = Rules::BallIdOf(gift.type);
  if (ball >= 0 && ball < static_cast<int>(assets.balls.size()))
    return {"art/world/ball", assets.balls[static_cast<std::size_t>(ball)].ballColor};
  if (gift.type == WheelGiftType::Diamond) return {"art/ui/diamond", Engine::Color::White()};
  return {"art/ui/coin", Engine::Color::White()};
}

GiftWheelCard& MakeCard(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Engine::Vec2 offset) {
  GameObject& cardObject = Place(scene, name, parent, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto& card = cardObject.AddComponent<GiftWheelCard>();
  GameObject& image = Place(scene, name + "Image", cardObject.transform(), {0.5f, 0.5f}, offset, {110, 110});
  card.m_giftImage = &image.AddComponent<Engine::UI::Image>();
  card.m_giftImage->SetPreserveAspect(true);
  card.m_giftImage->raycastTarget = false;
  card.giftText =
      &Label(Place(scene, name + "Text", cardObject.transform(), {0.5f, 0.5f}, {offset.x, offset.y - 90}, {200, 70}),
             "", 48, Ink);
  return card;
}

} // namespace

GiftWheelPanel& BuildGiftWheelPanel(ScreenBuild& build) {
  Engine::Scene& scene = build.scene;
  GameObject& root = Backdrop(scene, "GiftWheelPanel", build.canvasRoot, 0.75f);
  auto& panel = root.AddComponent<GiftWheelPanel>();
  Engine::Transform& t = root.transform();

  // One line between the screen's edge and the close button, however long the word is in the player's language.
  auto& title = Label(Place(scene, "GiftWheelTitle", t, {0.5f, 1}, {0, -160}, {740, 140}),
                      Term("free_gift", "FREE GIFT"), 96, Cream);
  title.SetWrap(false);
  title.SetBestFit(true, 48, 96);

  // Rays behind the wheel, then the wheel itself: eight segments, each with its card.
  GameObject& sun = Place(scene, "GiftWheelSunBurst", t, {0.5f, 0.5f}, {0, 180}, {1060, 1060});
  auto& sunImage = sun.AddComponent<Engine::UI::Image>();
  sunImage.SetSprite("art/ui/endgame/sunburst");
  sunImage.SetColor({1, 1, 1, 0.6f});
  sunImage.raycastTarget = false;
  panel.m_sunBurst = &sun.transform();

  GameObject& wheel = Place(scene, "GiftWheel", t, {0.5f, 0.5f}, {0, 180}, {820, 820});
  panel.m_giftWheel = &wheel.transform();
  for (int i = 0; i < Rules::SegmentCount; ++i) {
    GameObject& seg =
        Place(scene, "GiftWheelSlice" + std::to_string(i), wheel.transform(), {0.5f, 0.5f}, {0, 0}, {820, 820});
    // Slice i spans 45 degrees centred on its card (cards sit at 22.5 + 45 i from the pointer).
    seg.transform().SetLocalRotationZ(Rules::CardAngle(i) - 22.5f + 90.0f);
    auto& image = seg.AddComponent<Engine::UI::Image>();
    image.SetSprite("art/ui/wheel_disc"); // a disc, so that the eight slices make a round wheel
    image.SetType(Engine::UI::Image::Type::Filled);
    image.SetFillMethod(Engine::UI::Image::FillMethod::Radial360);
    image.SetFillOrigin(Engine::UI::Image::RadialRight);
    image.SetFillClockwise(false);
    image.SetFillAmount(1.0f / Rules::SegmentCount);
    image.SetColor(SegmentColors[i % 2]);
    image.raycastTarget = false;
  }
  GameObject& cards = Place(scene, "GiftWheelCards", wheel.transform(), {0.5f, 0.5f}, {0, 0}, {820, 820});
  const auto& gifts = build.main.config().game.wheelGifts;
  for (int i = 0; i < Rules::SegmentCount; ++i) {
    GiftWheelCard& card = MakeCard(scene, "GiftWheelSegment" + std::to_string(i), cards.transform(), {0, 290});
    WheelGift gift = i < static_cast<int>(gifts.size()) ? gifts[static_cast<std::size_t>(i)] : WheelGift{};
    GiftLook look = LookOf(gift, build.main.assets());
    card.Init(look.sprite, look.tint, gift.amount, Rules::CardAngle(i));
    panel.m_wheelGifts.push_back(&card);
  }
  // The gold rim turns with the wheel; the hub sits on top of it.
  GameObject& rim = Place(scene, "GiftWheelRim", wheel.transform(), {0.5f, 0.5f}, {0, 0}, {880, 880});
  auto& rimImage = rim.AddComponent<Engine::UI::Image>();
  rimImage.SetSprite("art/ui/wheel_rim");
  rimImage.raycastTarget = false;
  GameObject& hub = Place(scene, "GiftWheelHub", wheel.transform(), {0.5f, 0.5f}, {0, 0}, {160, 160});
  auto& hubImage = hub.AddComponent<Engine::UI::Image>();
  hubImage.SetSprite("art/ui/wheel_hub");
  hubImage.raycastTarget = false;

  // The pointer over the rim at the top, its tip pointing down at the winning card.
  GameObject& pointer = Place(scene, "GiftWheelPointer", t, {0.5f, 0.5f}, {0, 630}, {120, 150});
  auto& pointerImage = pointer.AddComponent<Engine::UI::Image>();
  pointerImage.SetSprite("art/ui/wheel_pointer");
  pointerImage.raycastTarget = false;

  // The cover and the countdown while no spin is ready.
  GameObject& cover = Place(scene, "GiftWheelCover", t, {0.5f, 0.5f}, {0, 180}, {840, 840});
  auto& coverImage = cover.AddComponent<Engine::UI::Image>();
  coverImage.SetSprite("art/ui/wheel_disc");
  coverImage.SetColor({Ink.r, Ink.g, Ink.b, 0.6f});
  coverImage.raycastTarget = false;
  panel.m_wheelHide = &cover;
  panel.m_timeRemainingText =
      &Label(Place(scene, "GiftWheelTimeText", t, {0.5f, 0.5f}, {0, 180}, {700, 160}), "00:30:00", 110, Cream);
  panel.m_timeRemainingText->SetEffect(Engine::UI::Text::Effect::Outline, Ink, {4, -4});

  // The won gift, shown big after the spin.
  GiftWheelCard& won = MakeCard(scene, "GiftWheelWonGift", t, {0, 200});
  panel.m_endWheelGift = &won;
  won.m_giftImage->transform().SetLocalScale({2.2f, 2.2f, 1});
  won.giftText->SetColor(Cream);
  won.giftText->SetFontSize(90);

  panel.m_spinButton =
      &Button(scene, "GiftWheelSpinButton", t, {0.5f, 0}, {0, 520}, Term("wheel_spin", "SPIN"), {480, 160}, 64);
  panel.m_collectButton =
      &Button(scene, "GiftWheelCollectButton", t, {0.5f, 0}, {0, 520}, Term("collect", "COLLECT"), {480, 160}, 64);

  // Every gift's chance: each of the eight segments stops under the pointer one time in eight. Two gifts a line,
  // so that the list stays clear of the spin button in every language.
  std::string odds = Term("wheel_chances", "CHANCES");
  const std::vector<Rules::Odds> lines = Rules::GiftOdds(gifts);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f%%", lines[i].percent);
    odds += (i % 2 == 0 ? "\n" : "      ") + lines[i].label + "  " + percent;
  }
  auto& oddsText = Label(Place(scene, "GiftWheelOdds", t, {0.5f, 0}, {0, 250}, {1040, 300}), odds, 34, Cream);
  oddsText.SetBold(false);

  GameObject& closeHolder = Place(scene, "GiftWheelCloseHolder", t, {1, 1}, {-100, -100}, {10, 10});
  GameObject& closeObject =
      Place(scene, "GiftWheelCloseButton", closeHolder.transform(), {0.5f, 0.5f}, {0, 0}, {130, 130});
  auto& closeImage = closeObject.AddComponent<Engine::UI::Image>();
  closeImage.SetSprite("art/ui/button_close");
  auto& close = closeObject.AddComponent<UI::PushButton>();
  close.SetParts(&closeImage, nullptr);
  panel.m_closeButton = &close;
  panel.SetBackButton(&close);

  panel.Setup(build.main);
  build.panels.push_back(&panel);
  return panel;
}

} // namespace Quillo::Screens

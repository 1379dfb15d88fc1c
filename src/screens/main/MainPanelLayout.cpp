// How the heads-up display is laid out on the 1080 x 1920 screen: currencies across the top, the best and goal
// distances with the mission line under them, the distance gauge, the upgrade column on the left, the club
// house, shop and free-gift buttons on the right, and the aim arrow at the ball.
#include "data/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/AimArrow.h"
#include "screens/MainSceneOps.h"
#include "screens/main/MainPanel.h"
#include "screens/main/MainWidgets.h"
#include "screens/main/UpgradeButton.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"

namespace Quillo::Screens {

using namespace Widgets;
using Engine::GameObject;
using Engine::UI::RectTransform;

namespace {

// A dark rounded pill with an icon and a counting amount.
UI::UICurrencyUpdater& CurrencyPill(Engine::Transform& parent, const std::string& name, const std::string& icon,
                                    Engine::Vec2 offset, float width, Engine::UI::Text*& text) {
  GameObject& pill = Place(parent, name + "Pill", {0, 1}, offset, {width, 104});
  auto& back = pill.AddComponent<Engine::UI::Image>();
  back.SetSprite("art/ui/main/pill");
  back.SetType(Engine::UI::Image::Type::Sliced);
  back.SetBorder({44, 44, 44, 44});
  back.raycastTarget = false;
  Picture(Place(pill.transform(), name + "Icon", {0, 0.5f}, {52, 4}, {88, 88}), icon);
  GameObject& textObject = Place(pill.transform(), name + "Text", {0, 0.5f}, {width / 2 + 40, 2}, {width - 120, 84});
  text = &Label(textObject, "0", 60, Cream);
  text->SetAlignment(Engine::UI::Alignment::MiddleLeft);
  auto& counter = textObject.AddComponent<UI::UICurrencyUpdater>();
  counter.SetField(text);
  return counter;
}

// A round button with an icon and an optional caption under it.
UI::PushButton& IconButton(Engine::Transform& parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 offset,
                           const std::string& icon, float size = 150) {
  UI::PushButton& button = MakeButton(parent, name, anchor, offset, {size, size}, "", 0);
  Picture(Place(button.transform(), name + "Icon", {0.5f, 0.5f}, {0, 6}, {size * 0.7f, size * 0.7f}), icon);
  return button;
}

Engine::UI::Text& Caption(GameObject& object, const std::string& text, int size) {
  auto& label = Label(object, text, size, Cream, true);
  return label;
}

} // namespace

MainPanel& MainPanel::Build(Engine::Transform& canvasRoot, IMainScene& main) {
  GameObject& root = Stretch(canvasRoot, ScreenNames::MainPanel);
  root.SetActive(false);
  Engine::Transform& r = root.transform();

  GameObject& hud = Stretch(r, "HUD");
  Engine::Transform& h = hud.transform();

  // Currencies and settings across the top.
  Engine::UI::Text *coinText = nullptr, *diamondText = nullptr;
  UI::UICurrencyUpdater& coins = CurrencyPill(h, "Coin", "art/ui/main/coin", {250, -96}, 420, coinText);
  UI::UICurrencyUpdater& diamonds = CurrencyPill(h, "Diamond", "art/ui/main/diamond", {668, -96}, 340, diamondText);
  UI::PushButton& settings = IconButton(h, "SettingsButton", {1, 1}, {-96, -96}, "art/ui/main/settings", 136);

  // Best and goal distances, then the mission line.
  GameObject& gauge = Place(h, "DistanceInfo", {0.5f, 1}, {0, -236}, {1000, 120});
  Caption(Place(gauge.transform(), "BestDistanceLabel", {0.25f, 0.5f}, {0, 34}, {420, 50}), "", 40)
      .Localized("best_distance_label");
  auto& best = Caption(Place(gauge.transform(), "BestDistanceText", {0.25f, 0.5f}, {0, -22}, {420, 70}), "0", 64);
  Caption(Place(gauge.transform(), "DistanceTargetLabel", {0.75f, 0.5f}, {0, 34}, {420, 50}), "", 40)
      .Localized("goal_distance_label");
  auto& target = Caption(Place(gauge.transform(), "DistanceTargetText", {0.75f, 0.5f}, {0, -22}, {420, 70}), "", 64);

  GameObject& mission = Place(h, "MissionText", {0.5f, 1}, {0, -470}, {940, 110});
  auto& missionCard = mission.AddComponent<Engine::UI::Image>();
  missionCard.SetSprite("art/ui/main/pill");
  missionCard.SetType(Engine::UI::Image::Type::Sliced);
  missionCard.SetBorder({44, 44, 44, 44});
  missionCard.raycastTarget = false;
  auto& missionLine =
      Label(Place(mission.transform(), "NextCharacterUnlockText", {0.5f, 0.5f}, {0, 2}, {880, 96}), "", 44, Cream);
  missionLine.SetWrap(true);

  // The distance gauge: a track from the tee to the goal with the best distance and, in flight, the ball.
  GameObject& track = Place(h, "DistanceGauge", {0.5f, 1}, {0, -352}, {840, 22});
  Fill(track, {Ink.r, Ink.g, Ink.b, 0.45f});
  GameObject& fill = Place(track.transform(), "CurrentDistanceLine", {0, 0.5f}, {0, 0}, {840, 22});
  RectTransform& fillRect = RectTransform::Of(fill);
  fillRect.SetPivot({0, 0.5f});
  fillRect.SetAnchoredPosition({0, 0});
  Fill(fill, Gold);
  fill.transform().SetLocalScale({0, 1, 1});
  GameObject& bestMarker = Place(track.transform(), "BestDistanceMarker", {0, 0.5f}, {0, 30}, {54, 36});
  Picture(bestMarker, "art/ui/main/best_marker").transform().SetLocalEulerAngles({0, 0, -90});
  Picture(Place(track.transform(), "GoalFlag", {1, 0.5f}, {10, 34}, {56, 72}), "art/world/flag");

  GameObject& flight = Stretch(h, "CurrentDistance");
  GameObject& ballMarker = Place(track.transform(), "CurrentDistanceMarker", {0, 0.5f}, {0, 0}, {56, 56});
  Picture(ballMarker, "art/ui/main/gauge_marker");
  auto& live = Caption(Place(flight.transform(), "CurrentDistanceText", {0.5f, 1}, {0, -250}, {800, 150}), "", 120);
  // The ball's marker belongs to the flight: it shows and hides with the live distance.
  ballMarker.SetActive(false);
  flight.SetActive(false);

  // The upgrade column: strength, speed, bounce and the golden ball.
  GameObject& left = Place(h, "UpgradeColumn", {0, 0}, {220, 640}, {380, 840});
  static const struct {
    UIShopButton::UpgradeType type;
    const char *name, *rv;
  } Upgrades[] = {{UIShopButton::UpgradeType::Strength, "StrengthUpgradeButton", "StrengthUpgradeRvButton"},
                  {UIShopButton::UpgradeType::Speed, "SpeedUpgradeButton", "SpeedUpgradeRvButton"},
                  {UIShopButton::UpgradeType::Bounce, "BounceUpgradeButton", "BounceUpgradeRvButton"},
                  {UIShopButton::UpgradeType::GoldenBall, "GoldenBallButton", ""}};
  UIShopButton* buttons[4] = {};
  for (int i = 0; i < 4; ++i) {
    GameObject& slot = Place(left.transform(), std::string(Upgrades[i].name) + "Slot", {0.5f, 1},
                             {0, -100.0f - 210.0f * static_cast<float>(i)}, {380, 190});
    buttons[i] = &UIShopButton::Build(slot.transform(), main, Upgrades[i].type, Upgrades[i].name, Upgrades[i].rv);
    RectTransform::Of(buttons[i]->gameObject()).SetAnchoredPosition({190, 0});
    if (auto* rv = buttons[i]->rvButton()) RectTransform::Of(rv->gameObject()).SetAnchoredPosition({450, 0});
  }

  // The right-hand column: club house, shop and the free gift with its countdown.
  GameObject& right = Place(h, "ButtonColumn", {1, 0}, {-120, 920}, {200, 840});
  UI::PushButton& club = IconButton(right.transform(), "ClubHouseButton", {0.5f, 1}, {0, -90}, "art/ui/main/clubhouse");
  UI::PushButton& shop = IconButton(right.transform(), "ShopButton", {0.5f, 1}, {0, -300}, "art/ui/main/shop");
  UI::PushButton& gift = MakeButton(right.transform(), "FreeGiftButton", {0.5f, 1}, {0, -540}, {180, 220}, "", 0);
  GameObject& giftPicture = Place(gift.transform(), "FreeGiftImage", {0.5f, 1}, {0, -76}, {120, 120});
  Picture(giftPicture, "art/ui/main/gift");
  auto& giftText = Caption(Place(gift.transform(), "FreeGiftText", {0.5f, 0}, {0, 58}, {164, 60}), "", 44);

  GameObject& block = Stretch(r, "BlockRaycast");

  auto& panel = root.AddComponent<MainPanel>();
  panel.m_main = &main;
  for (int i = 0; i < 3; ++i)
    panel.m_upgradeButtons[static_cast<std::size_t>(i)] = buttons[i];
  panel.m_goldenBallButton = buttons[3];
  panel.m_clubHouseBoutton = &club;
  panel.m_freeGiftButton = &gift;
  panel.m_settingsButton = &settings;
  panel.m_shopButton = &shop;
  panel.m_coinText = coinText;
  panel.m_diamondText = diamondText;
  panel.m_coinCounter = &coins;
  panel.m_diamondCounter = &diamonds;
  panel.m_bestDistanceText = &best;
  panel.m_distanceTargetText = &target;
  panel.m_nextCharacterUnlockText = &missionLine;
  panel.m_currentDistanceMiddleText = &live;
  panel.m_freeGiftText = &giftText;
  panel.m_hideUIContainer = &hud;
  panel.m_missionTextContainer = &mission;
  panel.m_gauge = &gauge;
  panel.m_currentDistance = &flight;
  panel.m_leftLayout = &left;
  panel.m_rightLayout = &right;
  panel.m_blockRaycast = &block;
  panel.m_currentDistanceFeedbackContainer = &RectTransform::Of(ballMarker);
  panel.m_currentDistanceBallLine = &fillRect;
  panel.m_bestDistanceFeedbackContainer = &RectTransform::Of(bestMarker);
  panel.m_freeGiftImageContainer = &RectTransform::Of(giftPicture);
  return panel;
}

FakeMainPanel& FakeMainPanel::Build(Engine::Transform& canvasRoot) {
  GameObject& root = Stretch(canvasRoot, ScreenNames::FakeMainPanel);
  root.SetActive(false);
  return root.AddComponent<FakeMainPanel>();
}

} // namespace Quillo::Screens

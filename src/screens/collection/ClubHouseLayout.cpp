// The club house's objects: the currencies, the preview, the tab buttons, and one scrolling grid per tab.
#include "data/GameAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/MainSceneOps.h"
#include "screens/collection/ClubHousePanel.h"
#include "ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

using CollectionWidgets::Label;
using CollectionWidgets::Place;
using CollectionWidgets::Stretch;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::UI::Image;
using Engine::UI::RectTransform;

namespace {

// Cards of 300 x 300 canvas units, three to a row across the 1080-wide screen.
constexpr Vec2 CellSize{300, 300};
constexpr Vec2 CellSpacing{30, 30};
constexpr float GridTop = 1130; // canvas units from the top of the screen to the top of the grids

Engine::UI::ScrollRect& Grid(Engine::Scene& scene, const std::string& name, GameObject& tab) {
  GameObject& view = scene.CreateObject(name, &tab.transform());
  RectTransform& viewRect = RectTransform::Of(view);
  viewRect.SetAnchors({0, 0}, {1, 1});
  viewRect.SetOffsetMin({30, 30});
  viewRect.SetOffsetMax({-30, -GridTop});
  view.AddComponent<Engine::UI::HitArea>();
  view.AddComponent<Engine::UI::RectMask>();
  auto& scroll = view.AddComponent<Engine::UI::ScrollRect>();
  scroll.horizontal = false;
  scroll.movementType = Engine::UI::ScrollRect::MovementType::Clamped;
  GameObject& content = scene.CreateObject(name + "Content", &view.transform());
  RectTransform& contentRect = RectTransform::Of(content);
  contentRect.SetAnchors({0, 1}, {1, 1});
  contentRect.SetPivot({0.5f, 1});
  contentRect.SetSizeDelta({0, 0});
  contentRect.SetAnchoredPosition({0, 0});
  auto& grid = content.AddComponent<Engine::UI::GridLayoutGroup>();
  grid.cellSize = CellSize;
  grid.spacing = CellSpacing;
  grid.constraint = Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  grid.childAlignment = Engine::UI::Alignment::UpperCenter;
  grid.padding = {0, 0, 20, 20};
  content.AddComponent<Engine::UI::ContentSizeFitter>().verticalFit = Engine::UI::ContentSizeFitter::Fit::PreferredSize;
  scroll.SetContent(&contentRect);
  return scroll;
}

// "4 / 12" above a grid with a bar filled to the same fraction.
void Counter(Engine::Scene& scene, const std::string& name, GameObject& tab, Engine::UI::Text*& text, Image*& fill) {
  GameObject& bar = Place(scene, name + "Bar", tab.transform(), {0.5f, 1}, {0, -GridTop + 50}, {700, 56});
  auto& back = bar.AddComponent<Image>();
  back.SetColor({0.231f, 0.165f, 0.247f, 0.35f});
  back.raycastTarget = false;
  GameObject& fillObject = Stretch(scene, name + "Fill", bar.transform());
  fill = &fillObject.AddComponent<Image>();
  fill->SetSprite("art/fx/white");
  fill->SetColor({0.56f, 0.85f, 0.37f, 1});
  fill->SetType(Image::Type::Filled);
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillOrigin(Image::Left);
  fill->raycastTarget = false;
  text = &Label(Stretch(scene, name, bar.transform()), "0 / 0", 40, CollectionWidgets::Cream);
  text->SetEffect(Engine::UI::Text::Effect::Outline, CollectionWidgets::Ink, {2, -2});
}

GameObject& Currency(Engine::Scene& scene, const std::string& name, GameObject& panel, float x, const char* icon,
                     Engine::UI::Text*& text) {
  GameObject& box = Place(scene, name + "Box", panel.transform(), {0.5f, 1}, {x, -90}, {300, 100});
  GameObject& iconObject = Place(scene, name + "Icon", box.transform(), {0, 0.5f}, {50, 0}, {88, 88});
  auto& image = iconObject.AddComponent<Image>();
  image.SetSprite(icon);
  image.SetPreserveAspect(true);
  image.raycastTarget = false;
  GameObject& textObject = Place(scene, name, box.transform(), {0, 0.5f}, {200, 0}, {200, 90});
  text = &Label(textObject, "0", 56);
  text->SetAlignment(Engine::UI::Alignment::MiddleLeft);
  return box;
}

} // namespace

ClubHousePanel& ClubHousePanel::Build(Engine::Scene& scene, Engine::Transform& parent,
                                      Quillo::Screens::IMainScene& main) {
  GameObject& go = Stretch(scene, Quillo::Screens::ScreenNames::ClubHousePanel, parent);
  auto& background = go.AddComponent<Image>(); // swallows touches meant for the game below
  background.SetColor({1.0f, 0.839f, 0.647f, 1});
  auto& panel = go.AddComponent<ClubHousePanel>();
  panel.BuildLayout(scene, main);
  return panel;
}

void ClubHousePanel::BuildLayout(Engine::Scene& scene, Quillo::Screens::IMainScene& main) {
  m_main = &main;
  m_scene = &scene;
  GameObject& panel = gameObject();
  SetBackButton(&CollectionWidgets::CloseButton(scene, "ClubHouseBackButton", panel.transform(), {0, 1}, {90, -90}));
  Currency(scene, "ClubHouseCoinText", panel, -180, "art/ui/coin", m_coinCountText);
  Currency(scene, "ClubHouseDiamondText", panel, 150, "art/ui/diamond", m_diamondCountText);
  m_shopButton =
      &CollectionWidgets::Button(scene, "ClubHouseShopButton", panel.transform(), {1, 1}, {-120, -90}, "+", {150, 120});

  // The preview: the world behind, the golfer or ball in front (on its tee for a ball).
  m_previewArea = &Place(scene, "ClubHousePreview", panel.transform(), {0.5f, 1}, {0, -420}, {520, 420});
  m_worldPreview = CollectionWidgets::MakePicture(scene, "WorldPreview", m_previewArea->transform());
  m_teeImage = &Place(scene, "TeeImage", m_previewArea->transform(), {0.5f, 0}, {0, 40}, {60, 90});
  auto& tee = m_teeImage->AddComponent<Image>();
  tee.SetSprite("art/ui/tee");
  tee.SetPreserveAspect(true);
  tee.raycastTarget = false;
  GameObject& itemArea = Place(scene, "ItemPreview", m_previewArea->transform(), {0.5f, 0.5f}, {0, 20}, {300, 300});
  m_preview = CollectionWidgets::MakePicture(scene, "Item", itemArea.transform());
  GameObject& rondom = Place(scene, "RondomCharButtonArea", panel.transform(), {1, 1}, {-150, -470}, {240, 240});
  Quillo::UI::PushButton& random =
      CollectionWidgets::Button(scene, "RondomCharButton", rondom.transform(), {0.5f, 0.5f}, {0, 0}, "?", {200, 200});
  random.adButton = true;
  random.onClick.Subscribe([this] { GetRandomeChar(); });
  RondomCharButton = &random.gameObject();

  m_missionText =
      &Label(Place(scene, "ClubHouseMissionText", panel.transform(), {0.5f, 1}, {0, -700}, {980, 130}), "", 44);
  m_itemNameText =
      &Label(Place(scene, "ClubHouseItemName", panel.transform(), {0.5f, 1}, {0, -680}, {900, 90}), "", 60);
  m_itemNameText->gameObject().SetActive(false);
  m_buyButton = &CollectionWidgets::Button(scene, "ClubHouseBuyButton", panel.transform(), {0.5f, 1}, {0, -840}, "0");
  GameObject& buyIcon = Place(scene, "BuyIcon", m_buyButton->transform(), {1, 0.5f}, {-56, 4}, {72, 72});
  auto& gem = buyIcon.AddComponent<Image>();
  gem.SetSprite("art/ui/diamond");
  gem.SetPreserveAspect(true);
  gem.raycastTarget = false;
  m_buyButton->onClick.Subscribe([this] { BuyBall(); });
  m_travelButton = &CollectionWidgets::Button(scene, "ClubHouseTravelButton", panel.transform(), {0.5f, 1}, {0, -840},
                                              CollectionWidgets::Term("travel"), {460, 144});
  m_travelButton->onClick.Subscribe([this] { Travel(); });

  // The tab buttons, with the highlight behind the open one.
  m_shopButtonsOutline = &Place(scene, "ClubHouseTabOutline", panel.transform(), {0.5f, 1}, {-340, -1000}, {340, 164});
  CollectionWidgets::Panel(*m_shopButtonsOutline).SetColor(CollectionWidgets::Gold);
  m_characterShopButton = &CollectionWidgets::Button(scene, "ClubHouseCharacterTab", panel.transform(), {0.5f, 1},
                                                     {-340, -1000}, CollectionWidgets::Term("tab_golfers"), {310, 136});
  m_ballShopButton = &CollectionWidgets::Button(scene, "ClubHouseBallTab", panel.transform(), {0.5f, 1}, {0, -1000},
                                                CollectionWidgets::Term("tab_balls"), {310, 136});
  m_worldShopButton = &CollectionWidgets::Button(scene, "ClubHouseWorldTab", panel.transform(), {0.5f, 1}, {340, -1000},
                                                 CollectionWidgets::Term("tab_worlds"), {310, 136});
  m_characterShopButton->onClick.Subscribe([this] { OpenTab(Tab::Characters); });
  m_ballShopButton->onClick.Subscribe([this] { OpenTab(Tab::Balls); });
  m_worldShopButton->onClick.Subscribe([this] { OpenTab(Tab::Worlds); });

  m_characterPanel = &Stretch(scene, "ClubHouseCharacterPanel", panel.transform());
  m_ballPanel = &Stretch(scene, "ClubHouseBallPanel", panel.transform());
  m_worldPanel = &Stretch(scene, "ClubHouseWorldPanel", panel.transform());
  m_characterScrollRect = &Grid(scene, "ClubHouseCharacterGrid", *m_characterPanel);
  m_ballScrollRect = &Grid(scene, "ClubHouseBallGrid", *m_ballPanel);
  m_worldScrollRect = &Grid(scene, "ClubHouseWorldGrid", *m_worldPanel);
  Counter(scene, "ClubHouseCharacterCount", *m_characterPanel, m_characterProgressionText,
          m_characterProgressionFillBar);
  Counter(scene, "ClubHouseWorldCount", *m_worldPanel, m_worldProgressionText, m_worldProgressionFillBar);
  // The grids sit lower on the ball tab, which has no counter.
  RectTransform::Of(m_ballScrollRect->gameObject()).SetOffsetMax({-30, -GridTop + 60});

  m_shopButton->onClick.Subscribe([this] { m_main->OpenShop(); });
}

void ClubHousePanel::ShowItemName() {
  if (!m_itemNameText) return;
  const GameAssets& assets = m_main->assets();
  std::string name;
  if (m_currentPanel == Tab::Characters) {
    name = m_lastCharacterType == AShopCard::Type::Instagram
               ? assets.instagramGolfer.name
               : assets.GetGolfer(int(m_lastCharacterType), m_characterSelectedCardId).name;
  } else if (m_currentPanel == Tab::Worlds && m_worldSelectedCard >= 0 &&
             m_worldSelectedCard < int(assets.planets.size())) {
    name = CollectionWidgets::Term(assets.planets[std::size_t(m_worldSelectedCard)].name);
  }
  m_itemNameText->SetText(name);
  m_itemNameText->gameObject().SetActive(!name.empty() && !m_missionText->gameObject().activeSelf());
}

// A card template: its object in the grid, its parts, and its tap wired to the tab's preview.
template <typename Card> Card& ClubHousePanel::MakeCard(Engine::Transform& content, const std::string& name) {
  GameObject& go = m_scene->CreateObject(name, &content);
  RectTransform::Of(go).SetSizeDelta(CellSize);
  auto& card = go.AddComponent<Card>();
  card.BuildParts(*m_scene, *m_main);
  return card;
}

template SkinShopCardCharacter& ClubHousePanel::MakeCard<SkinShopCardCharacter>(Engine::Transform&, const std::string&);
template SkinShopCardBall& ClubHousePanel::MakeCard<SkinShopCardBall>(Engine::Transform&, const std::string&);
template SkinShopCardWorld& ClubHousePanel::MakeCard<SkinShopCardWorld>(Engine::Transform&, const std::string&);

} // namespace Quillo::Scene::MainScene::UI

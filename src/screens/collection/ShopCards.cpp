#include "screens/collection/ShopCards.h"

#include "data/GameAssets.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/MainSceneOps.h"
#include "ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

using CollectionWidgets::Place;
using CollectionWidgets::Stretch;
using Engine::Color;
using Engine::GameObject;
using Engine::UI::Image;
using Engine::UI::RectTransform;

namespace {

Image& Icon(GameObject& go, const std::string& art, Color color = Color::White()) {
  auto& image = go.AddComponent<Image>();
  image.SetSprite(art);
  image.SetPreserveAspect(true);
  image.SetColor(color);
  image.raycastTarget = false;
  return image;
}

} // namespace

void AShopCard::BuildParts(Engine::Scene& scene, Quillo::Screens::IMainScene& main) {
  m_main = &main;
  m_scene = &scene;
  Engine::Transform& root = transform();
  // The outline sits behind the card and shows around it as a gold border.
  m_selectOutline = &Stretch(scene, "Outline", root);
  CollectionWidgets::Panel(*m_selectOutline).SetColor(CollectionWidgets::Gold);
  GameObject& back = Stretch(scene, "Background", root);
  RectTransform::Of(back).StretchToParent({16, 16, 16, 16});
  m_background = &CollectionWidgets::Panel(back);
  // The band under the picture: bold while locked, light once the item can be played.
  GameObject& band = scene.CreateObject("StateBackground", &back.transform());
  RectTransform& bandRect = RectTransform::Of(band);
  bandRect.SetAnchors({0, 0}, {1, 0.22f});
  bandRect.SetOffsetMin({24, 24});
  bandRect.SetOffsetMax({-24, 0});
  m_stateBackground = &band.AddComponent<Image>();
  m_stateBackground->SetSprite("art/ui/panel");
  m_stateBackground->SetType(Image::Type::Sliced);
  m_stateBackground->SetBorder({72, 72, 72, 72});
  m_stateBackground->raycastTarget = false;
  GameObject& pictureArea = scene.CreateObject("PictureArea", &back.transform());
  RectTransform& pictureRect = RectTransform::Of(pictureArea);
  pictureRect.SetAnchors({0.12f, 0.16f}, {0.88f, 0.9f});
  pictureRect.SetSizeDelta({0, 0});
  m_skinImage = CollectionWidgets::MakePicture(scene, "Skin", pictureArea.transform());
  m_lock = &Place(scene, "Lock", back.transform(), {0.5f, 0.5f}, {0, 0}, {110, 128});
  Icon(*m_lock, "art/ui/lock");
  m_selectTickMark = &Place(scene, "Tick", root, {1, 1}, {-58, -58}, {104, 104});
  Icon(*m_selectTickMark, "art/ui/tick");
  m_premiumIcon = &Place(scene, "PremiumIcon", root, {0, 1}, {66, -62}, {92, 92});
  Icon(*m_premiumIcon, "art/golfer/hat_crown", CollectionWidgets::Gold);
  m_instagramIcon = &Place(scene, "InstagramIcon", root, {0, 1}, {66, -62}, {92, 92});
  Icon(*m_instagramIcon, "art/golfer/acc_camera");
  m_goldImage = &Place(scene, "GoldImage", root, {0, 0}, {66, 66}, {92, 92});
  Icon(*m_goldImage, "art/fx/sparkle", CollectionWidgets::Gold);
  m_selectButton = &gameObject().AddComponent<Quillo::UI::PushButton>();
  m_selectButton->SetParts(m_background, nullptr);
  m_selectButton->onClick.Subscribe([this] { onSelect.Raise(m_id, m_type); });
}

bool AShopCard::showsTick() const { return m_selectTickMark->activeSelf(); }
bool AShopCard::showsOutline() const { return m_selectOutline->activeSelf(); }
bool AShopCard::showsLock() const { return m_lock->activeSelf(); }

void AShopCard::SetState(State state) {
  m_state = state;
  const bool locked = state == State::Locked || state == State::LockedSelected;
  m_lock->SetActive(locked);
  m_skinImage.SetLocked(locked);
  m_selectOutline->SetActive(state == State::Selected || state == State::LockedSelected);
  m_background->SetColor(state == State::Unlocked || state == State::Selected ? m_backgroundUnlockColor
                                                                              : m_backgroundLockColor);
  m_selectTickMark->SetActive(state == State::Selected);
  m_stateBackground->SetColor(state == State::Locked ? m_backgroundBoldColor : m_backgroundTickColor);
  m_premiumIcon->SetActive(m_type == Type::Premium);
  m_instagramIcon->SetActive(m_type == Type::Instagram);
}

// --- golfers -----------------------------------------------------------------------------------------------

void SkinShopCardCharacter::Configure(int skinId, Type type) {
  m_type = type;
  m_id = skinId;
  const GameAssets& assets = m_main->assets();
  const GolferData& golfer = type == Type::Instagram ? assets.instagramGolfer : assets.GetGolfer(int(type), skinId);
  m_skinImage.Clear();
  CollectionWidgets::DrawGolferHead(*m_scene, m_skinImage, golfer);
  m_goldImage->SetActive(false);
  SetState(RestingState());
}

AShopCard::State SkinShopCardCharacter::RestingState() const {
  GameDatas& datas = m_main->datas();
  if (datas.selectedCharacterId() == m_id && datas.selectedCharacterType() == int(m_type)) return State::Selected;
  switch (m_type) {
  case Type::Normal:
    return datas.IsCharacterUnlocked(m_id) ? State::Unlocked : State::Locked;
  case Type::Premium:
    return State::Unlocked; // the premium golfers can always be chosen
  case Type::Instagram:
    return datas.isInstagramCharacterUnlocked() ? State::Unlocked : State::Locked;
  }
  return State::Locked;
}

// --- balls -------------------------------------------------------------------------------------------------

void SkinShopCardBall::Configure(int skinId, Type type) {
  m_type = type;
  m_id = skinId;
  const auto& balls = m_main->assets().balls;
  m_skinImage.Clear();
  if (skinId >= 0 && skinId < int(balls.size()))
    CollectionWidgets::DrawBall(*m_scene, m_skinImage, balls[std::size_t(skinId)]);
  m_goldImage->SetActive(false);
  SetState(RestingState());
}

AShopCard::State SkinShopCardBall::RestingState() const {
  GameDatas& datas = m_main->datas();
  if (datas.selectedBallId() == m_id) return State::Selected;
  return datas.IsBallUnlocked(m_id) || datas.GetBallCount(m_id) > 0 ? State::Unlocked : State::Locked;
}

// --- worlds ------------------------------------------------------------------------------------------------

Color WorldFairwayColor(Quillo::Screens::IMainScene& main, int worldId) {
  const auto& planets = main.assets().planets;
  if (worldId < 0 || worldId >= int(planets.size())) return Color::White();
  const auto& dust = planets[std::size_t(worldId)].landParticlesColor;
  return dust.size() > GameAssets::WorldData::FairwayDust ? dust[GameAssets::WorldData::FairwayDust].Evaluate(0)
                                                          : Color::White();
}

Color WorldSandColor(Quillo::Screens::IMainScene& main, int worldId) {
  const auto& planets = main.assets().planets;
  if (worldId < 0 || worldId >= int(planets.size())) return Color::White();
  const auto& dust = planets[std::size_t(worldId)].landParticlesColor;
  return dust.size() > GameAssets::WorldData::SandDust ? dust[GameAssets::WorldData::SandDust].Evaluate(0)
                                                       : Color::White();
}

void SkinShopCardWorld::Configure(int skinId, Type type) {
  m_type = type;
  m_id = skinId;
  m_skinImage.Clear();
  CollectionWidgets::DrawWorld(*m_scene, m_skinImage, WorldFairwayColor(*m_main, skinId),
                               WorldSandColor(*m_main, skinId));
  const bool selected = m_main->datas().selectedWorldId() == skinId;
  m_goldImage->SetActive(selected);
  SetState(RestingState());
}

AShopCard::State SkinShopCardWorld::RestingState() const {
  GameDatas& datas = m_main->datas();
  if (datas.selectedWorldId() == m_id) return State::Selected;
  return datas.IsWorldUnlocked(m_id) ? State::Unlocked : State::Locked;
}

bool SkinShopCardWorld::showsGold() const { return m_goldImage->activeSelf(); }

} // namespace Quillo::Scene::MainScene::UI

#include "screens/collection/OrbitScreens.h"

#include "data/GameAssets.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/collection/CollectionWidgets.h"
#include "screens/collection/ShopCards.h"
#include "ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

using CollectionWidgets::Label;
using CollectionWidgets::Place;
using CollectionWidgets::Stretch;
using Engine::GameObject;
using Engine::Vec3;
using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;
using Engine::Tweening::Tween;

namespace {

GameObject& Backdrop(Engine::Scene& scene, const char* name, Engine::Transform& parent) {
  GameObject& go = Stretch(scene, name, parent);
  go.AddComponent<Engine::UI::Image>().SetColor({0.231f, 0.165f, 0.247f, 0.6f});
  return go;
}

GameObject& SunBurst(Engine::Scene& scene, Engine::Transform& parent) {
  GameObject& go = Place(scene, "SunBurst", parent, {0.5f, 0.5f}, {0, 120}, {1100, 1100});
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/fx/sparkle");
  image.SetColor({1.0f, 0.784f, 0.239f, 0.45f});
  image.raycastTarget = false;
  return go;
}

// The next world's planet, in its own colours, into `holder` (emptied first).
void DrawNextWorld(Engine::Scene& scene, Quillo::Screens::IMainScene& main, GameObject& holder) {
  for (Engine::Transform* child : holder.transform().children())
    GameObject::Destroy(&child->gameObject());
  const int next = main.datas().selectedWorldId() + 1;
  if (next >= int(main.assets().planets.size())) return;
  CollectionWidgets::Picture picture = CollectionWidgets::MakePicture(scene, "NextWorld", holder.transform());
  CollectionWidgets::DrawWorld(scene, picture, WorldFairwayColor(main, next), WorldSandColor(main, next));
}

} // namespace

// --- orbit panel ---------------------------------------------------------------------------------------------

OrbitPanel& OrbitPanel::Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main) {
  GameObject& go = Backdrop(scene, Quillo::Screens::ScreenNames::OrbitPanel, parent);
  auto& panel = go.AddComponent<OrbitPanel>();
  panel.m_main = &main;
  panel.m_scene = &scene;
  panel.m_sunBurst = &SunBurst(scene, go.transform());
  GameObject& card = Place(scene, "OrbitCard", go.transform(), {0.5f, 0.5f}, {0, 0}, {900, 1200});
  panel.m_panelContainer = &card;
  CollectionWidgets::Panel(card);
  Label(Place(scene, "OrbitTitle", card.transform(), {0.5f, 1}, {0, -130}, {780, 140}),
        CollectionWidgets::Term("orbit_title"), 72);
  panel.m_nextWorldImage = &Place(scene, "OrbitNextWorldImage", card.transform(), {0.5f, 0.5f}, {0, 110}, {460, 460});
  panel.m_nextWorldButton = &CollectionWidgets::Button(scene, "OrbitNextWorldButton", card.transform(), {0.5f, 0},
                                                       {0, 300}, CollectionWidgets::Term("orbit_travel"), {720, 150});
  panel.m_currentWorldButton = &CollectionWidgets::Button(scene, "OrbitCurrentWorldButton", card.transform(), {0.5f, 0},
                                                          {0, 120}, CollectionWidgets::Term("orbit_stay"), {720, 150});
  panel.m_nextWorldButton->onClick.Subscribe([&panel] { panel.Choose(true); });
  panel.m_currentWorldButton->onClick.Subscribe([&panel] { panel.Choose(false); });
  return panel;
}

void OrbitPanel::OnEnable() {
  if (!m_main) return;
  m_chosen = false;
  m_nextWorldButton->SetInteractable(true);
  m_currentWorldButton->SetInteractable(true);
  Engine::Transform& card = m_panelContainer->transform();
  Tween::KillByTarget(card);
  card.SetLocalScale({0, 0, 1});
  Tween::Scale(card, 1.0f, 1.5f).SetEase(Ease::InQuad);
  Tween::LocalRotate(card, 1440, 1.5f).SetRelative().OnComplete([] {
    Quillo::Feedback::UISounds::PlayCongratulationSound();
  });
  Engine::Transform& burst = m_sunBurst->transform();
  Tween::KillByTarget(burst);
  burst.SetLocalScale({0, 0, 1});
  Tween::Scale(burst, 1.0f, 0.5f).SetDelay(1.5f).SetEase(Ease::OutBack, 3);
  Tween::LocalRotate(burst, -360, 20).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  DrawNextWorld(*m_scene, *m_main, *m_nextWorldImage);
}

void OrbitPanel::OnDisable() {
  if (!m_panelContainer) return;
  Tween::KillByTarget(m_panelContainer->transform());
  Tween::KillByTarget(m_sunBurst->transform());
}

void OrbitPanel::Choose(bool nextWorld) {
  if (m_chosen) return; // a tap during the closing scale
  m_chosen = true;
  m_nextWorldButton->SetInteractable(false);
  m_currentWorldButton->SetInteractable(false);
  Engine::Transform& card = m_panelContainer->transform();
  Tween::KillByTarget(card);
  Tween::KillByTarget(m_sunBurst->transform());
  Tween::Scale(m_sunBurst->transform(), 0.0f, 0.2f).SetEase(Ease::InSine);
  Tween::Scale(card, 0.0f, 0.2f).SetEase(Ease::InSine).OnComplete([this, nextWorld] {
    if (nextWorld)
      m_main->OnNextWorld();
    else
      m_main->OnWorldStay();
  });
}

bool OrbitPanel::buttonsInteractable() const {
  return m_nextWorldButton->isInteractable() && m_currentWorldButton->isInteractable();
}

// --- new world popup -----------------------------------------------------------------------------------------

NewWorldPopup& NewWorldPopup::Build(Engine::Scene& scene, Engine::Transform& parent,
                                    Quillo::Screens::IMainScene& main) {
  GameObject& go = Backdrop(scene, Quillo::Screens::ScreenNames::NewWorldPopup, parent);
  auto& popup = go.AddComponent<NewWorldPopup>();
  popup.m_main = &main;
  popup.m_scene = &scene;
  popup.m_sunBurst = &SunBurst(scene, go.transform());
  GameObject& card = Place(scene, "NewWorldCard", go.transform(), {0.5f, 0.5f}, {0, 0}, {900, 1100});
  popup.m_panelContainer = &card;
  CollectionWidgets::Panel(card);
  Label(Place(scene, "NewWorldTitle", card.transform(), {0.5f, 1}, {0, -130}, {780, 160}),
        CollectionWidgets::Term("new_planet"), 68);
  popup.m_worldOverviewImage =
      &Place(scene, "NewWorldOverviewImage", card.transform(), {0.5f, 0.5f}, {0, 40}, {520, 520});
  popup.m_closeAnimButton = &CollectionWidgets::Button(scene, "NewWorldCloseButton", card.transform(), {0.5f, 0},
                                                       {0, 140}, CollectionWidgets::Term("ok"));
  popup.m_closeAnimButton->onClick.Subscribe([&popup] { popup.OnCloseButtonPressed(); });
  return popup;
}

void NewWorldPopup::OnEnable() {
  AClosablePopup::OnEnable();
  if (!m_main) return;
  m_closing = false;
  m_closeAnimButton->SetInteractable(true);
  for (Engine::Transform* t : {&m_panelContainer->transform(), &m_sunBurst->transform()}) {
    Tween::KillByTarget(*t);
    t->SetLocalScale({0, 0, 1});
    Tween::Scale(*t, 1.0f, 0.4f).SetEase(Ease::OutBack);
  }
  Tween::LocalRotate(m_sunBurst->transform(), 1500, 100)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  DrawNextWorld(*m_scene, *m_main, *m_worldOverviewImage);
}

void NewWorldPopup::OnDisable() {
  if (m_panelContainer) {
    Tween::KillByTarget(m_panelContainer->transform());
    Tween::KillByTarget(m_sunBurst->transform());
  }
  AClosablePopup::OnDisable();
}

void NewWorldPopup::OnCloseButtonPressed() {
  if (m_closing) return;
  m_closing = true;
  m_closeAnimButton->SetInteractable(false);
  Tween::KillByTarget(m_sunBurst->transform());
  Tween::Scale(m_sunBurst->transform(), 0.0f, 0.2f).SetEase(Ease::InSine);
  Tween::KillByTarget(m_panelContainer->transform());
  Tween::Scale(m_panelContainer->transform(), 0.0f, 0.2f).SetEase(Ease::InSine).OnComplete([this] { Close(); });
}

} // namespace Quillo::Scene::MainScene::UI

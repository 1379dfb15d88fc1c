#include "screens/collection/RewardScreens.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/collection/CollectionWidgets.h"
#include "screens/collection/RewardRules.h"
#include "ui/MathHelper.h"
#include "ui/PushButton.h"

#include <algorithm>
#include <limits>

namespace Quillo::Scene::MainScene::UI {

using CollectionWidgets::Label;
using CollectionWidgets::Place;
using CollectionWidgets::Stretch;
using Engine::GameObject;
using Engine::Tweening::Ease;
using Engine::Tweening::Tween;
using Engine::UI::RectTransform;

namespace {

constexpr float ScreenHeight = 1920; // canvas units of the reference screen

GameObject& Sparkles(Engine::Scene& scene, Engine::Transform& parent) {
  GameObject& go = Place(scene, "RewardSparkles", parent, {0.5f, 0.5f}, {0, 80}, {700, 700});
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/fx/sparkle");
  image.SetColor(CollectionWidgets::Gold);
  image.raycastTarget = false;
  go.SetActive(false);
  return go;
}

void PlaySparkles(GameObject& sparkles) {
  sparkles.SetActive(true);
  sparkles.transform().SetLocalScale({0.2f, 0.2f, 1});
  Tween::Scale(sparkles.transform(), 1.3f, 0.6f).SetEase(Ease::OutBack).SetUpdate(true);
}

// A line of a reward: its icon and its amount.
void RewardLine(Engine::Scene& scene, Engine::Transform& card, const char* name, float y, const char* icon,
                const std::string& text, Engine::UI::Text** out = nullptr) {
  GameObject& line = Place(scene, name, card, {0.5f, 0.5f}, {0, y}, {600, 130});
  auto& image = Place(scene, std::string(name) + "Icon", line.transform(), {0, 0.5f}, {70, 0}, {110, 110})
                    .AddComponent<Engine::UI::Image>();
  image.SetSprite(icon);
  image.SetPreserveAspect(true);
  image.raycastTarget = false;
  auto& label =
      Label(Place(scene, std::string(name) + "Text", line.transform(), {0, 0.5f}, {370, 0}, {420, 120}), text, 72);
  if (out) *out = &label;
}

} // namespace

// --- daily gift ----------------------------------------------------------------------------------------------

DailyGiftPopup& DailyGiftPopup::Build(Engine::Scene& scene, Engine::Transform& parent,
                                      Quillo::Screens::IMainScene& main) {
  GameObject& go = Stretch(scene, Quillo::Screens::ScreenNames::DailyGiftPopup, parent);
  auto& backdrop = go.AddComponent<Engine::UI::Image>();
  backdrop.SetColor({0.231f, 0.165f, 0.247f, 0});
  auto& popup = go.AddComponent<DailyGiftPopup>();
  popup.m_main = &main;
  popup.m_background = &backdrop;
  GameObject& card = Place(scene, "DailyGiftCard", go.transform(), {0.5f, 0.5f}, {0, 0}, {900, 1100});
  popup.m_panel = &card;
  CollectionWidgets::Panel(card);
  Label(Place(scene, "DailyGiftTitle", card.transform(), {0.5f, 1}, {0, -140}, {780, 160}),
        CollectionWidgets::Term("daily_gift_title"), 76);
  RewardLine(scene, card.transform(), "DailyGiftDiamonds", 150, "art/ui/diamond",
             std::to_string(RewardRules::DailyGiftDiamonds));
  RewardLine(scene, card.transform(), "DailyGiftCoins", -20, "art/ui/coin",
             Quillo::Helpers::MathHelper::ConvertToEgineeringNotation(RewardRules::DailyGiftCoins));
  popup.m_particles = &Sparkles(scene, card.transform());
  popup.m_closeAnimButton = &CollectionWidgets::Button(scene, "DailyGiftCloseButton", card.transform(), {0.5f, 0},
                                                       {0, 150}, CollectionWidgets::Term("collect"));
  popup.m_closeAnimButton->onClick.Subscribe([&popup] { popup.OnCloseButtonPressed(); });
  popup.m_panelContainerScreenYDelta = -ScreenHeight;
  return popup;
}

void DailyGiftPopup::OnEnable() {
  AClosablePopup::OnEnable();
  if (!m_main) return;
  // Every showing starts from the card in place: a second gift in the same scene (a new day while the game
  // stayed open) shows it as the first one did.
  m_closing = false;
  m_closeAnimButton->SetInteractable(true);
  Tween::KillByTarget(m_panel->transform());
  Tween::KillByTarget(this);
  RectTransform::Of(*m_panel).SetAnchoredPosition({0, 0});
  m_particles->SetActive(false);
  Engine::Color c = m_background->color();
  c.a = 0;
  m_background->SetColor(c);
  Engine::UI::Image* backdrop = m_background;
  Tween::To(
      this, [backdrop] { return backdrop->color().a; },
      [backdrop](float a) {
        Engine::Color k = backdrop->color();
        k.a = a;
        backdrop->SetColor(k);
      },
      0.45f, 0.5f)
      .SetEase(Ease::OutQuint)
      .SetUpdate(true);
}

void DailyGiftPopup::OnCloseButtonPressed() {
  if (m_closing) return;
  m_closing = true;
  m_closeAnimButton->SetInteractable(false);
  m_main->UpdateCurrencies();
  PlaySparkles(*m_particles);
  Quillo::Feedback::UISounds::PlayCoinGainSound();
  Tween::LocalMoveY(m_panel->transform(), m_panelContainerScreenYDelta, 0.5f)
      .SetDelay(0.7f)
      .SetEase(Ease::InBack)
      .SetUpdate(true)
      .OnComplete([this] { Close(); });
  Engine::UI::Image* backdrop = m_background;
  Tween::To(
      this, [backdrop] { return backdrop->color().a; },
      [backdrop](float a) {
        Engine::Color k = backdrop->color();
        k.a = a;
        backdrop->SetColor(k);
      },
      0.0f, 0.5f)
      .SetDelay(0.7f)
      .SetEase(Ease::InQuint)
      .SetUpdate(true);
}

// --- seasonal event ------------------------------------------------------------------------------------------

ChristmasPanel& ChristmasPanel::Build(Engine::Scene& scene, Engine::Transform& parent,
                                      Quillo::Screens::IMainScene& main) {
  GameObject& go = Stretch(scene, Quillo::Screens::ScreenNames::ChristmasPanel, parent);
  go.AddComponent<Engine::UI::Image>().SetColor({0.231f, 0.165f, 0.247f, 0.55f});
  auto& panel = go.AddComponent<ChristmasPanel>();
  panel.m_main = &main;
  GameObject& card = Place(scene, "ChristmasCard", go.transform(), {0.5f, 0.5f}, {0, 0}, {920, 1250});
  panel.m_panel = &card;
  CollectionWidgets::Panel(card);
  Label(Place(scene, "ChristmasTitle", card.transform(), {0.5f, 1}, {0, -140}, {780, 160}),
        CollectionWidgets::Term("seasonal_title"), 72);
  RewardLine(scene, card.transform(), "ChristmasCoins", 260, "art/ui/coin", "0", &panel.m_coinText);
  RewardLine(scene, card.transform(), "ChristmasDiamonds", 110, "art/ui/diamond", "100");
  GameObject& ball = Place(scene, "ChristmasBall", card.transform(), {0.5f, 0.5f}, {0, -50}, {600, 130});
  auto& ballImage = Place(scene, "ChristmasBallIcon", ball.transform(), {0, 0.5f}, {70, 0}, {110, 110})
                        .AddComponent<Engine::UI::Image>();
  ballImage.SetSprite("art/world/ball");
  ballImage.SetColor({0.608f, 0.365f, 0.898f, 1});
  ballImage.raycastTarget = false;
  Label(Place(scene, "ChristmasBallText", ball.transform(), {0, 0.5f}, {370, 0}, {420, 120}), "x3", 72);
  panel.m_particles = &Sparkles(scene, card.transform());
  panel.m_getRewardButton = &CollectionWidgets::Button(scene, "ChristmasRewardButton", card.transform(), {0.5f, 0},
                                                       {0, 150}, CollectionWidgets::Term("collect"));
  panel.m_getRewardButton->onClick.Subscribe([&panel] { panel.GetReward(); });
  panel.SetBackButton(
      &CollectionWidgets::CloseButton(scene, "ChristmasBackButton", card.transform(), {1, 1}, {-50, -50}));
  panel.m_panelContainerBaseYPosition = 0;
  panel.m_panelContainerScreenYDelta = -ScreenHeight;
  return panel;
}

void ChristmasPanel::OnEnable() {
  if (!m_main) return;
  if (!m_rewardComputed) {
    const GameSettings& game = m_main->config().game;
    GameDatas& datas = m_main->datas();
    m_reward = RewardRules::SeasonalReward(game.GetUpgradePrice(datas.GetUpgradeLevel(0)),
                                           game.GetUpgradePrice(datas.GetUpgradeLevel(1)),
                                           game.GetUpgradePrice(datas.GetUpgradeLevel(2)));
    m_coinText->SetText(Quillo::Helpers::MathHelper::ConvertToEgineeringNotation(m_reward));
    m_rewardComputed = true;
  }
  m_shown = true;
  m_collected = false;
  m_getRewardButton->SetInteractable(true);
  Engine::Transform& card = m_panel->transform();
  Tween::KillByTarget(card);
  RectTransform::Of(*m_panel).SetAnchoredPosition({0, m_panelContainerScreenYDelta});
  Tween::LocalMoveY(card, m_panelContainerBaseYPosition, 0.5f).SetEase(Ease::OutBack, 1).SetUpdate(true);
}

void ChristmasPanel::GetReward() {
  if (m_collected) return; // paid once, whatever the taps
  m_collected = true;
  m_getRewardButton->SetInteractable(false);
  GameDatas& datas = m_main->datas();
  datas.SetCoins(datas.coins() + m_reward);
  datas.SetDiamonds(static_cast<int>(
      std::min<long long>(static_cast<long long>(datas.diamonds()) + 100,
                          std::numeric_limits<int>::max()))); // a save at the top of the range stays there
  datas.AddBalls(3, 3);
  datas.SetSelectedBallId(3);
  datas.SetLastChristmasEventSeenTime(m_main->UtcTime());
  datas.SaveDatas();
  m_main->UpdateBall();
  PlayClosingAnimation();
}

void ChristmasPanel::PlayClosingAnimation() {
  m_main->UpdateCurrencies();
  PlaySparkles(*m_particles);
  Quillo::Feedback::UISounds::PlayCongratulationSound();
  Tween::LocalMoveY(m_panel->transform(), m_panelContainerScreenYDelta, 0.5f)
      .SetDelay(1)
      .SetEase(Ease::InBack)
      .SetUpdate(true)
      .OnComplete([this] {
        if (gameObject().activeInHierarchy()) OnBackButtonPressed();
      });
}

void ChristmasPanel::OnDisable() {
  if (!m_main || !m_shown) return; // hidden at build time, never seen
  m_shown = false;
  Tween::KillByTarget(m_panel->transform());
  // Seen, collected or not: the event is offered once per season.
  m_main->datas().SetLastChristmasEventSeenTime(m_main->UtcTime());
  m_main->RequestSave();
}

// --- golden ball ---------------------------------------------------------------------------------------------

GoldenBallPopup& GoldenBallPopup::Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene&) {
  GameObject& go = Stretch(scene, Quillo::Screens::ScreenNames::GoldenBallPopup, parent);
  go.AddComponent<Engine::UI::Image>().SetColor({0.231f, 0.165f, 0.247f, 0.55f});
  auto& popup = go.AddComponent<GoldenBallPopup>();
  GameObject& card = Place(scene, "GoldenBallCard", go.transform(), {0.5f, 0.5f}, {0, 0}, {860, 1000});
  CollectionWidgets::Panel(card);
  Label(Place(scene, "GoldenBallTitle", card.transform(), {0.5f, 1}, {0, -140}, {760, 200}),
        CollectionWidgets::Term("golden_ball_gift"), 64);
  auto& ball = Place(scene, "GoldenBallPicture", card.transform(), {0.5f, 0.5f}, {0, 30}, {300, 300})
                   .AddComponent<Engine::UI::Image>();
  ball.SetSprite("art/world/ball");
  ball.SetColor({1.0f, 0.788f, 0.157f, 1});
  ball.SetPreserveAspect(true);
  ball.raycastTarget = false;
  popup.SetCloseButton(&CollectionWidgets::Button(scene, "GoldenBallCloseButton", card.transform(), {0.5f, 0}, {0, 150},
                                                  CollectionWidgets::Term("ok")));
  return popup;
}

} // namespace Quillo::Scene::MainScene::UI

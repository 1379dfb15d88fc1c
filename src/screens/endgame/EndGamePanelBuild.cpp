// The end-of-game card's objects: made once when the main scene's interface is built.
#include "screens/endgame/EndGamePanel.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/MainSceneOps.h"
#include "screens/endgame/EndGameWidgets.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"

namespace Quillo::Scene::MainScene::UI {

using namespace Widgets;
using Engine::UI::RectTransform;

void EndGamePanel::Build(Engine::Scene& scene, Screens::IMainScene& main) {
  m_main = &main;
  Engine::GameObject& self = gameObject();
  // A light veil over the planet that also keeps taps away from the drive's touch surface.
  self.AddComponent<Engine::UI::Image>().SetColor({Ink.r, Ink.g, Ink.b, 0.35f});

  Engine::GameObject& card = Place(scene, "EndGameCard", self.transform(), {0.5f, 0}, {0, CardBaseY}, CardSize);
  RectTransform::Of(card).SetPivot({0.5f, 0});
  m_panelContainer = &card.transform();
  Engine::Transform& c = card.transform();

  // Behind the card's top: the turning rays and the confetti.
  Engine::GameObject& burst = Place(scene, "EndGameSunBurst", c, {0.5f, 1}, {0, 20}, {1100, 1100});
  Picture(burst, "art/ui/endgame/sunburst");
  m_topSunBurst = &burst.transform();
  Engine::GameObject& confetti = Place(scene, "EndGameConfetti", c, {0.5f, 1}, {0, 80}, {1000, 300});
  m_topConfetti = &confetti;
  static const Engine::Vec2 ConfettiSpots[] = {{-430, 60}, {-300, 130}, {-160, 40}, {170, 120},
                                               {320, 30},  {440, 110},  {-60, 140}, {60, 70}};
  for (std::size_t i = 0; i < std::size(ConfettiSpots); ++i) {
    const float size = 44.0f + 14.0f * static_cast<float>(i % 3);
    Engine::GameObject& bit = Place(scene, "Confetti" + std::to_string(i), confetti.transform(), {0.5f, 0.5f},
                                    ConfettiSpots[i], {size, size});
    Picture(bit, "art/fx/sparkle").SetColor(i % 2 ? Gold : Cream);
    m_confettiBits.push_back(&bit.transform());
  }

  Engine::GameObject& back = Stretch(scene, "EndGameCardBack", c);
  Picture(back, "art/ui/panel", 72);

  Engine::GameObject& bird = Place(scene, "EndGameBird", c, {0.5f, 1}, {0, 40}, {250, 250});
  m_birdImage = &Picture(bird, "art/ui/endgame/bird_birdie");
  m_birdImage->SetPreserveAspect(true);
  m_birdImages = {"art/ui/endgame/bird_birdie", "art/ui/endgame/bird_eagle", "art/ui/endgame/bird_albatros"};
  bird.SetActive(false);

  Engine::GameObject& glow = Place(scene, "EndGameUnlockGlow", c, {0.5f, 1}, {0, -190}, {940, 170});
  Picture(glow, "art/ui/endgame/glow").SetColor({Gold.r, Gold.g, Gold.b, 0.8f});
  m_unlockGlow = &glow;
  glow.SetActive(false);

  Engine::GameObject& tooltip = Place(scene, "EndGameTooltip", c, {0.5f, 1}, {0, -190}, {880, 130});
  m_endGameTooltipText = &Label(tooltip, "", 66, Ink);
  m_endGameTooltipText->SetWrap(true);
  m_tooltipLocalize = &tooltip.AddComponent<Engine::Localize>(
      std::string(), [text = Engine::Ref<Engine::UI::Text>(m_endGameTooltipText.Get())](const std::string& s) {
        if (Engine::UI::Text* t = text.Get()) t->SetText(s);
      });

  Engine::GameObject& badge = Place(scene, "GoldenBallBadge", c, {0, 1}, {120, -90}, {150, 150});
  m_goldenBallMultiplierImage = &Picture(badge, "art/ui/endgame/golden_ball_badge");
  badge.SetActive(false);

  Engine::GameObject& coin = Place(scene, "EndGameCoinIcon", c, {0.5f, 1}, {-300, -370}, {120, 120});
  Picture(coin, "art/ui/endgame/coin");
  Engine::GameObject& coinText = Place(scene, "EndGameCoinText", c, {0.5f, 1}, {10, -370}, {480, 170});
  auto& coinLabel = Label(coinText, "0", 140, Gold, true);
  coinLabel.SetWrap(false);
  m_coinGainText = &coinText.AddComponent<Quillo::UI::UICurrencyUpdater>();
  m_coinGainText->SetField(&coinLabel);
  m_coinGainText->animateOnEnable = false;

  Engine::GameObject& hole = Place(scene, "HoleMultiplierText", c, {0.5f, 1}, {360, -370}, {220, 140});
  m_holeMultiplierText = &Label(hole, "x2", 104, Coral, true);
  hole.SetActive(false);
  Engine::GameObject& multiplier = Place(scene, "MultiplierText", c, {0.5f, 1}, {0, -530}, {600, 150});
  m_multiplierNumberText = &Label(multiplier, "x3", 130, Rose, true);
  multiplier.SetActive(false);

  Engine::GameObject& gaugeText = Place(scene, "JackpotGaugeText", c, {0.5f, 1}, {0, -650}, {800, 64});
  m_gaugeText = &Label(gaugeText, "", 46, Ink);
  Engine::GameObject& gauge = Place(scene, "JackpotGauge", c, {0.5f, 1}, {0, -725}, {GaugeWidth, 64});
  Picture(gauge, "art/ui/endgame/gauge_frame", 30);
  Engine::GameObject& fill = Stretch(scene, "JackpotGaugeFill", gauge.transform());
  RectTransform::Of(fill).StretchToParent({8, 8, 8, 8});
  m_jackpotFillBar = &Picture(fill, "art/ui/endgame/gauge_fill");
  m_jackpotFillBar->SetType(Engine::UI::Image::Type::Filled);
  m_jackpotFillBar->SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
  m_jackpotFillBar->SetFillOrigin(Engine::UI::Image::Left);
  Engine::GameObject& shine = Place(scene, "JackpotGaugeShine", gauge.transform(), {0, 0.5f}, {0, 0}, {90, 90});
  Picture(shine, "art/fx/sparkle").SetColor(Cream);
  m_jackpotFillBarParticlesContainer = &shine.transform();

  m_collectCoinsRewardButton =
      &MakeButton(scene, "TripleButton", c, {0.5f, 1}, {0, -880}, {660, 176}, ButtonStyle::Green, 80);
  m_collectCoinsRewardButton->adButton = true;
  m_collectCoinsRewardButton->label()->Localized("endgame_triple");
  Engine::GameObject& video =
      Place(scene, "TripleButtonVideo", m_collectCoinsRewardButton->transform(), {0, 0.5f}, {96, 8}, {104, 78});
  Picture(video, "art/ui/endgame/video_icon");

  m_jackpotButton = &MakeButton(scene, "JackpotButton", c, {0.5f, 1}, {0, -880}, {660, 176}, ButtonStyle::Gold, 84);
  m_jackpotButton->label()->Localized("endgame_jackpot");
  Engine::GameObject& jackpotGlow =
      Place(scene, "JackpotButtonGlow", m_jackpotButton->transform(), {0.5f, 0.5f}, {0, 0}, {760, 260});
  Picture(jackpotGlow, "art/ui/endgame/glow").SetColor({Gold.r, Gold.g, Gold.b, 0.7f});
  m_jackpotButtonGlow = &jackpotGlow;
  jackpotGlow.transform().SetSiblingIndex(0);
  jackpotGlow.SetActive(false);

  m_collectCoinsButton =
      &MakeButton(scene, "CollectButton", c, {0.5f, 1}, {0, -1075}, {480, 144}, ButtonStyle::Orange, 64);
  m_collectCoinsButton->label()->Localized("endgame_collect");

  m_collectCoinsButton->onClick.Subscribe([this] { OnCollectTapped(); });
  m_collectCoinsRewardButton->onClick.Subscribe([this] { OnTripleTapped(); });
  m_jackpotButton->onClick.Subscribe([this] { OnJackpotTapped(); });
  m_jackpotButton->gameObject().SetActive(false);

  // The card waits below the screen; the first showing slides it up.
  m_endPanelContainerBaseYPosition = CardBaseY;
  m_endPanelContainerScreenYDelta = -(CardSize.y + 360);
  SetCardY(m_endPanelContainerScreenYDelta);

  const GameSettings& settings = main.config().game;
  const int progression = main.datas().jackpotProgression();
  m_isJackpotReady = settings.gamesForJackpot > 0 && progression >= settings.gamesForJackpot;
  SetGauge(settings.gamesForJackpot > 0
               ? std::min(1.0f, static_cast<float>(progression) / static_cast<float>(settings.gamesForJackpot))
               : 0);

  textToResize.push_back({{m_endGameTooltipText.Get()}, 78, 66});
  textToResize.push_back({{m_gaugeText.Get()}, 56, 46});
  textToResize.push_back({{m_collectCoinsButton->label()}, 76, 64});
  m_resizeFrames = 1;
  m_built = true;
}

} // namespace Quillo::Scene::MainScene::UI

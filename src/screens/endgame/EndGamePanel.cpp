#include "screens/endgame/EndGamePanel.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/localization/Localize.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/endgame/EndGameScore.h"
#include "screens/endgame/EndGameWidgets.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"
#include "ui/UIManager.h"

#include <limits>

namespace Quillo::Scene::MainScene::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::Sequence;
using Engine::Tweening::Tween;
using Feedback::UISounds;

Engine::Event<int>& EndGamePanel::onCharacterUnlocked() {
  static Engine::Event<int> event;
  return event;
}

std::uint64_t EndGamePanel::shownCoins() const { return m_coinGainText ? m_coinGainText->currentDisplayedValue() : 0; }

bool EndGamePanel::vibrationOn() const { return m_main && m_main->datas().isVibrationActive(); }

// --- showing and hiding ----------------------------------------------------------------------------------------

void EndGamePanel::OnEnable() {
  if (m_built) OnShow();
}

void EndGamePanel::OnShow() {
  ++m_showing;
  m_hasCollectCoins = false;
  m_videoPending = false;
  m_tripled = false;
  m_resetAsked = false;
  m_playedJackpotMultiplier = 0;
  ForgetPopup();

  m_slide.Kill();
  const std::uint64_t showing = m_showing;
  m_slide = Tween::To(
                this, [this] { return CardY(); }, [this](float y) { SetCardY(y); }, m_endPanelContainerBaseYPosition,
                SlideTime)
                .SetEase(Ease::OutBack)
                .OnComplete([this, showing] {
                  if (showing != m_showing || !m_main) return;
                  if (m_unlockGlow) m_unlockGlow->SetActive(m_main->characterUnlocked || m_main->newWorldUnlocked);
                });

  if (m_jackpotButtonGlow) m_jackpotButtonGlow->SetActive(false);
  if (Engine::Transform* burst = m_topSunBurst) {
    m_sunBurstTurn.Kill();
    m_sunBurstTurn = Tween::LocalRotate(*burst, 6000, 300)
                         .SetRelative()
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, Engine::Tweening::LoopType::Incremental);
  }
  SetConfetti(true);

  if (m_holeMultiplierText) m_holeMultiplierText->gameObject().SetActive(false);
  if (m_multiplierNumberText) m_multiplierNumberText->gameObject().SetActive(false);
  if (m_unlockGlow) m_unlockGlow->SetActive(false);
  if (m_jackpotButton) m_jackpotButton->gameObject().SetActive(false);
  if (m_collectCoinsButton) m_collectCoinsButton->gameObject().SetActive(true);
  if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->gameObject().SetActive(true);
  OpenChoice();

  AdvanceJackpotGauge();
  UISounds::PlayEndGameSound();
  m_resizeFrames = 1;
}

void EndGamePanel::OnDisable() {
  m_sunBurstTurn.Kill();
  if (Engine::Transform* burst = m_topSunBurst) burst->SetLocalRotationZ(0);
  SetConfetti(false);
  m_buttonsOpen = false;
}

void EndGamePanel::OnDestroy() {
  ForgetPopup();
  AUIPanel::OnDestroy();
}

float EndGamePanel::Close() {
  CloseChoice();
  m_slide.Kill();
  m_slide = Tween::To(
                this, [this] { return CardY(); }, [this](float y) { SetCardY(y); }, m_endPanelContainerScreenYDelta,
                SlideTime)
                .SetEase(Ease::InBack);
  return SlideTime;
}

void EndGamePanel::Update() {
  // A rewarded video may come and go while the choice is offered.
  if (m_buttonsOpen && m_collectCoinsRewardButton && m_main)
    m_collectCoinsRewardButton->SetInteractable(m_main->CanWatchRewardedVideo());
  if (m_resizeFrames >= 0 && m_resizeFrames-- == 0) {
    for (const TextResizer& resizer : textToResize)
      resizer.Resize();
  }
  FitCard();
  if (m_jackpotFillBar && m_jackpotFillBarParticlesContainer) {
    Engine::UI::RectTransform::Of(m_jackpotFillBarParticlesContainer->gameObject())
        .SetAnchoredPosition({8 + (GaugeWidth - 16) * m_jackpotFillBar->fillAmount(), 0});
  }
}

// Keeps the whole card on screen when the canvas is shorter than the card (a wide window).
void EndGamePanel::FitCard() {
  Engine::Transform* card = m_panelContainer;
  if (!card) return;
  const Engine::UI::Rect area = Engine::UI::RectTransform::Of(gameObject()).rect();
  const float needH = CardSize.y + CardBaseY + 260; // the bird stands above the card
  float scale = 1;
  if (area.height > 0) scale = std::min(scale, area.height / needH);
  if (area.width > 0) scale = std::min(scale, area.width / (CardSize.x + 40));
  if (std::abs(card->localScale().x - scale) > 1e-4f) card->SetLocalScale({scale, scale, 1});
}

float EndGamePanel::CardY() const {
  return m_panelContainer ? Engine::UI::RectTransform::Of(m_panelContainer->gameObject()).anchoredPosition().y : 0;
}

void EndGamePanel::SetCardY(float y) {
  if (m_panelContainer) Engine::UI::RectTransform::Of(m_panelContainer->gameObject()).SetAnchoredPosition({0, y});
}

void EndGamePanel::SetConfetti(bool on) {
  if (!m_topConfetti) return;
  m_topConfetti->SetActive(on);
  m_confettiTwinkle.Kill();
  if (!on) return;
  m_confettiTwinkle = Sequence::Create();
  for (std::size_t i = 0; i < m_confettiBits.size(); ++i)
    if (Engine::Transform* bit = m_confettiBits[i]) {
      bit->SetLocalScale({1, 1, 1});
      m_confettiTwinkle.Insert(0.15f * static_cast<float>(i), Tween::PunchScale(*bit, {0.5f, 0.5f, 0}, 0.9f, 2, 0.6f));
    }
  m_confettiTwinkle.AppendInterval(0.6f).SetLoops(-1).SetTarget(this);
}

// --- the score -------------------------------------------------------------------------------------------------

void EndGamePanel::SetScore(int score, int earnedCoins, int /*earnedDiamonds*/, GameManager::HoleScores holeScore,
                            WorldElement::WorldElementType elementType) {
  if (!m_main) return;
  GameDatas& datas = m_main->datas();
  const GameSettings& settings = m_main->config().game;
  const int world = datas.selectedWorldId();
  const auto& planets = m_main->assets().planets;
  const std::string water =
      world >= 0 && static_cast<std::size_t>(world) < planets.size() ? planets[world].waterName : std::string();

  const EndGameScore result =
      ScoreOfGame(settings, water, static_cast<std::uint64_t>(std::max(0, earnedCoins)), holeScore, elementType);
  m_holeScoreMultiplier = result.holeScoreMultiplier;
  SetTooltip(result.tooltipTerm);
  if (result.holeIndex >= 0) {
    if (m_birdImage) {
      m_birdImage->gameObject().SetActive(true);
      m_birdImage->SetSprite(m_birdImages[static_cast<std::size_t>(result.holeIndex)]);
    }
  } else if (m_birdImage) {
    m_birdImage->gameObject().SetActive(false);
  }

  const GoalOutcome goal = CheckGoal(settings, score, datas.GetWorldCurrentGoal(world), m_main->IsLastPlanet());
  if (goal.kind == GoalOutcome::Kind::Character) {
    const int id = datas.UnlockRandomCharacter();
    m_main->lastUnlockedCharacter = id;
    onCharacterUnlocked().Raise(id);
    SetTooltip("new_character");
    m_main->characterUnlocked = true;
    UISounds::PlayUnlockSound();
  } else if (goal.kind == GoalOutcome::Kind::NewWorld) {
    SetTooltip("new_planet");
    m_main->newWorldUnlocked = true;
    UISounds::PlayUnlockSound();
  }
  if (goal.advance) {
    datas.IncrementWorldCurrentGoal(world);
    datas.SetDirty(true);
    m_main->RequestSave();
  }

  const int ball = datas.selectedBallId();
  if (m_goldenBallMultiplierImage) m_goldenBallMultiplierImage->gameObject().SetActive(ball == 1 || ball == 4);

  m_coinGain = result.coinGain;
  if (m_coinGainText) m_coinGainText->SetAmount(result.shownBeforeCount);
  if (result.holeIndex >= 0) StartHoleMultiplier(result.holeScoreMultiplier, result.shownBeforeCount);
}

void EndGamePanel::SetTooltip(const std::string& term) {
  if (term.empty()) return; // an unknown surface leaves the last words
  m_tooltipTerm = term;
  if (Engine::Localize* localize = m_tooltipLocalize.Get()) localize->SetTerm(term);
}

void EndGamePanel::StartHoleMultiplier(int multiplier, std::uint64_t from) {
  Engine::UI::Text* text = m_holeMultiplierText.Get();
  if (!text) return;
  text->SetText("x" + std::to_string(multiplier));
  text->gameObject().SetActive(true);
  text->SetColor({Widgets::Coral.r, Widgets::Coral.g, Widgets::Coral.b, 0});
  Engine::Transform& t = text->transform();
  t.SetLocalScale({20, 20, 1});
  const std::uint64_t showing = m_showing;
  Engine::Ref<Engine::UI::Text> ref(text);
  m_holeSequence.Kill();
  m_holeSequence = Sequence::Create();
  m_holeSequence
      .Insert(0.4f, Tween::ToAlpha(
                        text, [ref] { return ref ? ref->color() : Engine::Color{}; },
                        [ref](const Engine::Color& c) {
                          if (ref) ref->SetColor(c);
                        },
                        1, 0.2f)
                        .SetEase(Ease::InSine))
      .Insert(0.5f, Tween::Scale(t, 1, 0.3f).SetEase(Ease::InSine))
      .AppendCallback([this, showing, from] {
        if (showing != m_showing) return;
        Widgets::Haptic(vibrationOn(), false);
        if (m_coinGainText && !m_tripled && m_playedJackpotMultiplier == 0) {
          m_coinGainText->UpdateValue(from, m_coinGain, true);
          m_coinGainText->TriggerUpdate(1);
        }
      })
      .SetTarget(this);
}

// --- the jackpot gauge -----------------------------------------------------------------------------------------

void EndGamePanel::SetGauge(float fill) {
  if (m_jackpotFillBar) m_jackpotFillBar->SetFillAmount(fill);
  if (!m_gaugeText || !m_main) return;
  const int games = m_main->config().game.gamesForJackpot;
  const int played = std::min(m_main->datas().jackpotProgression(), std::max(0, games));
  std::string text = Engine::Localization::Shared().GetTerm("jackpot_gauge");
  const std::string count = std::to_string(played) + "/" + std::to_string(games);
  if (const auto at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, count);
  else
    text += " " + count;
  m_gaugeText->SetText(text);
}

void EndGamePanel::AdvanceJackpotGauge() {
  GameDatas& datas = m_main->datas();
  const int games = m_main->config().game.gamesForJackpot;
  const bool enabled = games > 0;
  if (m_jackpotFillBar) m_jackpotFillBar->transform().parent()->gameObject().SetActive(enabled);
  if (m_gaugeText) m_gaugeText->gameObject().SetActive(enabled);
  if (!enabled) return; // a tuning without a jackpot

  const int progression = datas.jackpotProgression();
  // A full gauge offers its jackpot until it is played, even when the tuning lowered the number of games
  // after the gauge went past it.
  if (progression >= games) m_isJackpotReady = true;
  if (m_isJackpotReady) {
    m_collectCoinsRewardButton->gameObject().SetActive(false);
    RevealJackpot();
  }
  if (progression >= games) {
    SetGauge(1);
    return;
  }
  const int next = progression + 1;
  datas.SetJackpotProgression(next);
  m_main->RequestSave();
  if (next >= games) {
    m_isJackpotReady = true;
    m_collectCoinsRewardButton->gameObject().SetActive(false);
    m_collectCoinsButton->gameObject().SetActive(false);
  }
  const float from = static_cast<float>(progression) / static_cast<float>(games);
  const float to = static_cast<float>(next) / static_cast<float>(games);
  SetGauge(from); // the count beside it already reads the saved progression
  m_gaugeFill.Kill();
  const std::uint64_t showing = m_showing;
  m_gaugeFill = Tween::To(
                    this, [this] { return m_jackpotFillBar ? m_jackpotFillBar->fillAmount() : 0.0f; },
                    [this](float f) {
                      if (m_jackpotFillBar) m_jackpotFillBar->SetFillAmount(f);
                    },
                    to, 1)
                    .SetDelay(0.2f)
                    .SetEase(Ease::InOutSine)
                    .OnComplete([this, showing] {
                      if (showing == m_showing) RevealJackpot();
                    });
}

void EndGamePanel::RevealJackpot() {
  if (!m_isJackpotReady || m_hasCollectCoins) return;
  Quillo::UI::PushButton* jackpot = m_jackpotButton.Get();
  Quillo::UI::PushButton* collect = m_collectCoinsButton.Get();
  if (!jackpot || !collect) return;
  jackpot->gameObject().SetActive(true);
  collect->gameObject().SetActive(true);
  jackpot->SetInteractable(false);
  jackpot->transform().SetLocalScale({0, 0, 1});
  collect->transform().SetLocalScale({0, 0, 1});
  Tween::Scale(jackpot->transform(), 1, 0.3f).SetEase(Ease::InQuart);
  const std::uint64_t showing = m_showing;
  Tween::Scale(collect->transform(), 1, 0.3f).SetEase(Ease::InQuart).OnComplete([this, showing] {
    if (showing != m_showing || m_hasCollectCoins || !m_isJackpotReady || m_videoPending) return;
    if (m_jackpotButton) m_jackpotButton->SetInteractable(true);
    if (m_jackpotButtonGlow) m_jackpotButtonGlow->SetActive(true);
  });
}

} // namespace Quillo::Scene::MainScene::UI

// How the end-of-game card's coins are taken: collect, three times after a rewarded video, or the jackpot; and
// what follows the payment (an unlock popup, or the next game).
#include "screens/endgame/EndGamePanel.h"

#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/collection/CharacterUnlockPopup.h"
#include "screens/endgame/EndGameWidgets.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"
#include "ui/UIPanel.h"

#include <limits>

namespace Quillo::Scene::MainScene::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::Sequence;
using Engine::Tweening::Tween;
using Feedback::UISounds;

void EndGamePanel::OpenChoice() {
  if (m_hasCollectCoins) return;
  m_buttonsOpen = true;
  if (m_collectCoinsButton) m_collectCoinsButton->SetInteractable(true);
  if (m_collectCoinsRewardButton && m_main)
    m_collectCoinsRewardButton->SetInteractable(m_main->CanWatchRewardedVideo());
}

void EndGamePanel::CloseChoice() {
  m_buttonsOpen = false;
  if (m_collectCoinsButton) m_collectCoinsButton->SetInteractable(false);
  if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->SetInteractable(false);
  if (m_jackpotButton) m_jackpotButton->SetInteractable(false);
}

void EndGamePanel::OnCollectTapped() { OnCollectCoins(); }

bool EndGamePanel::OnBackAction() {
  // The back key takes the coins as they stand (the way out of a video that never reports, too) and never
  // closes the card.
  OnCollectCoins();
  return false;
}

void EndGamePanel::OnTripleTapped() {
  if (m_hasCollectCoins || m_videoPending || !m_main) return;
  const std::uint64_t showing = m_showing;
  Engine::Ref<EndGamePanel> self(this);
  // Marked before asking: a service that answers at once finds the request it answers.
  m_videoPending = true;
  const bool offered = m_main->ShowRewardedVideo([self, showing](Screens::RewardedVideoEvent event) {
    if (EndGamePanel* panel = self.Get())
      panel->OnVideoOutcome(showing, event == Screens::RewardedVideoEvent::Rewarded);
  });
  if (!offered) {
    // Nothing was shown or paused: the choice stays as it was.
    m_videoPending = false;
    return;
  }
  if (m_videoPending) {
    CloseChoice();
    m_main->rewardedShown = true;
  }
}

void EndGamePanel::OnVideoOutcome(std::uint64_t showing, bool rewarded) {
  // One outcome per request: a second report, one for an earlier game, or one after the coins went is ignored.
  if (showing != m_showing || !m_videoPending || m_hasCollectCoins) return;
  m_videoPending = false;
  if (m_main) m_main->rewardedShown = true;
  if (!rewarded) {
    OpenChoice();
    return;
  }
  m_tripled = true;
  CloseChoice();
  RevealMultiplier("x" + std::to_string(TripleMultiplier), TripleMultiplier);
}

void EndGamePanel::OnJackpotTapped() {
  if (m_hasCollectCoins || !m_isJackpotReady || m_videoPending || !m_main) return;
  if (m_jackpotButton) m_jackpotButton->SetInteractable(false);
  if (m_jackpotButtonGlow) m_jackpotButtonGlow->SetActive(false);
  SetConfetti(false);
  UISounds::PlayJackpotSound();
  m_main->OpenJackpotPanel(m_coinGain);
}

void EndGamePanel::OnCloseJackpotPopup(int jackpotMultiplier, bool hasPlayedJackpot) {
  SetConfetti(true);
  if (m_hasCollectCoins) return;
  if (!hasPlayedJackpot) {
    if (m_jackpotButton) m_jackpotButton->SetInteractable(true);
    if (m_jackpotButtonGlow) m_jackpotButtonGlow->SetActive(true);
    return;
  }
  // A tuning row with a multiplier under 1 would take the game's coins away; it pays them as they are.
  const int multiplier = std::max(1, jackpotMultiplier);
  m_playedJackpotMultiplier = multiplier;
  m_isJackpotReady = false;
  if (m_jackpotButton) {
    m_jackpotButton->transform().SetLocalScale({0, 0, 1});
    m_jackpotButton->gameObject().SetActive(false);
  }
  m_gaugeFill.Kill();
  SetGauge(0);
  if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->gameObject().SetActive(true);
  if (m_collectCoinsButton) m_collectCoinsButton->gameObject().SetActive(true);
  CloseChoice();
  RevealMultiplier("x" + std::to_string(multiplier) + " !", multiplier);
}

void EndGamePanel::RevealMultiplier(const std::string& text, int multiplier) {
  // The reward is the player's from this moment: the back key during the show pays it.
  const std::uint64_t from = m_coinGain;
  const auto k = static_cast<std::uint64_t>(std::max(1, multiplier));
  m_coinGain =
      from > std::numeric_limits<std::uint64_t>::max() / k ? std::numeric_limits<std::uint64_t>::max() : from * k;
  const std::uint64_t to = m_coinGain;
  m_holeSequence.Kill();
  if (m_holeMultiplierText) m_holeMultiplierText->SetColor(Widgets::Coral);
  if (m_holeMultiplierText) m_holeMultiplierText->transform().SetLocalScale({1, 1, 1});
  Engine::UI::Text* label = m_multiplierNumberText.Get();
  const std::uint64_t showing = m_showing;
  auto count = [this, showing, from, to] {
    if (showing != m_showing || m_hasCollectCoins) return;
    Widgets::Haptic(vibrationOn(), false);
    if (m_coinGainText) {
      m_coinGainText->UpdateValue(from, to, true);
      m_coinGainText->TriggerUpdate(1);
    }
  };
  m_revealSequence.Kill();
  m_revealSequence = Sequence::Create();
  if (label) {
    label->SetText(text);
    label->gameObject().SetActive(true);
    label->transform().SetLocalScale({20, 20, 1});
    m_revealSequence.Append(Tween::Scale(label->transform(), 1, 0.3f).SetEase(Ease::InSine));
  }
  m_revealSequence.AppendCallback(count)
      .AppendInterval(2) // the count, then a breath
      .AppendCallback([this, showing] {
        if (showing == m_showing) OnCollectCoins();
      })
      .SetTarget(this);
}

void EndGamePanel::OnCollectCoins() {
  if (m_hasCollectCoins || !m_main) return;
  m_hasCollectCoins = true;
  m_videoPending = false; // whatever the video says later, these coins are paid now
  CloseChoice();
  m_gaugeFill.Complete();
  UISounds::PlayCoinGainSound();
  m_main->AddCoins(m_coinGain);
  onCoinsCollected.Raise(EndGameCollection{m_coinGain, m_tripled, m_playedJackpotMultiplier});
  Widgets::Haptic(vibrationOn(), true);
  // The counter ends on what was paid, even when the player did not wait for it.
  if (m_coinGainText && m_coinGainText->toDisplayValue() != m_coinGain) {
    m_coinGainText->UpdateValue(m_coinGainText->currentDisplayedValue(), m_coinGain, true);
    m_coinGainText->TriggerUpdate(0.5f);
  }
  StartRoutine(AfterCollect(m_showing));
}

Engine::Routine EndGamePanel::AfterCollect(std::uint64_t showing) {
  const char* popupName = nullptr;
  if (m_main->characterUnlocked)
    popupName = Screens::ScreenNames::CharacterUnlockPopup;
  else if (m_main->newWorldUnlocked)
    popupName = Screens::ScreenNames::NewWorldPopup;
  if (popupName) {
    SetConfetti(false);
    co_await Engine::WaitForSeconds(0.5);
    if (showing != m_showing) co_return;
    Quillo::UI::AUIPopup* popup = m_main->OpenPopupNamed(popupName);
    if (popup && popup->gameObject().activeInHierarchy()) {
      if (auto* unlock = dynamic_cast<CharacterUnlockPopup*>(popup))
        unlock->AnimateSlide(m_main->lastUnlockedCharacter);
      m_popup = popup;
      m_popupHandle = popup->onPopupClosed.Subscribe([this, showing](Quillo::UI::AUIPopup*) {
        ForgetPopup();
        RequestReset(showing);
      });
      co_return;
    }
    // No such popup in this scene: the next game comes as usual rather than never.
  } else {
    co_await Engine::WaitForSeconds(1);
    co_await Engine::WaitForSeconds(1);
  }
  RequestReset(showing);
}

void EndGamePanel::RequestReset(std::uint64_t showing) {
  if (showing != m_showing || m_resetAsked || !m_main) return;
  m_resetAsked = true;
  m_main->ResetGame();
}

void EndGamePanel::ForgetPopup() {
  if (Quillo::UI::AUIPopup* popup = m_popup.Get()) popup->onPopupClosed.Unsubscribe(m_popupHandle);
  m_popup = nullptr;
  m_popupHandle = 0;
}

} // namespace Quillo::Scene::MainScene::UI

#include "screens/system/GiftWheelPanel.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/system/GiftWheelRules.h"
#include "screens/system/SystemScreens.h"
#include "ui/PushButton.h"

#include <cmath>

namespace Quillo::Screens {

using Feedback::UISounds;
namespace Rules = GiftWheelRules;

void GiftWheelCard::Init(const std::string& sprite, Engine::Color tint, int amount, float angle) {
  if (m_giftImage) {
    if (!sprite.empty()) m_giftImage->SetSprite(sprite);
    m_giftImage->SetColor(tint);
  }
  if (giftText) giftText->SetText(Rules::AmountText(amount));
  transform().RotateZ(angle);
}

void GiftWheelPanel::Setup(IMainScene& mainScene) {
  main = &mainScene;
  if (m_spinButton) m_spinButton->onClick.Subscribe([this] { Spin(); });
  if (m_collectButton) {
    m_collectButton->onClick.Subscribe([this] { Collect(); });
    m_collectButton->SetInteractable(false);
    m_collectButton->gameObject().SetActive(false);
  }
  if (m_endWheelGift) m_endWheelGift->gameObject().SetActive(false);
  SetWheel(0);
}

void GiftWheelPanel::OnEnable() {
  if (!main) return;
  if (m_spinButton) {
    m_spinButton->gameObject().SetActive(true);
    m_spinButton->SetInteractable(true);
  }
  if (m_closeButton) m_closeButton->SetInteractable(true);
  m_hasSpin = true;
  SpinSunBurst(20);
  StartCountdown();
}

void GiftWheelPanel::OnDisable() {
  // A turn cut short (the game closing) grants nothing: the wait was not restarted either, so the spin is
  // still there at the next showing. Nothing else is touched: the panel's parts may already be gone.
  if (m_spinTween.IsActive()) m_spinTween.Kill();
  m_turning = false;
  m_sunTween.Kill();
}

void GiftWheelPanel::StartCountdown() {
  StopRoutine(m_checkFreeGiftCoroutine);
  m_checkFreeGiftCoroutine = StartRoutine(Countdown());
}

Engine::Routine GiftWheelPanel::Countdown() {
  if (m_timeRemainingText) m_timeRemainingText->gameObject().SetActive(true);
  if (m_spinButton) {
    m_spinButton->gameObject().SetActive(true);
    m_spinButton->SetInteractable(false);
  }
  if (m_wheelHide) m_wheelHide->SetActive(true);
  if (!m_freeGiftActivated) {
    for (;;) {
      const std::int64_t remaining = FreeGiftRemainingSeconds(main->datas().lastFreeGiftTime(), main->UtcTime());
      if (remaining <= 0) break;
      if (m_timeRemainingText) m_timeRemainingText->SetText(FreeGiftCountdownText(remaining, true));
      co_await Engine::WaitForSeconds(1);
    }
    m_freeGiftActivated = true;
  }
  if (m_timeRemainingText) m_timeRemainingText->gameObject().SetActive(false);
  if (m_spinButton) m_spinButton->SetInteractable(true);
  if (m_wheelHide) m_wheelHide->SetActive(false);
}

void GiftWheelPanel::SetWheel(double degrees) {
  // While it spins, a tick each time a segment passes the pointer (at most one a frame).
  if (m_turning && std::floor(degrees / Rules::SegmentDegrees) != std::floor(m_wheelDegrees / Rules::SegmentDegrees))
    UISounds::PlayWheelSound();
  m_wheelDegrees = degrees;
  if (m_giftWheel) m_giftWheel->SetLocalRotationZ(static_cast<float>(std::fmod(degrees, 360.0)));
}

void GiftWheelPanel::SpinSunBurst(float secondsPerTurn) {
  m_sunTween.Kill();
  if (!m_sunBurst) return;
  m_sunTween = Engine::Tweening::Tween::LocalRotate(*m_sunBurst, 360, secondsPerTurn)
                   .SetRelative()
                   .SetEase(Engine::Tweening::Ease::Linear)
                   .SetLoops(-1, Engine::Tweening::LoopType::Incremental);
}

void GiftWheelPanel::Spin() {
  if (m_turning || !m_freeGiftActivated || !m_spinButton || !m_spinButton->isInteractable()) return;
  int r = drawSegment ? drawSegment() : app().random().Range(0, Rules::SegmentCount);
  if (r < 0 || r >= Rules::SegmentCount) r = 0;
  const double from = m_wheelDegrees, to = from + Rules::SpinDegrees(r, m_firstSpin);
  m_firstSpin = false;
  m_turning = true;
  StopRoutine(m_checkFreeGiftCoroutine);
  m_spinButton->SetInteractable(false);
  m_spinButton->gameObject().SetActive(false);
  if (m_closeButton) m_closeButton->SetInteractable(false);
  if (m_wheelHide) m_wheelHide->SetActive(false);
  if (m_timeRemainingText) m_timeRemainingText->gameObject().SetActive(false);
  SpinSunBurst(4);
  UISounds::PlayWheelSound();
  m_spinTween = Engine::Tweening::Tween::To(
                    this, [this, from, to] { return static_cast<float>((m_wheelDegrees - from) / (to - from)); },
                    [this, from, to](float t) { SetWheel(from + (to - from) * static_cast<double>(t)); }, 1.0f, 3.0f)
                    .SetEase(Engine::Tweening::Ease::OutQuart)
                    .OnComplete([this, to] {
                      SetWheel(to);
                      StopAndWin();
                    });
}

void GiftWheelPanel::StopAndWin() {
  m_turning = false;
  SpinSunBurst(20);
  m_giftIndex = Rules::WinningSegment(m_wheelDegrees);
  const auto& gifts = main->config().game.wheelGifts;
  if (m_giftIndex < 0 || m_giftIndex >= static_cast<int>(gifts.size())) {
    Engine::Log::Warn("gift-wheel", "the wheel stopped on segment {} of {}; the first gift is given", m_giftIndex,
                      gifts.size());
    m_giftIndex = 0;
  }
  if (gifts.empty()) {
    main->datas().SetLastFreeGiftTime(main->UtcTime());
  } else {
    const WheelGift& gift = gifts[static_cast<std::size_t>(m_giftIndex)];
    if (m_endWheelGift && m_giftIndex < static_cast<int>(m_wheelGifts.size()) && m_wheelGifts[m_giftIndex]) {
      const GiftWheelCard& card = *m_wheelGifts[static_cast<std::size_t>(m_giftIndex)];
      m_endWheelGift->m_giftImage->SetSprite(card.m_giftImage->sprite());
      m_endWheelGift->Init({}, card.m_giftImage->color(), gift.amount, 0);
    }
    Rules::Grant grant = Rules::GrantGift(gift, main->datas(), main->UtcTime());
    if (grant.currencies) main->UpdateCurrencies();
    if (grant.ball) main->UpdateBall();
    Engine::Log::Info("gift-wheel", "segment {} won: type {} x{}", m_giftIndex, static_cast<int>(gift.type),
                      gift.amount);
  }
  main->RequestSave();
  if (m_closeButton) m_closeButton->SetInteractable(true);
  StopRoutine(m_sequence);
  m_sequence = StartRoutine(Reveal());
}

Engine::Routine GiftWheelPanel::Reveal() {
  co_await Engine::WaitForSeconds(0.5);
  m_hasSpin = true;
  if (m_endWheelGift) m_endWheelGift->gameObject().SetActive(true);
  if (m_collectButton) m_collectButton->gameObject().SetActive(true);
  co_await Engine::WaitForSeconds(0.5);
  if (m_collectButton) m_collectButton->SetInteractable(true);
  UISounds::PlayCongratulationSound();
}

void GiftWheelPanel::Collect() {
  if (!m_collectButton || !m_collectButton->isInteractable()) return;
  m_freeGiftActivated = false;
  m_collectButton->SetInteractable(false);
  StopRoutine(m_sequence);
  m_sequence = StartRoutine(AfterCollect());
}

Engine::Routine GiftWheelPanel::AfterCollect() {
  co_await Engine::WaitForSeconds(1);
  if (m_endWheelGift) m_endWheelGift->gameObject().SetActive(false);
  if (m_collectButton) m_collectButton->gameObject().SetActive(false);
  if (m_closeButton) m_closeButton->SetInteractable(true);
  StartCountdown();
}

void GiftWheelPanel::ClosingStep() {
  if (m_hasSpin) m_freeGiftActivated = false;
  if (m_spinButton) m_spinButton->SetInteractable(false);
  if (m_collectButton) {
    m_collectButton->SetInteractable(false);
    m_collectButton->gameObject().SetActive(false);
  }
  if (m_endWheelGift) m_endWheelGift->gameObject().SetActive(false);
  StopRoutine(m_sequence);
}

bool GiftWheelPanel::OnBackAction() {
  if (!m_closeButton || !m_closeButton->isInteractable()) return false;
  ClosingStep();
  return true;
}

void GiftWheelPanel::OnBackButtonPressed() {
  if (m_turning) return;
  ClosingStep();
  AUIPanel::OnBackButtonPressed();
}

} // namespace Quillo::Screens

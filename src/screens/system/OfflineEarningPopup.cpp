#include "screens/system/OfflineEarningPopup.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"
#include "ui/UIManager.h"

#include <limits>
#include <typeindex>

namespace Quillo::Screens {

namespace OfflineEarningRules {

std::int64_t SecondsAway(std::uint32_t lastQuitTime, std::uint32_t utcNow) {
  if (lastQuitTime == 0 || utcNow <= lastQuitTime) return 0;
  return static_cast<std::int64_t>(utcNow) - static_cast<std::int64_t>(lastQuitTime);
}

std::uint64_t Amount(const GameConfig& config, const GameDatas& datas, std::int64_t secondsAway) {
  if (secondsAway < MinimumAbsenceSeconds) return 0;
  // The average of the three next prices; each is divided first so three huge prices cannot wrap the sum.
  std::uint64_t prices[3] = {config.game.GetUpgradePrice(datas.strengthLevel()),
                             config.game.GetUpgradePrice(datas.speedLevel()),
                             config.game.GetUpgradePrice(datas.bounceLevel())};
  std::uint64_t average = 0, remainders = 0;
  for (std::uint64_t p : prices) {
    average += p / 3;
    remainders += p % 3;
  }
  average += remainders / 3;
  float hours = static_cast<float>(static_cast<double>(secondsAway) / 3600.0);
  if (hours > MaximumHours) hours = MaximumHours;
  const float amount = hours * static_cast<float>(average) * 12.0f / 100.0f;
  if (!(amount > 0)) return 0;
  // 2^64 and above do not fit: the largest amount stands for them.
  if (amount >= 18446744073709551615.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(amount);
}

std::uint64_t Tripled(std::uint64_t amount) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  return amount > max / 3 ? max : amount * 3;
}

} // namespace OfflineEarningRules

bool OfflineEarningFlags::oeNeedToBeClaimed = false;
bool OfflineEarningFlags::canTakeOfflineEarning = true;

std::function<void(bool)>& OfflineEarningFlags::onNeedToBeClaimed() {
  static std::function<void(bool)> hook;
  return hook;
}

std::function<void()>& OfflineEarningFlags::onCollected() {
  static std::function<void()> hook;
  return hook;
}

void OfflineEarningFlags::SetNeedToBeClaimed(bool value) {
  oeNeedToBeClaimed = value;
  if (onNeedToBeClaimed()) onNeedToBeClaimed()(value);
}

void OfflineEarningFlags::Collected() {
  oeNeedToBeClaimed = false;
  canTakeOfflineEarning = false;
  if (onNeedToBeClaimed()) onNeedToBeClaimed()(false);
  if (onCollected()) onCollected()();
}

namespace {
constexpr float SlideSeconds = 0.5f;
constexpr float CloseDelaySeconds = 0.7f;
constexpr float FirstCountSeconds = 3.0f;
constexpr float TripleCountSeconds = 1.0f;

bool VibrationOn(IMainScene* main) { return main && main->datas().isVibrationActive(); }

// Slides a card's anchored height to `y`.
void SlideTo(Engine::Component& owner, Engine::Transform& panel, float y, Engine::Tweening::Ease ease) {
  auto& rt = Engine::UI::RectTransform::Of(panel.gameObject());
  Engine::Tweening::Tween::To(
      &owner, [&rt] { return rt.anchoredPosition().y; },
      [&rt](float v) {
        rt.SetAnchoredPosition({rt.anchoredPosition().x, v});
      },
      y, SlideSeconds)
      .SetEase(ease);
}

void PlaceAt(Engine::Transform& panel, float y) {
  auto& rt = Engine::UI::RectTransform::Of(panel.gameObject());
  rt.SetAnchoredPosition({rt.anchoredPosition().x, y});
}
} // namespace

void OfflineEarningPopup::Setup(IMainScene& mainScene) {
  main = &mainScene;
  m_counter = m_coinGainText;
  if (m_panel) m_panelBaseY = Engine::UI::RectTransform::Of(m_panel->gameObject()).anchoredPosition().y;
  if (m_collectCoinsButton) m_collectCoinsButton->onClick.Subscribe([this] { CollectCoins(); });
  if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->onClick.Subscribe([this] { Triple(); });
}

void OfflineEarningPopup::OnEnable() {
  AClosablePopup::OnEnable();
  if (!main) return;
  m_closing = m_finishing = false;
  if (m_panel) {
    PlaceAt(*m_panel, m_panelBaseY - 1920);
    SlideTo(*this, *m_panel, m_panelBaseY, Engine::Tweening::Ease::OutBack);
  }
  if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->SetInteractable(true);
  // Opened by name: the amount comes from the time away, unless an amount waits uncollected already.
  if (!m_given) {
    const std::int64_t away =
        OfflineEarningRules::SecondsAway(main->datas().lastApplicationQuitTime(), main->UtcTime());
    const std::uint64_t amount = OfflineEarningRules::Amount(main->config(), main->datas(), away);
    if (amount != 0) SetEarning(amount);
  }
  m_given = false;
  if (m_coinGain == 0) {
    Engine::Log::Info("offline", "no offline earnings to show");
    m_finishing = true;
    StartRoutine(CloseNextFrame());
  }
}

Engine::Routine OfflineEarningPopup::CloseNextFrame() {
  co_await Engine::NextFrame();
  Finish();
}

void OfflineEarningPopup::Finish() {
  m_finishing = true;
  if (UIManager() && UIManager()->activePopup() == this) UIManager()->ClosePopup(std::type_index(typeid(*this)));
  if (gameObject().activeSelf()) AClosablePopup::Close();
}

void OfflineEarningPopup::OnDisable() {
  // The counter is a child: when the scene goes it may be gone already.
  if (UI::UICurrencyUpdater* counter = m_counter.Get(); counter && m_countEnd)
    counter->onAnimationEndEvent.Unsubscribe(m_countEnd);
  m_countEnd = 0;
  AClosablePopup::OnDisable();
}

void OfflineEarningPopup::SetEarning(std::uint64_t amount) {
  if (gameObject().activeInHierarchy() == false) m_given = true;
  OfflineEarningFlags::SetNeedToBeClaimed(true);
  m_hasCollectCoins = false;
  const std::uint64_t previous = m_coinGain;
  m_coinGain = amount;
  if (!m_coinGainText) return;
  m_coinGainText->UpdateValue(previous, amount, true);
  if (previous == amount) return;
  if (m_countEnd) m_coinGainText->onAnimationEndEvent.Unsubscribe(m_countEnd);
  m_countEnd = m_coinGainText->onAnimationEndEvent.Subscribe([this] {
    if (m_countEnd) m_coinGainText->onAnimationEndEvent.Unsubscribe(m_countEnd);
    m_countEnd = 0;
    if (!m_hasCollectCoins && !m_closing && m_collectCoinsButton) m_collectCoinsButton->SetInteractable(true);
  });
  m_coinGainText->TriggerUpdate(FirstCountSeconds);
  if (m_multiplierNumberText) m_multiplierNumberText->gameObject().SetActive(false);
  if (m_collectCoinsButton) m_collectCoinsButton->SetInteractable(false);
  if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->gameObject().SetActive(true);
  // A count that cannot run (the popup is hidden) never ends: collect is offered at once then.
  if (!m_coinGainText->isCounting() && m_countEnd) m_coinGainText->onAnimationEndEvent.Raise();
}

void OfflineEarningPopup::CollectCoins() {
  if (m_hasCollectCoins || m_closing) return;
  m_hasCollectCoins = true;
  if (m_collectCoinsButton) m_collectCoinsButton->SetInteractable(false);
  if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->SetInteractable(false);
  Feedback::UISounds::PlayCoinGainSound();
  const std::uint64_t gain = m_coinGain;
  m_coinGain = 0;
  if (main && gain > 0) main->AddCoins(gain);
  OfflineEarningFlags::Collected();
  if (VibrationOn(main)) Engine::Haptics::Play(Engine::Haptics::Impact::Medium);
  Engine::Log::Info("offline", "offline earnings collected: {}", gain);
  PlayCloseAnimation();
}

void OfflineEarningPopup::Triple() {
  if (m_hasCollectCoins || m_closing || !m_collectCoinsRewardButton || !m_collectCoinsRewardButton->isInteractable())
    return;
  if (m_collectCoinsButton) m_collectCoinsButton->SetInteractable(false);
  m_collectCoinsRewardButton->SetInteractable(false);
  OfflineEarningFlags::SetNeedToBeClaimed(false);
  StartRoutine(TripleSteps());
}

Engine::Routine OfflineEarningPopup::TripleSteps() {
  if (m_multiplierNumberText) {
    m_multiplierNumberText->SetText("x3");
    m_multiplierNumberText->gameObject().SetActive(true);
    Engine::Transform& badge = m_multiplierNumberText->transform();
    badge.SetLocalScale({20, 20, 1});
    Engine::Tweening::Tween::Scale(badge, 1.0f, 0.3f).SetEase(Engine::Tweening::Ease::InSine);
  }
  co_await Engine::WaitForSeconds(0.3);
  if (VibrationOn(main)) Engine::Haptics::Play(Engine::Haptics::Impact::Light);
  const std::uint64_t tripled = OfflineEarningRules::Tripled(m_coinGain);
  if (m_coinGainText) {
    m_coinGainText->UpdateValue(m_coinGain, tripled, true);
    m_coinGainText->TriggerUpdate(TripleCountSeconds);
  }
  m_coinGain = tripled;
  co_await Engine::WaitForSeconds(TripleCountSeconds);
  CollectCoins();
}

void OfflineEarningPopup::Close() {
  if (m_finishing) {
    AClosablePopup::Close();
    return;
  }
  PlayCloseAnimation();
}

void OfflineEarningPopup::PlayCloseAnimation() {
  if (m_closing) return;
  m_closing = true;
  if (m_collectCoinsButton) m_collectCoinsButton->SetInteractable(false);
  if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->SetInteractable(false);
  StartRoutine(CloseSlide());
}

Engine::Routine OfflineEarningPopup::CloseSlide() {
  co_await Engine::WaitForSeconds(CloseDelaySeconds);
  if (m_panel) SlideTo(*this, *m_panel, m_panelBaseY - 1920, Engine::Tweening::Ease::InBack);
  co_await Engine::WaitForSeconds(SlideSeconds);
  Closed();
}

void OfflineEarningPopup::Closed() {
  onClose.Raise();
  IMainScene* scene = main;
  Finish();
  if (!scene) return;
  scene->UpdateCurrencies();
  // The first offline earnings ask once whether the player wants to hear about the next ones.
  if (scene->datas().firstTimeOEPopup()) {
    scene->datas().SetFirstTimeOEPopup(false);
    scene->OpenPopupNamed("OfflineEarningNotificationPopup");
  }
}

void OfflineEarningNotificationPopup::OnAcceptButtonPressed() {
  AConfirmPopup::OnAcceptButtonPressed();
  if (main) main->datas().SetEnableOENotifications(true);
  Close();
}

} // namespace Quillo::Screens

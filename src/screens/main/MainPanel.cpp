#include "screens/main/MainPanel.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "gameplay/AimArrow.h"
#include "screens/MainSceneOps.h"
#include "screens/main/MainWidgets.h"
#include "screens/main/UpgradeButton.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"
#include "ui/UIErrors.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Quillo::Screens {

using namespace Engine::Tweening;
using Engine::UI::RectTransform;

namespace {

constexpr float CurrencyCountSeconds = 0.6f;
constexpr std::int64_t OfflineMinimumSeconds = 5 * 60;
constexpr float OfflineHoursCap = 48;

std::string TextOf(const Engine::Ref<Engine::UI::Text>& text) { return text ? text->text() : std::string(); }

void SetText(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
  if (auto* t = text.Get()) t->SetText(value);
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// Slides a rectangle's anchored X to `x`.
void SlideX(Engine::GameObject& object, float x, float seconds, Ease ease) {
  RectTransform& rt = RectTransform::Of(object);
  Tween::KillByTarget(&rt);
  Tween::To(
      &rt, [&rt] { return rt.anchoredPosition().x; },
      [&rt](float value) {
        rt.SetAnchoredPosition({value, rt.anchoredPosition().y});
      },
      x, seconds)
      .SetEase(ease);
}

bool IsPopupNamed(UI::AUIPopup* popup, const char* name) { return popup && UI::ShortClassName(typeid(*popup)) == name; }

} // namespace

AppClockLinks& MainPanel::clocks() {
  static AppClockLinks links;
  return links;
}

UIShopButton* MainPanel::upgradeButton(int type) const {
  if (type < 0 || type >= static_cast<int>(m_upgradeButtons.size())) return nullptr;
  return m_upgradeButtons[static_cast<std::size_t>(type)].Get();
}

// --- texts -----------------------------------------------------------------------------------------------

std::string MainPanel::coinText() const { return TextOf(m_coinText); }
std::string MainPanel::diamondText() const { return TextOf(m_diamondText); }
std::string MainPanel::bestDistanceText() const { return TextOf(m_bestDistanceText); }
std::string MainPanel::distanceTargetText() const { return TextOf(m_distanceTargetText); }
std::string MainPanel::missionText() const { return TextOf(m_nextCharacterUnlockText); }
std::string MainPanel::currentDistanceText() const { return TextOf(m_currentDistanceMiddleText); }
std::string MainPanel::freeGiftText() const { return TextOf(m_freeGiftText); }

void MainPanel::WriteCurrencies(bool animate) {
  if (!m_main) return;
  GameDatas& datas = m_main->datas();
  const std::uint64_t coins = datas.coins();
  const std::uint64_t diamonds = datas.diamonds() > 0 ? static_cast<std::uint64_t>(datas.diamonds()) : 0;
  bool gained = false;
  if (auto* counter = m_coinCounter.Get()) {
    gained = coins > counter->currentDisplayedValue();
    counter->UpdateValue(counter->currentDisplayedValue(), coins, animate);
    counter->TriggerUpdate(CurrencyCountSeconds);
  }
  if (auto* counter = m_diamondCounter.Get()) {
    gained = gained || diamonds > counter->currentDisplayedValue();
    counter->UpdateValue(counter->currentDisplayedValue(), diamonds, animate);
    counter->TriggerUpdate(CurrencyCountSeconds);
  }
  if (animate && gained) Feedback::UISounds::PlayCoinGainSound();
}

void MainPanel::SetBestDistance(int value) {
  m_bestDistance = value;
  SetText(m_bestDistanceText, Widgets::GroupedNumber(value));
}

void MainPanel::SetTargetDistance(int v) {
  if (!m_main) return;
  const GameDatas& datas = m_main->datas();
  const int world = datas.selectedWorldId();
  const int goal = datas.GetWorldCurrentGoal(world);
  const int n = static_cast<int>(m_main->config().game.characterUnlockDistance.size());
  const bool last = m_main->IsLastPlanet();
  Engine::Localization& terms = Engine::Localization::Shared();
  const std::string distance = Widgets::GroupedNumber(v);
  if (goal >= n && !last && !datas.IsWorldUnlocked(world + 1)) {
    SetText(m_nextCharacterUnlockText, terms.GetTerm("mission_orbit"));
    SetText(m_distanceTargetText, "");
  } else if (goal >= n) {
    SetText(m_nextCharacterUnlockText, terms.GetTerm("mission_planet_ended"));
    SetText(m_distanceTargetText, "");
  } else if (last && goal == n - 1) {
    SetText(m_nextCharacterUnlockText, terms.GetTerm("mission_planet_ended"));
  } else if (goal == n - 1) {
    SetText(m_nextCharacterUnlockText, Widgets::FormatTerm("mission_new_planet", distance));
    SetText(m_distanceTargetText, distance);
  } else {
    SetText(m_nextCharacterUnlockText, Widgets::FormatTerm("mission_new_golfer", distance));
    SetText(m_distanceTargetText, distance);
  }
}

namespace {
int GoalDistanceOf(IMainScene& main) {
  const auto& distances = main.config().game.characterUnlockDistance;
  if (distances.empty()) return 0;
  const int goal = main.datas().GetWorldCurrentGoal(main.datas().selectedWorldId());
  const int index = std::clamp(goal, 0, static_cast<int>(distances.size()) - 1);
  const float value = distances[static_cast<std::size_t>(index)];
  // Truncated like the goal itself; a tuning value past the 32-bit range shows the largest distance.
  if (!(value > 0)) return 0;
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}
} // namespace

void MainPanel::PlaceBestDistanceMarker() {
  if (!m_main) return;
  auto* marker = m_bestDistanceFeedbackContainer.Get();
  if (!marker) return;
  Engine::Vec2 a = m_main->GetDistanceFromUnlock(m_bestDistance);
  a.x = Engine::Clamp01(a.x);
  marker->SetAnchors({a.x, 0.5f}, {a.x, 0.5f});
  marker->gameObject().SetActive(m_bestDistance > 0);
}

// --- the drive ---------------------------------------------------------------------------------------------

void MainPanel::StopArrow() {
  if (m_arrow) m_arrow->StopArrow();
  if (auto* left = m_leftLayout.Get()) SlideX(*left, m_upgradeContainerScreenXDelta, 1, Ease::InBack);
  SetShown(m_missionTextContainer, false);
  if (auto* club = m_clubHouseBoutton.Get()) club->SetInteractable(false);
}

float MainPanel::GetShotAngle() const { return m_arrow ? m_arrow->GetShotAngle() : 0.0f; }

void MainPanel::OnStartGame() {
  // The drive has begun: whoever stopped the arrow, the mission line and the club house are done with.
  SetShown(m_missionTextContainer, false);
  if (auto* club = m_clubHouseBoutton.Get()) club->SetInteractable(false);
  SetShown(m_gauge, false);
  SetShown(m_leftLayout, false);
  SetShown(m_rightLayout, false);
  SetShown(m_blockRaycast, false);
  SetShown(m_currentDistance, true);
  if (auto* marker = m_currentDistanceFeedbackContainer.Get()) marker->gameObject().SetActive(true);
  m_isActivated = false;
  m_lastDistanceTrigger = DistancePulseStep;
}

void MainPanel::UpdateCurrentDistance(Engine::Vec2 anchor, int distance) {
  const float progress = Engine::Clamp01(anchor.x);
  if (auto* marker = m_currentDistanceFeedbackContainer.Get()) marker->SetAnchors({progress, 0.5f}, {progress, 0.5f});
  if (auto* line = m_currentDistanceBallLine.Get()) line->transform().SetLocalScale({progress, anchor.y, 1});
  if (!m_currentDistanceMiddleText) return;
  SetText(m_currentDistanceMiddleText,
          Widgets::GroupedNumber(distance) + " " + Engine::Localization::Shared().GetTerm("distance_unit_abrevation"));
  if (distance > m_lastDistanceTrigger) {
    m_lastDistanceTrigger += DistancePulseStep;
    Engine::Transform& t = m_currentDistanceMiddleText->transform();
    Tween::CompleteByTarget(t);
    Tween::PunchScale(t, {0.25f, 0.25f, 0.25f}, 0.2f, 10, 1);
  }
}

void MainPanel::ResetGame() {
  SetShown(m_gauge, true);
  SetShown(m_leftLayout, true);
  SetShown(m_rightLayout, true);
  SetShown(m_blockRaycast, true);
  SetShown(m_currentDistance, false);
  if (auto* marker = m_currentDistanceFeedbackContainer.Get()) marker->gameObject().SetActive(false);
  if (auto* line = m_currentDistanceBallLine.Get()) line->transform().SetLocalScale({0, 1, 1});
  m_isActivated = true;
  if (auto* club = m_clubHouseBoutton.Get()) club->SetInteractable(true);
  if (auto* left = m_leftLayout.Get()) SlideX(*left, m_upgradeContainerBaseXPosition, 1, Ease::OutBack);
  if (m_arrow) {
    m_arrow->m_shotArrowSpeed = m_shotArrowSpeed;
    m_arrow->ResetGame();
  }
  WriteCurrencies(true);
  for (const auto& button : m_upgradeButtons)
    if (button) button->UpdateValues();
  if (m_goldenBallButton) m_goldenBallButton->UpdateValues();
  if (m_main) SetBestDistance(m_main->datas().GetWorldBestScore(m_main->datas().selectedWorldId()));
  if (m_main) SetTargetDistance(GoalDistanceOf(*m_main));
  PlaceBestDistanceMarker();
  SetShown(m_missionTextContainer, true);
  LinkUtcEvent();
  CheckOfflineEarning();
}

void MainPanel::CoinPurchase() {
  WriteCurrencies(true);
  for (const auto& button : m_upgradeButtons)
    if (button) button->SetState();
  if (m_goldenBallButton) m_goldenBallButton->SetState();
}

void MainPanel::DiamondPurchase() {
  WriteCurrencies(true);
  if (m_goldenBallButton) m_goldenBallButton->SetState();
}

void MainPanel::HideUI() {
  if (auto* container = m_hideUIContainer.Get()) container->SetActive(!container->activeSelf());
}

void MainPanel::ShowUI() { SetShown(m_hideUIContainer, true); }

void MainPanel::DiamondExplosion(int amount) {
  if (!m_main || amount <= 0) return;
  GameDatas& datas = m_main->datas();
  const long long sum = static_cast<long long>(datas.diamonds()) + amount / 5;
  datas.SetDiamonds(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
  datas.SetDirty(true);
  DiamondPurchase();
}

bool MainPanel::OnBackAction() {
  UI::AUIManager* manager = UIManager();
  if (manager && IsPopupNamed(manager->activePopup(), ScreenNames::OfflineEarningPopup)) {
    manager->activePopup()->Close();
    return false;
  }
  return true;
}

// --- gifts and time away -------------------------------------------------------------------------------------

void MainPanel::UpdateFreeGift() {
  if (!m_main) return;
  std::int64_t remaining = static_cast<std::int64_t>(m_main->datas().lastFreeGiftTime()) + FreeGiftPeriod -
                           static_cast<std::int64_t>(m_main->UtcTime());
  // A clock set back before the last gift never shows a wait longer than the full one.
  remaining = std::min<std::int64_t>(remaining, FreeGiftPeriod);
  if (remaining > 0) {
    if (m_freeGiftActivated) {
      m_freeGiftActivated = false;
      if (auto* picture = m_freeGiftImageContainer.Get()) {
        Tween::KillByTarget(picture->transform());
        picture->transform().SetLocalEulerAngles({0, 0, 0});
      }
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(remaining / 3600),
                  static_cast<int>(remaining % 3600 / 60));
    SetText(m_freeGiftText, text);
  } else if (!m_freeGiftActivated) {
    m_freeGiftActivated = true;
    SetText(m_freeGiftText, Engine::Localization::Shared().GetTerm("ready"));
    if (auto* picture = m_freeGiftImageContainer.Get())
      Tween::PunchRotation(picture->transform(), {0, 0, 20}, 1, 8, 1).SetLoops(-1);
  }
}

Engine::Routine MainPanel::FreeGiftRoutine() {
  for (;;) {
    UpdateFreeGift();
    co_await Engine::WaitForSeconds(1);
  }
}

bool MainPanel::CheckDailyGift() {
  bool* newDay = clocks().newDay;
  if (!m_main || !newDay || !*newDay) return false;
  *newDay = false;
  GameDatas& datas = m_main->datas();
  datas.SetLastDailyGiftTime(m_main->UtcTime());
  const long long diamonds = static_cast<long long>(datas.diamonds()) + DailyGiftDiamonds;
  datas.SetDiamonds(static_cast<int>(std::min<long long>(diamonds, std::numeric_limits<int>::max())));
  datas.SetDirty(true);
  m_main->AddCoins(DailyGiftCoins);
  m_main->RequestSave();
  WriteCurrencies(true);
  Feedback::UISounds::PlayCongratulationSound();
  UI::AUIPopup* popup = m_main->OpenPopupNamed(ScreenNames::DailyGiftPopup);
  if (!popup) {
    // Without its popup the gift is still given; the time-away check must not wait for a closing that never comes.
    Engine::Log::Info("MainPanel", "daily gift granted; no DailyGiftPopup in this scene to show it");
    CheckOfflineEarning();
    return true;
  }
  Engine::Ref<MainPanel> self = this;
  auto handle = std::make_shared<Engine::EventHandle>(0);
  Engine::Ref<UI::AUIPopup> popupRef = popup;
  *handle = popup->onPopupClosed.Subscribe([self, handle, popupRef](UI::AUIPopup*) {
    if (auto* p = popupRef.Get()) p->onPopupClosed.Unsubscribe(*handle);
    if (auto* panel = self.Get()) panel->CheckOfflineEarning();
  });
  return true;
}

std::uint64_t MainPanel::OfflineEarning(double secondsAway) const {
  if (!m_main || !(secondsAway > 0)) return 0;
  const GameSettings& game = m_main->config().game;
  const GameDatas& datas = m_main->datas();
  std::uint64_t sum = 0;
  for (int type = 0; type < 3; ++type)
    sum = SaturatingAdd(sum, game.GetUpgradePrice(datas.GetUpgradeLevel(type)));
  const std::uint64_t average = sum / 3;
  const float hours = std::min(static_cast<float>(secondsAway / 3600.0), OfflineHoursCap);
  const float amount = hours * static_cast<float>(average) * 12.0f / 100.0f;
  if (!(amount >= 1)) return 0;
  if (amount >= 18446744073709551615.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(amount);
}

std::uint64_t& MainPanel::pendingOfflineEarning() {
  static std::uint64_t amount = 0;
  return amount;
}

void MainPanel::CheckOfflineEarning() {
  if (!m_main) return;
  const AppClockLinks& c = clocks();
  const bool ready = c.utcInitialized && *c.utcInitialized && m_main->config().application.enableOfflineEarning &&
                     c.needOfflineEarningCheck && *c.needOfflineEarningCheck && c.canTakeOfflineEarning &&
                     *c.canTakeOfflineEarning;
  if (!ready) return;
  Engine::Log::Info("MainPanel", "Main Panel - CheckOfflineEarning");
  *c.needOfflineEarningCheck = false;
  const std::int64_t away = c.timeSinceLastAppQuit ? *c.timeSinceLastAppQuit : 0;
  if (away < OfflineMinimumSeconds) return;
  const std::uint64_t amount = OfflineEarning(static_cast<double>(away));
  if (amount == 0) return;
  pendingOfflineEarning() = amount;
  UI::AUIPopup* popup = m_main->OpenPopupNamed(ScreenNames::OfflineEarningPopup);
  if (!popup) {
    Engine::Log::Info("MainPanel", "offline earnings of {} waiting: no OfflineEarningPopup in this scene", amount);
    return;
  }
  Engine::Ref<MainPanel> self = this;
  auto handle = std::make_shared<Engine::EventHandle>(0);
  Engine::Ref<UI::AUIPopup> popupRef = popup;
  *handle = popup->onPopupClosed.Subscribe([self, handle, popupRef](UI::AUIPopup*) {
    if (auto* p = popupRef.Get()) p->onPopupClosed.Unsubscribe(*handle);
    if (auto* panel = self.Get(); panel && panel->m_main) panel->m_main->UpdateCurrencies();
  });
}

// --- life cycle ----------------------------------------------------------------------------------------------

void MainPanel::SetAimArrow(AimArrow* arrow) { m_arrow = arrow; }

// Follows whichever clock event the application linked last (it may link after the panel was built).
void MainPanel::LinkUtcEvent() {
  Engine::Event<>* utc = clocks().onUTCTimeUpdated;
  if (utc == m_utcEvent) return;
  if (m_utcEvent && m_utcHandle) m_utcEvent->Unsubscribe(m_utcHandle);
  m_utcEvent = utc;
  m_utcHandle = 0;
  if (!utc) return;
  m_utcHandle = utc->Subscribe([this] {
    if (m_isActivated) CheckOfflineEarning();
  });
}

void MainPanel::FindOrBuildArrow() {
  if (m_arrow) return;
  // The drive's scene may bring its arrow already; the panel adopts it rather than showing a second one.
  m_arrow = gameObject().scene().FindObjectOfType<AimArrow>(true);
  if (m_arrow) return;
  m_arrow = &AimArrow::Build(gameObject().scene(), &transform());
  m_arrow->SetPerfectWindow(m_main->config().game.minPerfectAngle, m_main->config().game.maxPerfectAngle);
  // Under the heads-up display, which draws over it.
  m_arrow->transform().SetSiblingIndex(0);
}

void MainPanel::OnEnable() {
  if (!m_main) return;
  FindOrBuildArrow();
  if (m_arrow) m_arrow->m_shotArrowSpeed = m_shotArrowSpeed;
  WriteCurrencies(false);
  SetBestDistance(m_main->datas().GetWorldBestScore(m_main->datas().selectedWorldId()));
  const bool gifted = CheckDailyGift();
  if (!m_created) {
    m_created = true;
    for (std::size_t i = 0; i < m_upgradeButtons.size(); ++i)
      if (m_upgradeButtons[i])
        m_purchaseHandles[i] = m_upgradeButtons[i]->onPurchase.Subscribe([this] { CoinPurchase(); });
    if (m_goldenBallButton)
      m_purchaseHandles[3] = m_goldenBallButton->onPurchase.Subscribe([this] { GrantGoldenBall(); });
    WireButtons();
    LinkUtcEvent();
    PlaceBestDistanceMarker();
    SetTargetDistance(GoalDistanceOf(*m_main));
    if (auto* left = m_leftLayout.Get())
      m_upgradeContainerBaseXPosition = RectTransform::Of(*left).anchoredPosition().x;
    m_upgradeContainerScreenXDelta = -RectTransform::Of(gameObject()).rect().width;
    SetShown(m_missionTextContainer, true);
  }
  m_countdown = StartRoutine(FreeGiftRoutine());
  if (!gifted) CheckOfflineEarning();
}

void MainPanel::GrantGoldenBall() {
  if (!m_main) return;
  GameDatas& datas = m_main->datas();
  datas.AddBalls(1, 1);
  datas.SetSelectedBallId(1);
  datas.SetDirty(true);
  m_main->RequestSave();
  m_main->UpdateBall();
  Feedback::UISounds::PlayCongratulationSound();
  DiamondPurchase();
}

void MainPanel::WireButtons() {
  IMainScene* main = m_main;
  auto wire = [this](const Engine::Ref<UI::PushButton>& button, std::function<void()> action) {
    if (auto* b = button.Get()) m_buttonHandles.push_back({button, b->onClick.Subscribe(std::move(action))});
  };
  wire(m_clubHouseBoutton, [main] { main->OpenPanelNamed(ScreenNames::ClubHousePanel); });
  wire(m_freeGiftButton, [main] { main->OpenPanelNamed(ScreenNames::GiftWheelPanel); });
  wire(m_settingsButton, [main] { main->OpenSettingsPanel(); });
  wire(m_shopButton, [main] { main->OpenShop(); });
}

void MainPanel::OnDestroy() {
  for (std::size_t i = 0; i < m_upgradeButtons.size(); ++i)
    if (m_upgradeButtons[i] && m_purchaseHandles[i]) m_upgradeButtons[i]->onPurchase.Unsubscribe(m_purchaseHandles[i]);
  if (m_goldenBallButton && m_purchaseHandles[3]) m_goldenBallButton->onPurchase.Unsubscribe(m_purchaseHandles[3]);
  for (auto& [button, handle] : m_buttonHandles)
    if (auto* b = button.Get()) b->onClick.Unsubscribe(handle);
  m_buttonHandles.clear();
  if (m_utcEvent && m_utcHandle) m_utcEvent->Unsubscribe(m_utcHandle);
  m_utcEvent = nullptr;
  m_utcHandle = 0;
  AUIPanel::OnDestroy();
}

// --- the root panel ----------------------------------------------------------------------------------------

bool FakeMainPanel::OnBackAction() {
  UI::AUIManager* manager = UIManager();
  if (manager && IsPopupNamed(manager->activePopup(), ScreenNames::OfflineEarningPopup)) return false;
  return true;
}

} // namespace Quillo::Screens

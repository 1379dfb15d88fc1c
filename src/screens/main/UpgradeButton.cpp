#include "screens/main/UpgradeButton.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/main/MainWidgets.h"
#include "sdk/ExampleRemoteConfigABtests.h"
#include "ui/MathHelper.h"
#include "ui/PushButton.h"

#include <limits>

namespace Quillo::Screens {

using namespace Engine::Tweening;

namespace {

// The badge never counts further: a flat or free price list would otherwise count for ever.
constexpr std::uint64_t BadgeCountLimit = 999;

bool ShowUpgradeSwitchOn() {
  auto* switches = Orvane::ExampleRemoteConfigABtests::Current();
  return switches && switches->ShowUpgrade;
}

const char* TooltipTerm(UIShopButton::UpgradeType type) {
  switch (type) {
  case UIShopButton::UpgradeType::Strength:
    return "strength_upgrade_tooltip";
  case UIShopButton::UpgradeType::Speed:
    return "speed_upgrade_tooltip";
  default:
    return "bounce_upgrade_tooltip";
  }
}

} // namespace

Engine::Event<>& UIShopButton::forceUpdate() {
  static Engine::Event<> event;
  return event;
}

void UIShopButton::SetParts(IMainScene& main, UI::PushButton& button, UI::PushButton* rvButton,
                            Engine::UI::Text* costText, Engine::UI::Text* progression, Engine::UI::Image* badge,
                            Engine::UI::Text* badgeText) {
  m_main = &main;
  m_button = &button;
  m_rvButton = rvButton;
  m_costText = costText;
  m_progression = progression;
  m_badge = badge;
  m_badgeText = badgeText;
}

std::string UIShopButton::costText() const { return m_costText ? m_costText->text() : std::string(); }

UI::PushButton* UIShopButton::button() const { return m_button.Get(); }
UI::PushButton* UIShopButton::rvButton() const { return m_rvButton.Get(); }

void UIShopButton::SetCost(std::uint64_t value) {
  m_cost = value;
  if (auto* text = m_costText.Get()) text->SetText(Helpers::MathHelper::ConvertToEgineeringNotation(value));
}

std::uint64_t UIShopButton::Balance() const {
  if (!m_main) return 0;
  if (m_currencyType == CurrencyType::Diamonds) {
    const int diamonds = m_main->datas().diamonds();
    return diamonds > 0 ? static_cast<std::uint64_t>(diamonds) : 0;
  }
  return m_main->datas().coins();
}

std::string UIShopButton::GetProgressionText() const {
  return Widgets::FormatTerm(TooltipTerm(m_upgradeType), std::to_string(static_cast<long long>(m_level) * 5));
}

void UIShopButton::UpdateValues() {
  if (!m_main) return;
  if (m_upgradeType == UpgradeType::GoldenBall) {
    SetCost(m_cost);
  } else {
    m_level = m_main->datas().GetUpgradeLevel(static_cast<int>(m_upgradeType));
    SetCost(m_main->config().game.GetUpgradePrice(m_level));
    if (auto* text = m_progression.Get()) text->SetText(GetProgressionText());
  }
  SetState();
}

void UIShopButton::SetState() {
  if (Balance() < m_cost)
    Disable();
  else
    Enable();
}

bool UIShopButton::isEnabled() const { return m_button && m_button->isInteractable(); }

bool UIShopButton::rvShown() const { return m_rvButton && m_rvButton->gameObject().activeSelf(); }

void UIShopButton::Disable() {
  if (auto* b = m_button.Get()) {
    b->SetInteractable(false);
    b->Fade(0.5f, 0);
  }
  // The golden ball is never offered for a video.
  if (auto* rv = m_rvButton.Get()) rv->gameObject().SetActive(ShowUpgradeSwitchOn() && !m_rvPending);
  m_badgeCount = 0;
  if (m_enableNotifications) {
    if (auto* badge = m_badge.Get()) {
      Tween::KillByTarget(badge);
      badge->transform().SetLocalScale({1, 1, 1});
      badge->gameObject().SetActive(false);
    }
  }
}

void UIShopButton::Enable() {
  if (auto* b = m_button.Get()) {
    b->SetInteractable(true);
    b->Fade(1, 0);
  }
  if (auto* rv = m_rvButton.Get()) rv->gameObject().SetActive(false);
  m_badgeCount = m_upgradeType == UpgradeType::GoldenBall ? 0 : AffordableLevels(Balance());
  if (!m_enableNotifications) return;
  auto* badge = m_badge.Get();
  if (!badge) return;
  badge->gameObject().SetActive(m_badgeCount > 0);
  if (auto* text = m_badgeText.Get()) text->SetText(std::to_string(m_badgeCount));
  // The badge breathes now and then so the player notices that something can be bought.
  Tween::KillByTarget(badge);
  Engine::Transform& t = badge->transform();
  t.SetLocalScale({1, 1, 1});
  Sequence::Create()
      .AppendInterval(0.5f)
      .Append(Tween::Scale(t, 1.2f, 0.4f).SetEase(Ease::InQuad))
      .Append(Tween::Scale(t, 1.0f, 0.4f).SetEase(Ease::OutQuad))
      .AppendInterval(0.8f)
      .SetLoops(-1)
      .SetTarget(badge);
}

std::uint64_t UIShopButton::AffordableLevels(std::uint64_t amount) const {
  if (!m_main) return 0;
  const GameSettings& game = m_main->config().game;
  std::uint64_t sum = 0, count = 0;
  for (int k = m_level; count < BadgeCountLimit && k < std::numeric_limits<int>::max(); ++k) {
    const std::uint64_t price = game.GetUpgradePrice(k);
    // Adding up prices past the wallet's range means the next level is out of reach anyway.
    if (price > amount - sum) break;
    sum += price;
    ++count;
  }
  return count;
}

bool UIShopButton::OnClick() {
  if (!m_main) return false;
  GameDatas& datas = m_main->datas();
  if (m_upgradeType == UpgradeType::GoldenBall) {
    if (Balance() < m_cost) return false;
    datas.SetDiamonds(datas.diamonds() - static_cast<int>(m_cost));
    datas.SetDirty(true);
    SetState();
  } else {
    const std::uint64_t coins = datas.coins();
    if (coins < m_cost) return false;
    ++m_level;
    datas.SetUpgradeLevel(static_cast<int>(m_upgradeType), m_level);
    datas.SetCoins(coins - m_cost);
    datas.SetDirty(true);
    SetCost(m_main->config().game.GetUpgradePrice(m_level));
    if (auto* text = m_progression.Get()) text->SetText(GetProgressionText());
    if (auto* b = m_button.Get()) {
      Tween::CompleteByTarget(b->transform());
      Tween::PunchScale(b->transform(), {0.12f, 0.12f, 0}, 0.3f, 8, 1);
    }
    Feedback::UISounds::PlayCongratulationSound();
  }
  m_main->RequestSave();
  onPurchase.Raise();
  return true;
}

bool UIShopButton::RvUpgrade() {
  if (!m_main || m_rvPending || m_upgradeType == UpgradeType::GoldenBall) return false;
  Engine::Ref<UIShopButton> self = this;
  auto answered = std::make_shared<bool>(false);
  const bool offered = m_main->ShowRewardedVideo([self, answered](RewardedVideoEvent event) {
    if (event != RewardedVideoEvent::Rewarded && event != RewardedVideoEvent::Failed) return;
    // One outcome per request, whatever the service reports afterwards.
    if (*answered) return;
    *answered = true;
    UIShopButton* button = self.Get();
    if (!button) return;
    button->m_rvPending = false;
    if (event == RewardedVideoEvent::Rewarded) {
      IMainScene& main = *button->m_main;
      button->m_level = main.datas().GetUpgradeLevel(static_cast<int>(button->m_upgradeType)) + RewardedLevels;
      main.datas().SetUpgradeLevel(static_cast<int>(button->m_upgradeType), button->m_level);
      main.datas().SetDirty(true);
      main.RequestSave();
      button->SetCost(main.config().game.GetUpgradePrice(button->m_level));
      if (auto* text = button->m_progression.Get()) text->SetText(button->GetProgressionText());
      Feedback::UISounds::PlayCongratulationSound();
      button->onPurchase.Raise();
    }
    button->SetState();
  });
  if (!offered) {
    Engine::Log::Info("Upgrade", "no rewarded video to offer for the free levels");
    return false;
  }
  m_rvPending = true;
  if (auto* rv = m_rvButton.Get()) rv->gameObject().SetActive(false);
  return true;
}

void UIShopButton::Start() {
  m_started = true;
  SetState();
  if (auto* b = m_button.Get()) m_clickHandle = b->onClick.Subscribe([this] { OnClick(); });
  if (auto* rv = m_rvButton.Get()) m_rvHandle = rv->onClick.Subscribe([this] { RvUpgrade(); });
  m_forceHandle = forceUpdate().Subscribe([this] { UpdateValues(); });
}

void UIShopButton::OnEnable() { UpdateValues(); }

void UIShopButton::OnDestroy() {
  if (auto* b = m_button.Get(); b && m_clickHandle) b->onClick.Unsubscribe(m_clickHandle);
  if (auto* rv = m_rvButton.Get(); rv && m_rvHandle) rv->onClick.Unsubscribe(m_rvHandle);
  if (m_forceHandle) forceUpdate().Unsubscribe(m_forceHandle);
  m_clickHandle = m_rvHandle = m_forceHandle = 0;
  if (auto* badge = m_badge.Get()) Tween::KillByTarget(badge);
}

UIShopButton& UIShopButton::Build(Engine::Transform& parent, IMainScene& main, UpgradeType type,
                                  const std::string& name, const std::string& rvName) {
  using namespace Widgets;
  const bool golden = type == UpgradeType::GoldenBall;
  UI::PushButton& button = MakeButton(parent, name, {0, 0.5f}, {0, 0}, {330, 176}, "", 0);
  Engine::Transform& face = button.transform();
  static const char* const Icons[] = {"art/ui/main/strength", "art/ui/main/speed", "art/ui/main/bounce",
                                      "art/ui/main/golden_ball"};
  Picture(Place(face, name + "Icon", {0, 0.5f}, {64, 10}, {92, 92}), Icons[static_cast<int>(type)]);
  Engine::UI::Text* progression = nullptr;
  if (!golden) {
    // Between the icon and the badge, which sits on the button's corner: the two never cover each other.
    progression = &Label(Place(face, name + "Tooltip", {0.5f, 1}, {40, -54}, {184, 60}), "", 40, Cream, true);
  }
  const float costY = golden ? 10.0f : -24.0f;
  Picture(Place(face, name + "CostIcon", {0.5f, 0.5f}, {-22, costY}, {54, 54}),
          golden ? "art/ui/main/diamond" : "art/ui/main/coin");
  auto& cost = Label(Place(face, name + "Cost", {0.5f, 0.5f}, {74, costY}, {136, 64}), "", 50, Cream, true);
  cost.SetAlignment(Engine::UI::Alignment::MiddleLeft);

  Engine::GameObject& badgeObject = Place(face, name + "Badge", {1, 1}, {-2, -2}, {64, 64});
  auto& badge = Picture(badgeObject, "art/ui/main/badge");
  auto& badgeText = Label(Stretch(badgeObject.transform(), name + "BadgeCount"), "", 38, Cream);
  badgeObject.SetActive(false);

  UI::PushButton* rv = nullptr;
  if (!rvName.empty()) {
    rv = &MakeButton(parent, rvName, {0, 0.5f}, {0, 0}, {150, 150}, "", 0);
    Picture(Place(rv->transform(), rvName + "Icon", {0.5f, 0.5f}, {0, 18}, {80, 64}), "art/ui/main/video");
    Label(Place(rv->transform(), rvName + "Levels", {0.5f, 0}, {0, 40}, {130, 50}), "+2", 44, Cream, true);
    rv->gameObject().SetActive(false);
  }

  auto& shop = button.gameObject().AddComponent<UIShopButton>();
  shop.m_upgradeType = type;
  shop.m_currencyType = golden ? CurrencyType::Diamonds : CurrencyType::Coins;
  shop.SetParts(main, button, rv, &cost, progression, &badge, &badgeText);
  return shop;
}

} // namespace Quillo::Screens

#pragma once
// The upgrade buttons of the main panel: strength, speed and bounce buy the next level of their upgrade in the
// selected world with that world's coins; the golden-ball button buys one launch of the golden ball with
// diamonds. A button is pressable only while the player can pay; its badge counts how many levels in a row the
// coins would buy. Beside a level the player cannot pay, a second button offers two free levels for a rewarded
// video, while the remote switch "ShowUpgrade" is on.
//
//   auto& b = UIShopButton::Build(parent, main, UIShopButton::UpgradeType::Strength, "StrengthUpgradeButton");
//   b.onPurchase.Subscribe([&] { panel.CoinPurchase(); });
//   UIShopButton::forceUpdate().Raise();     // the world changed: every button rereads its level and price
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Screens {

class IMainScene;

class UIShopButton final : public Engine::Component {
public:
  enum class UpgradeType : int { Strength = 0, Speed = 1, Bounce = 2, GoldenBall = 3 };
  enum class CurrencyType : int { Coins = 0, Diamonds = 1 };

  // The remote switch that shows the rewarded-upgrade buttons (off unless the remote settings turn it on).
  static constexpr const char* ShowUpgradeSwitch = "ShowUpgrade";
  // Diamonds for one launch of the golden ball.
  static constexpr std::uint64_t GoldenBallPrice = 50;
  // Levels a rewarded upgrade gives.
  static constexpr int RewardedLevels = 2;

  // Raising it refreshes every upgrade button (the selected world changed).
  static Engine::Event<>& forceUpdate();

  // Raised after a successful buy (a level, or a golden ball: its subscriber grants the ball).
  Engine::Event<> onPurchase;

  UpgradeType m_upgradeType = UpgradeType::Strength;
  CurrencyType m_currencyType = CurrencyType::Coins;
  bool m_enableNotifications = true;

  // The parts it drives; the rewarded button, texts and badge may be null.
  void SetParts(IMainScene& main, UI::PushButton& button, UI::PushButton* rvButton, Engine::UI::Text* costText,
                Engine::UI::Text* progression, Engine::UI::Image* badge, Engine::UI::Text* badgeText);

  // Rereads the level and the price of the selected world, then SetState().
  void UpdateValues();
  // Enabled exactly while the player can pay the price.
  void SetState();
  // Buys one level (or a golden ball); true when paid.
  bool OnClick();
  // Two free levels through the rewarded video; false when no video was offered.
  bool RvUpgrade();
  // The tooltip line: the upgrade's term with level x 5.
  std::string GetProgressionText() const;

  std::uint64_t cost() const { return m_cost; }
  void SetCost(std::uint64_t value); // also writes the price text
  int level() const { return m_level; }
  std::string costText() const;
  // The count on the badge: how many levels in a row `amount` pays from `level` (0 when not even the next).
  std::uint64_t AffordableLevels(std::uint64_t amount) const;
  std::uint64_t badgeCount() const { return m_badgeCount; }
  bool isEnabled() const;
  bool rvShown() const;
  bool rvPending() const { return m_rvPending; }
  UI::PushButton* button() const;
  UI::PushButton* rvButton() const;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // A button with its price, tooltip and badge under `parent`, named `name` (its rewarded button `rvName`,
  // none when empty).
  static UIShopButton& Build(Engine::Transform& parent, IMainScene& main, UpgradeType type, const std::string& name,
                             const std::string& rvName);

private:
  std::uint64_t Balance() const;
  void Disable();
  void Enable();

  IMainScene* m_main = nullptr;
  Engine::Ref<UI::PushButton> m_button, m_rvButton;
  Engine::Ref<Engine::UI::Text> m_costText, m_progression, m_badgeText;
  Engine::Ref<Engine::UI::Image> m_badge;
  std::uint64_t m_cost = GoldenBallPrice;
  std::uint64_t m_badgeCount = 0;
  int m_level = 0;
  bool m_rvPending = false;
  bool m_started = false;
  Engine::EventHandle m_clickHandle = 0, m_rvHandle = 0, m_forceHandle = 0;
};

} // namespace Quillo::Screens

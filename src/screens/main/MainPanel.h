#pragma once
// The heads-up display of the main scene, up under every other screen for the scene's life. Before a drive it
// shows the coins and diamonds (short number format, counted up), the world's best distance and next goal with
// the mission line, the upgrade column, the free-gift countdown, the club house, shop and settings buttons and
// the swinging aim arrow. From the drive on it slides the upgrades away and shows the live distance on a gauge.
// While the player is idle before a drive it runs the new-day gift and the offline-earnings check.
//
// FakeMainPanel is the empty root panel: whenever no other panel is current, it is, and the back key reaches it.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "gameplay/GameplaySeams.h"
#include "screens/main/UpgradeButton.h"
#include "ui/UIPanel.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AimArrow;

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Engine::UI {
class RectTransform;
class Text;
} // namespace Engine::UI
namespace Quillo::UI {
class PushButton;
class UICurrencyUpdater;
} // namespace Quillo::UI

namespace Quillo::Screens {

class IMainScene;
class UIShopButton;

// The application's clocks the main panel reads and clears (the application manager owns them and links them
// once at start-up with MainPanel::clocks()). A link left null reads as false, 0 or no event.
struct AppClockLinks {
  bool* newDay = nullptr;                  // a daily gift is due
  bool* needOfflineEarningCheck = nullptr; // the offline earnings have not been looked at since the last return
  bool* canTakeOfflineEarning = nullptr;
  bool* utcInitialized = nullptr;
  std::int64_t* timeSinceLastAppQuit = nullptr; // seconds
  Engine::Event<>* onUTCTimeUpdated = nullptr;
};

class MainPanel final : public UI::AUIPanel, public IAimArrow {
public:
  static AppClockLinks& clocks();

  // Seconds between two free gifts.
  static constexpr std::uint32_t FreeGiftPeriod = 1800;
  // The new-day gift.
  static constexpr int DailyGiftDiamonds = 100;
  static constexpr std::uint64_t DailyGiftCoins = 10000;
  // Every this many metres the live distance pulses.
  static constexpr int DistancePulseStep = 100;

  // --- the main scene's calls ------------------------------------------------------------------------------
  // The aim arrow: freezes it (and slides the upgrade column away), reads its angle in degrees.
  void StopArrow() override;
  float GetShotAngle() const override;
  void OnStartGame();
  void UpdateCurrentDistance(Engine::Vec2 anchor, int distance);
  void ResetGame();
  void CoinPurchase();
  void DiamondPurchase();
  void HideUI();
  void ShowUI();
  void DiamondExplosion(int amount);
  bool OnBackAction() override;

  // --- the run-time state, as the tests and the autoplay read it --------------------------------------------
  bool isActivated() const { return m_isActivated; }
  bool freeGiftActivated() const { return m_freeGiftActivated; }
  int bestDistance() const { return m_bestDistance; }
  void SetBestDistance(int value);
  int lastDistanceTrigger() const { return m_lastDistanceTrigger; }
  // The goal line (goal text and mission line) for a goal distance v.
  void SetTargetDistance(int v);
  // 0 strength, 1 speed, 2 bounce.
  UIShopButton* upgradeButton(int type) const;
  UIShopButton* goldenBallButton() const { return m_goldenBallButton.Get(); }
  // The arrow the drive reads: the scene's own when it has one, else the panel builds it at its first showing.
  AimArrow* aimArrow() const { return m_arrow; }
  void SetAimArrow(AimArrow* arrow);
  std::string coinText() const;
  std::string diamondText() const;
  std::string bestDistanceText() const;
  std::string distanceTargetText() const;
  std::string missionText() const;
  std::string currentDistanceText() const;
  std::string freeGiftText() const;
  // One step of the free-gift countdown at the scene's clock (the panel runs it once a second).
  void UpdateFreeGift();
  // The new-day gift: true when it was granted (its popup then runs the offline check when it closes).
  bool CheckDailyGift();
  // The offline earnings for `secondsAway` with the selected world's upgrade levels (0: nothing to give).
  std::uint64_t OfflineEarning(double secondsAway) const;
  void CheckOfflineEarning();
  // The last offline earnings found, for the offline-earnings popup to show and pay.
  static std::uint64_t& pendingOfflineEarning();

  void OnEnable() override;
  void OnDestroy() override;

  static MainPanel& Build(Engine::Transform& canvasRoot, IMainScene& main);

private:
  friend struct MainPanelLayout;
  void WriteCurrencies(bool animate);
  void PlaceBestDistanceMarker();
  void GrantGoldenBall();
  void FindOrBuildArrow();
  void LinkUtcEvent();
  void WireButtons();
  Engine::Routine FreeGiftRoutine();

  IMainScene* m_main = nullptr;
  std::array<Engine::Ref<UIShopButton>, 3> m_upgradeButtons{};
  Engine::Ref<UIShopButton> m_goldenBallButton;
  AimArrow* m_arrow = nullptr;
  Engine::Ref<UI::PushButton> m_clubHouseBoutton, m_freeGiftButton, m_settingsButton, m_shopButton;
  Engine::Ref<Engine::UI::Text> m_coinText, m_diamondText, m_bestDistanceText, m_distanceTargetText,
      m_nextCharacterUnlockText, m_currentDistanceMiddleText, m_freeGiftText;
  Engine::Ref<UI::UICurrencyUpdater> m_coinCounter, m_diamondCounter;
  Engine::Ref<Engine::GameObject> m_hideUIContainer, m_missionTextContainer, m_gauge, m_currentDistance, m_leftLayout,
      m_rightLayout, m_blockRaycast;
  Engine::Ref<Engine::UI::RectTransform> m_currentDistanceFeedbackContainer, m_currentDistanceBallLine,
      m_bestDistanceFeedbackContainer, m_freeGiftImageContainer;
  float m_shotArrowSpeed = 1;
  float m_upgradeContainerBaseXPosition = 0;
  float m_upgradeContainerScreenXDelta = 0;
  bool m_freeGiftActivated = false;
  bool m_isActivated = true;
  bool m_created = false;
  int m_bestDistance = 0;
  int m_lastDistanceTrigger = DistancePulseStep;
  Engine::EventHandle m_purchaseHandles[4] = {0, 0, 0, 0};
  std::vector<std::pair<Engine::Ref<UI::PushButton>, Engine::EventHandle>> m_buttonHandles;
  Engine::Event<>* m_utcEvent = nullptr;
  Engine::EventHandle m_utcHandle = 0;
  Engine::RoutineHandle m_countdown{};
};

class FakeMainPanel final : public UI::AUIPanel {
public:
  // The main panel whose offline-earnings popup holds the back key.
  MainPanel* mainPanel = nullptr;
  bool OnBackAction() override;

  static FakeMainPanel& Build(Engine::Transform& canvasRoot);
};

} // namespace Quillo::Screens

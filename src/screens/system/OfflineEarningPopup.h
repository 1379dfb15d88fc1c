#pragma once
// The coins earned while the game was closed. The popup counts the amount up, then offers collect, or three
// times as much at once (no video). Collecting pays the selected world once, however many taps arrive; the
// back key starts the closing slide without paying, and the amount stays waiting. When the closing slide ends
// the popup closes, the currencies are redrawn and, the very first time, the player is asked whether to be
// told by a notification when coins are waiting.
//
// Opened by name (ScreenNames::OfflineEarningPopup) after the main panel's check, it works the amount out
// itself from the time away unless SetEarning gave it one.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "ui/UIPanel.h"

#include <cstdint>
#include <functional>

namespace Engine {
class Transform;
}
namespace Engine::UI {
class Text;
}

namespace Quillo {
class GameConfig;
class GameDatas;
namespace UI {
class PushButton;
class UICurrencyUpdater;
} // namespace UI
} // namespace Quillo

namespace Quillo::Screens {

class IMainScene;

namespace OfflineEarningRules {
inline constexpr std::int64_t MinimumAbsenceSeconds = 5 * 60;
inline constexpr float MaximumHours = 48;
// Seconds between the last pause or quit and now: 0 when never paused or when the clock reads earlier.
std::int64_t SecondsAway(std::uint32_t lastQuitTime, std::uint32_t utcNow);
// The coins earned in `secondsAway`: 12 % of the average next upgrade price of the selected world per hour,
// hours capped at 48; 0 under five minutes. Never wraps.
std::uint64_t Amount(const GameConfig& config, const GameDatas& datas, std::int64_t secondsAway);
// Three times `amount`, saturating.
std::uint64_t Tripled(std::uint64_t amount);
} // namespace OfflineEarningRules

// The application's offline-earning flags, reached from the screens through these hooks (the main scene binds
// them to the application manager). Unbound, they only keep the values here.
struct OfflineEarningFlags {
  static bool oeNeedToBeClaimed;     // an amount is shown and not collected yet
  static bool canTakeOfflineEarning; // cleared by a collection until the player leaves again
  static std::function<void(bool)>& onNeedToBeClaimed();
  static std::function<void()>& onCollected();
  static void SetNeedToBeClaimed(bool value);
  static void Collected();
};

class OfflineEarningPopup : public UI::AClosablePopup {
public:
  IMainScene* main = nullptr;
  Engine::Transform* m_panel = nullptr;
  UI::UICurrencyUpdater* m_coinGainText = nullptr;
  UI::PushButton* m_collectCoinsButton = nullptr;
  UI::PushButton* m_collectCoinsRewardButton = nullptr;
  Engine::UI::Text* m_multiplierNumberText = nullptr;
  Engine::Event<> onClose; // raised when the closing slide ends

  void Setup(IMainScene& mainScene);
  void SetEarning(std::uint64_t amount);
  void PlayCloseAnimation();

  std::uint64_t coinGain() const { return m_coinGain; }
  bool hasCollectCoins() const { return m_hasCollectCoins; }
  bool closing() const { return m_closing; }

  // The back key and the close button start the closing slide; the popup hides when it ends.
  void Close() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void CollectCoins();
  void Triple();
  void Closed();
  Engine::Routine TripleSteps();
  Engine::Routine CloseSlide();
  Engine::Routine CloseNextFrame();
  void Finish();

  std::uint64_t m_coinGain = 0;
  bool m_hasCollectCoins = false;
  bool m_closing = false;
  bool m_finishing = false;
  bool m_given = false; // SetEarning was called for this showing
  Engine::EventHandle m_countEnd = 0;
  Engine::Ref<UI::UICurrencyUpdater> m_counter;
  float m_panelBaseY = 0;
};

// Asked once, after the first offline earnings: accepting turns the waiting-coins notification on.
class OfflineEarningNotificationPopup : public UI::AConfirmPopup {
public:
  IMainScene* main = nullptr;
  void OnAcceptButtonPressed() override;
};

} // namespace Quillo::Screens

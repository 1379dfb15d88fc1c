#pragma once
// The gift wheel: a free spin every half hour. The panel counts down to the next spin (the wheel stays covered
// until then), turns the wheel five times and a random number of segments, grants the gift under the pointer
// as soon as the wheel stops (saved before the player taps collect), then offers collect, which restarts the
// half-hour wait. The back key is refused while the wheel turns. The chance of every gift is written under
// the wheel.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

#include <functional>
#include <vector>

namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI

namespace Quillo::Screens {

class IMainScene;

// One segment label: its picture and "x<amount>", turned to its segment.
class GiftWheelCard : public Engine::Component {
public:
  Engine::UI::Image* m_giftImage = nullptr;
  Engine::UI::Text* giftText = nullptr;
  void Init(const std::string& sprite, Engine::Color tint, int amount, float angle);
};

class GiftWheelPanel : public UI::AUIPanel {
public:
  IMainScene* main = nullptr;
  Engine::Transform* m_giftWheel = nullptr;
  std::vector<GiftWheelCard*> m_wheelGifts;
  GiftWheelCard* m_endWheelGift = nullptr;
  UI::PushButton* m_spinButton = nullptr;
  UI::PushButton* m_collectButton = nullptr;
  UI::PushButton* m_closeButton = nullptr;
  Engine::UI::Text* m_timeRemainingText = nullptr;
  Engine::GameObject* m_wheelHide = nullptr;
  Engine::Transform* m_sunBurst = nullptr;
  // A uniform integer in [0, 8) for the spin (tests fix it); unset: the application's random.
  std::function<int()> drawSegment;

  bool freeGiftActivated() const { return m_freeGiftActivated; }
  bool turning() const { return m_turning; }
  int giftIndex() const { return m_giftIndex; }
  double wheelDegrees() const { return m_wheelDegrees; }

  // Wires the buttons and writes the segment cards from the catalogue's gifts.
  void Setup(IMainScene& mainScene);

  bool OnBackAction() override;
  void OnBackButtonPressed() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  Engine::Routine Countdown();
  Engine::Routine Reveal();
  Engine::Routine AfterCollect();
  void StartCountdown();
  void Spin();
  void StopAndWin();
  void Collect();
  void ClosingStep();
  void SetWheel(double degrees);
  void SpinSunBurst(float secondsPerTurn);

  bool m_firstSpin = true;
  bool m_hasSpin = false;
  bool m_freeGiftActivated = false;
  bool m_turning = false;
  int m_giftIndex = -1;
  double m_wheelDegrees = 0;
  Engine::RoutineHandle m_checkFreeGiftCoroutine{};
  Engine::RoutineHandle m_sequence{};
  Engine::Tweening::Tween m_spinTween, m_sunTween;
};

} // namespace Quillo::Screens

#pragma once
// The screen that is current while the ball is in play (the live distance stays on the main panel beneath). It
// shows the putt tutorial's thumb at the first green landing, offers one more chance and then a give-up button
// after a missed putt, and celebrates a hole score (Birdie, Eagle, Albatros) with a word spelled letter by
// letter, a badge and a sun-burst.
//
// One more chance is bought with a rewarded video: a video that rewards gives exactly one more putt, one that
// fails gives none and offers the choice again; when no video can be shown the chance is given for free, so a
// player without ads is never stuck.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Engine::UI {
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI
namespace Quillo::UI {
class PushButton;
}
namespace MobileJoyPad {
class ShotArea;
}

namespace Quillo::Screens {

class IMainScene;

// Spells a word: one letter object per piece, each popping up in Y after the previous.
class WordAnimator final : public Engine::Component {
public:
  int fontSize = 150;
  // Spells `words` (its pieces) in `color`, `timeBetweenLetters` apart, each growing for `tweenDuration`.
  Engine::Tweening::Sequence AnimateWordsSequence(const std::vector<std::string>& words, Engine::Color color,
                                                  float timeBetweenLetters, float tweenDuration);
  // The pieces a word is spelled in: an empty piece, each character (UTF-8), an empty piece.
  static std::vector<std::string> SplitLetters(const std::string& word);
  // The letters shown now, in order.
  std::string spelled() const;
  void Clear();
  void OnDisable() override;
};

class GamePanel final : public UI::AUIPanel {
public:
  enum HoleScore : int { None = 0, Birdie = 1, Eagle = 2, Albatros = 3 };

  float m_giveUpTime = 3;
  Engine::Color m_birdieColor{1, 1, 1, 1}, m_eagleColor{1, 1, 1, 1}, m_albatrosColor{1, 1, 1, 1};

  void OnFirstGreenLanding();
  void OnOtherGreenLanding();
  void OnHoleLanding(int score);
  // The back key is ignored while the ball is in play.
  bool OnBackAction() override { return false; }
  // The first touch on the play area ends the putt tutorial.
  void StopTutorial();

  bool tutorialRunning() const;
  bool oneMoreChanceShown() const;
  bool giveUpShown() const;
  // A rewarded video for one more chance is being watched.
  bool videoPending() const { return m_videoPending; }
  // The celebrated hole score (None before one).
  int celebrated() const { return m_celebrated; }
  WordAnimator* word() const { return m_word; }

  void OnEnable() override;
  void OnDisable() override;

  static GamePanel& Build(Engine::Transform& canvasRoot, IMainScene& main);

private:
  void OneMoreChanceTapped();
  void GiveUpTapped();
  void GiveChance();
  void HideChoice(float fade);
  void ResetCelebration();
  Engine::Routine GiveUpLater();
  Engine::Routine TutorialRoutine();

  IMainScene* m_main = nullptr;
  Engine::Ref<UI::PushButton> m_oneMoreChanceButton, m_giveUpButton;
  Engine::Ref<Engine::UI::Image> m_birdieImage, m_eagleImage, m_albatrosImage, m_sunBurstImage, m_greenTutoThumb;
  Engine::Ref<Engine::UI::RectTransform> m_greenTutoContainer;
  WordAnimator* m_word = nullptr;
  Engine::Tweening::Sequence holeSequence;
  Engine::RoutineHandle m_tutoThumbCoroutine{}, m_giveUpRoutine{};
  Engine::EventHandle m_oneMoreChanceHandle = 0, m_giveUpHandle = 0;
  Engine::Ref<MobileJoyPad::ShotArea> m_shotArea;
  Engine::EventHandle m_shotAreaHandle = 0;
  Engine::Vec3 m_badgeBaseScale{1, 1, 1}, m_sunBurstBaseScale{1, 1, 1};
  int m_offer = 0; // which miss the choice answers; a late video answer for an older one gives nothing
  bool m_videoPending = false;
  bool m_isThumbDown = false;
  bool m_tutorialRunning = false;
  int m_celebrated = None;
};

} // namespace Quillo::Screens

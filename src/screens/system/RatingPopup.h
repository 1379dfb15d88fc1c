#pragma once
// The store rating request and the leave-game confirmation.
//
// The rating prompt is our own small facility: it counts game starts and asks first after FirstPromptGames of
// them; "not now" (the second step's no, the back key there, or the window closed while it shows) asks again
// after LaterPromptGames more; a rating or a "no" to liking the game ends the asking for good. A rating opens
// the store page (a setting). The popup asks in two steps: does the player like the game, then will they rate
// it. Every showing counts in the saved `rateboxShown`.
#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::UI {
class Image;
}

namespace Quillo::Screens {

class IMainScene;

class RatingPrompt final {
public:
  enum class State : int { Waiting = 0, Later = 1, Rated = 2, Declined = 3 };
  static constexpr const char* StateKey = "rating.state";
  static constexpr const char* GamesKey = "rating.gameStarts";
  static constexpr int FirstPromptGames = 5;
  static constexpr int LaterPromptGames = 10;

  // The shared preferences (read at every call, so the counters survive a restart).
  static State state();
  static int gameStarts();
  static void RecordGameStart();
  static bool ShouldPrompt();
  // The answers: negative (does not like it: never again), neutral (later), positive (rated: never again).
  static void Negative();
  static void Neutral();
  static void Positive();
};

class RatingPopup : public UI::AClosablePopup {
public:
  IMainScene* main = nullptr;
  Engine::GameObject* m_likeLayout = nullptr;
  Engine::GameObject* m_rateLayout = nullptr;
  UI::PushButton *m_yesLikeButton = nullptr, *m_noLikeButton = nullptr;
  UI::PushButton *m_yesRateButton = nullptr, *m_noRateButton = nullptr;
  Engine::GameObject* m_topLayout = nullptr; // holds the stars
  // Opens the store page (tests replace it); unset: the platform's browser.
  std::function<bool(const std::string&)> openAddress;

  void Setup(IMainScene& mainScene);
  // The facility's alert is open: the popup shows and has not been answered.
  bool alertOpen() const { return m_alertOpen; }
  bool onRateStep() const;
  // Back while the alert is open: a "no" on the first step, a "later" on the second.
  void OnBackAction();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

protected:
  // Closing without an answer (back key, the window) counts as the back action.
  void OnClose() override;

private:
  void LikeYes();
  void Answer(RatingPrompt::State answer);
  std::vector<Engine::UI::Image*> m_stars;
  Engine::Tweening::Sequence m_seq;
  bool m_alertOpen = false;
};

// Asked on back at the root: accepting quits the game through the main scene.
class LeaveGamePopup : public UI::AConfirmPopup {
public:
  IMainScene* main = nullptr;
  void OnAcceptButtonPressed() override;
};

} // namespace Quillo::Screens

#pragma once
// The card that closes every game. It slides up from the bottom, says where the ball ended (or which hole score
// it made), counts the coins up through the hole multiplier, moves the jackpot gauge on by one game, and offers
// the ways to take the coins: collect, collect three times after a rewarded video, or, with a full gauge, the
// jackpot spin. Reaching a distance goal here unlocks a golfer or announces the next world.
//
// The coins of a showing are paid once, whatever happens: double taps, the back key during a count or a video,
// a video that fails, reports twice or never reports, and outcomes that arrive after the card has moved on to
// the next game are all folded into that one payment.
#include "gameplay/GameManager.h"
#include "screens/endgame/TextResizer.h"
#include "ui/UIPanel.h"
#include "world/WorldElement.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Localize;
class Routine;
class Scene;
class Transform;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Engine

namespace Quillo::Screens {
class IMainScene;
}
namespace Quillo::UI {
class AUIPopup;
class PushButton;
class UICurrencyUpdater;
} // namespace Quillo::UI

namespace Quillo::Scene::MainScene::UI {

// How one showing's coins were taken, raised once when they are paid.
struct EndGameCollection {
  std::uint64_t coins = 0;   // what was paid
  bool tripled = false;      // through the rewarded video
  int jackpotMultiplier = 0; // 0 when the jackpot was not played
};

class EndGamePanel final : public Quillo::UI::AUIPanel {
public:
  // Raised with the id of a golfer a goal unlocked (-1 when none was left); the club house listens.
  static Engine::Event<int>& onCharacterUnlocked();
  // Raised when this showing's coins are paid.
  Engine::Event<const EndGameCollection&> onCoinsCollected;

  // Seconds the card takes to slide in and out.
  static constexpr float SlideTime = 0.5f;
  static constexpr int TripleMultiplier = 3;

  // Creates the card under the panel's own object (the builder calls it once, before the first showing).
  void Build(Engine::Scene& scene, Screens::IMainScene& main);

  // Fills the card for the game that just ended; earnedDiamonds is paid by the scene, not here.
  void SetScore(int score, int earnedCoins, int earnedDiamonds, GameManager::HoleScores holeScore,
                WorldElement::WorldElementType elementType);
  // Slides the card away; returns the seconds that takes (the scene closes the panel after them).
  float Close();
  // The jackpot screen closed: with `hasPlayedJackpot` the coins are multiplied by `jackpotMultiplier` and paid.
  void OnCloseJackpotPopup(int jackpotMultiplier, bool hasPlayedJackpot);
  // The back key collects (once) and never closes the card.
  bool OnBackAction() override;

  // What the card holds now (tests, the autoplay and the screen dump read these).
  std::uint64_t coinGain() const { return m_coinGain; }
  int holeScoreMultiplier() const { return m_holeScoreMultiplier; }
  bool isJackpotReady() const { return m_isJackpotReady; }
  bool hasCollectCoins() const { return m_hasCollectCoins; }
  bool isVideoPending() const { return m_videoPending; }
  // The amount the coin counter shows at this moment.
  std::uint64_t shownCoins() const;
  // The localisation term the tooltip shows.
  const std::string& tooltipTerm() const { return m_tooltipTerm; }

  std::vector<TextResizer> textToResize;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

private:
  static constexpr float CardBaseY = 60;
  static constexpr Engine::Vec2 CardSize{1000, 1180};
  static constexpr float GaugeWidth = 800;

  void OnShow();
  void AdvanceJackpotGauge();
  void RevealJackpot();
  void OpenChoice();
  void CloseChoice();
  void OnCollectTapped();
  void OnTripleTapped();
  void OnJackpotTapped();
  void OnVideoOutcome(std::uint64_t showing, bool rewarded);
  void StartHoleMultiplier(int multiplier, std::uint64_t from);
  void RevealMultiplier(const std::string& text, int multiplier);
  void OnCollectCoins();
  Engine::Routine AfterCollect(std::uint64_t showing);
  void RequestReset(std::uint64_t showing);
  void ForgetPopup();
  void SetGauge(float fill);
  void SetTooltip(const std::string& term);
  void SetConfetti(bool on);
  void FitCard();
  float CardY() const;
  void SetCardY(float y);
  bool vibrationOn() const;

  Screens::IMainScene* m_main = nullptr;

  // Scene parts, made by Build (the transforms are children of the panel and go with it).
  Engine::Transform *m_panelContainer = nullptr, *m_topSunBurst = nullptr,
                    *m_jackpotFillBarParticlesContainer = nullptr;
  Engine::Ref<Quillo::UI::PushButton> m_collectCoinsButton, m_collectCoinsRewardButton, m_jackpotButton;
  Engine::Ref<Quillo::UI::UICurrencyUpdater> m_coinGainText;
  Engine::Ref<Engine::UI::Text> m_endGameTooltipText, m_holeMultiplierText, m_multiplierNumberText, m_gaugeText;
  Engine::Ref<Engine::Localize> m_tooltipLocalize;
  Engine::Ref<Engine::UI::Image> m_birdImage, m_goldenBallMultiplierImage, m_jackpotFillBar;
  Engine::Ref<Engine::GameObject> m_jackpotButtonGlow, m_topConfetti, m_unlockGlow;
  std::vector<Engine::Transform*> m_confettiBits; // children of the card
  std::vector<std::string> m_birdImages;
  Engine::Ref<Quillo::UI::AUIPopup> m_popup;
  Engine::EventHandle m_popupHandle = 0;

  // Run-time state of a showing.
  std::uint64_t m_coinGain = 0;
  int m_holeScoreMultiplier = 1;
  bool m_isJackpotReady = false;
  bool m_hasCollectCoins = false;
  bool m_videoPending = false;
  bool m_buttonsOpen = false;
  bool m_tripled = false;
  bool m_resetAsked = false;
  int m_playedJackpotMultiplier = 0;
  std::uint64_t m_showing = 0; // counts showings, so a late video outcome or timer finds its own
  std::string m_tooltipTerm;
  float m_endPanelContainerBaseYPosition = 0;
  float m_endPanelContainerScreenYDelta = 0;
  bool m_built = false;
  int m_resizeFrames = -1;
  Engine::Tweening::Tween m_slide, m_sunBurstTurn, m_gaugeFill;
  Engine::Tweening::Sequence m_holeSequence, m_revealSequence, m_confettiTwinkle;
};

} // namespace Quillo::Scene::MainScene::UI

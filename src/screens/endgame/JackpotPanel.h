#pragma once
// The jackpot: a slot machine over the end-of-game card that multiplies one game's coins. The result is drawn
// when the machine opens (the first jackpot of a player always pays x30, later ones draw from the tuning's
// weighted table); the spin scrolls a column of multipliers and stops on it. The machine always shows the odds
// of every multiplier it can give, in the player's language. Closing hands the multiplier back to the card,
// which pays it.
#include "screens/endgame/JackpotOdds.h"
#include "ui/UIPanel.h"

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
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
class PushButton;
}

namespace Quillo::Scene::MainScene::UI {

class EndGamePanel;

class JackpotPanel final : public Quillo::UI::AUIPanel {
public:
  // Rows of the scrolling column; the result stands on row ResultRow, the previous result on row 1.
  static constexpr int RowCount = 50;
  static constexpr int ResultRow = 48;
  // Seconds the column scrolls.
  float jackpotAnimDuration = 2.5f;

  void Build(Engine::Scene& scene, Screens::IMainScene& main);
  void SetEndGamePanel(EndGamePanel* endGame);
  // The draws of the spins (the autoplay seeds it so runs repeat); by default seeded from the clock.
  void SetRandom(Engine::Random* random) { m_random = random ? random : &m_ownRandom; }

  // The coins of the game the machine multiplies.
  void SetLastEarnedCoin(std::uint64_t value);
  // Draws the next result (see JackpotOdds.h).
  int GetJackpotGain();
  bool OnBackAction() override;
  void OnBackButtonPressed() override;

  int jackpotMultiplier() const { return m_jackpotMultiplier; }
  bool hasPlayedJackpot() const { return m_hasPlayedJackpot; }
  bool isSpinning() const { return m_spinning; }
  std::uint64_t lastEarnedCoins() const { return m_lastEarnedCoins; }
  // The texts shown now: the gain, the odds (their cells joined by OddsSeparator) and their title, and each
  // row's multiplier (tests and dumps).
  static constexpr const char* OddsSeparator = "    ";
  std::string gainText() const;
  std::string oddsText() const;
  std::string oddsTitleText() const;
  std::vector<std::string> rowTexts() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  static constexpr Engine::Vec2 CardSize{940, 1400};
  static constexpr float RowWidth = 540;
  static constexpr float RowHeight = 150;
  static constexpr int LightsPerSide = 6;
  static constexpr int OddsPerRow = 4;
  static constexpr float OddsWidth = 860;

  void SetJackpotMultiplier(int value);
  void BuildColumn();
  void ShowRowsInWindow();
  void Spin();
  void StopSpin();
  void Collect();
  void CloseStep();
  void RefreshOdds();
  void TurnSunBurst(float degrees, float seconds);

  Screens::IMainScene* m_main = nullptr;
  Engine::Ref<EndGamePanel> m_endGame;
  Engine::Random m_ownRandom;
  Engine::Random* m_random = &m_ownRandom;

  Engine::Ref<Quillo::UI::PushButton> m_jackpotButton, m_collectButton;
  Engine::Transform *m_panelContainer = nullptr, *m_sunBurst = nullptr, *m_jackpotContainer = nullptr,
                    *m_jackpotStick = nullptr;
  Engine::Transform* m_multiplierTextContainer = nullptr;
  Engine::Transform* m_fit = nullptr;
  Engine::Ref<Engine::UI::Text> m_finalJackpotMultiplier, m_gainText, m_oddsTitle;
  Engine::Ref<Engine::GameObject> m_oddsGrid;
  std::vector<Engine::Ref<Engine::UI::Text>> m_oddsCells;
  std::string m_oddsLine;
  Engine::Ref<Engine::UI::Image> m_endJackpotImage;
  Engine::Color m_endJackpotImageBaseColor{1, 1, 1, 1};
  std::vector<Engine::Ref<Engine::UI::Text>> m_rows;
  std::vector<Engine::Ref<Engine::GameObject>> m_rowObjects;
  std::vector<Engine::Ref<Engine::UI::Image>> m_lights;

  std::uint64_t m_lastEarnedCoins = 0;
  int m_jackpotMultiplier = DefaultJackpotMultiplier;
  bool m_hasPlayedJackpot = false;
  bool m_hasCollected = false;
  bool m_spinning = false;
  bool m_firstSpin = false;
  bool m_built = false;
  bool m_lightsStopped = false;
  float m_lightSpeed = 1;
  float m_lightClock = 0;
  std::uint64_t m_showing = 0;
  Engine::Tweening::Tween m_columnMove, m_sunBurstTurn;
  Engine::Tweening::Sequence m_sequence;
};

} // namespace Quillo::Scene::MainScene::UI

#pragma once
// What the end-of-game card says and pays for one game, decided apart from the card so the rules can be read
// and tested in one place: the tooltip's term for the hole score or the surface the ball ended on, the hole
// multiplier, the coins shown before the multiplier counts them up, and whether a distance goal was reached.
#include "gameplay/GameManager.h"
#include "world/WorldElement.h"

#include <cstdint>
#include <string>

namespace Quillo {
struct GameSettings;
}

namespace Quillo::Scene::MainScene::UI {

struct EndGameScore {
  // The tooltip's localisation term; empty leaves the tooltip as it was.
  std::string tooltipTerm;
  // 0 Birdie, 1 Eagle, 2 Albatros; -1 without a hole score.
  int holeIndex = -1;
  int holeScoreMultiplier = 1;
  // Coins shown when the card opens: the game's pay before the hole multiplier (0 for a multiplier of 0).
  std::uint64_t shownBeforeCount = 0;
  // Coins collecting pays (before a three-times or jackpot multiplier).
  std::uint64_t coinGain = 0;
};

// `waterTerm` is the selected world's name for its water.
EndGameScore ScoreOfGame(const GameSettings& settings, const std::string& waterTerm, std::uint64_t earnedCoins,
                         GameManager::HoleScores holeScore, WorldElement::WorldElementType elementType);

// A distance goal reached by this game.
struct GoalOutcome {
  enum class Kind { None, Character, NewWorld, LastGoal };
  Kind kind = Kind::None;
  // The world's goal moves on (a character, a new world or the last world's last goal).
  bool advance = false;
};

GoalOutcome CheckGoal(const GameSettings& settings, int score, int currentGoal, bool isLastPlanet);

} // namespace Quillo::Scene::MainScene::UI

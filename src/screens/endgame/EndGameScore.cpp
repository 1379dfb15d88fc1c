#include "screens/endgame/EndGameScore.h"

#include "data/GameConfig.h"

namespace Quillo::Scene::MainScene::UI {

namespace {

const char* SurfaceTerm(WorldElement::WorldElementType type, const std::string& waterTerm) {
  using Type = WorldElement::WorldElementType;
  switch (type) {
  case Type::Fair:
    return "on_fairway";
  case Type::Bunker:
    return "on_bunker";
  case Type::Water:
    return waterTerm.c_str();
  case Type::Obstacle:
    return "on_obstacle";
  case Type::Green:
    return "on_green";
  default:
    return "";
  }
}

} // namespace

EndGameScore ScoreOfGame(const GameSettings& settings, const std::string& waterTerm, std::uint64_t earnedCoins,
                         GameManager::HoleScores holeScore, WorldElement::WorldElementType elementType) {
  static const char* const HoleTerms[] = {"scored_birdie", "scored_eagle", "scored_albatros"};
  EndGameScore score;
  score.coinGain = earnedCoins;
  const int hole = static_cast<int>(holeScore) - static_cast<int>(GameManager::HoleScores::Birdie);
  if (holeScore != GameManager::HoleScores::None && hole >= 0 && hole < 3) {
    score.holeIndex = hole;
    score.tooltipTerm = HoleTerms[hole];
    // A tuning with a short table pays the hole without a multiplier rather than reading past it.
    const auto& multipliers = settings.holescoreMultipliers;
    score.holeScoreMultiplier = static_cast<std::size_t>(hole) < multipliers.size() ? multipliers[hole] : 1;
  } else {
    score.tooltipTerm = SurfaceTerm(elementType, waterTerm);
  }
  const int multiplier = score.holeScoreMultiplier;
  score.shownBeforeCount = multiplier > 0 ? earnedCoins / static_cast<std::uint64_t>(multiplier) : 0;
  return score;
}

GoalOutcome CheckGoal(const GameSettings& settings, int score, int currentGoal, bool isLastPlanet) {
  GoalOutcome outcome;
  const auto& goals = settings.characterUnlockDistance;
  const int n = static_cast<int>(goals.size());
  if (n == 0 || currentGoal < 0 || currentGoal > n - 1) return outcome;
  if (static_cast<float>(score) < goals[static_cast<std::size_t>(currentGoal)]) return outcome;
  outcome.advance = true;
  if (currentGoal < n - 1)
    outcome.kind = GoalOutcome::Kind::Character;
  else
    outcome.kind = isLastPlanet ? GoalOutcome::Kind::LastGoal : GoalOutcome::Kind::NewWorld;
  return outcome;
}

} // namespace Quillo::Scene::MainScene::UI

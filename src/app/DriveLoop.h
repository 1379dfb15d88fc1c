#pragma once
// The golf part of the main scene on the player's data, in the window or headless: it builds the game, records
// every game into the replays folder and flies the world's best drive as a ghost. With the screens leading
// (m_screensLead, what the main scene manager sets) that is all it does: the screens lead from one game to the
// next. On its own it plays one drive after another: each time a game is over it waits a moment and resets for
// the next drive, and on a green a putt that stops outside the hole is tried again from the first landing spot,
// until after the last try the hole is given up.
#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "gameplay/GameContext.h"

#include <memory>

namespace Engine {
class Preferences;
}

namespace Quillo {

class GameDatas;
class GameManager;
class ReplayRecorder;
class GhostBall;
class ReplayStore;

class DriveLoop final : public Engine::Component {
public:
  DriveLoop();
  ~DriveLoop() override;

  float m_nextGameDelay = 1.0f; // seconds from the end of a game to the next tee
  float m_retryDelay = 1.0f;    // seconds from a putt coming to rest outside the hole to the next try
  int m_puttTries = 3;          // putts on one green before the hole is given up
  // Set before Build when the main scene's screens lead from one game to the next (the end-of-game panel, the
  // game panel's one more chance and give up): the loop then only builds the game and records it, and the
  // scene tells it of each reset and decision.
  bool m_screensLead = false;

  // What the command line asks of the played game: the developer's shortcuts (--debug) and a day-time look to
  // show from the start (--day-time; 0 keeps the player's).
  struct RunOptions {
    bool debugControls = false;
    int dayTime = 0;
    std::string world; // --world: the world a normal run plays (an id or a name); empty keeps the saved one
  };
  static void SetRunOptions(RunOptions options);

  // Builds the game into `scene` on the loaded player's data (or a fresh record when the game was started
  // without the boot scene).
  // `askedWorld` (an id or a name, as --world takes it; the run's --world when empty) chooses the world
  // played instead of the saved choice.
  void Build(Engine::Scene& scene, const std::string& askedWorld = {});
  const GameplayScene& game() const { return m_game; }
  const GameContext& context() const { return m_context; }
  // With the screens leading: the next game was reset (the recording begins it), and a decision was taken for
  // the player ('c' one more chance, 'g' give up).
  void OnNextGame();
  void RecordDecision(char kind);
  long long gamesOver() const { return m_gamesOver; }

  void OnDestroy() override;

private:
  Engine::Routine NextGame();
  Engine::Routine AfterMissedPutt();
  Engine::Routine ShowDayTime(int dayTime);
  // The ghost follows the best drive kept for the world now played (none before the first).
  void ShowBestAsGhost();

  GameConfig m_config;
  GameAssets m_assets;
  std::unique_ptr<Engine::Preferences> m_ownPreferences;
  std::unique_ptr<GameDatas> m_ownDatas;
  GameContext m_context;
  GameplayScene m_game;
  Engine::Ref<GameManager> m_gameManager; // may go first when the scene is torn down
  long long m_gamesOver = 0;
  int m_missedPutts = 0;
  std::unique_ptr<ReplayStore> m_replays;
  ReplayRecorder* m_recorder = nullptr;
  GhostBall* m_ghost = nullptr;
  std::string m_ghostWorld;
  int m_ghostBest = -1;
  Engine::EventHandle m_overHandle = 0, m_greenHandle = 0, m_missHandle = 0;
};

} // namespace Quillo

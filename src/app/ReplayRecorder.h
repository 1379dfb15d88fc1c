#pragma once
// Records the game being played as a Replay: at the game's start what the player brought and the state of
// every generator and of the clock, then every input that reached the game frame by frame (the tap key, the
// finger going down, its last move before it lifts, and it lifting), the decisions taken for the player on the
// green (another try, give up) and, for the ghost, where the ball was on each fixed step of the drive. At the
// end of the game the replay goes to the store (ReplayStore), which writes it.
//
// Costs nothing the player would see: a few comparisons a frame and one point per physics step in flight.
#include "gameplay/Replay.h"

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace Engine {
class Scene;
namespace Anim {
class Animator;
}
} // namespace Engine

namespace Quillo {

class GameManager;
class GameDatas;
class ReplayStore;

// The animator of the golfer standing in `scene`, if there is one.
Engine::Anim::Animator* GolferAnimator(Engine::Scene& scene);

class ReplayRecorder final : public Engine::Component {
public:
  // Where the game is played and how its world was built; set once by whoever builds the scene.
  struct Setup {
    GameManager* gameManager = nullptr;
    Engine::Anim::Animator* arrow = nullptr; // the aim arrow's swing
    GameDatas* datas = nullptr;
    ReplayStore* store = nullptr; // null: the replays are only kept in memory (last())
    std::string world, planet, planetHash;
    int worldId = 0;
    std::uint64_t runSeed = 1, decorationSeed = 0;
  };

  explicit ReplayRecorder(Setup setup) : m_setup(std::move(setup)) {}

  // The game starts now (just after its reset, or when the scene starts for the first game).
  void BeginGame(long long game, bool fromReset);
  // A decision taken for the player this frame (another try, give up, stop).
  void Decide(ReplayInput::Kind kind);
  // The game is over: fills in the result and hands the replay to the store.
  void EndGame(int distance, const std::string& landing, const std::string& holeScore, int coins,
               const std::string& line = {});

  bool recording() const { return m_recording; }
  const Replay& last() const { return m_replay; }

  void Update() override;
  void FixedUpdate() override;

private:
  std::int64_t Frame() const;
  void FlushMove();

  Setup m_setup;
  Replay m_replay;
  bool m_recording = false;
  std::int64_t m_startFrame = 0;
  bool m_hasMove = false;
  ReplayInput m_lastMove;
};

} // namespace Quillo

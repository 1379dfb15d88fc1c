#pragma once
// Records the games being played as Replays. It listens to the game itself, so that it records the same way
// in a window, in a scripted headless run and under the autoplay: a game begins when the scene starts and at
// every reset; it then keeps the length of every frame, the input that reached the game's touch surface (the
// tap key it took, the finger it followed going down, its last move before it lifts, and it lifting), the
// decisions taken on the green (another try, give up), another golfer chosen at the tee and the developer's
// forced shots, and, for the ghost, where the ball was on each fixed step of the drive. What the player brings
// (levels, ball, wallet, best) is taken as it stands at the drive's tap, since the screens at the tee may
// change it after the reset. At the end of the game (or when an orbit shot circles on) the replay goes to the
// store (ReplayStore), at once, or once the autoplay has given its line (`awaitLine`).
//
// Costs nothing the player would see: a few comparisons a frame and one point per physics step in flight.
#include "gameplay/Replay.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "world/WorldElement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Scene;
namespace Anim {
class Animator;
}
} // namespace Engine

namespace MobileJoyPad {
class ShotArea;
}

namespace Quillo {

class GameAssets;
class GameManager;
class GameDatas;
class ReplayStore;

// The animator of the golfer standing at the game's tee, if there is one (not a picture of one on a screen).
Engine::Anim::Animator* GolferAnimator(const GameManager& gm);
// How a game ended, as its line and its replay name it: "Hole", "Water", "Green", the last landing's kind, or
// "None" when the ball never landed.
std::string LandingName(const GameManager& gm, bool landed, WorldElement::WorldElementType lastLanding);

class ReplayRecorder final : public Engine::Component {
public:
  // Where the game is played; set once by whoever builds the scene.
  struct Setup {
    GameManager* gameManager = nullptr;
    MobileJoyPad::ShotArea* shotArea = nullptr;
    Engine::Anim::Animator* arrow = nullptr; // the aim arrow's swing
    GameDatas* datas = nullptr;
    const GameAssets* assets = nullptr; // names the world and its planet file (null: `world`, `planet` below)
    int planetDifficulty = 1;
    ReplayStore* store = nullptr; // null: the replays are only kept in memory (last())
    std::string world, planet;    // without assets
    std::uint64_t runSeed = 1;
    bool awaitLine = false; // the autoplay gives each game's line (Finish) before it is written
  };

  explicit ReplayRecorder(Setup setup) : m_setup(std::move(setup)) {}

  // A decision taken for the player this frame that the game does not tell of itself (a timeout's stop).
  void Decide(ReplayInput::Kind kind);
  // The autoplay's line of the last game that ended, and the frame of that game its "frames" count from; the
  // game is written now.
  void Finish(const std::string& line);
  // The autoplay starts counting the frames of its next game to end now (which may begin later, after a trip).
  void CountLineFramesFromNow();

  bool recording() const { return m_recording; }
  const Replay& last() const { return m_last; }
  // Games written or handed over since the start.
  long long gamesEnded() const { return m_ended; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

private:
  void BeginGame(bool fromReset);
  void EndGame();
  void TakePlayer();
  std::int64_t Frame() const;
  std::int64_t FrameLengthNs() const;
  std::int64_t FrameStartTimeNs() const;
  void Push(ReplayInput in);
  void FlushMove();

  Setup m_setup;
  Engine::Ref<GameManager> m_gm;
  Engine::Ref<MobileJoyPad::ShotArea> m_shotArea;
  Replay m_replay;
  Replay m_last;
  bool m_recording = false;
  bool m_tapped = false;     // the drive's tap was taken: the player's record stays as it was then
  bool m_overflowed = false; // a game too long to keep (logged once)
  bool m_pending = false;    // m_last waits for its line
  long long m_games = 0, m_ended = 0;
  std::int64_t m_startFrame = 0;
  std::int64_t m_lineMark = 0; // the frame the autoplay began counting its game's frames at
  bool m_lineMarked = false;
  // The clock as this component last saw it, to tell the length of the current frame.
  std::int64_t m_seenFrame = -1, m_seenNs = 0, m_seenBeforeNs = 0;
  std::int64_t m_seenTimeNs = 0, m_seenBeforeTimeNs = 0; // the game clock likewise
  std::int64_t m_lastLengthFrame = -1;
  int m_finger = -1;         // the finger the surface follows, while it is down
  bool m_fingerKept = false; // its touch-down is in this game (a finger down before the game began is not)
  bool m_fingerTaken = false, m_keyTapped = false;
  std::vector<bool> m_focus; // the game went to the background (false) or came back this frame
  Engine::EventHandle m_focusHandle = 0;
  bool m_hasMove = false;
  ReplayInput m_lastMove;
  const void* m_golferSeen = nullptr;
  bool m_landed = false;
  WorldElement::WorldElementType m_lastLanding = WorldElement::WorldElementType::Fair;
  Engine::EventHandle m_resetHandle = 0, m_overHandle = 0, m_orbitHandle = 0, m_decisionHandle = 0, m_landHandle = 0,
                      m_fingerHandle = 0, m_keyHandle = 0;
};

} // namespace Quillo

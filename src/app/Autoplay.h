#pragma once
// Plays drives by itself: waits for the drive tap to be armed, taps at a moment drawn from the game's seeded
// random numbers (so the arrow stops at a seeded angle), lets the ball fly, and when the game is over writes one
// JSON line about it and resets for the next. A ball that comes to rest on a green is putted with seeded drags
// through the touch surface, like a finger (AutoplayGreen): up to three putts, then the player gives up. A game
// still going after two minutes of game time is given up and marked "timedOut".
//
// Between games it plays the economy like a player who never saves up: the game's coins go into the world's
// wallet, and then it buys upgrade levels, always the cheapest next level first (strength before speed before
// bounce when prices tie), for as long as the wallet pays for one. So a run starts with short level-0 drives and
// reaches further round the planet game by game, until a drive reaches the world's last distance goal: there a
// player would move on to the next world, and the autoplay keeps its levels from then on. The line tells the levels a
// game was played with, what was bought after it and the wallet that was left.
//
// Through the screens (Settings::main, what --autoplay runs): the game plays in the real main scene and the
// autoplay taps the visible controls by name, like a script's `tap <name>`: one more chance or give up on a
// missed putt, then on the end-of-game card the jackpot (spin, collect) when it is offered, otherwise collect;
// then the upgrade buttons, cheapest level first, while the wallet pays. The coins reach the wallet only
// through the card's collection. The line adds what the screens decided: "collected" (the coins the card paid),
// "tripled" (paid three times after a rewarded video), "jackpot" (the multiplier drawn, 0 when not spun) and
// "diamonds" (the balance after the game).
//
// Through the screens it also visits, now and then, what a player meets on the way (AutoplayVisits.cpp): the
// daily gift that starts a run (a run is the first session of a new day), the rating prompt, a newly unlocked
// golfer (chosen), the orbit panel (it travels to the next world), and once it has moved on, a game on the world
// before now and then, through the club house's worlds tab, and back. Each line says which world the game was
// played on ("world", the planet's name), with which golfer ("golfer", the catalogue id) and what the screens
// answered since the line before ("visited", in order: "dailyGift", "rating", "newGolfer", "orbitTravel",
// "clubHouseTravel", ...). A game that ends in orbit has no end-of-game card: its line has "landing" "Orbit"
// and collects nothing.
//
// Nothing in a line depends on the wall clock or on the planet's decorations, so the same seed gives the same
// lines, byte for byte. (That is why a line does not count smashed birds: the birds are decorations, placed
// anew at random each time a world is applied. It is also why the taps and the putts draw from generators of
// their own: a smashed bird's effect draws from the game's generator.)
#include "app/AutoplayPutter.h"
#include "app/GameplayScene.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "gameplay/GameManager.h"
#include "world/WorldElement.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Application;
class Preferences;
} // namespace Engine

namespace Quillo {

namespace Scene {
class MainSceneManager;
}
struct LaunchOptions;
struct GameSettings;
class GameDatas;
class ReplayRecorder;
struct Replay;

class Autoplay final : public Engine::Component {
public:
  struct Settings {
    long long games = 1;
    std::string planet;              // name written in every line (see `worlds`)
    std::vector<std::string> worlds; // the planets' names by world id: a line names the world it was played on
    std::function<void(const std::string&)> output; // one call per game, the line without its newline
    double maxGameSeconds = 120;
    AutoplayGreen::Settings green; // how the putts are played
    int tapWindowFrames = 120;     // the tap comes 0 .. this many frames after the drive is armed (one full swing)
    // The record the games are played on and the prices of its upgrades. With either missing the player only
    // drives: nothing is paid or bought.
    GameDatas* datas = nullptr;
    const GameSettings* prices = nullptr;
    // Recording (--record-dir): told when each game begins, of each decision taken for the player, and of
    // each game's line.
    ReplayRecorder* recorder = nullptr;
    // Replaying (--replay): plays this recorded game's inputs instead of drawing its own, one game, numbered
    // as it was.
    const Replay* script = nullptr;
    // Playing through the main scene's screens (see above); null plays the game alone and pays directly.
    Scene::MainSceneManager* main = nullptr;
    // Through the screens: game seconds the end of a game may take before the autoplay moves on by itself.
    double maxEndGameSeconds = 60;
  };

  // Upgrade types as the player's data numbers them: 0 strength, 1 speed, 2 bounce.
  static constexpr int UpgradeCount = 3;
  static const char* UpgradeName(int type);

  // Pays `earned` coins into the selected world's wallet, then buys the cheapest next upgrade level while the
  // wallet covers its price (ties go to the lower type), unless the world's best distance has reached its last
  // distance goal. Returns the types bought, in order.
  static std::vector<int> PayAndShop(GameDatas& datas, const GameSettings& prices, std::uint64_t earned);

  Autoplay(GameplayScene scene, Settings settings) : m_scene(scene), m_settings(std::move(settings)) {}

  long long gamesPlayed() const { return m_played; }
  bool done() const { return m_played >= m_settings.games; }
  const std::string& lastLine() const { return m_lastLine; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  // Frames between two taps on a screen: a button that was not ready yet (sliding in, counting) is tried again.
  static constexpr int TapCooldownFrames = 12;
  enum class Phase { WaitArmed, WaitTap, InPlay, EndGame, Shop, Errand };
  // What the game left when it ended (the screens reset it before the line is written).
  struct GameEnd {
    float shotAngle = 0;
    bool perfect = false;
    int distance = 0;
    int lastEarnedCoins = 0;
    GameManager::HoleScores holeScore = GameManager::HoleScores::None;
    GameManager::GameState state = GameManager::GameState::None;
    bool inWater = false;
    int obstaclesBroken = 0;
    int levels[UpgradeCount] = {0, 0, 0};
    int world = 0;
    int golfer = 0;
    bool orbit = false; // the ball went into orbit: no card, nothing collected
  };
  void CaptureEnd();
  void Report();
  void NextGame();
  void Decide(char kind);
  // Replaying: this frame's recorded decisions, and the inputs that reach the game next frame.
  void UpdateScripted();
  int putts() const { return m_settings.script ? m_scriptPutts : m_green.putts(); }
  // Through the screens (AutoplayScreens.cpp).
  void StartScreens();
  void StopScreens();
  bool TapNamed(const std::string& name);
  bool DecideOnScreen(char kind);
  void UpdateEndGame();
  void UpdateShop();
  void AfterReport();
  // A popup or panel between drives that the autoplay answers (the rating, a gift, a new golfer...): true while
  // one is in the way.
  bool AnswerScreens();
  // Visits between games (AutoplayVisits.cpp): a trip through the club house to another world when one is due.
  void PlanVisits();
  void UpdateErrand();
  std::string WorldName(int world) const;
  int selectedWorld() const;
  bool ClubHouseOpen() const;

  GameplayScene m_scene;
  Settings m_settings;
  Engine::Random m_random;     // the tap moments: seeded from the application's generator at start
  Engine::Random m_puttRandom; // the putts' misjudgements: likewise
  Phase m_phase = Phase::WaitArmed;
  long long m_played = 0;
  long long m_frames = 0; // frames of the current game, from its reset
  long long m_flightStart = -1;
  int m_tapIn = 0;
  AutoplayGreen m_green;
  bool m_gameOver = false;
  bool m_timedOut = false;
  bool m_landed = false;
  WorldElement::WorldElementType m_lastLanding = WorldElement::WorldElementType::Fair;
  std::int64_t m_startFrame = 0; // the frame the game began (replays count their inputs from it)
  std::size_t m_nextInput = 0;
  int m_scriptPutts = 0;
  std::string m_lastLine;
  bool m_scriptBegun = false;
  // Through the screens.
  GameEnd m_end;
  long long m_overFrames = 0;  // frames of the game when it ended
  long long m_phaseFrames = 0; // frames in the end-of-game or shopping phase
  int m_tapCooldown = 0;       // frames before the next tap on a screen
  bool m_upPending = false;    // the finger of the last tap lifts next frame
  Engine::Vec2 m_upAt{0, 0};
  bool m_collected = false; // the card paid this game's coins
  bool m_nextReady = false; // the next game is ready
  std::uint64_t m_collectedCoins = 0;
  bool m_tripled = false;
  bool m_tripleTried = false;
  int m_jackpot = 0;
  std::vector<int> m_bought;
  std::vector<std::string> m_visits; // the screens answered since the last line
  const void* m_answered = nullptr;  // the screen last answered (one visit however many taps it takes)
  const void* m_shown = nullptr;     // the screen up now, and for how many frames
  int m_shownFrames = 0;
  int m_unansweredFrames = 0;
  bool m_orbited = false;       // the ball of this game went into orbit
  bool m_orbitReported = false; // and its line is written
  // A trip through the club house: the names to tap in turn, the step reached and its frames. A step named
  // TravelWait waits until the journey it started is over.
  std::vector<std::string> m_errand;
  std::size_t m_errandStep = 0;
  int m_errandFrames = 0;
  int m_errandTarget = -1;
  int m_gamesInWorld = 0; // games played since the last arrival in a world
  int m_awayFrom = -1;    // the world to go back to after a game on an earlier one; -1 when at home
  std::uint64_t m_coinsBeforeTap = 0;
  int m_tappedType = -1;
  Engine::Random m_jackpotRandom;
  Engine::EventHandle m_collectHandle = 0, m_readyHandle = 0;
  Engine::EventHandle m_landHandle = 0, m_greenHandle = 0, m_otherGreenHandle = 0, m_overHandle = 0, m_orbitHandle = 0;
};

// The headless game of --autoplay: loads the tuning and catalogue, builds the game on a fresh player record
// (the player's own save and preferences are neither read nor written) and plays `options.autoplay` drives,
// printing each line on stdout. With `options.frames` it stops after that many frames, and `lastFrame` (if
// given) runs before the last of them, while the game is still there (a screenshot of a moment of play).
// Returns the process exit code.
int RunAutoplay(Engine::Application& app, const LaunchOptions& options, Engine::Preferences& preferences,
                const std::function<void()>& lastFrame = {});

// --replay FILE: plays the one recorded game headless or in the window and prints its line, as the autoplay
// did when it was recorded. A file that is damaged, hostile, or recorded on another build or planet is refused
// with the reason on stderr and exit code 2. `replay` set: plays that one instead of reading options.replay.
int RunAutoplayReplay(Engine::Application& app, const LaunchOptions& options, const Replay* replay = nullptr);

} // namespace Quillo

#pragma once
// One recorded game: what decides it, so that it can be played again bit for bit. The physics are
// deterministic on a given sequence of frames, so a game is fully told by where it was played (build, world,
// planet file), what the player brought (levels, ball, golfer, wallet, best distance), the state of every
// generator it draws from, the state of the clock and the length of every frame, and the inputs that reached
// the game, frame by frame from the game's start.
//
// The file is a small JSON object (format 2, documented in the README):
//   {"format":2, "version":"0.1.0", "world":"meadow", "worldId":0, "planet":"planets/meadow_hard",
//    "planetHash":"md5:...", "game":3, "fromReset":true, "screen":[540,960],
//    "player":{"levels":[s,v,b], "ball":0, "golferType":0, "golfer":0, "coins":12, "best":345, "goal":1,
//    "unlocked":[0]},
//    "seeds":{"run":4, "decorations":[a,b,c,d], "drive":[a,b,c,d]},
//    "clock":{"fixedStep":0.016666668, "pendingNs":0, "timeScale":1, "birds":12.5, "arrow":[state, seconds],
//    "golfer":[state, seconds], "surface":[bounce, green], "wall":false, "frames":[[16666667, 812]]},
//    "inputs":[[frame,"t"], [frame,"d",x,y], [frame,"m",x,y], [frame,"u",x,y], [frame,"c"], [frame,"g"],
//    [frame,"s"], [frame,"G",type,id], [frame,"p"], [frame,"o"], [frame,"f"], [frame,"F"]],
//    "result":{"distance":..., "landing":"Fair", "holeScore":"None", "coins":..., "line":"{...}", "lineFrom":0},
//    "ghost":{"cm":[x0,y0,x1,y1,...]}}                                         <- only in a world's best game
// Inputs: t = the tap key, d/m/u = finger down, move, up at (x, y) pixels, c = another try on the green,
// g = the game given up, s = the game stopped (timed out), G = another golfer chosen, p / o = the developer's
// forced perfect game / orbit shot, f / F = the game went to the background / came back. Frames count from the frame
// the game started; "frames" holds the length of each of them in nanoseconds as [length, how many in a row], or the
// bare length of a frame on its own.
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillo {

struct ReplayInput {
  enum class Kind : char {
    Tap = 't',
    Down = 'd',
    Move = 'm',
    Up = 'u',
    Chance = 'c',
    GiveUp = 'g',
    Stop = 's',
    Golfer = 'G',
    ForcePerfect = 'p',
    ForceOrbit = 'o',
    FocusLost = 'f',
    FocusBack = 'F'
  };
  std::int64_t frame = 0;
  Kind kind = Kind::Tap;
  Engine::Vec2 at{0, 0}; // pointer kinds: screen pixels; Golfer: (type, id)
  bool operator==(const ReplayInput&) const = default;
};

struct Replay {
  static constexpr int Format = 2;
  // Limits a file must keep to be read at all: bigger or longer ones are refused before any work is done.
  static constexpr std::size_t MaxFileBytes = 512 * 1024;
  static constexpr std::size_t MaxInputs = 2000;
  static constexpr std::int64_t MaxFrames = 60 * 60 * 10; // ten minutes of game
  static constexpr std::size_t MaxGhostPoints = 60 * 60 * 3;

  std::string version;
  std::string world;
  int worldId = 0;
  std::string planet;
  std::string planetHash;
  long long game = 1;
  bool fromReset = false; // the game began with a reset (every game but a run's first)
  int screenWidth = 540, screenHeight = 960;

  std::array<int, 3> levels{0, 0, 0};
  int ball = 0, golferType = 0, golfer = 0;
  std::uint64_t coins = 0;
  int best = 0;
  int goal = 0;              // the world's distance goals reached (a perfect tap on a finished world is an orbit shot)
  std::vector<int> unlocked; // the worlds open to the player (an orbit shot needs the next one locked)

  std::uint64_t runSeed = 1;
  Engine::Random::State decorations{1, 0, 0, 0}; // the decorations' generator when the planet was dressed
  Engine::Random::State drive{1, 0, 0, 0};

  float fixedStep = 1.0f / 60.0f;
  float timeScale = 1;
  float birdsAngle = 0;
  std::int64_t accumulatorNs = 0; // game time not yet stepped
  // The game clock when the game's first frame began: the birds bob and the green's timings run on it.
  std::int64_t clockNs = 0;
  // The aim arrow's swing goes on from game to game: where its animation stood when the game began.
  int arrowState = -1;
  double arrowTime = 0;
  // And the golfer's idle sway, which the swing starts from.
  // The surfaces keep the bounce of the last drive until the next tap: its bounciness, or -1 before any.
  float surfaceBounce = -1, greenBounce = -1;
  // The arrow's angle when the drive's tap stopped it (-1: no drive).
  float shotAngle = -1;
  // The drive's tap was already armed when the game began.
  bool armed = false;
  int golferState = -1;
  double golferTime = 0;
  // The length of every frame from the game's start, [nanoseconds, frames in a row]: on the fixed clock of a
  // headless run one run of 1/60 s; in a window (`wallClock`) the display's own rhythm.
  bool wallClock = false;
  std::vector<std::pair<std::int64_t, std::int64_t>> frameNs;
  // The length of frame `index` (the last recorded length past the end).
  std::int64_t FrameLengthNs(std::int64_t index) const;

  std::vector<ReplayInput> inputs;

  struct Result {
    int distance = 0;
    std::string landing, holeScore;
    int coins = 0;
    std::string line; // the autoplay's line for the game, when it has one
    // The frame of the game the line's "frames" count from (the autoplay may start counting after the reset,
    // or before it, when a trip through the club house led to the game: then it is negative).
    std::int64_t lineFrom = 0;
  } result;

  // The drive's flight, one point per fixed step from the launch (centi-units), for the ghost.
  std::vector<Engine::Vec2> ghost;

  std::string ToJson() const;
  // A replay from its text, or the reason it is refused ("the inputs are out of order at frame 30", ...).
  using Parsed = struct ReplayParsed;
  static Parsed Parse(std::string_view text);
  // Reads and parses a file; its size is checked before it is read.
  static Parsed ReadFile(const std::string& path);
};

struct ReplayParsed {
  std::optional<Replay> replay;
  std::string error;
};

// The stamp a replay keeps of its planet file: a changed planet is a different game.
std::string PlanetFileHash(std::string_view contents);

} // namespace Quillo

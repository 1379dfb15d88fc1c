#pragma once
// How the headless autoplay putts: it looks at where the hole is from the ball, in the camera's frame, picks a
// chip at a seeded height, finds the drag whose previewed flight comes down at the hole (a little short, so the
// ball can roll in), and then misjudges it a little, by seeded amounts, as a hand would. The result is a drag
// in screen fractions, the vector from the finger back to where it touched down, which the autoplay plays
// through the touch surface like a finger.
#include "engine/core/Math.h"
#include "gameplay/PuttPredictor.h"

#include <functional>

class Ball;

namespace Engine {
class Application;
class Random;
} // namespace Engine

namespace Quillo {

class AutoplayPutter final {
public:
  struct Plan {
    Engine::Vec2 drag{0, 0}; // screen fractions
    float chipDegrees = 0;   // the flight's elevation before the misjudgement
    float exactLength = 0;   // the drag length that lands on the aim point
  };

  float minChipDegrees = 25, maxChipDegrees = 55;
  float shortOfHole = 0.15f; // share of the way to the hole left for the roll
  float lengthError = 0.7f;  // the drag's length is off by up to this share
  float angleErrorDegrees = 8;

  // `hole`: the hole seen from the ball in the camera's frame. The setup is the one the putt will use.
  Plan Choose(Engine::Vec2 hole, const PuttPredictor::Setup& setup, Engine::Random& random) const;

  // Where a flight at `drag` comes back down through the height `y` (camera frame, from the ball); false when
  // it never does within `maxSteps` physics steps.
  static bool LandingX(Engine::Vec2 drag, float y, const PuttPredictor::Setup& setup, int maxSteps, float& x);
};

class GameManager;

// Plays the putts of one green like a player with a finger: waits until the putt is armed, plans a drag with
// AutoplayPutter, touches down, drags over a few frames, holds, lifts. A putt that rests outside the hole is
// tried again from the first landing spot, up to `tries` putts in all; then the player gives up.
class AutoplayGreen final {
public:
  struct Settings {
    int tries = 3;
    int settleFrames = 20; // the camera starts framing the green before the first touch
    int dragFrames = 10;
    int holdFrames = 3;
    // Told of each decision taken for the player, just before it is taken: 'c' another try, 'g' give up.
    std::function<void(char)> onDecision;
    // When set, takes the decision instead of calling the game manager (the screens' buttons): false when it
    // cannot be taken yet (the button is not up), and it is asked again the next frame.
    std::function<bool(char)> decide;
  };

  AutoplayGreen() = default;
  explicit AutoplayGreen(Settings settings) : m_settings(settings) {}

  // The drive has come to rest on a green.
  void Begin();
  // A putt came to rest outside the hole.
  void OnPuttRested() { m_rested = true; }
  // Every frame while the game is on the green. The misjudgements are drawn from `random`.
  void Update(Engine::Application& app, GameManager& gm, const Ball& ball, Engine::Random& random);
  bool active() const { return m_phase != Phase::Idle; }
  int putts() const { return m_putts; }

  AutoplayPutter putter;

private:
  enum class Phase { Idle, WaitArmed, Dragging, Holding, WaitResult };
  void Touch(Engine::Application& app, int kind, Engine::Vec2 at);

  Settings m_settings;
  Phase m_phase = Phase::Idle;
  int m_frames = 0;
  int m_putts = 0;
  bool m_rested = false;
  Engine::Vec2 m_start{0, 0}, m_drag{0, 0};
};

} // namespace Quillo

#pragma once
// The aim of a putt. The player drags back from the ball; the drag, in fractions of the screen and capped at
// MaxDrag, becomes the putt's velocity in the camera's frame (x along the ground in the direction of play, y
// away from the planet), and a row of dots previews it. Two previews exist:
//   - the trajectory: the dots mark the path the ball will fly, stepped with the physics' own fixed step and
//     gravity (semi-implicit Euler, as the physics engine integrates a body), one dot per few steps, fading
//     along the path;
//   - the power pointer: the dots, laid out along a pivot that turns toward the aim, light up with the drag's
//     length.
// The math is kept apart from the scene objects so it can be checked on its own; Aim applies it to the dots.
#include "engine/core/Math.h"

#include <functional>
#include <span>

namespace Engine {
class Transform;
namespace Render {
class SpriteRenderer;
}
} // namespace Engine

namespace Quillo {

class PuttPredictor final {
public:
  // A drag longer than this share of the screen putts as hard as this one.
  static constexpr float MaxDrag = 0.3f;
  // Alpha of a dot of the power pointer beyond the drag's length.
  static constexpr float UnlitAlpha = 0.4f;
  // The trajectory ends where it sinks this far below the ball's own level: it is in the ground by then (a green
  // rises and falls far less over a putt's length), so those dots are not shown.
  static constexpr float BelowGround = 1.0f;

  enum class Preview { Trajectory, Power };
  // The game setting puttType: 0 is the trajectory, anything else the power pointer.
  static Preview PreviewFor(int puttType) { return puttType == 0 ? Preview::Trajectory : Preview::Power; }

  struct Dot {
    Engine::Vec2 position{0, 0};
    float alpha = 0;
  };

  // The drag as it aims: one longer than MaxDrag keeps its direction at MaxDrag's length.
  static Engine::Vec2 ClampDrag(Engine::Vec2 drag);

  // The trajectory of a ball leaving (0, 0) at `velocity`: `dots.size()` groups of `framesPerDot` steps of
  // `dt`, each dot at the point after step min(framesPerDot - 1, 2) of its group. While the thumb is down
  // the dots fade along the path ((n - i) / n); otherwise they are invisible. Collisions are not simulated.
  static void TrajectoryDots(Engine::Vec2 velocity, Engine::Vec2 gravity, float dt, int framesPerDot, bool thumbDown,
                             std::span<Dot> dots);

  // The power pointer's alphas for a drag of `dragLength` (unclamped): the dots up to the drag's share of
  // MaxDrag are lit, the rest dim; all invisible while the thumb is up.
  static void PowerAlphas(float dragLength, bool thumbDown, std::span<float> alphas);
  // The pointer's turn: the unsigned angle from +x to the aim, degrees; 0 for no aim.
  static float PointerAngle(Engine::Vec2 aim);

  struct Setup {
    Preview preview = Preview::Trajectory;
    float greenShotPower = 1;         // putt strength per unit of drag
    float targetOrthographicSize = 5; // the trajectory's putts scale with the camera's framing (5 = 1x)
    Engine::Vec2 gravity{0, -9.81f};  // the physics gravity, assumed to point down in the camera's frame
    float fixedDeltaTime = 1.0f / 60.0f;
    int framesPerDot = 3;
    // The planet the putt is played on, in the dots' frame: its centre and its surface radius. With a radius the
    // path bends toward the centre as the ball's own pull does (the uniform `gravity` gives its strength only);
    // with 0 the pull is the uniform `gravity`.
    Engine::Vec2 planetCentre{0, 0};
    float planetRadius = 0;
    // Whether a ball centred at this point of the dots' frame is on the ground: the path ends where it lands,
    // the dots beyond are hidden. Without it the path ends BelowGround under the ball's level.
    std::function<bool(Engine::Vec2)> touchesGround;
  };

  // The pull on the ball at `p` of the dots' frame, as the ball feels it.
  static Engine::Vec2 PullAt(const Setup& setup, Engine::Vec2 p);
  // The trajectory for the setup: as TrajectoryDots, under the setup's pull, ending where it touches the ground
  // (the dot at the touch, the later ones hidden there). Returns how many dots are on the path.
  static int PathDots(const Setup& setup, Engine::Vec2 velocity, bool thumbDown, std::span<Dot> dots);

  // Aims the putt for a drag (screen fractions) and lays out the dots: their local positions (trajectory, hidden
  // from where the path has gone into the ground) or the pivot's turn (power), and their colours. Returns the
  // putt velocity in the camera's frame.
  static Engine::Vec2 Aim(const Setup& setup, Engine::Vec2 drag, bool thumbDown, Engine::Transform* localPivot,
                          std::span<Engine::Render::SpriteRenderer* const> dots);
};

} // namespace Quillo

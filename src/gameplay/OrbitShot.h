#pragma once
// The perfect shot's rules and the orbit shot's motion.
//
// A tap strictly inside the perfect window is a perfect shot. Once every distance goal of a world is done and
// the next world is still locked, a perfect shot becomes the orbit shot: the ball is not launched by physics
// but carried by a pivot at the planet centre. It winds 300 degrees around the planet while it rises far above
// the surface, the camera's rig turning with it and the view widening to the whole planet; then it circles
// forever at 100 degrees a second while the camera settles on the planet centre, until the player answers the
// offer of the next world.
//
// OrbitShot only moves things; the game manager decides when, and owns the sounds, effects and events.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace Engine {
class Transform;
namespace Render {
class Camera;
}
} // namespace Engine

namespace Quillo {

struct PerfectShotRules {
  // Both bounds are outside the window.
  static bool InPerfectWindow(float arrowAngle, float minPerfectAngle, float maxPerfectAngle) {
    return minPerfectAngle < arrowAngle && arrowAngle < maxPerfectAngle;
  }

  // Where the player stands in the world progression.
  struct Progress {
    int selectedWorldId = 0;
    int worldCount = 1;
    int currentGoal = 0; // goals reached in the selected world
    int goalCount = 0;   // distance goals of a world
    bool nextWorldUnlocked = false;
  };
  static bool IsLastPlanet(const Progress& p) { return p.selectedWorldId + 1 >= p.worldCount; }
  static bool IsLastPlanetGoal(const Progress& p) { return p.currentGoal >= p.goalCount; }

  // A perfect shot goes into orbit when forced, or when the world's goals are all done and the next world
  // exists and is still locked.
  static bool CanOrbitShot(bool forceOrbitShot, bool isPerfectShot, const Progress& p) {
    if (forceOrbitShot) return true;
    return isPerfectShot && !IsLastPlanet(p) && IsLastPlanetGoal(p) && !p.nextWorldUnlocked;
  }
};

class OrbitShot final {
public:
  // What the orbit moves. The ball pivot sits at the planet centre with the ball among its children; the camera
  // hangs on a rig whose parent turns the view around the planet.
  struct Rig {
    Engine::Transform* ballPivot = nullptr;
    Engine::Transform* ball = nullptr;
    Engine::Transform* cameraObject = nullptr; // the camera manager's object
    Engine::Render::Camera* camera = nullptr;  // its orthographic size widens
  };

  static constexpr float RiseTurn = -300; // degrees, clockwise
  static constexpr float RiseSeconds = 6;
  static constexpr float RiseHeight = 800; // added to the ball's world y, as its new local y
  static constexpr float WideView = 900;   // orthographic size that shows the orbit
  static constexpr float WideViewSeconds = 9;
  static constexpr float LapSeconds = 3.6f; // one full clockwise lap of the endless orbit
  static constexpr float SettleTurn = -18;  // the camera's last turn when the orbit settles
  static constexpr float SettleSeconds = 5;
  static constexpr float CentreSeconds = 1.5f; // the camera glides onto the planet centre

  // Starts the rise; `onRisen` runs when the 300-degree turn is done.
  void Rise(const Rig& rig, std::function<void()> onRisen);
  // The endless orbit after the rise.
  void CircleForever(const Rig& rig);
  // Ends the orbit: the ball pivot back to no turn, every tween on it and on the camera rig's parent killed.
  // The ball stays where the rise put it until the game is reset.
  void Stop(const Rig& rig);

  bool rising() const { return m_turn.IsActive(); }
  bool circling() const { return m_lap.IsActive(); }

private:
  static Engine::Transform* CameraRigParent(const Rig& rig);

  Engine::Tweening::Sequence m_turn;
  Engine::Tweening::Sequence m_rise;
  Engine::Tweening::Tween m_lap;
};

} // namespace Quillo

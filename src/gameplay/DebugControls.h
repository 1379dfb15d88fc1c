#pragma once
// The developer's shortcuts on the play screen: force the next drive to be the perfect game (the same strong
// drive whatever the upgrades, for trying holes), force it into the orbit shot, and unlock every golfer. They
// exist only in a run started with --debug: a normal run never builds them, so a player can never reach them.
namespace Engine {
class Scene;
}

namespace Quillo {

class GameManager;

struct DebugControls {
  // Builds the three buttons on a canvas of their own above everything and hands them to the game manager, which
  // connects them when it starts (call before the game manager's first frame).
  static void Build(Engine::Scene& scene, GameManager& gameManager);
};

} // namespace Quillo

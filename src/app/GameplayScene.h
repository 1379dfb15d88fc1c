#pragma once
// Builds the part of the main scene that plays golf: the golf camera on its pivot, the touch surface, the aim
// arrow's panel, the ball with its picture and trail, the surface materials, the best-distance marker, the
// feedback, the golfers of the catalogue (as prefabs), and the game manager that ties them together (it builds
// the planet of the selected world and the selected golfer itself when it starts). The main scene's screens
// attach to what this returns.
#include <string>

namespace Engine {
class Scene;
}

class AimArrow;
class Ball;
class CameraManager;
class FeedbackManager;

namespace MobileJoyPad {
class ShotArea;
}

namespace Quillo {

class GameManager;
class HighScoreFX;
struct GameContext;
namespace Feedback {
class SoundManager;
}

struct GameplaySceneOptions {
  // Particle effects and pictures cost time when nothing is drawn; the headless autoplay leaves them out.
  bool withEffects = true;
  // The developer's shortcuts (--debug only).
  bool debugControls = false;
};

struct GameplayScene {
  GameManager* gameManager = nullptr;
  Ball* ball = nullptr;
  FeedbackManager* feedback = nullptr;
  HighScoreFX* highScore = nullptr;
  AimArrow* arrow = nullptr;
  MobileJoyPad::ShotArea* shotArea = nullptr;
  CameraManager* camera = nullptr;
  Feedback::SoundManager* sounds = nullptr;
};

// The planets of the catalogue and the world's prefabs are registered on first use.
GameplayScene BuildGameplayScene(Engine::Scene& scene, const GameContext& context,
                                 const GameplaySceneOptions& options = {});

// The world a --world value names: a number is the id, text matches a world's planet names
// ("meadow" -> the world whose planets are planets/meadow_*); -1 when nothing matches.
int FindWorld(const GameContext& context, const std::string& world);

} // namespace Quillo

#pragma once
// A reusable shake of the object it sits on (normally the camera or its holder), or of any transform or
// camera handed to its routines: the position, the rotation about the view axis, or the camera's projection
// (a lens shift that moves the picture without moving the camera). The offsets follow smooth noise sampled
// at the game clock times the noise speed, so a shake pauses with the game, and the same seed and clock give
// the same shake on every run. A damping curve over the shake's life scales the magnitude.
//
// Bad requests are tamed rather than refused: a negative, infinite or not-a-number value becomes 0, a huge
// one is held to a ceiling, each reported once. With the player's reduced motion on, no shake moves anything.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "feedback/PerlinNoise.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class Transform;
namespace Render {
class Camera;
}
} // namespace Engine

namespace Quillo::Feedback {

class ScreenShake final : public Engine::Component {
public:
  // Ceilings of a request: a shake longer than this, faster, or wider is held at the ceiling.
  static constexpr float MaxDuration = 10.0f;
  static constexpr float MaxSpeed = 200.0f;
  static constexpr float MaxMagnitude = 20.0f; // world units (position), degrees (rotation)

  float duration = 2;
  float speed = 20;
  float magnitude = 2;
  std::optional<Engine::AnimationCurve> damper = DefaultDamper();
  bool testPosition = false;   // kept for the scene; not read
  bool shake = false;          // set it and the next frame starts a position shake with the fields above
  bool testProjection = false; // kept for the scene; not read
  std::uint32_t seed = 0;      // the noise lattice: another seed, another (equally repeatable) shake

  Engine::Vec3 originalPos{0, 0, 0};
  Engine::Vec3 originalRot{0, 0, 0};
  Engine::Render::Camera* mainCamera = nullptr;

  // Full at the start, about a third at 90% of the life, nothing at the end.
  static Engine::AnimationCurve DefaultDamper();

  void ShakePosition(float duration, float speed, float magnitude);
  void ShakeRotation(float duration, float speed, float magnitude);
  void ShakeAnimation(float duration, float speed, float magnitude) { ShakeRotation(duration, speed, magnitude); }
  void ShakeCameraProjection(float duration, float speed, float magnitude);
  // Stops every running shake of this component where it stands (nothing is restored).
  void StopShakes();
  bool shaking() const;

  // The routines behind the operations, for any transform or camera. Each step of the routine is one frame;
  // a destroyed target ends it quietly.
  Engine::Routine ShakePosition(Engine::Transform& transform, Engine::Vec3 originalPosition, float duration,
                                float speed, float magnitude, std::optional<Engine::AnimationCurve> damper);
  Engine::Routine ShakeRotation(Engine::Transform& transform, Engine::Vec3 originalRotation, float duration,
                                float speed, float magnitude, std::optional<Engine::AnimationCurve> damper);
  Engine::Routine ShakeRotationAnimation(Engine::Transform& transform, Engine::Vec3 originalRotation, float duration,
                                         float speed, float magnitude, std::optional<Engine::AnimationCurve> damper) {
    return ShakeRotation(transform, originalRotation, duration, speed, magnitude, std::move(damper));
  }
  Engine::Routine ShakeCameraProjection(Engine::Render::Camera& camera, float duration, float speed, float magnitude,
                                        std::optional<Engine::AnimationCurve> damper);

  // The offset a shake of this magnitude has at game time `t` (x, y, and z for rotation), each within about
  // ±magnitude/2; exposed so the tests and the effects can read the same noise.
  Engine::Vec3 Offset(double gameTime, float speed, float magnitude) const;

  // A request held to what the shake accepts (see the ceilings above); reported once when changed.
  struct Request {
    float duration, speed, magnitude;
  };
  static Request Clamp(float duration, float speed, float magnitude);

  void OnEnable() override;
  void Update() override;

private:
  void Track(Engine::RoutineHandle handle) { m_running.push_back(handle); }
  mutable PerlinNoise m_noise;
  mutable std::uint32_t m_noiseSeed = 0;
  std::vector<Engine::RoutineHandle> m_running;
};

} // namespace Quillo::Feedback

#pragma once
// The golf ball. The physics engine moves it and resolves its collisions; the ball adds what golf on a small
// planet needs: its own pull toward the planet centre (stronger high up, which brings big shots back), a
// rolling resistance that builds up while it rolls on level ground, the detection of rest, and its reaction to
// each kind of planet element (fairway, sand, water, obstacles, greens, holes, birds). It tells the game manager
// through its events, and owns the slow motion and the golden-ball look.
//
// Contacts: the physics layer reports a collision's relative velocity as the other body's velocity minus the
// ball's, both taken before the step's response. For the planet's still elements that is the ball's incoming
// velocity reversed, so -r is the velocity the ball arrived with: water keeps it (the ball dives in rather
// than bouncing off the surface) and a broken obstacle lets the ball go on at 80 % of it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Tween.h"
#include "world/WorldElement.h"

#include <array>

class FeedbackManager;
class GreenMesh;

namespace Engine {
namespace Audio {
class AudioSource;
}
namespace Physics {
class Rigidbody2D;
class Collider2D;
} // namespace Physics
namespace Render {
class Camera;
class SpriteRenderer;
class TrailRenderer;
} // namespace Render
} // namespace Engine

namespace Quillo {
struct GameContext;
}

class Ball final : public Engine::Component {
public:
  using ElementType = WorldElement::WorldElementType;
  // How far under the surface a ball in play counts as lost through the ground (ponds are shallower).
  static constexpr float LostDepth = 4.0f;
  // The ball's collider as the scene builds it.
  static constexpr float Radius = 0.1f;

  // Designer values and scene references.
  Engine::Render::TrailRenderer* m_trailRenderer = nullptr;
  Engine::Render::SpriteRenderer* m_renderer = nullptr;
  FeedbackManager* feedback = nullptr;
  Engine::Physics::Rigidbody2D* rigidbody = nullptr;
  Engine::Physics::Collider2D* collider = nullptr;
  float m_sizePerHeight = 0.004f;
  float m_minHeightForSizeUpdate = 2.0f;
  float m_stopOnGreenVelocity = 10;
  Engine::Audio::AudioSource *m_hitGrassSound = nullptr, *m_hitWaterSound = nullptr, *m_hitBirdSound = nullptr,
                             *m_hitObstacleSound = nullptr, *m_enterHoleSound = nullptr,
                             *m_explodeObstacleSound = nullptr;
  const Quillo::GameContext* m_context = nullptr;

  bool isPlayingOrbitShot = false;

  Engine::Event<> onStop;
  Engine::Event<GreenMesh*> onGreen;
  Engine::Event<float> onStopInHole;
  Engine::Event<ElementType> onLand;

  // --- Operations ---
  void Play(bool isPerfect);
  void ResetBall();
  void Stop();
  void StopInGreen();
  void StopInWater();
  void StopInHole();
  // Moves the trail to the ball and turns it by `degrees` about z.
  void SetTrailRotation(float degrees);
  void PlaySlowMotion();
  void ChangeColor();
  void Setup(float planetRadius) { m_planetRadius = planetRadius; }
  void SetGravityCenter(Engine::Vec2 gravityCenter) { m_gravityCenter = gravityCenter; }
  // Draws the ball `scale` times its size, resting on the ground as it did (a green framed whole would shrink
  // it to a few pixels); 1 draws it as it is. Only the picture changes, never the ball's collider.
  void SetPictureScale(float scale) { m_pictureScale = scale; }
  float pictureScale() const { return m_pictureScale; }
  // The hole the ball fell into this game (null before): its picture is seen dropping into that cup.
  const Engine::Transform* holeEntered() const { return m_holeEntered; }
  // Where the ball's picture ends up in the cup, in the hole's own frame.
  static constexpr Engine::Vec2 InCup{0.0f, 0.0f};
  static constexpr float DropSeconds = 0.35f;

  // --- Properties ---
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool use) { m_useGravity = use; }
  float height() const;
  bool isInWater() const { return m_isInWater; }
  bool isOnGreen() const { return m_isOnGreen; }
  bool wasOnGreen() const { return m_wasOnGreen; }
  bool playing() const { return m_playing; }
  bool isPerfect() const { return m_isPerfect; }
  float stopedTimer() const { return m_stopedTimer; }
  Engine::Vec2 up() const { return m_up; }
  Engine::Vec2 gravityCenter() const { return m_gravityCenter; }
  float planetRadius() const { return m_planetRadius; }
  GreenMesh* green() const;

  // --- Engine hooks ---
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnCollisionEnter2D(const Engine::Physics::Collision2D& collision) override;
  void OnTriggerEnter2D(Engine::Physics::Collider2D& other) override;

private:
  void UpdatePictureSize();
  void Snap(const Engine::Physics::Collision2D& collision);
  void StopInGreenOr(void (Ball::*otherwise)());
  bool VibrationOn() const;
  float DestroySqrSpeed() const;
  bool UseNewFXs() const;
  static void PlaySound(Engine::Audio::AudioSource* source);

  bool m_playing = false;
  bool m_isInWater = false;
  bool m_isOnGreen = false;
  bool m_wasOnGreen = false;
  bool m_isPerfect = false;
  bool m_useGravity = true;
  Engine::Vec2 m_gravityCenter{0, 0};
  Engine::Vec2 m_up{0, 0};
  float m_planetRadius = 0;
  float m_touchGreenTime = 0;
  Engine::Ref<GreenMesh> m_green;
  std::array<Engine::Physics::ContactPoint2D, 10> landContact{};
  float m_baseAngularDrag = 0.05f;
  Engine::Vec3 m_baseScale{1, 1, 1};
  Engine::Render::Camera* m_mainCamera = nullptr;
  Engine::Tweening::Tween m_timeScaleTween, m_fixedTimeScaleTween;
  Engine::Tweening::Tween m_timeScaleDip, m_fixedTimeScaleDip;
  float m_stopedTimer = 0;
  float m_pictureScale = 1;
  Engine::Transform* m_holeEntered = nullptr;
  float m_dropStart = 0;
  float m_dropScale = 1;
  Engine::Vec3 m_dropFrom{0, 0, 0};
};

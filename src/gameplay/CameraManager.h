#pragma once
// The golf camera. It hangs on a pivot at the planet centre: turning the pivot turns the whole view around the
// planet, so the ball stays near the top of the screen while it travels; the camera's height on the pivot and
// its zoom follow the ball's height, so a high shot stays in view. During a perfect swing it briefly pulls in
// and lifts, on a green it frames the whole green, and during the orbit shot the game manager takes it over.
//
// All smoothing happens in the physics step with fixed per-step factors, so the camera moves the same way at
// any frame rate and in a headless run. It runs after every other object's step work, so it turns toward where
// the game manager has just put the ball's angle, not where it was a step before: a fast, low ball near the
// edge of the view stays in it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace Engine {
class Transform;
namespace Render {
class Camera;
}
} // namespace Engine

class CameraManager final : public Engine::Component {
public:
  // Scene references and designer values.
  Engine::Render::Camera* m_camera = nullptr; // the camera on this object, else the main camera
  // The ball's height above the ground (the scene wires it to the ball).
  std::function<float()> m_ballHeight;
  Engine::Transform* m_cameraPivot = nullptr; // at the planet centre
  bool canZoom = true;
  float m_zoomSpeed = 0.9f;
  float m_minOrthographicSize = 5;
  float m_maxOrthographicSize = 15;
  float m_minHeightForDezoom = 5;
  float m_ortographicSizePerHeight = 0.4f;
  bool canMove = true;
  bool m_followBall = true;
  float m_translationSpeed = 0.1f;
  float m_rotationSpeed = 0.12f;
  float m_cameraHeightStart = 500;
  float m_cameraHeightGame = 498;

  // --- Operations ---
  void StartGame();
  void SetTargetAngle(float angle);
  void ResetGame();
  void SetStartView();
  void SetPerfectZoomDelta(float delta, float duration);
  void SetPerfectYDelta(float delta, float duration);
  void SetZoomDelta(float value) { m_targetPerfectZoomDelta = value; }
  void SetYDelta(float value) { m_targetPerfectYDelta = value; }
  void SetGreenView(Engine::Vec2 position, float angle, float width);
  // The ball has dropped into a hole at `angle`: the view stops following, turns to the hole and centres it
  // across the screen at the zoom it has, so the cup and the whole flag beside it are in view.
  void SetHoleView(float angle);
  void StopFollowingBall();
  void StartFollowingBall();
  void ComputeCameraZoom();
  void ComputeCameraPosition();

  // --- Properties ---
  float targetOrthographicSize() const { return m_targetOrthographicSize; }
  void SetTargetOrthographicSize(float size) { m_targetOrthographicSize = size; }
  float targetAngle() const { return m_targetAngle; }
  void SetTargetAngleValue(float angle) { m_targetAngle = angle; }
  float currentAngle() const { return m_currentAngle; }
  void SetCurrentAngle(float angle) { m_currentAngle = angle; }
  bool followBall() const { return m_followBall; }
  float cameraHeight() const { return m_cameraHeight; }
  float ballStartHeight() const { return m_ballStartHeight; }
  Engine::Vec3 targetPosition() const { return m_targetPosition; }
  float perfectZoomDelta() const { return m_targetPerfectZoomDelta; }
  float perfectYDelta() const { return m_targetPerfectYDelta; }
  float zoomSpeed() const { return m_zoomSpeed; }
  float translationSpeed() const { return m_translationSpeed; }

  // --- Engine hooks ---
  void Awake() override;
  void Start() override;
  void OnEnable() override;

  // One physics step of smoothing (the manager runs it itself after every step's FixedUpdates).
  void Step();

private:
  float BallHeight() const { return m_ballHeight ? m_ballHeight() : 0.0f; }
  Engine::Routine StartViewAfterDelay();
  Engine::Routine EveryPhysicsStep();

  float m_baseZoomSpeed = 0.9f;
  float m_baseTranslationSpeed = 0.1f;
  float m_ballStartHeight = 0;
  float m_targetPerfectZoomDelta = 0;
  float m_targetPerfectYDelta = 0;
  float m_cameraHeight = 500;
  float m_targetOrthographicSize = 5;
  Engine::Vec3 m_targetPosition{0, 0, 0};
  float m_targetAngle = 0;
  float m_currentAngle = 0;
  Engine::RoutineHandle m_startView{};
  Engine::RoutineHandle m_stepper{};
  Engine::Tweening::Tween m_zoomTween, m_yTween;
};

#include "gameplay/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace {
float Factor(float speed) { return std::clamp(speed, 0.0f, 1.0f); }
} // namespace

void CameraManager::Awake() {
  if (!m_camera) m_camera = GetComponent<Engine::Render::Camera>();
  if (!m_camera) m_camera = Engine::Render::Camera::main();
}

void CameraManager::Start() {
  // The speeds as the scene designed them (set after the component was added, so not in Awake).
  m_baseTranslationSpeed = m_translationSpeed;
  m_baseZoomSpeed = m_zoomSpeed;
  ComputeCameraZoom();
  if (m_camera) m_camera->orthographicSize = m_targetOrthographicSize;
  m_cameraHeight = m_cameraHeightStart;
  m_ballStartHeight = BallHeight();
}

void CameraManager::ComputeCameraPosition() {
  // The camera rises half as fast as the ball and runs ahead of it by half the height; a ball below its
  // start (in a bunker or a pond) does not pull the camera down.
  const float h = std::max(BallHeight(), m_ballStartHeight);
  const float z = transform().localPosition().z;
  m_targetPosition = {0.5f * h - 1.7f, m_cameraHeight + 0.5f * h + m_targetPerfectYDelta, z};
}

void CameraManager::ComputeCameraZoom() {
  const float extra = std::max(0.0f, (BallHeight() - m_ballStartHeight) * 1.1f - m_minHeightForDezoom);
  m_targetOrthographicSize =
      m_targetPerfectZoomDelta + std::clamp(m_minOrthographicSize + m_ortographicSizePerHeight * extra,
                                            m_minOrthographicSize, m_maxOrthographicSize);
}

void CameraManager::OnEnable() {
  // Deactivating the object stops its routines; the stepping starts again with it.
  m_stepper = StartRoutine(EveryPhysicsStep());
}

Engine::Routine CameraManager::EveryPhysicsStep() {
  for (;;) {
    co_await Engine::WaitForFixedUpdate();
    Step();
  }
}

void CameraManager::Step() {
  if (canMove) {
    if (m_followBall) ComputeCameraPosition();
    m_currentAngle += (m_targetAngle - m_currentAngle) * Factor(m_rotationSpeed);
    if (m_cameraPivot) m_cameraPivot->SetRotationZ(m_currentAngle);
    const Engine::Vec3 p = transform().localPosition();
    transform().SetLocalPosition(p + (m_targetPosition - p) * Factor(m_translationSpeed));
  }
  if (canZoom) {
    if (m_followBall) ComputeCameraZoom();
    if (m_camera)
      m_camera->orthographicSize += (m_targetOrthographicSize - m_camera->orthographicSize) * Factor(m_zoomSpeed);
  }
}

void CameraManager::StartGame() {
  m_followBall = true;
  m_cameraHeight = m_cameraHeightGame;
}

void CameraManager::SetTargetAngle(float angle) {
  if (m_followBall) m_targetAngle = angle;
}

void CameraManager::ResetGame() {
  // Glide back to the top of the planet at the closest zoom; SetStartView lets it follow the ball again.
  m_followBall = false;
  m_targetAngle = 0;
  m_zoomSpeed = m_baseZoomSpeed;
  m_translationSpeed = m_baseTranslationSpeed;
  m_cameraHeight = m_cameraHeightStart;
  m_targetOrthographicSize = m_minOrthographicSize;
  m_zoomTween.Kill();
  m_yTween.Kill();
  m_targetPerfectZoomDelta = 0;
  m_targetPerfectYDelta = 0;
}

void CameraManager::SetStartView() {
  if (m_startView) StopRoutine(m_startView);
  m_startView = StartRoutine(StartViewAfterDelay());
}

Engine::Routine CameraManager::StartViewAfterDelay() {
  co_await Engine::WaitForSeconds(0.2);
  m_followBall = true;
  m_startView = {};
}

void CameraManager::SetPerfectZoomDelta(float delta, float duration) {
  m_zoomTween.Kill();
  m_targetPerfectZoomDelta = 0;
  m_zoomTween =
      Engine::Tweening::Tween::To(
          this, [this] { return m_targetPerfectZoomDelta; }, [this](float v) { SetZoomDelta(v); }, delta, duration)
          .SetEase(Engine::Tweening::Ease::OutQuad);
}

void CameraManager::SetPerfectYDelta(float delta, float duration) {
  m_yTween.Kill();
  m_yTween = Engine::Tweening::Tween::To(
                 this, [this] { return m_targetPerfectYDelta; }, [this](float v) { SetYDelta(v); }, delta, duration)
                 .SetEase(Engine::Tweening::Ease::OutQuad);
}

void CameraManager::SetGreenView(Engine::Vec2 /*position*/, float angle, float width) {
  // A slower, softer move that frames the whole green: its chord and a tenth more across the screen.
  m_zoomSpeed *= 0.3f;
  m_translationSpeed *= 0.1f;
  m_followBall = false;
  m_targetPosition = {0, m_cameraHeight + 2, transform().localPosition().z};
  m_targetAngle = angle;
  const float pixelW = m_camera ? static_cast<float>(m_camera->pixelWidth()) : 9.0f;
  const float pixelH = m_camera ? static_cast<float>(m_camera->pixelHeight()) : 16.0f;
  m_targetOrthographicSize = 1.1f * (width * 0.5f * (pixelH / pixelW));
}

void CameraManager::SetHoleView(float angle) {
  m_followBall = false;
  m_targetAngle = angle;
  m_targetPosition.x = 0;
  m_targetPosition.z = transform().localPosition().z;
}

void CameraManager::StopFollowingBall() {
  canMove = false;
  canZoom = false;
}

void CameraManager::StartFollowingBall() {
  canMove = true;
  canZoom = true;
}

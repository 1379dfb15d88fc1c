/*
 * Plays the orbit shot as tweens in three stages. Rise winds the ball's pivot and the camera's rig
 * around the planet and reports through its callback, CircleForever starts the endless lap, and
 * Stop kills the tweens through the kept handles and by target. Missing rig parts are skipped.
 */
#include "gameplay/OrbitShot.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;
using Engine::Tweening::Sequence;
using Engine::Tweening::Tween;

namespace Quillo {

// Null when there is no camera object or it has no parent; callers then leave out the view's turn.
Engine::Transform* OrbitShot::CameraRigParent(const Rig& rig) {
  return rig.cameraObject ? rig.cameraObject->parent() : nullptr;
}

void OrbitShot::Rise(const Rig& rig, std::function<void()> onRisen) {
  // Everything starts together: the turn around the planet, the climb and the widening view.
  m_turn = Sequence::Create();
  if (rig.ballPivot)
    m_turn.Insert(0, Tween::Rotate(*rig.ballPivot, RiseTurn, RiseSeconds).SetRelative().SetEase(Ease::InSine));
  if (Engine::Transform* cameraRig = CameraRigParent(rig))
    m_turn.Insert(0, Tween::Rotate(*cameraRig, RiseTurn, RiseSeconds).SetRelative().SetEase(Ease::InSine));
  if (onRisen) m_turn.OnComplete(std::move(onRisen));

  // Kept apart from m_turn because the view widens for 9 seconds while the turn takes 6: onRisen
  // runs with the widening still under way.
  m_rise = Sequence::Create();
  if (rig.ball)
    m_rise.Insert(0,
                  Tween::LocalMoveY(*rig.ball, rig.ball->position().y + RiseHeight, RiseSeconds).SetEase(Ease::InSine));
  if (rig.camera)
    m_rise.Insert(0,
                  Tween::To(rig.camera, rig.camera->orthographicSize, WideView, WideViewSeconds).SetEase(Ease::InSine));
}

void OrbitShot::CircleForever(const Rig& rig) {
  if (rig.ballPivot)
    m_lap = Tween::Rotate(*rig.ballPivot, -360, LapSeconds)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Incremental);
  // No handle is kept for this turn, so Stop has to find it by its target.
  if (Engine::Transform* cameraRig = CameraRigParent(rig))
    Tween::Rotate(*cameraRig, SettleTurn, SettleSeconds).SetRelative().SetEase(Ease::OutSine);
  if (rig.cameraObject) {
    Tween::LocalMoveX(*rig.cameraObject, 0, CentreSeconds).SetEase(Ease::InOutQuad);
    Tween::LocalMoveY(*rig.cameraObject, 0, CentreSeconds).SetEase(Ease::InOutQuad);
  }
}

void OrbitShot::Stop(const Rig& rig) {
  if (rig.ballPivot) {
    // Killed before the reset, or a live tween could turn the pivot away from zero again.
    Tween::KillByTarget(*rig.ballPivot);
    rig.ballPivot->SetLocalEulerAngles({0, 0, 0});
  }
  if (Engine::Transform* cameraRig = CameraRigParent(rig)) Tween::KillByTarget(*cameraRig);
  m_turn.Kill();
  m_rise.Kill();
  m_lap.Kill();
}

} // namespace Quillo

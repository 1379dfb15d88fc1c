/*
 * Eases the object toward the ball's position plus the stored offset, a share of the gap per
 * frame, while its own z stays as it is.
 */
#include "gameplay/BallFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "gameplay/Ball.h"

#include <algorithm>

void BallFollower::Start() {
  if (!ballToFollow) ballToFollow = Engine::Ref<Ball>(gameObject().scene().FindObjectOfType<Ball>());
  if (!ballToFollow) {
    Engine::Log::Warn("camera", "BallFollower: No Ball found in the scene!");
    return;
  }
  ResetOffset();
  targetPosition = transform().position();
}

void BallFollower::ResetOffset() {
  if (ballToFollow) startingOffset = transform().position() - ballToFollow->transform().position();
}

void BallFollower::SetBallToFollow(Ball* ball) {
  ballToFollow = Engine::Ref<Ball>(ball);
  if (ballToFollow) ResetOffset();
}

void BallFollower::Update() {
  if (!ballToFollow) return;
  const Engine::Vec3 own = transform().position();
  targetPosition = ballToFollow->transform().position() + startingOffset;
  targetPosition.z = own.z;
  isFollowing = true;
  // The clamp stops a long frame from overshooting: at speed 5 a 0.02 s frame covers a tenth of
  // the gap, and from 0.2 s up the object lands on the target.
  const float t = std::clamp(followSpeed * app().time().deltaTime(), 0.0f, 1.0f);
  transform().SetPosition(own + (targetPosition - own) * t);
}

#pragma once
// Keeps an object at a fixed offset from the ball, gliding after it (a marker, a light, a particle emitter
// that should ride along without being the ball's child and turning with it).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Ball;

class BallFollower final : public Engine::Component {
public:
  Engine::Ref<Ball> ballToFollow; // the scene's ball when left empty
  float followSpeed = 5;
  bool followOnlyWhenMoving = true;
  float minVelocityThreshold = 0.1f;
  Engine::Vec3 startingOffset{0, 0, 0};
  Engine::Vec3 targetPosition{0, 0, 0};
  bool isFollowing = false;

  // Follows `ball` from now on, keeping the offset it has from it now.
  void SetBallToFollow(Ball* ball);
  // Keeps the offset the object has from the ball now.
  void ResetOffset();

  void Start() override;
  void Update() override;
};

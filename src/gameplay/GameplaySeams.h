#pragma once
// The pieces of a drive that the game manager talks to but does not own: the aim arrow on the main panel and
// the golfer. Each is the handful of calls the drive makes. The rigged golfer is reached through an adapter;
// where a golfer has no rig, and until the main panel exists, the scene uses the stand-ins of StandIns.h.
#include "engine/core/Event.h"

namespace Engine {
class Transform;
}

namespace Quillo {

// The aim arrow that swings between 0 and 60 degrees before a drive.
class IAimArrow {
public:
  virtual ~IAimArrow() = default;
  // Freezes the arrow where it is.
  virtual void StopArrow() = 0;
  // The arrow's angle in degrees.
  virtual float GetShotAngle() const = 0;
};

// The golfer standing at the tee, as the drive and the putts use it. Every swing ends in the golfer's class-wide
// strike (Golfer::onShoot), which launches the ball or the putt.
class IGolfer {
public:
  virtual ~IGolfer() = default;
  virtual void PlayShootAnimation() = 0;
  virtual void PlayPerfectShootAnimation() = 0;
  virtual void PlayPuttAnimation() = 0;
  // The golfer appears beside the ball on a green.
  virtual void FadeIn() = 0;
  // A swing is still playing (it ignores another until it is back in its stance).
  virtual bool IsSwinging() const = 0;
  // The club and the ball moments of the perfect swing; they belong to this golfer and go with it (null once
  // it is gone).
  virtual Engine::Event<>* onPreparePerfectClub() = 0;
  virtual Engine::Event<>* onPreparePerfectBall() = 0;
  // The speed of the perfect swing (1 its own pace); the orbit shot slows it down at the club's blast. A golfer
  // without the parameter keeps its pace.
  virtual float GetPerfectShotSpeed() const { return 1; }
  virtual void SetPerfectShotSpeed(float) {}
  // The club the orbit's club effects ride on, when the golfer has one.
  virtual Engine::Transform* club() const { return nullptr; }
};

} // namespace Quillo

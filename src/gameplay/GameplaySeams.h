#pragma once
// The pieces of a drive that the game manager talks to but does not own yet: the aim arrow on the main panel
// and the golfer. Each is the handful of calls the drive makes; the main panel and the golfer implement them.
// Until those exist the scene uses the stand-ins of StandIns.h.
#include "engine/core/Event.h"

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

// The golfer standing at the tee. Its swing animations end in a strike, raised as GolferEvents::onShoot.
class IGolfer {
public:
  virtual ~IGolfer() = default;
  virtual void PlayShootAnimation() = 0;
  virtual void PlayPerfectShootAnimation() = 0;
};

// The golfer's class-wide events, fired by its swing at fixed moments: the woosh of the club, the glow of the
// club and of the ball on a perfect swing, and the strike that launches the ball.
struct GolferEvents {
  static Engine::Event<>& onShoot();
  static Engine::Event<>& onStartWoosh();
  static Engine::Event<>& onPreparePerfectClub();
  static Engine::Event<>& onPreparePerfectBall();
};

} // namespace Quillo

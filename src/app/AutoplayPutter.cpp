#include "app/AutoplayPutter.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

using Engine::Vec2;

namespace Quillo {

bool AutoplayPutter::LandingX(Vec2 drag, float y, const PuttPredictor::Setup& setup, int maxSteps, float& x) {
  // The same flight the trajectory preview draws, followed until it comes down through the height.
  Vec2 u = PuttPredictor::ClampDrag(drag) * (setup.greenShotPower * setup.targetOrthographicSize / 5.0f);
  Vec2 p{0, 0};
  const float dt = setup.fixedDeltaTime;
  for (int step = 0; step < maxSteps; ++step) {
    const Vec2 before = p;
    u += setup.gravity * dt;
    p += u * dt;
    if (u.y < 0 && before.y >= y && p.y < y) {
      const float t = (before.y - y) / (before.y - p.y);
      x = before.x + (p.x - before.x) * t;
      return true;
    }
  }
  return false;
}

AutoplayPutter::Plan AutoplayPutter::Choose(Vec2 hole, const PuttPredictor::Setup& setup, Engine::Random& random) const {
  Plan plan;
  const float direction = hole.x >= 0 ? 1.0f : -1.0f;
  plan.chipDegrees = random.Range(minChipDegrees, maxChipDegrees);
  const float a = plan.chipDegrees * Engine::Deg2Rad;
  const Vec2 along{direction * std::cos(a), std::sin(a)};
  const float aimX = hole.x * (1.0f - shortOfHole);
  const int maxSteps = 60 * 10;

  // The landing point moves away from the ball as the drag grows: halve the interval until it lands on the aim.
  float lo = 0, hi = PuttPredictor::MaxDrag;
  float reach = 0;
  if (!LandingX(along * hi, hole.y, setup, maxSteps, reach) || std::abs(reach) < std::abs(aimX)) {
    lo = hi; // out of reach: the strongest putt
  } else {
    for (int i = 0; i < 40; ++i) {
      const float mid = 0.5f * (lo + hi);
      float x = 0;
      if (LandingX(along * mid, hole.y, setup, maxSteps, x) && std::abs(x) >= std::abs(aimX))
        hi = mid;
      else
        lo = mid;
    }
    lo = 0.5f * (lo + hi);
  }
  plan.exactLength = lo;

  const float length = std::clamp(lo * (1.0f + random.Range(-lengthError, lengthError)), 0.0f, PuttPredictor::MaxDrag);
  const float off = (plan.chipDegrees + random.Range(-angleErrorDegrees, angleErrorDegrees)) * Engine::Deg2Rad;
  plan.drag = Vec2{direction * std::cos(off), std::sin(off)} * length;
  return plan;
}

} // namespace Quillo

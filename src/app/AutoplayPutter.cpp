#include "app/AutoplayPutter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "engine/runtime/Application.h"
#include "gameplay/Ball.h"
#include "gameplay/GameManager.h"
#include "gameplay/GreenPlay.h"
#include "world/GreenMesh.h"

#include <algorithm>
#include <cmath>

using Engine::Vec2;

namespace Quillo {

// A height above the ball is met on the way down, so a flight whose peak stays below y returns
// false and leaves x unset.
bool AutoplayPutter::LandingX(Vec2 drag, float y, const PuttPredictor::Setup& setup, int maxSteps, float& x) {
  // The same flight the trajectory preview draws, followed until it comes down through the height.
  Vec2 u = PuttPredictor::ClampDrag(drag) * (setup.greenShotPower * setup.targetOrthographicSize / 5.0f);
  Vec2 p{0, 0};
  const float dt = setup.fixedDeltaTime;
  for (int step = 0; step < maxSteps; ++step) {
    const Vec2 before = p;
    // Velocity changes before position; swapping the two lines would shift every landing point
    // away from the previewed one.
    u += setup.gravity * dt;
    p += u * dt;
    if (u.y < 0 && before.y >= y && p.y < y) {
      // Interpolates inside the step: falling from 0.3 to -0.1 through y = 0 gives t = 0.75. The
      // divisor is above zero because before.y >= y > p.y.
      const float t = (before.y - y) / (before.y - p.y);
      x = before.x + (p.x - before.x) * t;
      return true;
    }
  }
  return false;
}

AutoplayPutter::Plan AutoplayPutter::Choose(Vec2 hole, const PuttPredictor::Setup& setup,
                                            Engine::Random& random) const {
  // Each plan takes three draws in a fixed order: chip, length error, angle error. Reordering them
  // changes the putts a seed produces.
  Plan plan;
  const float direction = hole.x >= 0 ? 1.0f : -1.0f;
  plan.chipDegrees = random.Range(minChipDegrees, maxChipDegrees);
  const float a = plan.chipDegrees * Engine::Deg2Rad;
  const Vec2 along{direction * std::cos(a), std::sin(a)};
  // With shortOfHole at 0.15, a hole 10 units away is aimed at 8.5.
  const float aimX = hole.x * (1.0f - shortOfHole);
  const int maxSteps = 60 * 10;

  // The landing point moves away from the ball as the drag grows: halve the interval until it lands on the aim.
  float lo = 0, hi = PuttPredictor::MaxDrag;
  float reach = 0;
  if (!LandingX(along * hi, hole.y, setup, maxSteps, reach) || std::abs(reach) < std::abs(aimX)) {
    lo = hi; // out of reach: the strongest putt
  } else {
    // hi is a length that reaches the aim and lo one that falls short. A flight that never comes
    // down through the hole's height counts as short, so the search lengthens it.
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

  // An exact length of 0.2 with an error share of 0.7 ends up between 0.06 and 0.34, before the
  // clamp.
  const float length = std::clamp(lo * (1.0f + random.Range(-lengthError, lengthError)), 0.0f, PuttPredictor::MaxDrag);
  const float off = (plan.chipDegrees + random.Range(-angleErrorDegrees, angleErrorDegrees)) * Engine::Deg2Rad;
  plan.drag = Vec2{direction * std::cos(off), std::sin(off)} * length;
  return plan;
}

// --- the player on the green ------------------------------------------------------------------------------

void AutoplayGreen::Begin() {
  m_phase = Phase::WaitArmed;
  m_frames = 0;
  m_putts = 0;
  m_rested = false;
}

void AutoplayGreen::Touch(Engine::Application& app, int kind, Vec2 at) {
  Engine::PointerEvent e;
  e.kind = static_cast<Engine::PointerEvent::Kind>(kind);
  e.fingerId = 0;
  e.position = at;
  app.input().QueuePointer(e);
}

void AutoplayGreen::Update(Engine::Application& app, GameManager& gm, const Ball& ball, Engine::Random& random) {
  ++m_frames;
  const float w = static_cast<float>(app.screenWidth()), h = static_cast<float>(app.screenHeight());
  switch (m_phase) {
  case Phase::Idle:
    break;
  case Phase::WaitArmed: {
    if (m_frames < m_settings.settleFrames || !gm.puttArmed()) break;
    const GreenMesh* green = ball.green();
    if (!green || !green->m_hole || !ball.rigidbody) {
      Engine::Log::Info("autoplay", "a green without a hole: giving up");
      if (m_settings.onDecision) m_settings.onDecision('g');
      gm.StopGame();
      m_phase = Phase::Idle;
      break;
    }
    const Engine::Vec3 hole = green->m_hole->position();
    const Vec2 offset = GreenPlay::ToFrame(Vec2(hole.x, hole.y) - ball.rigidbody->position(), gm.puttFrameAngle());
    m_drag = putter.Choose(offset, gm.PuttSetup(), random).drag;
    // The finger touches down a little below the middle of the screen and pulls back from the ball.
    m_start = {w * 0.5f, h * 0.55f};
    Touch(app, static_cast<int>(Engine::PointerEvent::Kind::Down), m_start);
    m_frames = 0;
    m_phase = Phase::Dragging;
    break;
  }
  case Phase::Dragging: {
    const float t =
        std::min(1.0f, static_cast<float>(m_frames) / static_cast<float>(std::max(1, m_settings.dragFrames)));
    Touch(app, static_cast<int>(Engine::PointerEvent::Kind::Move), m_start + Vec2(-m_drag.x * w * t, m_drag.y * h * t));
    if (t >= 1.0f) {
      m_frames = 0;
      m_phase = Phase::Holding;
    }
    break;
  }
  case Phase::Holding:
    if (m_frames < m_settings.holdFrames) break;
    Touch(app, static_cast<int>(Engine::PointerEvent::Kind::Up), m_start + Vec2(-m_drag.x * w, m_drag.y * h));
    ++m_putts;
    m_rested = false;
    m_phase = Phase::WaitResult;
    break;
  case Phase::WaitResult:
    if (!m_rested) break; // a holed putt ends the game; the autoplay sees it there
    if (m_putts >= m_settings.tries) {
      if (m_settings.decide) {
        if (!m_settings.decide('g')) break; // asked again next frame
      } else {
        if (m_settings.onDecision) m_settings.onDecision('g');
        gm.StopGame(); // the player gives up and takes the distance
      }
      m_rested = false;
      m_phase = Phase::Idle;
      break;
    }
    if (m_settings.decide) {
      if (!m_settings.decide('c')) break;
    } else {
      if (m_settings.onDecision) m_settings.onDecision('c');
      gm.OneMoreChance();
    }
    m_rested = false;
    m_frames = 0;
    m_phase = Phase::WaitArmed;
    break;
  }
}

} // namespace Quillo

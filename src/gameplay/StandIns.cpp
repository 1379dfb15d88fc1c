/*
 * Timed substitutes for the aim arrow and the golfer. The arrow stores only a phase that wraps at
 * 120 and turns it into an angle when asked; the golfer plays its drives and putts through one
 * coroutine, which waits between its events and ends with the strike.
 */
#include "gameplay/StandIns.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "gameplay/Golfer.h"

#include <cmath>

namespace Quillo {

// --- arrow ------------------------------------------------------------------------------------------------

float StandInArrow::AngleAt(double phase) {
  // There and back is 120 of phase: 90 is on the way back and reads 120 - 90 = 30.
  const double p = std::fmod(phase, 120.0);
  return static_cast<float>(p <= 60.0 ? p : 120.0 - p);
}

float StandInArrow::GetShotAngle() const { return AngleAt(m_phase); }

float StandInArrow::AngleIn(double seconds) const { return AngleAt(m_phase + seconds * m_degreesPerSecond); }

void StandInArrow::Update() {
  if (m_swinging)
    m_phase = std::fmod(m_phase + app().time().deltaTime() * static_cast<double>(m_degreesPerSecond), 120.0);
}

// --- golfer -----------------------------------------------------------------------------------------------

void StandInGolfer::PlayShootAnimation() { StartRoutine(Swing(false)); }
void StandInGolfer::PlayPerfectShootAnimation() { StartRoutine(Swing(true)); }
void StandInGolfer::PlayPuttAnimation() { StartRoutine(Swing(false)); }

Engine::Routine StandInGolfer::Swing(bool perfect) {
  ++m_swings;
  m_swinging = true;
  // The perfect swing's moments in the rigged golfer's order: club, ball, then the strike.
  if (perfect) m_onPreparePerfectClub.Raise();
  co_await Engine::WaitForSeconds(m_swingSeconds);
  if (perfect) m_onPreparePerfectBall.Raise();
  Golfer::onStartWoosh().Raise();
  co_await Engine::WaitForSeconds(m_strikeSeconds);
  // Cleared before the strike is raised, so a listener that asks IsSwinging during the event
  // already hears false.
  m_swinging = false;
  Golfer::onShoot().Raise();
}

} // namespace Quillo

#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

void Time::BeginFrame(double realSeconds) {
  double clamped = std::clamp(realSeconds, 0.0, static_cast<double>(maximumDeltaTime));
  std::int64_t unscaledNs = ToNs(clamped);
  std::int64_t scaledNs = ToNs(clamped * std::max(0.0f, timeScale));
  m_unscaledDeltaTime = static_cast<float>(clamped);
  m_deltaTime = static_cast<float>(clamped * std::max(0.0f, timeScale));
  m_deltaNs = scaledNs;
  m_unscaledTimeNs += unscaledNs;
  m_timeNs += scaledNs;
  m_accumulatorNs += scaledNs;
  ++m_frameCount;
}

int Time::TakeFixedSteps() {
  std::int64_t stepNs = std::max<std::int64_t>(1, ToNs(fixedDeltaTime));
  // A step is taken once the accumulator holds it, within the rounding tolerance.
  std::int64_t steps = (m_accumulatorNs + WaitToleranceNs) / stepNs;
  if (steps <= 0) return 0;
  if (steps > maxFixedStepsPerFrame) {
    m_droppedSteps += steps - maxFixedStepsPerFrame;
    m_accumulatorNs = 0; // never spiral: what cannot be simulated this frame is dropped
    return maxFixedStepsPerFrame;
  }
  m_accumulatorNs -= steps * stepNs;
  if (m_accumulatorNs < 0) m_accumulatorNs = 0;
  return static_cast<int>(steps);
}

void Time::BeginFixedStep() { m_inFixedStep = true; }

void Time::EndFixedStep() {
  m_inFixedStep = false;
  m_fixedTimeNs += ToNs(fixedDeltaTime);
  ++m_fixedStepCount;
}

} // namespace Engine

#pragma once
// The clocks of one application. Elapsed time is kept in integer nanoseconds so that timed waits do not
// drift: at 60 frames a second a 0.25 s wait resumes after exactly 15 frames.
#include <cstdint>

namespace Engine {

class Time final {
public:
  static constexpr std::int64_t NsPerSecond = 1'000'000'000;
  // A wait counts as done when it is this close to its target (absorbs the rounding of 1/60 s to ns).
  static constexpr std::int64_t WaitToleranceNs = 1'000;
  static std::int64_t ToNs(double seconds) {
    return static_cast<std::int64_t>(seconds * NsPerSecond + (seconds >= 0 ? 0.5 : -0.5));
  }

  // Inside a fixed step this reads fixedDeltaTime, as physics code expects.
  float deltaTime() const { return m_inFixedStep ? fixedDeltaTime : m_deltaTime; }
  float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
  double time() const { return static_cast<double>(m_timeNs) / NsPerSecond; }
  double unscaledTime() const { return static_cast<double>(m_unscaledTimeNs) / NsPerSecond; }
  double fixedTime() const { return static_cast<double>(m_fixedTimeNs) / NsPerSecond; }
  std::int64_t timeNs() const { return m_timeNs; }
  std::int64_t unscaledTimeNs() const { return m_unscaledTimeNs; }
  std::int64_t frameCount() const { return m_frameCount; }
  std::int64_t fixedStepCount() const { return m_fixedStepCount; }
  bool inFixedStep() const { return m_inFixedStep; }

  float timeScale = 1.0f;
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int maxFixedStepsPerFrame = 10;

  // Frame loop only: starts a frame of `realSeconds` of wall time.
  void BeginFrame(double realSeconds);
  // Frame loop only: how many fixed steps this frame runs (whatever exceeds the bound is dropped).
  int TakeFixedSteps();
  void BeginFixedStep();
  void EndFixedStep();
  std::int64_t droppedFixedSteps() const { return m_droppedSteps; }
  // Game time not yet taken by a fixed step: with a step that does not divide the frame it carries from frame
  // to frame, so a recorded game keeps it to go on exactly.
  std::int64_t fixedAccumulatorNs() const { return m_accumulatorNs; }
  void SetFixedAccumulatorNs(std::int64_t ns) { m_accumulatorNs = ns < 0 ? 0 : ns; }

private:
  float m_deltaTime = 0;
  float m_unscaledDeltaTime = 0;
  std::int64_t m_deltaNs = 0;
  std::int64_t m_timeNs = 0;
  std::int64_t m_unscaledTimeNs = 0;
  std::int64_t m_fixedTimeNs = 0;
  std::int64_t m_accumulatorNs = 0;
  std::int64_t m_frameCount = 0;
  std::int64_t m_fixedStepCount = 0;
  std::int64_t m_droppedSteps = 0;
  bool m_inFixedStep = false;
};

} // namespace Engine

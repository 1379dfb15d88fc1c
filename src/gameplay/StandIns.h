#pragma once
// Stand-ins for the aim arrow and the golfer, good enough to play a drive where the real ones are missing and
// for the headless autoplay: the arrow swings 0-60-0 degrees, the golfer swings for a fixed time and strikes
// through the golfer's class-wide events, exactly as the rigged golfer's swing does.
#include "engine/core/Component.h"
#include "gameplay/GameplaySeams.h"

namespace Quillo {

class StandInArrow final : public Engine::Component, public IAimArrow {
public:
  float m_degreesPerSecond = 60; // 0 to 60 in one second, back in the next

  void StopArrow() override { m_swinging = false; }
  float GetShotAngle() const override;
  // The panel is shown again for the next game: the arrow swings from where it stood.
  void Resume() { m_swinging = true; }
  bool swinging() const { return m_swinging; }
  // The angle the arrow will show `seconds` from now if it keeps swinging.
  float AngleIn(double seconds) const;
  void Update() override;

private:
  static float AngleAt(double phaseDegrees);
  double m_phase = 0; // degrees travelled along the swing
  bool m_swinging = true;
};

class StandInGolfer final : public Engine::Component, public IGolfer {
public:
  float m_swingSeconds = 0.4f;  // from the start of the swing to the woosh
  float m_strikeSeconds = 0.1f; // from the woosh to the strike

  void PlayShootAnimation() override;
  void PlayPerfectShootAnimation() override;
  void PlayPuttAnimation() override;
  void FadeIn() override {}
  bool IsSwinging() const override { return m_swinging; }
  Engine::Event<>* onPreparePerfectClub() override { return &m_onPreparePerfectClub; }
  Engine::Event<>* onPreparePerfectBall() override { return &m_onPreparePerfectBall; }
  float GetPerfectShotSpeed() const override { return m_perfectShotSpeed; }
  void SetPerfectShotSpeed(float speed) override { m_perfectShotSpeed = speed; }
  int swings() const { return m_swings; }

private:
  Engine::Routine Swing(bool perfect);
  int m_swings = 0;
  bool m_swinging = false;
  float m_perfectShotSpeed = 1;
  Engine::Event<> m_onPreparePerfectClub, m_onPreparePerfectBall;
};

} // namespace Quillo

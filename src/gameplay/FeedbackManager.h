#pragma once
// The scene's visual feedback for gameplay moments, as far as the drive needs it today: landing dust and
// splashes, feathers for a smashed bird, the perfect-shot fire, the golden-ball sparkle and the ball trail
// whose length follows the ball's speed. Every effect is optional: a missing particle system or trail is
// skipped, so a headless game runs with none.
//
// The verdict text, the arrow pulse, the club-house slide, the coin burst and the orbit-shot staging belong
// to the screens and the feedback work that is still to come. Their operations exist so the game calls them at
// the right moments, and they are marked "waiting" below: they do nothing yet, and say so in the log once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>

namespace Engine::Render {
class ParticleSystem;
class TrailRenderer;
} // namespace Engine::Render

namespace Quillo {
class IGolfer;
}

class FeedbackManager final : public Engine::Component {
public:
  // Effects placed by the scene (any may stay null).
  Engine::Render::ParticleSystem* m_shotBallParticles = nullptr;
  Engine::Render::ParticleSystem* m_landGreenParticles = nullptr;
  Engine::Render::ParticleSystem* m_landSandParticles = nullptr;
  Engine::Render::ParticleSystem* m_landWaterParticles = nullptr;
  Engine::Render::ParticleSystem* m_landFairwayParticles = nullptr;
  Engine::Render::ParticleSystem* m_hitGroundParticles = nullptr;
  Engine::Render::ParticleSystem* m_birdSmashParticles = nullptr;
  Engine::Render::ParticleSystem* m_perfectShotParticlesBall2 = nullptr;
  Engine::Render::ParticleSystem* m_goldenBallParticles = nullptr;
  Engine::Render::TrailRenderer* m_ballTrail = nullptr;
  int m_shotBallBurstCount = 12;
  float m_ballTrailsEmissionMultiplier = 0.004f; // trail seconds per unit of ball speed

  // Written by the game manager every physics step.
  float ballSpeed = 0;

  // --- The drive ---
  void ResetFeedbacks();
  void OnShotGaugeStop(float shotAngle); // waiting: verdict text and arrow pulse
  void OnPerfectShotUIFeedback();        // waiting: interface particles
  void OnPreparePerfectShotClub();       // waiting: club glow
  void OnPreparePerfectShotBall() {}     // has no effect by design
  void OnShotParticles(float power);
  void StartPerfectShotFire();
  void StopPerfectShotFire();
  void SetBallTrailsValues(float speed) { ballSpeed = speed; }

  // --- Landings ---
  void PlayLandGreenParticles(float angle, Engine::Vec2 landPosition, float speed);
  void PlayLandSandParticles(float angle, Engine::Vec2 landPosition, float speed);
  void PlayLandFairwayParticles(float angle, Engine::Vec2 landPosition, float speed);
  void PlayLandWaterParticles(Engine::Vec2 landPosition, float speed);
  void PlayLandParticles(Engine::Vec2 landPosition, float speed);
  void PlayBirdSmashParticles();

  // --- Looks ---
  void OnSetGoldenBallFeedbacks();
  void StopGoldenBallParticles();
  void UpdateGolfer(Quillo::IGolfer* golfer); // waiting: orbit club effects on the golfer's club
  void UpdateWorld(int worldId);              // waiting: landing colours of the world

  // --- Counters the tests and the autoplay read ---
  int landingsPlayed() const { return m_landings; }
  int birdSmashesPlayed() const { return m_birdSmashes; }
  bool goldenLook() const { return m_golden; }
  bool fireShowing() const { return m_fire; }

  void Update() override;

private:
  void Burst(Engine::Render::ParticleSystem* system, Engine::Vec2 position, float speed);
  void Waiting(const char* operation);

  int m_landings = 0;
  int m_birdSmashes = 0;
  bool m_golden = false;
  bool m_fire = false;
};

#pragma once
// The scene's visual feedback for gameplay moments: the verdict when the aim arrow stops (with its sound), the
// dust burst at the strike, the perfect-shot fire armed by the perfect swing, the ball trail whose length
// follows the ball's speed, surface dust and splashes on landing (with the sand's sound), the golden-ball look,
// the coin burst, the staged orbit shot (club glow and explosion, camera shakes, ground smash, the planet's
// picture and the white flash under which the planet goes) and the hit-stop freeze.
//
// Every effect is optional: a missing particle system, trail, sprite or camera is skipped, so a headless game
// runs with none. A full-screen flash never shows more than three times a second, and with the player's
// reduced motion on the shakes and flashes stay off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Gradient.h"
#include "engine/routine/Routine.h"
#include "feedback/Comfort.h"
#include <functional>

#include <string>

namespace Engine {
class Transform;
}
namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI
namespace Engine::Render {
class ParticleSystem;
class TrailRenderer;
class SpriteRenderer;
} // namespace Engine::Render

namespace Quillo {
class IGolfer;
struct GameContext;
} // namespace Quillo

class FeedbackManager final : public Engine::Component {
public:
  enum class Verdict { None, Cool, Great, Perfect };

  // Effects placed by the scene (any may stay null).
  Engine::Render::ParticleSystem* m_shotBallParticles = nullptr;
  // The sparkle of a perfect stop, of the new effects set and of the old one (the tuning's `useNewFXs` picks).
  Engine::Render::ParticleSystem* m_perfectShotUIParticles = nullptr;
  Engine::Render::ParticleSystem* m_perfectShotUIParticlesOld = nullptr;
  Engine::Render::ParticleSystem* m_preparePerfectShotParticlesClub = nullptr;
  Engine::Render::ParticleSystem* m_preparePerfectShotParticlesClub2 = nullptr;
  Engine::Render::ParticleSystem* m_landGreenParticles = nullptr;
  Engine::Render::ParticleSystem* m_landSandParticles = nullptr;
  Engine::Render::ParticleSystem* m_landWaterParticles = nullptr;
  Engine::Render::ParticleSystem* m_landFairwayParticles = nullptr;
  Engine::Render::ParticleSystem* m_hitGroundParticles = nullptr;
  Engine::Render::ParticleSystem* m_hitGroundParticlesLava = nullptr;
  Engine::Render::ParticleSystem* m_hitGroundParticlesOrbit = nullptr;
  Engine::Render::ParticleSystem* m_birdSmashParticles = nullptr;
  Engine::Render::ParticleSystem* m_perfectShotParticlesBall2 = nullptr;
  Engine::Render::ParticleSystem* m_onGoldenPopParticles = nullptr;
  Engine::Render::ParticleSystem* m_goldenBallParticles = nullptr;
  Engine::Render::ParticleSystem* m_collectCoinsParticles = nullptr;
  Engine::Render::ParticleSystem* m_collectCoinsExplosionParticles = nullptr;
  Engine::Render::ParticleSystem* m_groundSmashParticles = nullptr;
  Engine::Render::ParticleSystem* m_orbitClubParticles = nullptr;
  Engine::Render::ParticleSystem* m_orbitClubExplosionParticles = nullptr;
  Engine::Render::SpriteRenderer* m_planetImage = nullptr;
  Engine::Render::SpriteRenderer* m_whiteFlashImage = nullptr;
  // The verdict when the aim arrow stops: its word in a holder that pops from nothing, the sun-burst turning
  // behind a perfect one, and the arrow's pulse (a copy of the arrow that swells and fades where it stopped).
  Engine::Transform* m_gaugeShotTextContainer = nullptr;
  Engine::UI::Text* m_gaugeShotText = nullptr;
  Engine::Transform* m_sunBurstContainer = nullptr;
  Engine::Transform* m_gaugeArrowFeedbackContainer = nullptr;
  Engine::UI::Image* m_gaugeArrowFeedbackImage = nullptr;
  Engine::Transform* m_gaugeArrow = nullptr; // the arrow whose stop the pulse repeats
  Engine::Transform* m_camera = nullptr;     // the main camera's object, for the orbit shot's shakes
  Engine::Render::TrailRenderer* m_ballTrail = nullptr;
  // The trail's colours behind the golden ball (gold fading out); the trail's own come back for any other ball.
  Engine::Render::Gradient m_goldenBallTrailColor{Engine::Color{1.0f, 0.9f, 0.45f, 0.95f},
                                                  Engine::Color{1.0f, 0.72f, 0.2f, 0}};
  // The scene's game sounds, wired by whoever builds the scene (the sound manager listens to the game manager,
  // so it sits above gameplay and is reached only through these).
  std::function<void()> m_playSand;
  std::function<void(int worldId)> m_playWorldMusic;
  const Quillo::GameContext* m_context = nullptr; // perfect window, effects set, selected world
  int m_shotBallBurstCount = 12;
  float m_ballTrailsEmissionMultiplier = 0.004f; // trail seconds per unit of ball speed

  // Written by the game manager every physics step.
  float ballSpeed = 0;

  // --- The drive ---
  void ResetFeedbacks();
  void OnShotGaugeStop(float shotAngle);
  void OnPerfectShotUIFeedback();
  void OnPreparePerfectShotClub();
  void OnPreparePerfectShotBall() {} // has no effect by design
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

  // --- Rewards ---
  void OnCollectCoinFeedback(float coinGain);

  // --- The orbit shot ---
  void PlayOrbitShotClubEffects();
  void PlayOrbitShot();
  void PlayOrbitShotBallParticles();
  float ShowPlanetSprite();
  void StopOrbitShot();

  // --- Time ---
  // Hit-stop: the game clock stands for `numberOfFrames` frames of real time, then runs at 1.
  Engine::Routine FreezeFrames(int numberOfFrames);
  float GetTimeScale() const;
  void SetTimeScale(float value);

  // --- Looks ---
  void OnSetGoldenBallFeedbacks();
  void StopGoldenBallParticles();
  void UpdateGolfer(Quillo::IGolfer* golfer);
  void UpdateWorld(int worldId);

  // --- What the tests and the autoplay read ---
  int landingsPlayed() const { return m_landings; }
  int birdSmashesPlayed() const { return m_birdSmashes; }
  int coinBurstsPlayed() const { return m_coinBursts; }
  float lastCoinBurst() const { return m_lastCoinBurst; } // particles asked for by the last one
  bool goldenLook() const { return m_golden; }
  bool fireShowing() const { return m_fire; }
  bool perfectArmed() const { return m_perfectArmed; }
  Verdict lastVerdict() const { return m_verdict; }
  int flashesShown() const { return m_flashes; }
  int flashesHeldBack() const { return m_flashesHeld; }
  // Asks for one full-screen white flash (the orbit's, or any other moment's); false when held back by the
  // flash-rate limit or by reduced motion.
  bool Flash(float delay, float in, float hold, float out);

  // The golfer's swing slows to a crawl at the orbit club's blast and picks up again (the swing's speed
  // parameter); 1 is the swing's own speed.
  static constexpr float OrbitSwingSlowSpeed = 0.1f;
  // Where the orbit's club glow and blast ride: the club's head, in the club's own space.
  static inline const Engine::Vec3 OrbitClubHead{0.05f, -0.34f, 0};

  void Start() override;
  void Update() override;

private:
  bool LandDust(Engine::Render::ParticleSystem* system, Engine::Vec2 position, float speed, bool clampSpeed);
  int SelectedWorld() const;

  int m_landings = 0;
  int m_birdSmashes = 0;
  int m_coinBursts = 0;
  float m_lastCoinBurst = 0;
  int m_flashes = 0, m_flashesHeld = 0;
  bool m_golden = false;
  bool m_fire = false;
  bool m_perfectArmed = false;
  void CacheLooks();
  void PulseArrow(float scale);
  void ShowSunBurst();

  Verdict m_verdict = Verdict::None;
  Quillo::Feedback::FlashLimiter m_flashLimit;
  Quillo::IGolfer* m_golfer = nullptr;
  Engine::Vec3 m_sunBurstBaseScale{1, 1, 1};
  Engine::Render::Gradient m_ballTrailBaseGradient;
  Engine::Color m_gaugeArrowFeedbackImageBaseColor{1, 1, 1, 1};
  bool m_cached = false;
};

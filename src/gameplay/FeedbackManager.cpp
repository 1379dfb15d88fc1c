#include "gameplay/FeedbackManager.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameplaySeams.h"

#include <algorithm>
#include <cmath>

using Engine::Render::ParticleSystem;
using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;
using Engine::Tweening::RotateMode;
using Engine::Tweening::Sequence;
using Engine::Tweening::Tween;
using Quillo::Feedback::Comfort;

namespace {

// Plays `system` with its first burst set to `count`: a one-shot effect sized by the moment.
void PlayBurst(ParticleSystem* system, float count) {
  if (!system) return;
  ParticleSystem::Burst burst = system->emission.GetBurst(0);
  burst.time = 0;
  // The fraction is dropped and a negative count becomes 0: 12 particles at power 0.7 make 8.4, so
  // 8 are emitted.
  burst.count = std::max(0, static_cast<int>(count));
  system->emission.SetBurst(0, burst);
  system->Play();
}

// Moves in the plane only and keeps the system's z, so its depth in the scene stays as placed. The
// pointer is used unchecked; callers test it first.
void MoveTo(ParticleSystem* system, Engine::Vec2 p) {
  Engine::Transform& t = system->transform();
  t.SetPosition({p.x, p.y, t.position().z});
}

void SetAlpha(Engine::Render::SpriteRenderer* sprite, float alpha) {
  if (sprite) sprite->color.a = alpha;
}

} // namespace

void FeedbackManager::Start() {
  CacheLooks();
  m_flashLimit.Reset();
}

void FeedbackManager::CacheLooks() {
  if (m_cached) return;
  m_cached = true;
  // The verdict starts hidden; the sun-burst and the arrow's pulse come back to these between games.
  if (m_gaugeShotTextContainer) m_gaugeShotTextContainer->SetLocalScale({0, 0, 0});
  if (m_sunBurstContainer) m_sunBurstContainer->gameObject().SetActive(false);
  if (m_sunBurstContainer) m_sunBurstBaseScale = m_sunBurstContainer->localScale();
  if (m_gaugeArrowFeedbackImage) m_gaugeArrowFeedbackImageBaseColor = m_gaugeArrowFeedbackImage->color();
  if (m_gaugeArrowFeedbackContainer) m_gaugeArrowFeedbackContainer->gameObject().SetActive(false);
  if (m_ballTrail) m_ballTrailBaseGradient = m_ballTrail->colorGradient;
}

int FeedbackManager::SelectedWorld() const {
  // Without a context or its data the game counts as being on world 0.
  return m_context && m_context->datas ? m_context->datas->selectedWorldId() : 0;
}

void FeedbackManager::ResetFeedbacks() {
  CacheLooks();
  if (m_gaugeShotTextContainer) {
    Tween::KillByTarget(*m_gaugeShotTextContainer);
    m_gaugeShotTextContainer->SetLocalScale({0, 0, 0});
  }
  if (m_gaugeArrowFeedbackContainer) {
    Tween::KillByTarget(*m_gaugeArrowFeedbackContainer);
    m_gaugeArrowFeedbackContainer->SetLocalScale({1, 1, 1});
    m_gaugeArrowFeedbackContainer->gameObject().SetActive(false);
  }
  if (m_gaugeArrowFeedbackImage) {
    Tween::KillByTarget(m_gaugeArrowFeedbackImage);
    m_gaugeArrowFeedbackImage->SetColor(m_gaugeArrowFeedbackImageBaseColor);
  }
  if (m_sunBurstContainer) {
    Tween::KillByTarget(*m_sunBurstContainer);
    m_sunBurstContainer->SetLocalScale(m_sunBurstBaseScale);
    m_sunBurstContainer->gameObject().SetActive(false);
  }
  m_verdict = Verdict::None;
  StopPerfectShotFire();
  StopGoldenBallParticles();
  m_perfectArmed = false;
}

void FeedbackManager::OnShotGaugeStop(float shotAngle) {
  CacheLooks();
  const Quillo::GameConfig* config = m_context ? m_context->config : nullptr;
  const float minPerfect = config ? config->game.minPerfectAngle : 28.0f;
  const float maxPerfect = config ? config->game.maxPerfectAngle : 34.0f;
  // With reduced motion the word still pops in, without the elastic overshoot or the sun-burst's throb.
  const bool calm = Comfort::ReducedMotion();
  float scale = 1, duration = 0.2f, pulse = 1.2f;
  Ease ease = Ease::OutCirc;
  const char* term = "cool";
  Comfort::Verdict look = Comfort::Verdict::Cool;
  if (minPerfect < shotAngle && shotAngle < maxPerfect) {
    m_verdict = Verdict::Perfect;
    scale = 1.5f, duration = 0.8f, ease = calm ? Ease::OutCubic : Ease::OutElastic, pulse = 2.1f;
    term = "perfect", look = Comfort::Verdict::Perfect;
    ShowSunBurst();
    Quillo::Feedback::UISounds::PlayJaugePerfectSound();
  } else {
    m_verdict = 14 < shotAngle && shotAngle < 46 ? Verdict::Great : Verdict::Cool;
    if (m_verdict == Verdict::Great)
      duration = 0.6f, ease = calm ? Ease::OutCubic : Ease::OutBack, pulse = 1.7f, term = "great",
      look = Comfort::Verdict::Great;
    Quillo::Feedback::UISounds::PlayJaugeNonPerfectSound();
  }
  if (m_gaugeShotText) {
    m_gaugeShotText->SetText(Engine::Localization::Shared().GetTerm(term));
    m_gaugeShotText->SetColor(Comfort::VerdictColor(look, Comfort::ColourSafe()));
  }
  if (m_gaugeShotTextContainer) {
    Tween::KillByTarget(*m_gaugeShotTextContainer);
    m_gaugeShotTextContainer->SetLocalScale({0, 0, 0});
    Tween::Scale(*m_gaugeShotTextContainer, scale, duration).SetEase(ease);
  }
  PulseArrow(pulse);
}

void FeedbackManager::ShowSunBurst() {
  if (!m_sunBurstContainer) return;
  Engine::Transform& burst = *m_sunBurstContainer;
  Tween::KillByTarget(burst);
  burst.SetLocalScale(m_sunBurstBaseScale);
  burst.SetLocalRotationZ(0);
  burst.gameObject().SetActive(true);
  Tween::LocalRotate(burst, 180, 5, RotateMode::Shortest);
  if (!Comfort::ReducedMotion()) Tween::PunchScale(burst, {1, 1, 1}, 1, 0, 0.5f).SetLoops(-1);
}

// The arrow's pulse: a copy of the arrow where it stopped swells to `scale` over two seconds and fades in the
// last half second, the whole of it easing out fast.
void FeedbackManager::PulseArrow(float scale) {
  if (!m_gaugeArrowFeedbackContainer) return;
  Engine::Transform& holder = *m_gaugeArrowFeedbackContainer;
  Tween::KillByTarget(holder);
  if (m_gaugeArrow) {
    holder.SetPosition(m_gaugeArrow->position());
    holder.SetRotationZ(m_gaugeArrow->rotationZ());
  }
  holder.SetLocalScale({1, 1, 1});
  holder.gameObject().SetActive(true);
  Sequence pulse = Sequence::Create();
  pulse.Insert(0, Tween::Scale(holder, scale, 2));
  if (Engine::UI::Image* image = m_gaugeArrowFeedbackImage) {
    Tween::KillByTarget(image);
    image->SetColor(m_gaugeArrowFeedbackImageBaseColor);
    pulse.Insert(1.5f, Tween::ToAlpha(
                           image, [image] { return image->color(); }, [image](Engine::Color c) { image->SetColor(c); },
                           0.0f, 0.5f));
  }
  pulse.SetEase(Ease::OutExpo).SetTarget(&holder.gameObject());
}

void FeedbackManager::OnPerfectShotUIFeedback() {
  const bool newSet = m_context && m_context->config && m_context->config->game.useNewFXs;
  if (ParticleSystem* sparkle = newSet ? m_perfectShotUIParticles : m_perfectShotUIParticlesOld) sparkle->Play();
}

void FeedbackManager::OnPreparePerfectShotClub() {
  if (m_preparePerfectShotParticlesClub) m_preparePerfectShotParticlesClub->Play();
  if (m_preparePerfectShotParticlesClub2) m_preparePerfectShotParticlesClub2->Play();
  // The strike that follows lights the ball.
  m_perfectArmed = true;
}

void FeedbackManager::OnShotParticles(float power) {
  PlayBurst(m_shotBallParticles, static_cast<float>(m_shotBallBurstCount) * power);
  // The strike does not disarm: the flag holds until ResetFeedbacks, so that must run before an
  // ordinary drive.
  if (m_perfectArmed) StartPerfectShotFire();
}

void FeedbackManager::StartPerfectShotFire() {
  m_fire = true;
  // A second call while the fire burns leaves the running system alone instead of starting it
  // again.
  if (m_perfectShotParticlesBall2 && !m_perfectShotParticlesBall2->isEmitting()) m_perfectShotParticlesBall2->Play();
}

void FeedbackManager::StopPerfectShotFire() {
  m_fire = false;
  if (m_perfectShotParticlesBall2) m_perfectShotParticlesBall2->Stop();
}

// Returns true only when a burst was started. A missing system, a speed that is not finite or a
// burst still playing gives false and changes nothing.
bool FeedbackManager::LandDust(ParticleSystem* system, Engine::Vec2 p, float speed, bool clampSpeed) {
  if (!system || !std::isfinite(speed)) return false;
  // A landing while the last burst still plays is the same landing bouncing.
  if (!system->isStopped()) return false;
  MoveTo(system, p);
  // The clamp bounds both count and launch speed: a landing at 20 is treated as 10, giving 30
  // particles and a multiplier of 3, and one at 2 is raised to 3, giving 9 particles.
  if (clampSpeed) speed = std::clamp(speed, 3.0f, 10.0f);
  PlayBurst(system, speed * 3);
  system->main.startSpeedMultiplier = speed * 0.3f;
  return true;
}

void FeedbackManager::PlayLandGreenParticles(float, Engine::Vec2 p, float speed) {
  ++m_landings;
  if (speed > 1) LandDust(m_landGreenParticles, p, speed, true);
}

void FeedbackManager::PlayLandSandParticles(float, Engine::Vec2 p, float speed) {
  ++m_landings;
  if (speed <= 1) return;
  // The sand is heard even where its dust is not drawn; a bounce inside the same burst is the same landing.
  const bool fresh = !m_landSandParticles || m_landSandParticles->isStopped();
  LandDust(m_landSandParticles, p, speed, true);
  if (fresh && m_playSand) m_playSand();
}

void FeedbackManager::PlayLandFairwayParticles(float, Engine::Vec2 p, float speed) {
  ++m_landings;
  if (speed > 1) LandDust(m_landFairwayParticles, p, speed, true);
}

void FeedbackManager::PlayLandWaterParticles(Engine::Vec2 p, float speed) {
  ++m_landings;
  // Water has no minimum speed and no clamp, so the splash keeps growing: a speed of 20 gives 60
  // particles.
  LandDust(m_landWaterParticles, p, speed, false);
}

void FeedbackManager::PlayLandParticles(Engine::Vec2 p, float speed) {
  const int world = SelectedWorld();
  // Worlds 1 and 2 use their own effect when the scene has set one; otherwise the common one
  // plays.
  ParticleSystem* system = world == 1 && m_hitGroundParticlesLava    ? m_hitGroundParticlesLava
                           : world == 2 && m_hitGroundParticlesOrbit ? m_hitGroundParticlesOrbit
                                                                     : m_hitGroundParticles;
  if (!system || !std::isfinite(speed)) return;
  // Speed sets the size here, not the count: 5 gives half scale, and the clamp holds the result
  // between 0.1 and 1.5.
  const float s = std::clamp(speed, 1.0f, 15.0f) / 10;
  system->transform().SetLocalScale({s, s, s});
  MoveTo(system, p);
  system->Play();
}

void FeedbackManager::PlayBirdSmashParticles() {
  ++m_birdSmashes;
  if (m_birdSmashParticles) m_birdSmashParticles->Emit(16);
}

void FeedbackManager::OnCollectCoinFeedback(float coinGain) {
  const float n = coinGain > 0 && std::isfinite(coinGain) ? std::pow(coinGain, 0.75f) : 0.0f;
  ++m_coinBursts;
  m_lastCoinBurst = n;
  PlayBurst(m_collectCoinsExplosionParticles, n);
  if (m_collectCoinsParticles) {
    m_collectCoinsParticles->emission.rateOverTime = n;
    m_collectCoinsParticles->Play();
  }
}

// --- the orbit shot ---------------------------------------------------------------------------------------

void FeedbackManager::PlayOrbitShotClubEffects() {
  if (m_orbitClubParticles) m_orbitClubParticles->Play();
  if (m_preparePerfectShotParticlesClub) m_preparePerfectShotParticlesClub->Play();
  if (m_camera && !Comfort::ReducedMotion()) {
    const float delay = (m_orbitClubParticles ? m_orbitClubParticles->main.startDelay : 0.0f) + 0.01f;
    // Real time: the swing's slow motion does not stretch the jolt.
    const float k = Comfort::ShakeStrength();
    Tween::ShakePosition(*m_camera, 0.7f, Engine::Vec3{1.5f * k, 1.5f * k, 0}, 10, 90, true)
        .SetEase(Ease::OutCirc)
        .SetDelay(delay)
        .SetUpdate(true);
  }
  if (m_orbitClubExplosionParticles) m_orbitClubExplosionParticles->Play();
  // The swing all but stops at the blast, holds there a moment, then finishes at its own pace.
  Tween::DelayedCall(0.5f, [this] {
    if (!m_golfer) return;
    Tween::To(
        this, [this] { return m_golfer ? m_golfer->GetPerfectShotSpeed() : 1.0f; },
        [this](float v) {
          if (m_golfer) m_golfer->SetPerfectShotSpeed(v);
        },
        OrbitSwingSlowSpeed, 0.5f)
        .SetEase(Ease::InExpo)
        .OnComplete([this] {
          Tween::To(
              this, [this] { return m_golfer ? m_golfer->GetPerfectShotSpeed() : 1.0f; },
              [this](float v) {
                if (m_golfer) m_golfer->SetPerfectShotSpeed(v);
              },
              1.0f, 0.1f)
              .SetDelay(0.6f);
        });
  }).SetTarget(this);
}

void FeedbackManager::PlayOrbitShot() {
  StartPerfectShotFire();
  // At the default multiplier of 0.004 the trail in Update heads for 240 seconds, until ballSpeed
  // is written again.
  ballSpeed = 60000;
}

void FeedbackManager::PlayOrbitShotBallParticles() {
  if (m_camera && !Comfort::ReducedMotion()) {
    const float k = Comfort::ShakeStrength();
    Tween::ShakePosition(*m_camera, 5, Engine::Vec3{k, k, 0}, 15, 90, false).SetEase(Ease::Linear);
    // The view rocks about its axis too, in short bursts one after another.
    Tween::ShakeRotation(*m_camera, 0.5f, Engine::Vec3{0, 0, 0.4f * k}, 15, 90, false)
        .SetEase(Ease::Linear)
        .SetLoops(10, LoopType::Incremental);
  }
  if (m_groundSmashParticles) m_groundSmashParticles->Play();
}

bool FeedbackManager::Flash(float delay, float in, float hold, float out) {
  if (!m_whiteFlashImage) return false;
  Engine::Application* app = Engine::Application::Current();
  // Unscaled time, because FreezeFrames and SetTimeScale can stop or slow the game clock.
  const double now = app ? app->time().unscaledTime() : 0.0;
  // The flash is counted from the moment it will light, so a delayed one still keeps to the rate.
  if (Comfort::ReducedMotion() || !m_flashLimit.TryFlash(now + delay)) {
    ++m_flashesHeld;
    return false;
  }
  ++m_flashes;
  Engine::Render::SpriteRenderer* flash = m_whiteFlashImage;
  flash->gameObject().SetActive(true);
  // Ends an earlier fade, which would otherwise fight the new one over the same alpha.
  Tween::KillByTarget(flash);
  SetAlpha(flash, 0);
  // The fade out starts from the completion of the fade in, after this function has returned, so
  // the lambda captures by value. With ShowPlanetSprite's numbers the screen is white at 1.7 s,
  // starts clearing at 1.8 s and is clear at 2.1 s.
  Tween::To(flash, flash->color.a, 1.0f, in).SetDelay(delay).OnComplete([flash, hold, out] {
    Tween::To(flash, flash->color.a, 0.0f, out).SetDelay(hold);
  });
  return true;
}

float FeedbackManager::ShowPlanetSprite() {
  if (m_planetImage) {
    Tween::KillByTarget(m_planetImage);
    m_planetImage->gameObject().SetActive(true);
    SetAlpha(m_planetImage, 0);
    Tween::To(m_planetImage, m_planetImage->color.a, 1.0f, 1).SetEase(Ease::InSine);
  }
  // The planet switches under the flash; without it (reduced motion, too many flashes) the picture alone
  // covers the switch.
  Flash(1.5f, 0.2f, 0.1f, 0.3f);
  // The same 1.5 s as the flash's delay, returned whether or not the flash was granted, so the
  // caller's timing does not depend on it. Change the two together.
  return 1.5f;
}

void FeedbackManager::StopOrbitShot() {
  StopPerfectShotFire();
  ballSpeed = 0;
  if (m_planetImage) {
    // A fade in still under way would raise the alpha again after it is set to 0.
    Tween::KillByTarget(m_planetImage);
    SetAlpha(m_planetImage, 0);
  }
}

// --- time -------------------------------------------------------------------------------------------------

float FeedbackManager::GetTimeScale() const { return app().time().timeScale; }
void FeedbackManager::SetTimeScale(float value) {
  // Negative values stop the clock, and a value that is not finite falls back to normal speed.
  app().time().timeScale = std::isfinite(value) ? std::max(0.0f, value) : 1.0f;
}

Engine::Routine FeedbackManager::FreezeFrames(int numberOfFrames) {
  // The frame length is read before the clock stops and stands for all the frames: at 1/60 s, 6
  // frames hold for 0.1 s. The wait is in real time since game time stands still at scale 0, and
  // the count is capped at 60.
  const float d = app().time().unscaledDeltaTime();
  SetTimeScale(0);
  co_await Engine::WaitForSecondsRealtime(static_cast<double>(d) * std::clamp(numberOfFrames, 0, 60));
  SetTimeScale(1);
  co_await Engine::NextFrame();
}

// --- looks ------------------------------------------------------------------------------------------------

void FeedbackManager::OnSetGoldenBallFeedbacks() {
  CacheLooks();
  m_golden = true;
  if (m_ballTrail) m_ballTrail->colorGradient = m_goldenBallTrailColor;
  if (m_onGoldenPopParticles) m_onGoldenPopParticles->Play();
  if (m_goldenBallParticles) m_goldenBallParticles->Play();
}

void FeedbackManager::StopGoldenBallParticles() {
  CacheLooks();
  m_golden = false;
  if (m_ballTrail) m_ballTrail->colorGradient = m_ballTrailBaseGradient;
  if (m_goldenBallParticles) m_goldenBallParticles->Stop();
}

void FeedbackManager::UpdateGolfer(Quillo::IGolfer* golfer) {
  // A swing slowed for the last golfer is not carried over to this one.
  Tween::KillByTarget(this);
  m_golfer = golfer;
}

void FeedbackManager::UpdateWorld(int worldId) {
  // Runs before the checks below, so the music callback gets the id even when there are no assets
  // or the id is out of range.
  if (m_playWorldMusic) m_playWorldMusic(worldId);
  const Quillo::GameAssets* assets = m_context ? m_context->assets : nullptr;
  if (!assets || worldId < 0 || worldId >= static_cast<int>(assets->planets.size())) return;
  const auto& world = assets->planets[static_cast<std::size_t>(worldId)];
  // The world's own dust and feathers: its gradients from first to last colour.
  auto colour = [](ParticleSystem* system, const Quillo::ColorGradient& g) {
    if (!system || g.keys.empty()) return;
    system->main.startColor =
        Engine::Render::ColorRange::FromGradient(Engine::Render::Gradient(g.keys.front().color, g.keys.back().color));
  };
  // The order has to match landParticlesColor: green, sand, water, fairway. A shorter colour list
  // leaves the remaining systems with the colours they have.
  ParticleSystem* const landing[] = {m_landGreenParticles, m_landSandParticles, m_landWaterParticles,
                                     m_landFairwayParticles};
  for (std::size_t i = 0; i < 4 && i < world.landParticlesColor.size(); ++i)
    colour(landing[i], world.landParticlesColor[i]);
  colour(m_birdSmashParticles, world.birdsColor);
}

void FeedbackManager::Update() {
  // The orbit's club effects ride on the club's head (a golfer without a club leaves them at the tee).
  if (Engine::Transform* club = m_golfer ? m_golfer->club() : nullptr) {
    const Engine::Vec3 head = club->TransformPoint(OrbitClubHead);
    for (ParticleSystem* system : {m_orbitClubParticles, m_orbitClubExplosionParticles})
      if (system) MoveTo(system, {head.x, head.y});
  }
  // The trail lengthens with speed and settles smoothly (a fixed share per frame).
  if (m_ballTrail) m_ballTrail->time += (ballSpeed * m_ballTrailsEmissionMultiplier - m_ballTrail->time) * 0.3f;
  // The fire keeps its size on screen while the view widens to follow a high drive.
  if (m_perfectShotParticlesBall2 && m_camera && m_fire) {
    if (const auto* camera = m_camera->gameObject().GetComponent<Engine::Render::Camera>()) {
      const float s = std::clamp(camera->orthographicSize / 5.0f, 1.0f, 60.0f);
      m_perfectShotParticlesBall2->transform().SetLocalScale({s, s, s});
    }
  }
}

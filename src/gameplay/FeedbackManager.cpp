#include "gameplay/FeedbackManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <set>
#include <string>

using Engine::Render::ParticleSystem;

void FeedbackManager::Waiting(const char* operation) {
  // Said once per operation and run, so a log of many games stays readable.
  static std::set<std::string> told;
  if (told.insert(operation).second)
    Engine::Log::Debug("feedback", "{}: this effect is not made yet; the game goes on without it", operation);
}

void FeedbackManager::Burst(ParticleSystem* system, Engine::Vec2 position, float speed) {
  if (!system) return;
  Engine::Transform& t = system->transform();
  t.SetPosition({position.x, position.y, t.position().z});
  // Harder landings throw more dust, within reason.
  const int count = std::clamp(static_cast<int>(4 + speed * 0.5f), 4, 40);
  system->Emit(count);
}

void FeedbackManager::ResetFeedbacks() {
  StopPerfectShotFire();
  m_fire = false;
  if (m_goldenBallParticles) m_goldenBallParticles->Stop();
  Waiting("ResetFeedbacks (verdict, arrow pulse, club house)");
}

void FeedbackManager::OnShotGaugeStop(float) { Waiting("OnShotGaugeStop"); }
void FeedbackManager::OnPerfectShotUIFeedback() { Waiting("OnPerfectShotUIFeedback"); }
void FeedbackManager::OnPreparePerfectShotClub() { Waiting("OnPreparePerfectShotClub"); }

void FeedbackManager::OnShotParticles(float power) {
  if (!m_shotBallParticles) return;
  m_shotBallParticles->Emit(std::max(1, static_cast<int>(m_shotBallBurstCount * power)));
}

void FeedbackManager::StartPerfectShotFire() {
  m_fire = true;
  if (m_perfectShotParticlesBall2) m_perfectShotParticlesBall2->Play();
}

void FeedbackManager::StopPerfectShotFire() {
  m_fire = false;
  if (m_perfectShotParticlesBall2) m_perfectShotParticlesBall2->Stop();
}

void FeedbackManager::PlayLandGreenParticles(float, Engine::Vec2 p, float speed) {
  ++m_landings;
  Burst(m_landGreenParticles, p, speed);
}
void FeedbackManager::PlayLandSandParticles(float, Engine::Vec2 p, float speed) {
  ++m_landings;
  Burst(m_landSandParticles, p, speed);
}
void FeedbackManager::PlayLandFairwayParticles(float, Engine::Vec2 p, float speed) {
  ++m_landings;
  Burst(m_landFairwayParticles, p, speed);
}
void FeedbackManager::PlayLandWaterParticles(Engine::Vec2 p, float speed) {
  ++m_landings;
  Burst(m_landWaterParticles, p, speed);
}
void FeedbackManager::PlayLandParticles(Engine::Vec2 p, float speed) { Burst(m_hitGroundParticles, p, speed); }

void FeedbackManager::PlayBirdSmashParticles() {
  ++m_birdSmashes;
  if (m_birdSmashParticles) m_birdSmashParticles->Emit(16);
}

void FeedbackManager::OnSetGoldenBallFeedbacks() {
  m_golden = true;
  if (m_goldenBallParticles) m_goldenBallParticles->Play();
}

void FeedbackManager::StopGoldenBallParticles() {
  m_golden = false;
  if (m_goldenBallParticles) m_goldenBallParticles->Stop();
}

void FeedbackManager::UpdateGolfer(Quillo::IGolfer*) { Waiting("UpdateGolfer"); }
void FeedbackManager::UpdateWorld(int) { Waiting("UpdateWorld"); }

void FeedbackManager::Update() {
  // The trail lengthens with speed and settles smoothly (a fixed share per frame).
  if (m_ballTrail) m_ballTrail->time += (ballSpeed * m_ballTrailsEmissionMultiplier - m_ballTrail->time) * 0.3f;
}

// The perfect and orbit shots of GameManager. A tap inside the perfect window plays the staged perfect swing:
// at its club moment the camera pulls in on the golfer, at its ball moment it lifts ahead of the ball, and the
// strike launches the ball with the boost. When the world's goals are done and the next world is still locked,
// the perfect swing ends in the orbit shot instead: the ball is carried around the planet (OrbitShot), and a
// few seconds into the endless orbit the main scene is told it may offer the next world.
//
// The debug controls (forcing a perfect game or an orbit shot, unlocking every golfer) exist only in a --debug
// run; without their buttons none of this is reachable.
#include "gameplay/GameManager.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "feedback/Comfort.h"
#include "gameplay/Ball.h"
#include "gameplay/CameraManager.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameplaySeams.h"
#include "world/PlanetManager.h"

namespace Quillo {

// --- the perfect swing ------------------------------------------------------------------------------------

PerfectShotRules::Progress GameManager::WorldProgress() const {
  PerfectShotRules::Progress p;
  const GameDatas* datas = m_context ? m_context->datas : nullptr;
  p.selectedWorldId = datas ? datas->selectedWorldId() : 0;
  p.worldCount = m_context && m_context->assets ? static_cast<int>(m_context->assets->planets.size()) : 1;
  p.currentGoal = datas ? datas->GetWorldCurrentGoal(p.selectedWorldId) : 0;
  p.goalCount =
      m_context && m_context->config ? static_cast<int>(m_context->config->game.characterUnlockDistance.size()) : 0;
  p.nextWorldUnlocked = datas && datas->IsWorldUnlocked(p.selectedWorldId + 1);
  return p;
}

bool GameManager::canOrbitShot() const {
  return PerfectShotRules::CanOrbitShot(m_forceOrbitShot, m_isPerfectShot, WorldProgress());
}

void GameManager::ArmPerfectSwing(bool orbit) {
  DisarmPerfectSwing();
  if (!m_golfer) return;
  m_perfectSwingGolfer = m_golferObject;
  m_perfectClubEvent = m_golfer->onPreparePerfectClub();
  m_perfectBallEvent = m_golfer->onPreparePerfectBall();
  if (orbit) {
    if (m_perfectClubEvent) m_perfectClubHandle = m_perfectClubEvent->Subscribe([this] { PrepareOrbitShotClub(); });
    return;
  }
  if (m_perfectClubEvent) m_perfectClubHandle = m_perfectClubEvent->Subscribe([this] { PreparePerfectShotClub(); });
  if (m_perfectBallEvent) m_perfectBallHandle = m_perfectBallEvent->Subscribe([this] { PreparePerfectShotBall(); });
}

void GameManager::DisarmPerfectSwing() {
  // A golfer already gone took its events with it.
  if (m_perfectSwingGolfer.Get()) {
    if (m_perfectClubEvent && m_perfectClubHandle) m_perfectClubEvent->Unsubscribe(m_perfectClubHandle);
    if (m_perfectBallEvent && m_perfectBallHandle) m_perfectBallEvent->Unsubscribe(m_perfectBallHandle);
  }
  m_perfectSwingGolfer.Reset();
  m_perfectClubEvent = m_perfectBallEvent = nullptr;
  m_perfectClubHandle = m_perfectBallHandle = 0;
}

void GameManager::PreparePerfectShotClub() {
  if (feedback) feedback->OnPreparePerfectShotClub();
  // With reduced motion the camera keeps its framing instead of lunging at the golfer.
  if (m_camera && !Feedback::Comfort::ReducedMotion()) {
    // The camera pulls in on the golfer.
    m_camera->SetPerfectZoomDelta(-0.8f, 1);
    m_camera->SetPerfectYDelta(-0.55f, 1);
  }
}

void GameManager::PreparePerfectShotBall() {
  if (feedback) feedback->OnPreparePerfectShotBall();
  if (m_camera && !Feedback::Comfort::ReducedMotion()) {
    // ... and lifts ahead of the ball.
    m_camera->SetPerfectZoomDelta(0, 0.2f);
    m_camera->SetPerfectYDelta(10, 0.5f);
  }
}

void GameManager::PrepareOrbitShotClub() {
  if (feedback) feedback->PlayOrbitShotClubEffects();
  if (m_orbitShotFlameSource) m_orbitShotFlameSource->Play();
  if (m_orbitShotSource) {
    Engine::Audio::AudioSource* source = m_orbitShotSource;
    Engine::Tweening::Tween::DelayedCall(2.2f, [source] { source->Play(); }).SetTarget(this);
  }
}

// --- the orbit shot ---------------------------------------------------------------------------------------

OrbitShot::Rig GameManager::OrbitRig() const {
  OrbitShot::Rig rig;
  rig.ballPivot = m_ballPivot;
  rig.ball = m_ball ? &m_ball->transform() : nullptr;
  if (m_camera) {
    rig.cameraObject = &m_camera->transform();
    rig.camera = m_camera->m_camera;
  }
  return rig;
}

void GameManager::PlayOrbitAnimation() {
  onStartGame.Raise();
  onOrbitShot.Raise();
  if (m_ball) {
    // The pivot carries the ball: no forces, no contact response, only the overlaps with birds.
    if (m_ball->rigidbody) {
      m_ball->rigidbody->SetVelocity({0, 0});
      m_ball->rigidbody->SetAngularVelocity(0);
      m_ball->rigidbody->SetKinematic(true);
    }
    m_ball->isPlayingOrbitShot = true;
  }
  if (m_camera) m_camera->StopFollowingBall();
  if (feedback) feedback->PlayOrbitShot();
  m_orbit.Rise(OrbitRig(), [this] { PlayInfiniteOrbit(); });
  if (feedback) feedback->PlayOrbitShotBallParticles();
  if (m_musicSource)
    Engine::Tweening::Tween::To(m_musicSource, m_musicSource->volume, 0.0f, 6).SetEase(Engine::Tweening::Ease::Linear);
  if (!PerfectShotRules::IsLastPlanet(WorldProgress()))
    m_planetPictureRoutine = StartRoutine(HidePlanetBehindPicture());
}

Engine::Routine GameManager::HidePlanetBehindPicture() {
  co_await Engine::WaitForSeconds(2);
  // The planet gives way to its picture under the white flash; with no effects to show the picture, the planet
  // itself stays, so the ball never orbits an empty sky.
  if (!feedback) {
    m_planetPictureRoutine = {};
    co_return;
  }
  const float flashIn = feedback->ShowPlanetSprite();
  co_await Engine::WaitForSeconds(flashIn + 0.18f);
  m_planetPictureRoutine = {};
  if (m_planet && feedback->m_planetImage) m_planet->gameObject().SetActive(false);
}

void GameManager::PlayInfiniteOrbit() {
  m_orbit.CircleForever(OrbitRig());
  if (!PerfectShotRules::IsLastPlanet(WorldProgress())) m_offerRoutine = StartRoutine(OfferNextWorld());
}

Engine::Routine GameManager::OfferNextWorld() {
  co_await Engine::WaitForSeconds(5);
  m_offerRoutine = {};
  if (m_isPlayingOrbitalShot) onOrbit.Raise();
}

void GameManager::StopOrbit() {
  if (!m_isPlayingOrbitalShot) return;
  m_orbit.Stop(OrbitRig());
  if (feedback) feedback->StopOrbitShot();
  if (m_planet) m_planet->gameObject().SetActive(true);
  for (Engine::RoutineHandle* r : {&m_planetPictureRoutine, &m_offerRoutine})
    if (*r) {
      StopRoutine(*r);
      *r = {};
    }
  if (m_camera) m_camera->StartFollowingBall();
  if (m_ball && m_ball->rigidbody) m_ball->rigidbody->SetKinematic(false);
  m_isPlayingOrbitalShot = false;
  m_forceOrbitShot = false;
  m_playing = false;
}

// --- debug controls ---------------------------------------------------------------------------------------

void GameManager::ConnectDebugControls() {
  if (m_startAlbatrosButton) {
    m_albatrosClick = m_startAlbatrosButton->onClick.Subscribe([this] { ForcePerfectGame(); });
    m_albatrosConnected = m_startAlbatrosButton;
  }
  if (m_startOrbitShotButton) {
    m_orbitShotClick = m_startOrbitShotButton->onClick.Subscribe([this] { ForceOrbitShot(); });
    m_orbitShotConnected = m_startOrbitShotButton;
  }
  if (m_unlockAllButton) {
    m_unlockAllClick = m_unlockAllButton->onClick.Subscribe([this] { UnlockAllCharacter(); });
    m_unlockAllConnected = m_unlockAllButton;
  }
}

void GameManager::DisconnectDebugControls() {
  if (Engine::UI::Button* b = m_albatrosConnected.Get()) b->onClick.Unsubscribe(m_albatrosClick);
  if (Engine::UI::Button* b = m_orbitShotConnected.Get()) b->onClick.Unsubscribe(m_orbitShotClick);
  if (Engine::UI::Button* b = m_unlockAllConnected.Get()) b->onClick.Unsubscribe(m_unlockAllClick);
  m_albatrosConnected.Reset();
  m_orbitShotConnected.Reset();
  m_unlockAllConnected.Reset();
  m_albatrosClick = m_orbitShotClick = m_unlockAllClick = 0;
}

void GameManager::UnlockAllCharacter() {
  GameDatas* datas = m_context ? m_context->datas : nullptr;
  if (!datas || !m_context->assets) return;
  const int count = static_cast<int>(m_context->assets->golfers.size());
  for (int id = 0; id < count; ++id)
    datas->UnlockCharacter(id);
  datas->SetDirty(true);
  Engine::Log::Info("gameplay", "debug: unlocked all {} golfers", count);
}

void GameManager::DebugAutoStrike() {
  if (m_playing || (!m_forcePerfect && !m_forceOrbitShot)) return;
  // The tap comes by itself while the arrow crosses the perfect window.
  const float angle = m_replayShotAngle >= 0 ? m_replayShotAngle : m_mainPanel ? m_mainPanel->GetShotAngle() : 0.0f;
  const GameSettings* settings = m_context && m_context->config ? &m_context->config->game : nullptr;
  if (ShotLaunch::InPerfectWindow(angle, settings)) PrepareShot();
  if (m_camera) m_camera->SetTargetAngle(-m_totalRotation);
}

void GameManager::ResetOrbit() {
  // A reset in the middle of an orbit (the main scene normally stops it first) still leaves a playable tee.
  if (m_isPlayingOrbitalShot) StopOrbit();
  DisarmPerfectSwing();
}

} // namespace Quillo

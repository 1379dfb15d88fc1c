#include "gameplay/GameManager.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/assets/PrefabRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Application.h"
#include "gameplay/Ball.h"
#include "gameplay/CameraManager.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameplaySeams.h"
#include "gameplay/GeometryHelper.h"
#include "gameplay/Golfer.h"
#include "gameplay/GreenPlay.h"
#include "gameplay/HighScoreFX.h"
#include "gameplay/ProgressionLog.h"
#include "gameplay/ShotArea.h"
#include "gameplay/ShotLaunch.h"
#include "gameplay/StandIns.h"
#include "world/DaytimeMaterial.h"
#include "world/PlanetManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using Engine::Vec2;
using Engine::Vec3;

namespace Quillo {
namespace {

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The rigged golfer as the drive calls it.
class RiggedGolfer final : public IGolfer {
public:
  explicit RiggedGolfer(Golfer& golfer) : m_golfer(&golfer) {}
  void PlayShootAnimation() override {
    if (Golfer* g = m_golfer.Get()) g->PlayShootAnimation();
  }
  void PlayPerfectShootAnimation() override {
    if (Golfer* g = m_golfer.Get()) g->PlayPerfectShootAnimation();
  }
  void PlayPuttAnimation() override {
    if (Golfer* g = m_golfer.Get()) g->PlayPuttAnimation();
  }
  void FadeIn() override {
    if (Golfer* g = m_golfer.Get()) g->FadeIn();
  }
  bool IsSwinging() const override {
    const Golfer* g = m_golfer.Get();
    return g && g->IsSwinging();
  }
  Engine::Event<>* onPreparePerfectClub() override {
    Golfer* g = m_golfer.Get();
    return g ? &g->onPreparePerfectClub : nullptr;
  }
  Engine::Event<>* onPreparePerfectBall() override {
    Golfer* g = m_golfer.Get();
    return g ? &g->onPreparePerfectBall : nullptr;
  }
  float GetPerfectShotSpeed() const override {
    const Golfer* g = m_golfer.Get();
    return g ? g->GetPerfectShotSpeed() : 1.0f;
  }
  void SetPerfectShotSpeed(float speed) override {
    if (Golfer* g = m_golfer.Get()) g->SetPerfectShotSpeed(speed);
  }
  Engine::Transform* club() const override {
    const Golfer* g = m_golfer.Get();
    return g && g->club ? &g->club->transform() : nullptr;
  }

private:
  // Looked up again on every call. When it yields null, the animation calls do nothing and
  // IsSwinging answers false, so nobody waits for a golfer that has gone.
  Engine::Ref<Golfer> m_golfer;
};

} // namespace

// --- start-up ---------------------------------------------------------------------------------------------

void GameManager::Start() {
  m_random.Seed(app().random().NextU32());
  ApplyRemoteGoals();
  if (m_context && m_context->preferences) {
    // Read from a file anyone can edit: a negative count starts again from none.
    ShootCount = std::max(m_context->preferences->GetInt(ShootCountKey, 0), 0);
    ShootTime = m_context->preferences->GetFloat(ShootTimeKey, 0.0f);
  }
  m_shootHandle = Golfer::onShoot().Subscribe([this] { Shoot(); });
  m_wooshHandle = Golfer::onStartWoosh().Subscribe([this] { Woosh(); });
  if (!m_planet) UpdateWorld();

  const float radius = m_planet ? m_planet->endRadius() : 0.0f;
  m_planetPerimeter = 2 * Engine::Pi * radius;
  if (m_ball) {
    m_ball->SetGravityCenter(PlanetCenter());
    m_ballStop = m_ball->onStop.Subscribe([this] { FinishGame(); });
    m_ballGreen = m_ball->onGreen.Subscribe([this](GreenMesh* green) { GreenLanding(green); });
    m_ballHole = m_ball->onStopInHole.Subscribe([this](float time) { StopInHole(time); });
    m_ballLand = m_ball->onLand.Subscribe([this](WorldElement::WorldElementType t) { OnWorldlLanding(t); });
    m_ball->Setup(radius);
  }
  UpdateGolfer();
  UpdateBall();
  ArmDriveInput();
  m_isPerfectShot = false;
  if (m_golferParent) m_golferBasePosition = m_golferParent->localPosition();
  ConnectDebugControls();
  StartGreenPlay();
  if (UseNewFXs()) PlaceBestScoreMarker();
}

// Defaulted here and not in the header because destroying the unique_ptr to IGolfer needs the
// complete type, and the header only forward-declares it.
GameManager::~GameManager() = default;

void GameManager::OnDestroy() {
  Golfer::onShoot().Unsubscribe(m_shootHandle);
  Golfer::onStartWoosh().Unsubscribe(m_wooshHandle);
  // The ball may already be gone when the whole scene goes.
  if (m_ball && !m_ball->destroyed()) {
    m_ball->onStop.Unsubscribe(m_ballStop);
    m_ball->onGreen.Unsubscribe(m_ballGreen);
    m_ball->onStopInHole.Unsubscribe(m_ballHole);
    m_ball->onLand.Unsubscribe(m_ballLand);
  }
  DisarmDriveInput();
  DisarmPerfectSwing();
  DisconnectDebugControls();
  EndGreenPlay();
}

// --- world, golfer, ball ----------------------------------------------------------------------------------

void GameManager::UpdateWorld() {
  if (m_planet) {
    Engine::GameObject::Destroy(&m_planet->gameObject());
    m_planet = nullptr;
    m_daytime = nullptr; // it went with its planet
  }
  if (!m_context || !m_context->assets || m_context->assets->planets.empty()) {
    Engine::Log::Warn("gameplay", "no world in the catalogue: no planet to play on");
    return;
  }
  const auto& planets = m_context->assets->planets;
  int worldId = m_context->datas ? m_context->datas->selectedWorldId() : 0;
  if (worldId < 0 || worldId >= static_cast<int>(planets.size())) {
    Engine::Log::Warn("gameplay", "selected world {} is not in the catalogue; playing world 0", worldId);
    worldId = 0;
  }
  const auto& world = planets[static_cast<std::size_t>(worldId)];
  const int difficulty = m_context->config ? m_context->config->game.planetDifficulty : 1;
  const std::string& prefab = world.Prefab(difficulty);
  Engine::GameObject* planet = Engine::PrefabRegistry::Shared().Instantiate(prefab, gameObject().scene(), &transform());
  if (planet) m_planet = planet->GetComponent<PlanetManager>();
  if (!m_planet) {
    Engine::Log::Warn("gameplay", "planet '{}' of world {} could not be built", prefab, worldId);
    return;
  }
  m_decorationState = PlanetManager::DecorationRandom().state();
  m_planet->PlaceDecorations();
  // The feedback recolours for the world and starts its music.
  if (feedback) feedback->UpdateWorld(worldId);
  // The world's day-time controller comes with it; the first world shows the player's saved look.
  m_daytime = &m_planet->gameObject().AddComponent<DaytimeMaterial>();
  m_daytime->datas = m_context->datas;
  m_daytime->camera = m_camera ? m_camera->m_camera : nullptr;
  if (worldId == 0 && m_context->datas) {
    m_daytime->transitionSeconds = 0; // a world appears in its look, it does not fade into it
    m_daytime->ChangeDaytime(DaytimeMaterial::FromSaved(m_context->datas->dayTime()), m_planet);
    m_daytime->transitionSeconds = 0.8f;
  }
}

void GameManager::ChangeDayTime(DaytimeMaterial::DayTime dayTime) {
  if (m_daytime && m_planet) m_daytime->ChangeDaytime(dayTime, m_planet);
}

// Replaces the golfer, trying three sources in turn: a Golfer component in the selected prefab,
// wrapped in RiggedGolfer; any other component that implements IGolfer; and last a StandInGolfer.
// On return m_golfer is therefore set. It is a borrowed pointer, either to the adapter owned by
// m_riggedGolfer or to a component on m_golferObject, so it must be renewed whenever one of those
// is replaced.
void GameManager::UpdateGolfer() {
  DisarmPerfectSwing(); // the perfect-swing moments belong to the golfer that goes
  if (m_golferObject) Engine::GameObject::Destroy(m_golferObject);
  m_golferObject = nullptr;
  m_golfer = nullptr;
  std::string prefab;
  if (m_context && m_context->assets && m_context->datas)
    prefab =
        m_context->assets->GetGolfer(m_context->datas->selectedCharacterType(), m_context->datas->selectedCharacterId())
            .prefab;
  Engine::PrefabRegistry& registry = Engine::PrefabRegistry::Shared();
  if (!prefab.empty() && registry.Has(prefab))
    m_golferObject = registry.Instantiate(prefab, gameObject().scene(), m_golferParent);
  m_riggedGolfer.reset();
  if (m_golferObject) {
    if (Golfer* rigged = m_golferObject->GetComponentInChildren<Golfer>(true)) {
      m_riggedGolfer = std::make_unique<RiggedGolfer>(*rigged);
      m_golfer = m_riggedGolfer.get();
    } else {
      m_golfer = m_golferObject->GetComponentInChildren<IGolfer>(true);
    }
  }
  if (!m_golfer) {
    // No golfer art yet: a stand-in swings (after the same delay) and strikes through the same event.
    if (m_golferObject) Engine::GameObject::Destroy(m_golferObject);
    m_golferObject = &gameObject().scene().CreateObject("Golfer", m_golferParent);
    m_golfer = &m_golferObject->AddComponent<StandInGolfer>();
  }
  if (feedback) feedback->UpdateGolfer(m_golfer);
}

// Sets the selected ball's bonuses. Everything goes back to 1 first, so bonuses of a previous ball
// never pile up. Power and speed are read by StartGame, bounce by PrepareShot and earnings by
// AddCurrencies; ResetGame calls this again so that a newly chosen ball counts from the next game.
void GameManager::UpdateBall() {
  m_speedMultiplier = m_powerMultiplier = m_earningMultiplier = 1;
  m_bounceMultiplier = 1;
  // Without player data the id is 0, which falls to the default case and leaves every multiplier
  // at 1.
  switch (m_context && m_context->datas ? m_context->datas->selectedBallId() : 0) {
  case 1:
    m_earningMultiplier = 3;
    break;
  case 2:
    m_powerMultiplier = 2;
    break;
  case 3:
    m_powerMultiplier = 3;
    m_earningMultiplier = 3;
    break;
  case 4:
    m_speedMultiplier = 2;
    break;
  case 5:
    m_bounceMultiplier = 2;
    break;
  default:
    break;
  }
  if (m_ball) m_ball->ChangeColor();
}

// --- the drive --------------------------------------------------------------------------------------------

void GameManager::ArmDriveInput() {
  if (m_armRoutine) StopRoutine(m_armRoutine);
  m_armRoutine = StartRoutine(ArmAfterDelay());
}

Engine::Routine GameManager::ArmAfterDelay() {
  co_await Engine::WaitForSeconds(0.5);
  // Cleared as soon as the wait is over, so a later ArmDriveInput does not try to stop a routine
  // that has already passed this point.
  m_armRoutine = {};
  if (!m_shotArea) co_return;
  DisarmDriveInput(); // one subscription at a time, however often the game was reset
  m_pressHandle = m_shotArea->onPress.Subscribe([this] { PrepareShot(); });
}

void GameManager::ArmDriveInputNow() {
  if (!m_shotArea || armed()) return;
  m_pressHandle = m_shotArea->onPress.Subscribe([this] { PrepareShot(); });
}

// Can be called at any time: a handle of 0 means nothing is subscribed, and armed() relies on that
// same meaning.
void GameManager::DisarmDriveInput() {
  if (m_pressHandle && m_shotArea) m_shotArea->onPress.Unsubscribe(m_pressHandle);
  m_pressHandle = 0;
}

void GameManager::PrepareShot() {
  if (m_playing) return;
  const GameSettings* settings = m_context && m_context->config ? &m_context->config->game : nullptr;
  const int bounceLevel = m_context && m_context->datas ? m_context->datas->bounceLevel() : 0;
  const float b = settings ? settings->GetBounciness(bounceLevel * m_bounceMultiplier) : 0.1f;
  if (m_greenMaterial) m_greenMaterial->SetBounciness(0.5f * b);
  if (m_bounceMaterial) m_bounceMaterial->SetBounciness(b);
  if (m_planet) m_planet->EnableColliders(m_bounceMaterial, m_greenMaterial);
  m_playing = true;
  if (m_mainPanel) {
    m_mainPanel->StopArrow();
    m_shotAngle = m_mainPanel->GetShotAngle();
  }
  if (m_replayShotAngle >= 0) m_shotAngle = m_replayShotAngle;
  if (ShotLaunch::InPerfectWindow(m_shotAngle, settings)) {
    // The perfect swing, staged by its club and ball moments; or the orbit shot's, asked now that the tap is perfect.
    m_isPerfectShot = true;
    ArmPerfectSwing(canOrbitShot());
    SwingWhenReady(&IGolfer::PlayPerfectShootAnimation);
    if (feedback) feedback->OnPerfectShotUIFeedback();
  } else {
    SwingWhenReady(&IGolfer::PlayShootAnimation);
  }
  if (feedback) feedback->OnShotGaugeStop(m_shotAngle);
  DisarmDriveInput();
}

void GameManager::Shoot() {
  if (ShootCount < std::numeric_limits<int>::max()) ShootCount += 1; // stays at the largest count it can hold
  ShootTime += static_cast<float>(app().time().time());
  if (m_context && m_context->preferences) {
    // The keys as strings made once: a shot is played in the middle of a frame.
    static const std::string countKey = ShootCountKey, timeKey = ShootTimeKey;
    m_context->preferences->SetInt(countKey, ShootCount);
    m_context->preferences->SetFloat(timeKey, ShootTime);
  }
  ProgressionLog::LevelEvent(ShootCount);
  ProgressionLog::NewProgressionEvent(ProgressionLog::Status::Start, std::to_string(ShootCount), -1);

  switch (m_gameState) {
  case GameState::Green:
    GreenShot();
    break;
  case GameState::None:
    if (m_isPlayingOrbitalShot) break; // the orbit has begun: a stray strike changes nothing
    if (m_forcePerfect) {
      StartPerfectGame();
    } else if (canOrbitShot()) {
      m_isPlayingOrbitalShot = true;
      if (m_perfectDriveSource) m_perfectDriveSource->Play();
      PlayOrbitAnimation();
      DisarmPerfectSwing();
    } else {
      StartGame(m_shotAngle);
    }
    if (m_context && m_context->datas && m_context->datas->lifetimeShots() < std::numeric_limits<int>::max())
      m_context->datas->SetLifetimeShots(m_context->datas->lifetimeShots() + 1); // read from the save: saturates
    break;
  default:
    break;
  }
  if (m_camera) m_camera->SetPerfectYDelta(0, 1);
}

void GameManager::SwingWhenReady(void (IGolfer::*swing)()) {
  // The golfer ignores a swing asked for while the last one is still settling back into its stance; the tap (or
  // the putt's release) has been taken, so the swing waits for the golfer instead of being lost.
  if (!m_golfer) return;
  if (!m_golfer->IsSwinging()) {
    (m_golfer->*swing)();
    return;
  }
  // The lambda captures nothing and takes its values as parameters on purpose. A coroutine copies
  // its parameters into its own frame, while captures would stay in the temporary lambda object,
  // which is gone by the time the routine resumes.
  StartRoutine([](GameManager* self, void (IGolfer::*next)()) -> Engine::Routine {
    // Reads m_golfer afresh at each check, so a golfer swapped in meanwhile is the one that
    // swings. If there is none, the wait ends and the swing is dropped.
    co_await Engine::WaitWhile([self] { return self->m_golfer && self->m_golfer->IsSwinging(); });
    if (self->m_golfer) (self->m_golfer->*next)();
  }(this, swing));
}

void GameManager::Woosh() {
  // The woosh sound comes with the audio of the drive.
}

void GameManager::StartGame(float a) {
  // Used for the particles only; the launch speed comes from the upgrades and the ball's
  // multipliers further down.
  const float p = ShotLaunch::Strength(a);
  if (feedback) feedback->OnShotParticles(p);
  const GameSettings* settings = m_context && m_context->config ? &m_context->config->game : nullptr;
  const GameDatas* datas = m_context ? m_context->datas : nullptr;
  const int strength = datas ? datas->strengthLevel() : 0;
  const int speed = datas ? datas->speedLevel() : 0;
  const float power = ShotLaunch::Power(settings, strength, speed, m_powerMultiplier, m_speedMultiplier);
  // Spreads the launch by up to 5 percent either way. It comes from m_random, so restoring that
  // generator's state gives the same drive again.
  const float r = m_random.Range(0.95f, 1.05f);
  m_lastLaunchRandom = r;
  Vec2 v = ShotLaunch::Velocity(a, power, r);
  if (m_isPerfectShot) {
    if (m_perfectDriveSource) m_perfectDriveSource->Play();
    if (VibrationOn()) Engine::Haptics::Play(Engine::Haptics::Impact::Heavy);
    DisarmPerfectSwing();
    // Scales both components, so the shot gets faster without changing direction: with a boost of
    // 1.2, (50, 50) becomes (60, 60).
    v *= m_perfectShotBoost;
  } else if (VibrationOn()) {
    Engine::Haptics::Play(Engine::Haptics::Impact::Medium);
  }
  // Stored after the boost, so for a perfect shot this is the speed the ball really gets.
  m_lastLaunchVelocity = v;
  if (m_ball && m_ball->rigidbody) m_ball->rigidbody->SetVelocity(v);
  if (m_ball) m_ball->Play(m_isPerfectShot);
  CommonStart();
}

// Launches with m_shotPower as it stands, so neither the upgrades nor the selected ball's power
// and speed bonuses count. The force flag is cleared first, which limits it to one game.
void GameManager::StartPerfectGame() {
  m_forcePerfect = false;
  if (feedback) feedback->OnShotParticles(1);
  // The forced perfect game: the middle of the fan at full strength, no random spread.
  const Vec2 v = ShotLaunch::Velocity(ShotLaunch::FanMiddle, m_shotPower, 1) * m_perfectShotBoost;
  m_lastLaunchVelocity = v;
  if (m_ball && m_ball->rigidbody) m_ball->rigidbody->SetVelocity(v);
  if (m_ball) m_ball->Play(true);
  DisarmPerfectSwing();
  CommonStart();
}

void GameManager::CommonStart() {
  // Set before onStartGame is raised, so subscribers already see Fairway. From here on FixedUpdate
  // turns the planet frame and Update measures the distance.
  m_gameState = GameState::Fairway;
  if (m_camera) m_camera->StartGame();
  onStartGame.Raise();
  GameDatas* datas = m_context ? m_context->datas : nullptr;
  // Catches the first game ever started with ball 1. The saved flag keeps it from happening again,
  // and m_firstGoldenBall carries the news to ResetGame's return value.
  if (datas && !datas->alreadyUsedAGoldenBall() && datas->selectedBallId() == 1) {
    datas->SetAlreadyUsedAGoldenBall(true);
    m_firstGoldenBall = true;
  }
}

// --- every frame and every physics step -------------------------------------------------------------------

void GameManager::Update() {
  // Both tests are needed: after StopGame the state stays Fairway until the reset, but m_playing
  // is false, so the distance stays at the value that was paid.
  if (m_playing && m_gameState == GameState::Fairway) {
    UpdateDistance();
    UpdatePerfectFire();
  }
  if (m_ball) m_ball->SetTrailRotation(m_lastAngle);
  DebugAutoStrike();
}

void GameManager::LateUpdate() {
  if (m_planet && m_camera) m_planet->UpdateParalax(m_camera->currentAngle());
}

void GameManager::UpdatePerfectFire() {
  if (!m_isPerfectShot || !m_ball || !m_ball->rigidbody) return;
  const Vec2 v = m_ball->rigidbody->velocity();
  // Speeds are compared squared, which saves a square root: the fallback threshold of 100 means a
  // speed of 10. fireTrailActive makes the effect start and stop only when the threshold is
  // crossed, not on every frame.
  const float s = v.x * v.x + v.y * v.y;
  const float t = m_context && m_context->config ? m_context->config->game.ballSqrSpeedToDestroyObstacles : 100.0f;
  if (s >= t && !fireTrailActive) {
    if (feedback) feedback->StartPerfectShotFire();
    fireTrailActive = true;
  } else if (s < t && fireTrailActive) {
    if (feedback) feedback->StopPerfectShotFire();
    fireTrailActive = false;
  }
}

// Converts rotation to length: with a perimeter of 300, a rotation of 90 degrees gives 75.
// Fractions are cut off, and a second lap goes on counting, since the rotation is not wrapped at
// 360. The event is raised on each call, even when the number has not changed.
void GameManager::UpdateDistance() {
  // A drive that rolls back behind the tee has travelled a negative way round the planet; it has gone nowhere
  // as far as the score goes, so it shows, counts and pays as 0 (the camera still follows the true rotation).
  m_distance = std::max(0, static_cast<int>(m_totalRotation / 360.0f * m_planetPerimeter));
  onDistanceChange.Raise(m_distance);
}

void GameManager::FixedUpdate() {
  if (m_gameState == GameState::Fairway) StepPlanetFrame();
}

void GameManager::StepPlanetFrame() {
  if (!m_ball || !m_ball->rigidbody) return;
  Engine::Physics::Rigidbody2D& body = *m_ball->rigidbody;
  const Vec2 d = body.position() - PlanetCenter();
  const float alpha = Helpers::SignedAngleFromUp(d);
  // Must be computed before m_lastAngle is overwritten. The steps are summed because the angle
  // alone repeats on every lap and could not tell 10 degrees from 370.
  const float delta = Helpers::ClockwiseDelta(m_lastAngle, alpha);
  m_lastAngle = alpha;
  m_totalRotation += delta;
  // The velocity keeps its angle to the local vertical: flight over flat ground bent around the planet.
  body.SetVelocity(Helpers::Rotate(body.velocity(), -delta));

  const float len = Length(d);
  // Points gravity from the ball to the planet's centre at constant strength: a ball 5 units to
  // the right of the centre gets (-9.81, 0). At the centre itself there is no direction, and the
  // length test avoids dividing by zero.
  app().physics().SetGlobalGravity(len > 1e-5f ? Vec3(-9.81f * d.x / len, -9.81f * d.y / len, 0) : Vec3(0, 0, 0));
  // During an orbit shot this step leaves the camera angle and the feedback's ball speed alone.
  // The camera gets the negated rotation because its angles run counter-clockwise.
  if (!m_isPlayingOrbitalShot) {
    if (feedback) feedback->ballSpeed = Length(body.velocity());
    if (m_camera) m_camera->SetTargetAngle(-m_totalRotation);
  }
  if (UseNewFXs()) StepBestScoreMarker(delta);
}

void GameManager::PlaceBestScoreMarker() {
  if (!m_highScoreFX) return;
  GameDatas* datas = m_context ? m_context->datas : nullptr;
  const int best = datas ? datas->GetWorldBestScore(datas->selectedWorldId()) : 0;
  // The reverse of UpdateDistance: a best score of 75 on a perimeter of 300 lies at 90 degrees,
  // and the minus sign below places it clockwise from the tee.
  m_bestScoreAngle = m_planetPerimeter > 0 ? best / m_planetPerimeter * 360.0f : 0.0f;
  m_highScoreFX->transform().SetLocalRotationZ(-m_bestScoreAngle);
  // A marker at 350 degrees would stand just 10 degrees behind the tee and look like a tiny score,
  // so from 300 degrees on it starts hidden. StepBestScoreMarker shows it once the ball is less
  // than 300 degrees away, here after a rotation of 50.
  m_highScoreFX->gameObject().SetActive(1.0f < m_bestScoreAngle && m_bestScoreAngle < 300.0f);
}

void GameManager::StepBestScoreMarker(float delta) {
  if (!m_highScoreFX) return;
  Engine::GameObject& marker = m_highScoreFX->gameObject();
  if (!marker.activeSelf() && m_bestScoreAngle > 1.0f && m_totalRotation > m_bestScoreAngle - 300.0f)
    marker.SetActive(true);
  // Rebuilds the total before this step, so a crossing is noticed in exactly one step. With the
  // marker at 90, going from 89.5 to 90.2 plays the hit; rolling back from 90.2 to 89.8 resets it,
  // and it can play again.
  const float prev = m_totalRotation - delta;
  if (prev < m_bestScoreAngle && m_bestScoreAngle <= m_totalRotation) {
    m_highScoreFX->PlayHit();
    if (m_ball) m_ball->PlaySlowMotion();
  } else if (prev >= m_bestScoreAngle && m_bestScoreAngle > m_totalRotation) {
    m_highScoreFX->ResetFX();
  }
}

// --- helpers ----------------------------------------------------------------------------------------------

Vec2 GameManager::PlanetCenter() const {
  // Without a planet the world origin serves as the centre, so the angle calculations still have a
  // point to work from.
  if (!m_planet) return {0, 0};
  const Vec3 p = m_planet->transform().position();
  return {p.x, p.y};
}

bool GameManager::UseNewFXs() const { return m_context && m_context->config && m_context->config->game.useNewFXs; }

bool GameManager::VibrationOn() const { return m_context && m_context->datas && m_context->datas->isVibrationActive(); }

} // namespace Quillo

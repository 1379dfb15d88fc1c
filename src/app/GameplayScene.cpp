#include "app/GameplayScene.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "engine/assets/PrefabRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Application.h"
#include "feedback/GaugeVerdict.h"
#include "feedback/SoundManager.h"
#include "feedback/UISounds.h"
#include "gameplay/AimArrow.h"
#include "gameplay/Ball.h"
#include "gameplay/CameraManager.h"
#include "gameplay/DebugControls.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "gameplay/Golfer.h"
#include "gameplay/GolferRig.h"
#include "gameplay/HighScoreFX.h"
#include "gameplay/InputManager.h"
#include "gameplay/ShotArea.h"
#include "world/PlanetAsset.h"
#include "world/PlanetLoader.h"
#include "world/WorldLayers.h"
#include "world/WorldSettings.h"

#include <charconv>

using Engine::GameObject;
using Engine::Vec3;

namespace Quillo {
namespace {

// The ball as designed: a 0.1 radius disc of unit mass that takes no uniform gravity (it pulls itself to the
// planet centre) and does not bounce by itself, so the ground's material alone decides the bounce.
constexpr float BallRadius = 0.1f;
constexpr float BallMass = 1.0f;
constexpr float BallFriction = 0.4f;
constexpr float BallAngularDrag = 0.05f;
constexpr float GroundFriction = 0.4f;
// Putting: a drag across 0.3 of the screen chips the ball about twice across a typical green's framing; one
// dot every eight physics steps, sixteen of them, shows a little over two seconds of flight.
constexpr float GreenShotPower = 10;
constexpr int FramesPerDot = 8;
constexpr int PredictionDots = 16;
// The camera between games, above the planet's surface.
constexpr float CameraOverTee = 2.6f;

Engine::Render::ParticleSystem& Burst(GameObject& parent, Engine::Scene& scene, const char* name,
                                      Engine::Color colour) {
  GameObject& o = scene.CreateObject(name, &parent.transform());
  auto& ps = o.AddComponent<Engine::Render::ParticleSystem>();
  ps.main.loop = false;
  ps.main.playOnAwake = false;
  ps.main.startColor = colour;
  ps.main.startLifetime = Engine::Render::FloatRange(0.3f, 0.6f);
  ps.main.startSpeed = Engine::Render::FloatRange(0.5f, 2.0f);
  ps.main.startSize = Engine::Render::FloatRange(0.04f, 0.1f);
  ps.main.simulationSpace = Engine::Render::ParticleSystem::SimulationSpace::World;
  ps.emission.rateOverTime = 0;
  // A burst is over in a moment: the next landing may throw its own dust as soon as this one has settled.
  ps.main.duration = 0.1f;
  return ps;
}

// A stream that follows its parent and leaves its particles behind: the fire on a perfect drive.
Engine::Render::ParticleSystem& Stream(GameObject& parent, Engine::Scene& scene, const char* name, Engine::Color a,
                                       Engine::Color b, float rate) {
  auto& ps = Burst(parent, scene, name, a);
  ps.main.loop = true;
  ps.main.duration = 1;
  ps.main.startColor = Engine::Render::ColorRange(a, b);
  ps.main.startLifetime = Engine::Render::FloatRange(0.25f, 0.5f);
  ps.main.startSpeed = Engine::Render::FloatRange(0.2f, 0.8f);
  ps.main.startSize = Engine::Render::FloatRange(0.12f, 0.3f);
  ps.emission.rateOverTime = rate;
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.size = Engine::Render::FloatCurve::Linear(1.0f, 0.1f);
  return ps;
}

// A sound player on its own object under `parent`, loaded from the synthesised clips.
Engine::Audio::AudioSource& Sound(GameObject& parent, Engine::Scene& scene, const char* name, const char* clip,
                                  float volume) {
  GameObject& o = scene.CreateObject(name, &parent.transform());
  auto& source = o.AddComponent<Engine::Audio::AudioSource>();
  source.clip = Engine::Audio::AudioClip::Load(clip);
  source.volume = volume;
  return source;
}

// The club meeting the ball on every strike, drive or putt, until the game's sound manager plays its own.
class StrikeSound final : public Engine::Component {
public:
  Engine::Audio::AudioSource* source = nullptr;
  void Awake() override {
    m_handle = Golfer::onShoot().Subscribe([this] {
      if (source) source->Play();
    });
  }
  void OnDestroy() override { Golfer::onShoot().Unsubscribe(m_handle); }

private:
  Engine::EventHandle m_handle = 0;
};

// The golfers of the catalogue are rigged characters built on demand.
void EnsureGolfersRegistered(const GameContext& context) {
  if (!context.assets) return;
  const GolferData& first =
      context.assets->golfers.empty() ? context.assets->instagramGolfer : context.assets->golfers.front();
  if (!first.prefab.empty() && !Engine::PrefabRegistry::Shared().Has(first.prefab))
    GolferRig::RegisterPrefabs(*context.assets);
}

void EnsurePlanetsRegistered(const GameContext& context) {
  if (!context.assets) return;
  // Which hole the greens dig and which planet stands in for a broken one.
  if (context.config) WorldSettings::Shared().Apply(*context.config, *context.assets);
  for (const auto& world : context.assets->planets)
    for (const auto& prefab : world.prefabs)
      if (!Engine::PrefabRegistry::Shared().Has(prefab)) {
        PlanetLoader::RegisterAllPlanets();
        return;
      }
}

} // namespace

int FindWorld(const GameContext& context, const std::string& world) {
  if (!context.assets || world.empty()) return -1;
  const int count = static_cast<int>(context.assets->planets.size());
  int id = -1;
  const auto [end, error] = std::from_chars(world.data(), world.data() + world.size(), id);
  if (error == std::errc() && end == world.data() + world.size()) return id >= 0 && id < count ? id : -1;
  for (int i = 0; i < count; ++i)
    for (const auto& prefab : context.assets->planets[static_cast<std::size_t>(i)].prefabs)
      if (prefab.rfind("planets/" + world + "_", 0) == 0 || prefab == "planets/" + world) return i;
  return -1;
}

GameplayScene BuildGameplayScene(Engine::Scene& scene, const GameContext& context,
                                 const GameplaySceneOptions& options) {
  GameplayScene out;
  Engine::Application& app = scene.app();
  WorldLayers::ConfigureCollisionMatrix(app.physics());
  EnsurePlanetsRegistered(context);
  EnsureGolfersRegistered(context);
  const Vec3 centre{0, PlanetAsset::StandardCenterY, 0};
  const float radius = PlanetAsset::StandardRadius;

  // The golf camera hangs on a pivot at the planet centre; turning the pivot turns the view round the planet.
  GameObject& pivot = scene.CreateObject("CameraPivot");
  pivot.transform().SetPosition(centre);
  GameObject& camObject = scene.CreateObject("Main Camera", &pivot.transform());
  camObject.SetTag("MainCamera");
  auto& camera = camObject.AddComponent<Engine::Render::Camera>();
  camera.orthographicSize = 5;
  camera.backgroundColor = Engine::Color::FromHex("#8fc9ff");
  out.camera = &camObject.AddComponent<CameraManager>();
  out.camera->m_camera = &camera;
  out.camera->m_cameraPivot = &pivot.transform();
  // Its heights on the pivot sit just above this planet's surface: the tee, golfer and ball in the lower part of
  // the view between games; in flight two units lower, so the ground a low drive skims and the ball rolls on
  // stays in the middle of the screen.
  out.camera->m_cameraHeightStart = radius + CameraOverTee;
  out.camera->m_cameraHeightGame = radius + CameraOverTee - 2;
  // How it follows a drive. The ball leaves the club at anything from 40 units a second (a topped drive with no
  // upgrades) to over a thousand (a perfect drive with high strength and speed), and climbs about a unit per
  // unit of launch lift, so a strong drive goes hundreds of units up.
  // - The turn keeps up with the ball within a physics step: at the closest zoom the ball starts 1.7 units right
  //   of the middle with barely 2.5 to the edge, and a ball rolling at 50 units a second covers most of that
  //   margin in one step; any slower turn lets a low, fast drive run off the right of the screen.
  // - The camera runs ahead of the ball by half its height, so the view must widen by more than the height
  //   itself for a high ball to stay on screen: 1.2 of zoom per unit keeps the ball about a sixth of the width
  //   from the left edge at the top of any arc, with the planet's curve in the lower third.
  // - The position glides a third of the way each step: quick enough that a hard-hit ball coming down does not
  //   leave the camera tens of units above it once the zoom has closed in (it drops out of the bottom), gentle
  //   enough that the perfect swing's short lift just before the strike keeps the golfer on screen.
  // - The widest view fits the highest perfect drives of a well-upgraded ball, over twice the planet's radius
  //   above the ground.
  // - Below a unit of height the zoom holds still, so a ball hopping and rolling over the fairway's bumps does
  //   not pump the view; above it the view opens at once, which a low drive leaving the club fast needs.
  out.camera->m_rotationSpeed = 0.9f;
  out.camera->m_ortographicSizePerHeight = 1.2f;
  out.camera->m_translationSpeed = 0.3f;
  out.camera->m_maxOrthographicSize = 1500;
  out.camera->m_minHeightForDezoom = 1;
  camObject.transform().SetLocalPosition({-1.7f, out.camera->m_cameraHeightStart, -10});

  // Feedback.
  GameObject& fbObject = scene.CreateObject("FeedbackManager");
  out.feedback = &fbObject.AddComponent<FeedbackManager>();
  out.feedback->m_context = &context;
  out.feedback->m_camera = &camObject.transform();
  // Sounds cost nothing on the silent backend, so every game has them (the sound tests listen to them).
  GameObject& uiSoundsObject = scene.CreateObject("UISounds");
  Feedback::UISounds::Build(uiSoundsObject);
  GameObject& soundsObject = scene.CreateObject("GameSounds", &fbObject.transform());
  out.sounds = &Feedback::SoundManager::Build(soundsObject);
  Feedback::SoundManager* sounds = out.sounds;
  out.feedback->m_playSand = [sounds] { sounds->PlaySand(); };
  out.feedback->m_playWorldMusic = [sounds](int worldId) { sounds->PlayWorldMusic(worldId); };

  // The ball, carried by a pivot at the planet centre during the orbit shot.
  GameObject& ballPivot = scene.CreateObject("BallPivot");
  ballPivot.transform().SetPosition(centre);
  GameObject& ballObject = scene.CreateObject("Ball", &ballPivot.transform());
  ballObject.SetLayer(WorldLayers::Ball);
  ballObject.transform().SetPosition({GameManager::BallStartPosition.x, GameManager::BallStartPosition.y, -0.1f});
  auto& body = ballObject.AddComponent<Engine::Physics::Rigidbody2D>();
  body.SetMass(BallMass);
  body.SetGravityScale(0);
  body.SetAngularDrag(BallAngularDrag);
  auto& circle = ballObject.AddComponent<Engine::Physics::CircleCollider2D>(BallRadius);
  circle.SetSharedMaterial(Engine::Physics::PhysicsMaterial2D::Create(BallFriction, 0.0f, "Ball"));
  out.ball = &ballObject.AddComponent<Ball>();
  out.ball->m_context = &context;
  out.ball->feedback = out.feedback;
  // Measured from the planet's centre and radius themselves (which every planet shares), so the camera reads
  // the ball's true height from its very first frame, before the game manager has told the ball its planet.
  out.camera->m_ballHeight = [body = &body, centre, radius] {
    return glm::length(body->position() - Engine::Vec2(centre.x, centre.y)) - radius;
  };
  if (options.withEffects) {
    GameObject& picture = scene.CreateObject("Picture", &ballObject.transform());
    auto& sprite =
        picture.AddComponent<Engine::Render::SpriteRenderer>(Engine::Render::Sprite::Load("art/world/ball", 640.0f));
    sprite.sortingOrder = 50;
    out.ball->m_renderer = &sprite;
    GameObject& trailObject = scene.CreateObject("BallTrail");
    auto& trail = trailObject.AddComponent<Engine::Render::TrailRenderer>();
    trail.time = 0.2f;
    trail.widthMultiplier = 0.15f;
    out.ball->m_trailRenderer = &trail;
    out.feedback->m_ballTrail = &trail;
    out.feedback->m_landFairwayParticles = &Burst(fbObject, scene, "LandFairway", Engine::Color::FromHex("#6b4f2a"));
    out.feedback->m_landSandParticles = &Burst(fbObject, scene, "LandSand", Engine::Color::FromHex("#f2d59a"));
    out.feedback->m_landWaterParticles = &Burst(fbObject, scene, "LandWater", Engine::Color::FromHex("#cfeeff"));
    out.feedback->m_landGreenParticles = &Burst(fbObject, scene, "LandGreen", Engine::Color::FromHex("#a4e070"));
    out.feedback->m_birdSmashParticles = &Burst(ballObject, scene, "Feathers", Engine::Color::White());
    out.feedback->m_shotBallParticles = &Burst(ballObject, scene, "ShotDust", Engine::Color::FromHex("#c9a36b"));
    out.feedback->m_hitGroundParticles = &Burst(fbObject, scene, "HitGround", Engine::Color::FromHex("#8a6a3a"));
    out.feedback->m_groundSmashParticles = &Burst(ballObject, scene, "GroundSmash", Engine::Color::FromHex("#a07a48"));
    out.feedback->m_groundSmashParticles->main.startSpeed = Engine::Render::FloatRange(2, 6);
    out.feedback->m_groundSmashParticles->main.startSize = Engine::Render::FloatRange(0.1f, 0.3f);
    auto& fire =
        Stream(ballObject, scene, "Fire", Engine::Color::FromHex("#fff3b0"), Engine::Color::FromHex("#ff6b3d"), 240);
    // Flames close behind the ball however fast it goes: a few per unit travelled fill the gaps.
    fire.emission.rateOverDistance = 6;
    fire.main.startLifetime = Engine::Render::FloatRange(0.15f, 0.35f);
    fire.main.startSize = Engine::Render::FloatRange(0.25f, 0.6f);
    fire.main.startSpeed = Engine::Render::FloatRange(0.1f, 0.5f);
    out.feedback->m_perfectShotParticlesBall2 = &fire;
    out.feedback->m_goldenBallParticles = &Stream(ballObject, scene, "GoldenSparkle", Engine::Color::FromHex("#fff6c8"),
                                                  Engine::Color::FromHex("#ffd54a"), 20);
    out.feedback->m_onGoldenPopParticles = &Burst(ballObject, scene, "GoldenPop", Engine::Color::FromHex("#ffd54a"));
    out.feedback->m_onGoldenPopParticles->emission.SetBurst(0, {0, 24});
    // The perfect swing's glow and the orbit club's blast gather at the tee, where the club meets the ball.
    auto& glow = Burst(ballObject, scene, "ClubGlow", Engine::Color::FromHex("#fff3b0"));
    glow.emission.SetBurst(0, {0, 20});
    glow.main.startSize = Engine::Render::FloatRange(0.08f, 0.2f);
    out.feedback->m_preparePerfectShotParticlesClub = &glow;
    // A perfect stop sparkles around the ball before the swing: gold stars in the new effects set, a white
    // ring of sparks in the old one.
    auto& sparkle = Burst(ballObject, scene, "PerfectSparkle", Engine::Color::FromHex("#FFE27A"));
    sparkle.emission.SetBurst(0, {0, 28});
    sparkle.main.startColor =
        Engine::Render::ColorRange(Engine::Color::FromHex("#FFF6C8"), Engine::Color::FromHex("#FFC83D"));
    sparkle.main.startLifetime = Engine::Render::FloatRange(0.4f, 0.8f);
    sparkle.main.startSpeed = Engine::Render::FloatRange(1.5f, 3.5f);
    sparkle.main.startSize = Engine::Render::FloatRange(0.06f, 0.16f);
    out.feedback->m_perfectShotUIParticles = &sparkle;
    auto& sparks = Burst(ballObject, scene, "PerfectSparkleOld", Engine::Color::White());
    sparks.emission.SetBurst(0, {0, 20});
    sparks.main.startSpeed = Engine::Render::FloatRange(2.5f, 3);
    out.feedback->m_perfectShotUIParticlesOld = &sparks;
    out.feedback->m_orbitClubParticles = &Stream(ballObject, scene, "OrbitClub", Engine::Color::FromHex("#c8f0ff"),
                                                 Engine::Color::FromHex("#7ec8e3"), 60);
    out.feedback->m_orbitClubParticles->main.loop = false;
    out.feedback->m_orbitClubExplosionParticles =
        &Burst(ballObject, scene, "OrbitBlast", Engine::Color::FromHex("#ffb07c"));
    out.feedback->m_orbitClubExplosionParticles->emission.SetBurst(0, {0, 60});
    out.feedback->m_orbitClubExplosionParticles->main.startSpeed = Engine::Render::FloatRange(3, 8);
    out.feedback->m_orbitClubExplosionParticles->main.startSize = Engine::Render::FloatRange(0.1f, 0.35f);
    // Coins rain over the view when a game's coins are collected.
    out.feedback->m_collectCoinsExplosionParticles =
        &Burst(camObject, scene, "CoinBurst", Engine::Color::FromHex("#ffd54a"));
    out.feedback->m_collectCoinsParticles = &Stream(camObject, scene, "CoinStream", Engine::Color::FromHex("#ffe27a"),
                                                    Engine::Color::FromHex("#f2b233"), 0);
    out.feedback->m_collectCoinsParticles->main.loop = false;
    // The whole planet's picture, over the planet itself, and the white flash over the whole view.
    GameObject& planetPicture = scene.CreateObject("PlanetPicture");
    planetPicture.transform().SetPosition({centre.x, centre.y, -0.6f});
    auto& planetImage = planetPicture.AddComponent<Engine::Render::SpriteRenderer>(
        Engine::Render::Sprite::Load("art/fx/planet_picture", 1024.0f / (2.1f * radius)));
    planetImage.sortingOrder = 200;
    planetImage.color.a = 0;
    out.feedback->m_planetImage = &planetImage;
    GameObject& flash = scene.CreateObject("WhiteFlash", &camObject.transform());
    flash.transform().SetLocalPosition({0, 0, 5});
    flash.transform().SetLocalScale({8000, 8000, 1});
    auto& flashImage =
        flash.AddComponent<Engine::Render::SpriteRenderer>(Engine::Render::Sprite::Load("art/fx/white", 32.0f));
    flashImage.sortingOrder = 1000;
    flashImage.color.a = 0;
    out.feedback->m_whiteFlashImage = &flashImage;
  }
  // Sounds cost nothing on the silent backend, so every game has them (the sound tests listen to them).
  {
    // What the ball sounds like on what it meets.
    GameObject& sounds = scene.CreateObject("BallSounds", &ballObject.transform());
    out.ball->m_hitGrassSound = &Sound(sounds, scene, "HitGrass", "audio/bounce", 0.7f);
    out.ball->m_hitWaterSound = &Sound(sounds, scene, "HitWater", "audio/splash", 0.9f);
    out.ball->m_hitBirdSound = &Sound(sounds, scene, "HitBird", "audio/bird_hit", 0.8f);
    out.ball->m_hitObstacleSound = &Sound(sounds, scene, "HitObstacle", "audio/obstacle_hit", 1.0f);
    out.ball->m_explodeObstacleSound = &Sound(sounds, scene, "ExplodeObstacle", "audio/obstacle_break", 1.0f);
    out.ball->m_enterHoleSound = &Sound(sounds, scene, "EnterHole", "audio/hole", 1.0f);
  }

  // Best-distance marker: a root at the planet centre, its sparkle on the surface.
  GameObject& marker = scene.CreateObject("HighScoreFX");
  marker.transform().SetPosition(centre);
  out.highScore = &marker.AddComponent<HighScoreFX>();
  if (options.withEffects) {
    GameObject& spot = scene.CreateObject("Spot", &marker.transform());
    spot.transform().SetLocalPosition({0, radius + 0.3f, -0.2f});
    out.highScore->m_hitParticles = &Burst(spot, scene, "Hit", Engine::Color::FromHex("#ffd54a"));
  }

  // Golfer pivots: turned to the ball's angle on a green, the golfer stands beside the ball.
  GameObject& planetPivot = scene.CreateObject("GolferPlanetPivot");
  planetPivot.transform().SetPosition(centre);
  GameObject& golferBallPivot = scene.CreateObject("GolferBallPivot", &planetPivot.transform());
  golferBallPivot.transform().SetLocalPosition({0, radius + 0.1f, 0});
  GameObject& golferParent = scene.CreateObject("GolferParent", &golferBallPivot.transform());
  // The golfer stands with the club resting behind the ball.
  golferParent.transform().SetLocalPosition({-GolferRig::TeeBall.x, -GolferRig::TeeBall.y, -0.05f});

  // The aim arrow's panel (until the main panel takes it over) stands the arrow at the ball; the touch surface
  // under every screen takes the drive tap and the putt's drag.
  out.arrow = &AimArrow::Build(scene);
  out.arrow->m_anchor = &ballObject.transform();
  if (context.config)
    out.arrow->SetPerfectWindow(context.config->game.minPerfectAngle, context.config->game.maxPerfectAngle);
  // The verdict's word, sun-burst and the arrow's pulse when the arrow stops.
  if (options.withEffects) Feedback::BuildGaugeVerdict(scene, *out.feedback, out.arrow);
  GameObject& surface = scene.CreateObject("ShotArea");
  out.shotArea = &surface.AddComponent<MobileJoyPad::ShotArea>();
  auto& input = surface.AddComponent<MobileJoyPad::InputManager>();
  input.m_mobileInputs._shotArea = out.shotArea;

  // The putt's prediction dots: a holder placed at the ball on a green and its child that the power pointer turns.
  GameObject& predictionWorld = scene.CreateObject("PredictionWorldPivot");
  predictionWorld.transform().SetPosition({0, 0, -0.3f});
  GameObject& predictionLocal = scene.CreateObject("PredictionLocalPivot", &predictionWorld.transform());
  for (int i = 0; i < PredictionDots; ++i) {
    GameObject& dot = scene.CreateObject("Dot", &predictionLocal.transform());
    // Laid along the pivot for the power pointer; the trajectory preview moves them onto the flight.
    dot.transform().SetLocalPosition({0.35f * static_cast<float>(i + 1), 0, 0});
    if (options.withEffects) {
      auto& sprite =
          dot.AddComponent<Engine::Render::SpriteRenderer>(Engine::Render::Sprite::Load("art/fx/putt_dot", 267.0f));
      sprite.sortingOrder = 60;
    } else {
      dot.AddComponent<Engine::Render::SpriteRenderer>();
    }
  }
  predictionWorld.SetActive(false);

  // The game manager builds the planet when it starts.
  GameObject& gmObject = scene.CreateObject("GameManager");
  auto& gm = gmObject.AddComponent<GameManager>();
  gm.m_context = &context;
  gm.feedback = out.feedback;
  gm.m_ball = out.ball;
  gm.m_golferPlanetPivot = &planetPivot.transform();
  gm.m_golferBallPivot = &golferBallPivot.transform();
  gm.m_ballPivot = &ballPivot.transform();
  gm.m_predictionWorldPivot = &predictionWorld.transform();
  gm.m_predictionLocalPivot = &predictionLocal.transform();
  gm.m_greenShotPower = GreenShotPower;
  gm.m_framesPerDot = FramesPerDot;
  // The rigged golfers putt from their tee stance: the club meets the ball where it did at the tee.
  gm.m_golferGreenOffset = {0, 0, 0};
  gm.m_golferParent = &golferParent.transform();
  gm.m_camera = out.camera;
  gm.m_bounceMaterial = Engine::Physics::PhysicsMaterial2D::Create(GroundFriction, 0.1f, "Bounce");
  gm.m_greenMaterial = Engine::Physics::PhysicsMaterial2D::Create(GroundFriction, 0.05f, "Green");
  gm.m_shotArea = out.shotArea;
  gm.m_mainPanel = out.arrow;
  gm.m_highScoreFX = out.highScore;
  {
    gm.m_perfectDriveSource = &Sound(gmObject, scene, "PerfectDriveSound", "audio/perfect_strike", 1.0f);
    gm.m_puttSource = &Sound(gmObject, scene, "PuttSound", "audio/click", 0.6f);
    gm.m_orbitShotFlameSource = &Sound(gmObject, scene, "OrbitFlameSound", "audio/orbit_flame", 0.8f);
    gm.m_orbitShotSource = &Sound(gmObject, scene, "OrbitShotSound", "audio/orbit_launch", 0.9f);
    gmObject.AddComponent<StrikeSound>().source = &Sound(gmObject, scene, "StrikeSound", "audio/strike", 0.8f);
  }
  gm.m_musicSource = out.sounds->m_musicSource;
  out.sounds->m_gameManager = &gm;
  out.gameManager = &gm;
  if (options.debugControls) DebugControls::Build(scene, gm);
  return out;
}

} // namespace Quillo

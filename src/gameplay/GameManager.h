#pragma once
// Runs one game of golf around the planet: arms the tap that stops the aim arrow, has the golfer swing,
// launches the ball from the arrow angle and the player's upgrades, carries the ball's frame of reference
// around the planet on every physics step, measures the distance, notices the end of the game, prices it in
// coins and resets everything for the next one. It owns the game's state machine and raises the events the
// main scene turns into screens.
//
// The planet frame: angular positions are degrees at the planet centre, counter-clockwise from straight up
// (right of the centre is -90); play runs clockwise and clockwise rotation counts positive. The distance is
// the clockwise rotation travelled, as a length along the planet's perimeter.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "gameplay/OrbitShot.h"
#include "gameplay/PuttPredictor.h"
#include "gameplay/ShotLaunch.h"
#include "world/DaytimeMaterial.h"
#include "world/WorldElement.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Ball;
class CameraManager;
class FeedbackManager;
class GreenMesh;
class PlanetManager;

namespace MobileJoyPad {
class ShotArea;
}

namespace Engine {
class Transform;
namespace Audio {
class AudioSource;
}
namespace Render {
class SpriteRenderer;
}
namespace UI {
class Button;
}
namespace Physics {
class PhysicsMaterial2D;
}
} // namespace Engine

namespace Quillo {

class HighScoreFX;
class IAimArrow;
class IGolfer;
struct GameContext;

class GameManager final : public Engine::Component {
public:
  enum class GameState : std::int32_t { None = 0, Fairway = 1, Green = 2, InHole = 3 };
  enum class HoleScores : std::int32_t { None = 0, Birdie = 1, Eagle = 2, Albatros = 3 };

  static constexpr float ShotAngleDivider = ShotLaunch::ShotAngleDivider;
  static constexpr const char* ShootCountKey = "ShootCountFunnel";
  static constexpr const char* ShootTimeKey = "ShootTimeFunnel";
  // Where every game starts: just above the top of the planet.
  static constexpr Engine::Vec2 BallStartPosition{0.0f, -3.523596f};

  int ShootCount = 0;
  float ShootTime = 0;

  // Scene references (set by the scene builder; the optional ones may stay null).
  const GameContext* m_context = nullptr;
  FeedbackManager* feedback = nullptr;
  Ball* m_ball = nullptr;
  Engine::Transform* m_ballPivot = nullptr;
  Engine::Transform* m_golferPlanetPivot = nullptr;
  Engine::Transform* m_golferBallPivot = nullptr;
  Engine::Transform* m_golferParent = nullptr;
  PlanetManager* m_planet = nullptr;
  DaytimeMaterial* m_daytime = nullptr; // the world's look, made with the world
  float m_shotPower = 75;
  float m_perfectShotBoost = 1.2f;
  float m_greenShotPower = 1;
  CameraManager* m_camera = nullptr;
  std::shared_ptr<Engine::Physics::PhysicsMaterial2D> m_bounceMaterial, m_greenMaterial;
  MobileJoyPad::ShotArea* m_shotArea = nullptr;
  IAimArrow* m_mainPanel = nullptr;
  HighScoreFX* m_highScoreFX = nullptr;
  bool m_forcePerfect = false;   // debug: the next drive is the forced perfect game
  bool m_forceOrbitShot = false; // debug: the next drive is an orbit shot
  // A replayed drive: the arrow's angle the recorded tap stopped it at (the arrow may have been held by a
  // screen at the tee in the recorded game); negative: the arrow's own.
  float m_replayShotAngle = -1;

  // Putting: physics steps per prediction dot, and the holder of the dots (placed at the ball, turned to its
  // frame) with its child, the dots' parent, which the power pointer turns toward the aim.
  int m_framesPerDot = 8;
  // Where the golfer stands on a green, from where it stood at the tee (its stance for the putt depends on how
  // the golfer is drawn).
  Engine::Vec3 m_golferGreenOffset{0.93f, 0.06f, 0};
  Engine::Transform* m_predictionWorldPivot = nullptr;
  Engine::Transform* m_predictionLocalPivot = nullptr;
  // Debug controls; they exist only in a --debug run.
  Engine::UI::Button* m_unlockAllButton = nullptr;
  Engine::UI::Button* m_startAlbatrosButton = nullptr;
  Engine::UI::Button* m_startOrbitShotButton = nullptr;
  // Sounds of the shots (any may stay null).
  Engine::Audio::AudioSource* m_musicSource = nullptr;
  Engine::Audio::AudioSource* m_perfectDriveSource = nullptr;
  Engine::Audio::AudioSource* m_puttSource = nullptr;
  Engine::Audio::AudioSource* m_orbitShotSource = nullptr;
  Engine::Audio::AudioSource* m_orbitShotFlameSource = nullptr;

  // Events (the main scene subscribes to all of them).
  Engine::Event<int> onDistanceChange;
  Engine::Event<> onStartGame;
  Engine::Event<> onOrbitShot;
  Engine::Event<> onFirstGreenLanding;
  Engine::Event<> onOtherGreenLanding;
  Engine::Event<HoleScores> onHoleLanding;
  Engine::Event<WorldElement::WorldElementType> onWorldLanding;
  Engine::Event<> onOrbit;
  Engine::Event<> onGameOver;
  // The end of ResetGame: a new game stands at the tee.
  Engine::Event<> onReset;
  // A decision taken for the player during a game: 'c' another try on the green (OneMoreChance), 'g' the game
  // stopped from outside (StopGame: given up or timed out) rather than by the ball coming to rest.
  Engine::Event<char> onDecision;

  // --- Operations ---
  void UpdateWorld();
  // The settings' day-time choice, shown with a short glide.
  void ChangeDayTime(DaytimeMaterial::DayTime dayTime);
  void UpdateGolfer();
  void UpdateBall();
  void PrepareShot();
  void Shoot();
  void Woosh();
  void StartGame(float shotAngle);
  void StartPerfectGame();
  void CommonStart();
  void UpdateDistance();
  void StopGame();
  void AddCurrencies(int coinMultiplier);
  bool ResetGame();
  void OnWorldlLanding(WorldElement::WorldElementType elementType) { onWorldLanding.Raise(elementType); }
  void GreenLanding(GreenMesh* green);
  void StopInHole(float time);

  // --- Perfect and orbit shots ---
  bool canOrbitShot() const;
  void PreparePerfectShotClub();
  void PreparePerfectShotBall();
  void PrepareOrbitShotClub();
  void PlayOrbitAnimation();
  void PlayInfiniteOrbit();
  void StopOrbit();
  void ForcePerfectGame() { m_forcePerfect = true; }
  void ForceOrbitShot() { m_forceOrbitShot = true; }
  void UnlockAllCharacter();

  // --- Green play ---
  void PrepareGreenShot(Engine::Vec2 axis, bool isThumbDown);
  void PrepareGreenShotTouch(Engine::Vec2 axis);
  void PlayPuttAnimation();
  void GreenShot();
  void OneMoreChance();
  float GetGolferScaleSign() const;
  // How a putt is aimed right now: the preview kind, the strength, the framing, the physics step and gravity.
  PuttPredictor::Setup PuttSetup() const;

  // --- State ---
  GameState gameState() const { return m_gameState; }
  HoleScores holeScore() const { return m_holeScore; }
  bool playing() const { return m_playing; }
  bool armed() const { return m_pressHandle != 0; }
  // The drive's tap is taken from now on (a replayed game that began with the tap already armed: a reset
  // keeps the tap armed when the last game never teed off).
  void ArmDriveInputNow();
  bool isPerfectShot() const { return m_isPerfectShot; }
  bool firstGoldenBall() const { return m_firstGoldenBall; }
  int distance() const { return m_distance; }
  float greenDrawScale() const { return m_greenDrawScale; }
  float totalRotation() const { return m_totalRotation; }
  float lastAngle() const { return m_lastAngle; }
  float shotAngle() const { return m_shotAngle; }
  float planetPerimeter() const { return m_planetPerimeter; }
  float bestScoreAngle() const { return m_bestScoreAngle; }
  float speedMultiplier() const { return m_speedMultiplier; }
  float powerMultiplier() const { return m_powerMultiplier; }
  float earningMultiplier() const { return m_earningMultiplier; }
  int bounceMultiplier() const { return m_bounceMultiplier; }
  Engine::Vec3 greenLandingPosition() const { return m_greenLandingPosition; }
  IGolfer* golfer() const { return m_golfer; }
  bool isPlayingOrbitalShot() const { return m_isPlayingOrbitalShot; }
  // The putt is waiting for a drag and its release.
  bool puttArmed() const { return m_releaseHandle != 0; }
  // The aimed putt's velocity in the dots' frame.
  Engine::Vec2 greenShotAxis() const { return m_greenShotAxis; }
  // The angle of the frame putts are aimed in (the ball's position around the planet at its green landing).
  float puttFrameAngle() const { return m_puttFrameAngle; }
  const std::vector<Engine::Render::SpriteRenderer*>& predictionDots() const { return m_predictionDots; }
  int lastEarnedCoins() const { return m_lastEarnedCoins; }
  void SetLastEarnedCoins(int coins) { m_lastEarnedCoins = coins; }
  int lastEarnedDiamonds() const { return m_lastEarnedDiamonds; }
  void SetLastEarnedDiamonds(int diamonds) { m_lastEarnedDiamonds = diamonds; }
  // The wait before onGameOver chosen by the last StopGame, seconds.
  float lastGameOverWait() const { return m_lastWait; }
  // The launch velocity of the last drive (before any boost was applied it is the plain formula).
  Engine::Vec2 lastLaunchVelocity() const { return m_lastLaunchVelocity; }
  float lastLaunchRandom() const { return m_lastLaunchRandom; }
  // The drive's own generator (a recorded game stores its state and a replay restores it).
  Engine::Random& driveRandom() { return m_random; }
  // The decorations' generator as it stood just before this planet placed its decorations: a replay places
  // them again from it.
  const Engine::Random::State& decorationState() const { return m_decorationState; }

  // "400,900,1600" -> {400, 900, 1600}; nullopt when any piece is not a 32-bit decimal integer.
  static std::optional<std::vector<float>> ParseUnlockDistances(const std::string& text);

  // --- Engine hooks ---
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  ~GameManager() override;

private:
  // The end of a game however it came (the ball at rest, in the hole, or stopped from outside).
  void FinishGame();
  void ApplyRemoteGoals();
  void ArmDriveInput();
  Engine::Routine ArmAfterDelay();
  Engine::Routine GameOverAfter(float seconds);
  void DisarmDriveInput();
  void PlaceBestScoreMarker();
  void StepBestScoreMarker(float delta);
  void StepPlanetFrame();
  void UpdatePerfectFire();
  bool UseNewFXs() const;
  bool VibrationOn() const;
  Engine::Vec2 PlanetCenter() const;
  // Plays a swing now, or as soon as the golfer is back in its stance.
  void SwingWhenReady(void (IGolfer::*swing)());
  // Perfect and orbit shots (GameManagerOrbit.cpp).
  void ArmPerfectSwing(bool orbit);
  void DisarmPerfectSwing();
  void ConnectDebugControls();
  void DisconnectDebugControls();
  void DebugAutoStrike();
  PerfectShotRules::Progress WorldProgress() const;
  OrbitShot::Rig OrbitRig() const;
  Engine::Routine HidePlanetBehindPicture();
  Engine::Routine OfferNextWorld();
  void ResetOrbit();
  // Green play (GameManagerGreen.cpp).
  void StartGreenPlay();
  void EndGreenPlay();
  void ArmPutt();
  void DisarmPutt();
  Engine::Routine ArmPuttAfter(float seconds);
  void OnFocusChanged(bool focused);
  void WalkGolferToBall(GreenMesh* green);

  IGolfer* m_golfer = nullptr;
  std::unique_ptr<IGolfer> m_riggedGolfer; // the adapter when the golfer is the rigged one
  Engine::GameObject* m_golferObject = nullptr;
  float m_planetPerimeter = 3000;
  bool m_playing = false;
  float m_greenDrawScale = 1; // how much larger the ball, the golfer and the dots are drawn on this green
  // The dot picture at scale 1 is 0.45 of the ball's; this makes it two thirds.
  static constexpr float DotToBall = 1.5f;
  bool m_stopped = false; // StopGame ran for this game: a second stop must not pay or end it twice
  int m_lastEarnedCoins = 0;
  int m_lastEarnedDiamonds = 0;
  GameState m_gameState = GameState::None;
  HoleScores m_holeScore = HoleScores::None;
  Engine::Vec3 m_golferBasePosition{0, 0, 0};
  Engine::Vec3 m_greenLandingPosition{0, 0, 0};
  bool m_isPlayingOrbitalShot = false;
  bool m_canOrbitShot = false;
  bool m_isPerfectShot = false;
  bool m_firstGoldenBall = false;
  bool fireTrailActive = false;
  float m_lastAngle = 0;
  float m_totalRotation = 0;
  float m_shotAngle = 0;
  int m_distance = 0;
  float m_speedMultiplier = 1, m_powerMultiplier = 1, m_earningMultiplier = 1;
  int m_bounceMultiplier = 1;
  float m_bestScoreAngle = 0;
  float m_lastWait = 0;
  Engine::Vec2 m_lastLaunchVelocity{0, 0};
  float m_lastLaunchRandom = 1;

  // The drive's own random numbers, seeded from the application's generator when the game starts. Effects draw
  // from the application's generator as they play (a burst of feathers from a bird the ball smashed, and the
  // birds are placed at random), so drawing the drive's numbers there would let the decorations change the
  // shots; from here a seed replays the same drives.
  Engine::Random m_random;
  Engine::Random::State m_decorationState{0, 0, 0, 0};
  Engine::EventHandle m_pressHandle = 0;
  Engine::RoutineHandle m_armRoutine{};
  Engine::EventHandle m_shootHandle = 0, m_wooshHandle = 0;
  Engine::EventHandle m_ballStop = 0, m_ballGreen = 0, m_ballHole = 0, m_ballLand = 0;

  // Perfect and orbit shots.
  OrbitShot m_orbit;
  Engine::EventHandle m_perfectClubHandle = 0, m_perfectBallHandle = 0;
  // The golfer whose perfect-swing moments are listened to; its events go with it.
  Engine::Ref<Engine::GameObject> m_perfectSwingGolfer;
  Engine::Event<>* m_perfectClubEvent = nullptr;
  Engine::Event<>* m_perfectBallEvent = nullptr;
  Engine::EventHandle m_unlockAllClick = 0, m_albatrosClick = 0, m_orbitShotClick = 0;
  // The buttons as connected: the canvas holding them may go before the game manager.
  Engine::Ref<Engine::UI::Button> m_unlockAllConnected, m_albatrosConnected, m_orbitShotConnected;
  Engine::RoutineHandle m_planetPictureRoutine{}, m_offerRoutine{};

  // Green play.
  std::vector<Engine::Render::SpriteRenderer*> m_predictionDots;
  Engine::Vec2 m_greenShotAxis{0, 0};
  float m_puttFrameAngle = 0;
  bool m_puttPending = false; // released: the putt swing is on its way to the strike
  bool m_puttRolling = false; // struck: the ball is out until it rests or drops
  bool m_rearmAfterFocus = false;
  Engine::EventHandle m_releaseHandle = 0, m_dragHandle = 0, m_focusHandle = 0;
  Engine::RoutineHandle m_rearmRoutine{};
};

} // namespace Quillo

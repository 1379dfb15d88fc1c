// The end of a game in GameManager: the ball stopping in a hole or for good, the game priced and its coins and
// diamonds paid, the game-over announced, and the reset that stands the next game at the tee.
#include "gameplay/GameManager.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "engine/runtime/Application.h"
#include "gameplay/Ball.h"
#include "gameplay/CameraManager.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GeometryHelper.h"
#include "gameplay/GreenPlay.h"
#include "gameplay/HighScoreFX.h"
#include "gameplay/ProgressionLog.h"
#include "world/PlanetManager.h"
#include "world/WorldElement.h"

#include <algorithm>
#include <cmath>

using Engine::Vec2;
using Engine::Vec3;

namespace Quillo {
namespace {
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
} // namespace

void GameManager::StopInHole(float time) {
  if (m_stopped) {
    // The ball can fall through the cup's trigger again a moment after it went in (it settles in the notch):
    // the game was scored, announced and priced at the first hole landing, and that stays.
    Engine::Log::Debug("gameplay", "second hole landing of the same game ignored");
    return;
  }
  if (m_gameState == GameState::Fairway)
    m_holeScore = time > 0.2f && m_ball && m_ball->isOnGreen() ? HoleScores::Eagle : HoleScores::Albatros;
  else if (m_gameState == GameState::Green)
    m_holeScore = HoleScores::Birdie;
  if (VibrationOn()) Engine::Haptics::Play(Engine::Haptics::Impact::Medium);
  if (m_camera && m_ball && m_ball->holeEntered()) {
    const Vec3 hole = m_ball->holeEntered()->position();
    const float angle = Helpers::SignedAngleFromUp(Vec2(hole.x, hole.y) - PlanetCenter());
    m_camera->SetHoleView(GreenPlay::CameraAngleForGreen(angle, m_totalRotation));
  }
  onHoleLanding.Raise(m_holeScore);
  FinishGame();
}

void GameManager::StopGame() {
  if (!m_stopped && m_playing) onDecision.Raise('g');
  FinishGame();
}

void GameManager::FinishGame() {
  if (m_stopped) {
    // A ball can report a second stop (a hole after sand, say); the game was already priced and ended.
    Engine::Log::Debug("gameplay", "second stop of the same game ignored");
    return;
  }
  m_stopped = true;
  m_playing = false;
  static constexpr int fallback[3] = {2, 5, 10};
  const int* multipliers = m_context && m_context->config && m_context->config->game.holescoreMultipliers.size() >= 3
                               ? m_context->config->game.holescoreMultipliers.data()
                               : fallback;
  float wait = 0.7f;
  switch (m_gameState) {
  case GameState::Green:
    if (m_holeScore == HoleScores::Birdie) {
      AddCurrencies(multipliers[0]);
      wait = 2;
    } else if (m_holeScore == HoleScores::None) {
      AddCurrencies(1);
      wait = 0;
    }
    break;
  case GameState::Fairway:
    if (m_holeScore == HoleScores::Eagle) {
      AddCurrencies(multipliers[1]);
      wait = 2;
    } else if (m_holeScore == HoleScores::Albatros) {
      AddCurrencies(multipliers[2]);
      wait = 3;
    } else {
      UpdateDistance();
      AddCurrencies(1);
    }
    break;
  default:
    break;
  }
  m_lastWait = wait;
  if (GameDatas* datas = m_context ? m_context->datas : nullptr) {
    const int world = datas->selectedWorldId();
    if (m_distance > datas->GetWorldBestScore(world)) {
      datas->SetWorldBestScore(world, m_distance);
      datas->SetDirty(true);
    }
  }
  ProgressionLog::NewProgressionEvent(ProgressionLog::Status::Complete, std::to_string(ShootCount), m_distance);
  StartRoutine(GameOverAfter(wait));
}

Engine::Routine GameManager::GameOverAfter(float seconds) {
  co_await Engine::WaitForSeconds(seconds);
  onGameOver.Raise();
  if (m_camera) m_camera->ResetGame();
}

void GameManager::AddCurrencies(int coinMultiplier) {
  const GameSettings* settings = m_context && m_context->config ? &m_context->config->game : nullptr;
  const GameDatas* datas = m_context ? m_context->datas : nullptr;
  const float base = settings ? settings->baseCoinMultiplier : 0.2f;
  const float money = settings ? settings->moneyMultiplier : 1.0f;
  const int world = datas ? datas->GetWorldMultiplier(datas->selectedWorldId()) : 1;
  const float c =
      m_earningMultiplier * static_cast<float>(coinMultiplier * m_distance) * base * money * static_cast<float>(world);
  const float clamped =
      c > static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<float>(std::numeric_limits<int>::max()) : c;
  m_lastEarnedCoins = clamped > 0 ? static_cast<int>(clamped) : 0;
}

bool GameManager::ResetGame() {
  ResetOrbit();
  m_totalRotation = 0;
  m_lastAngle = 0;
  m_distance = 0; // an orbit shot never measures one: it must not show the last drive's
  if (feedback) feedback->ResetFeedbacks();
  if (m_ball) {
    m_ball->ResetBall();
    if (m_ball->rigidbody) m_ball->rigidbody->SetPosition(BallStartPosition);
  }
  app().physics().SetGlobalGravity({0, -9.81f, 0});
  UpdateBall();
  m_gameState = GameState::None;
  m_holeScore = HoleScores::None;
  m_isPerfectShot = false;
  if (m_golferParent) m_golferParent->SetLocalPosition(m_golferBasePosition);
  if (m_golferPlanetPivot) m_golferPlanetPivot->SetLocalRotationZ(0);
  m_lastEarnedCoins = m_lastEarnedDiamonds = 0;
  if (m_golferBallPivot) {
    const float r = m_ball && m_ball->rigidbody ? Length(m_ball->rigidbody->position() - PlanetCenter()) : 0.0f;
    m_golferBallPivot->SetLocalPosition({0, r, 0});
    m_golferBallPivot->SetLocalScale({1, 1, 1});
  }
  m_greenDrawScale = 1;
  if (m_camera) m_camera->SetStartView();
  if (m_planet && !m_planet->gameObject().activeSelf()) m_planet->gameObject().SetActive(true);
  ArmDriveInput();
  WorldElement::ReactivateALL();
  if (UseNewFXs()) {
    PlaceBestScoreMarker();
    if (m_highScoreFX) m_highScoreFX->ResetFX();
  }
  // No putt waits on the tee.
  DisarmPutt();
  if (m_rearmRoutine) StopRoutine(m_rearmRoutine);
  m_rearmRoutine = {};
  m_puttPending = m_puttRolling = m_rearmAfterFocus = false;
  m_greenShotAxis = {0, 0};
  if (m_predictionWorldPivot) m_predictionWorldPivot->gameObject().SetActive(false);
  m_stopped = false;
  m_playing = false;
  const bool first = m_firstGoldenBall;
  m_firstGoldenBall = false;
  // Every drive starts in a physics world as fresh as a new game's, whatever the last one broke and restored:
  // a drive then plays the same from its tee, and a replay of it can be trusted.
  app().physics().Rebuild();
  onReset.Raise();
  return first;
}

} // namespace Quillo

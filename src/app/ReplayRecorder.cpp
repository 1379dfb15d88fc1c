/*
 * Builds up one Replay in memory between BeginGame and EndGame. BeginGame takes the snapshot and
 * switches m_recording on; Update then appends inputs and FixedUpdate ball positions, until
 * EndGame switches it off and passes the result to the store. Finger moves wait in m_lastMove, and
 * FlushMove writes the latest one just before the next entry, which keeps the inputs in frame
 * order.
 */
#include "app/ReplayRecorder.h"

#include "app/ReplayStore.h"
#include "data/GameDatas.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "engine/runtime/Application.h"
#include "gameplay/Ball.h"
#include "gameplay/GameManager.h"
#include "gameplay/Golfer.h"
#include "world/PlanetManager.h"

namespace Quillo {

Engine::Anim::Animator* GolferAnimator(Engine::Scene& scene) {
  // Golfers without an animator are passed over; the first one that has it wins.
  for (Golfer* g : scene.FindObjectsOfType<Golfer>())
    if (g->m_animator) return g->m_animator;
  return nullptr;
}

// Counted from the start of the game: with m_startFrame at 500, an input on frame 512 is stored as
// 12.
std::int64_t ReplayRecorder::Frame() const { return app().time().frameCount() - m_startFrame; }

void ReplayRecorder::BeginGame(long long game, bool fromReset) {
  // Clears everything left from the previous game, so last() stops returning that game from here
  // on. The parts of the setup that may be null are skipped below and leave their fields at the
  // defaults of Replay.
  m_replay = Replay{};
  Replay& r = m_replay;
  r.version = QUILLO_VERSION;
  r.world = m_setup.world;
  r.worldId = m_setup.worldId;
  r.planet = m_setup.planet;
  r.planetHash = m_setup.planetHash;
  r.game = game;
  r.fromReset = fromReset;
  r.screenWidth = app().screenWidth();
  r.screenHeight = app().screenHeight();
  r.runSeed = m_setup.runSeed;
  r.decorationSeed = m_setup.decorationSeed;
  if (GameDatas* d = m_setup.datas) {
    for (int type = 0; type < 3; ++type)
      r.levels[static_cast<std::size_t>(type)] = d->GetUpgradeLevel(type);
    r.ball = d->selectedBallId();
    r.golferType = d->selectedCharacterType();
    r.golfer = d->selectedCharacterId();
    r.coins = d->coins();
    r.best = d->GetWorldBestScore(d->selectedWorldId());
    r.unlocked = d->savedDatas().unlockedWorlds;
  }
  if (GameManager* gm = m_setup.gameManager) {
    r.drive = gm->driveRandom().state();
    // The bounce values are read only while the bounce material is in use; otherwise both fields
    // stay at their defaults.
    if (gm->m_bounceMaterial && gm->m_greenMaterial && gm->m_bounceMaterial->userCount() > 0) {
      r.surfaceBounce = gm->m_bounceMaterial->bounciness();
      r.greenBounce = gm->m_greenMaterial->bounciness();
    }
    if (gm->m_planet && gm->m_planet->m_birdsParent) r.birdsAngle = gm->m_planet->m_birdsParent->localRotationZ();
  }
  if (m_setup.arrow) {
    const auto at = m_setup.arrow->playback();
    r.arrowState = at.state;
    r.arrowTime = at.time;
  }
  if (Engine::Anim::Animator* golfer = GolferAnimator(gameObject().scene())) {
    const auto at = golfer->playback();
    r.golferState = at.state;
    r.golferTime = at.time;
  }
  r.fixedStep = app().time().fixedDeltaTime;
  r.timeScale = app().time().timeScale;
  // The accumulator holds time not yet spent on a fixed step, so it affects which frame the next
  // physics step falls on.
  r.accumulatorNs = app().time().fixedAccumulatorNs();
  m_startFrame = app().time().frameCount();
  m_hasMove = false;
  m_recording = true;
}

void ReplayRecorder::FlushMove() {
  if (!m_hasMove) return;
  m_replay.inputs.push_back(m_lastMove);
  m_hasMove = false;
}

void ReplayRecorder::Decide(ReplayInput::Kind kind) {
  if (!m_recording || m_replay.inputs.size() >= Replay::MaxInputs) return;
  // A waiting move happened before this decision and has to be written before it.
  FlushMove();
  m_replay.inputs.push_back({Frame(), kind, {0, 0}});
}

void ReplayRecorder::Update() {
  if (!m_recording) return;
  const Engine::Input& input = app().input();
  const std::int64_t frame = Frame();
  // A game that somehow never ends stops being recorded rather than growing without bound.
  if (frame > Replay::MaxFrames || m_replay.inputs.size() >= Replay::MaxInputs) return;
  if (input.primaryPressed()) {
    FlushMove();
    m_replay.inputs.push_back({frame, ReplayInput::Kind::Tap, {0, 0}});
  }
  for (const Engine::PointerEvent& e : input.pointerEvents()) {
    if (e.fingerId != 0) continue; // only the first finger plays
    switch (e.kind) {
    case Engine::PointerEvent::Kind::Move:
      // Only the last move before the finger lifts decides the putt; the ones before it only drew the dots.
      m_lastMove = {frame, ReplayInput::Kind::Move, e.position};
      m_hasMove = true;
      break;
    case Engine::PointerEvent::Kind::Down:
      FlushMove();
      m_replay.inputs.push_back({frame, ReplayInput::Kind::Down, e.position});
      break;
    case Engine::PointerEvent::Kind::Up:
    case Engine::PointerEvent::Kind::Cancel:
      // A cancelled touch is stored as an Up too, so a replay has a single kind for the finger
      // leaving.
      FlushMove();
      m_replay.inputs.push_back({frame, ReplayInput::Kind::Up, e.position});
      break;
    }
  }
}

void ReplayRecorder::FixedUpdate() {
  if (!m_recording) return;
  GameManager* gm = m_setup.gameManager;
  if (!gm || !gm->playing() || gm->gameState() != GameManager::GameState::Fairway) return;
  // A full ghost stops growing by itself; inputs are still recorded.
  if (!gm->m_ball || !gm->m_ball->rigidbody || m_replay.ghost.size() >= Replay::MaxGhostPoints) return;
  m_replay.ghost.push_back(gm->m_ball->rigidbody->position());
}

void ReplayRecorder::EndGame(int distance, const std::string& landing, const std::string& holeScore, int coins,
                             const std::string& line) {
  // A second call for the same game does nothing, so the replay is saved once.
  if (!m_recording) return;
  // The finger may still be down at the end, with its last move waiting.
  FlushMove();
  m_recording = false;
  m_replay.result.distance = distance;
  m_replay.result.landing = landing;
  m_replay.result.holeScore = holeScore;
  m_replay.result.coins = coins;
  m_replay.result.line = line;
  if (m_setup.store) m_setup.store->Save(m_replay);
}

} // namespace Quillo

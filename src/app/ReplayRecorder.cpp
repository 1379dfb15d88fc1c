#include "app/ReplayRecorder.h"

#include "app/AutoplayReplay.h"
#include "app/ReplayStore.h"
#include "data/GameAssets.h"
#include "data/GameDatas.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "engine/runtime/Application.h"
#include "gameplay/Ball.h"
#include "gameplay/GameManager.h"
#include "gameplay/Golfer.h"
#include "gameplay/ShotArea.h"
#include "world/PlanetManager.h"

#include <nlohmann/json.hpp>

namespace Quillo {

Engine::Anim::Animator* GolferAnimator(const GameManager& gm) {
  if (!gm.m_golferParent) return nullptr;
  for (Golfer* g : gm.m_golferParent->gameObject().GetComponentsInChildren<Golfer>(true))
    if (g->m_animator && !g->destroyed() && !g->gameObject().destroyed()) return g->m_animator;
  return nullptr;
}

std::string LandingName(const GameManager& gm, bool landed, WorldElement::WorldElementType lastLanding) {
  if (gm.holeScore() != GameManager::HoleScores::None) return "Hole";
  if (gm.m_ball && gm.m_ball->isInWater()) return "Water";
  if (gm.gameState() == GameManager::GameState::Green) return "Green";
  return landed ? WorldElement::TypeName(lastLanding) : "None";
}

namespace {
const char* const HoleNames[] = {"None", "Birdie", "Eagle", "Albatros"};
}

void ReplayRecorder::Awake() {
  m_seenFrame = app().time().frameCount();
  m_seenNs = m_seenBeforeNs = app().time().unscaledTimeNs();
  m_seenTimeNs = m_seenBeforeTimeNs = app().time().timeNs();
}

void ReplayRecorder::Start() {
  GameManager* gm = m_setup.gameManager;
  if (!gm) return;
  m_gm = Engine::Ref<GameManager>(gm);
  m_resetHandle = gm->onReset.Subscribe([this] { BeginGame(true); });
  m_overHandle = gm->onGameOver.Subscribe([this] { EndGame(); });
  // An orbit shot circles on until the player leaves it: the game is over once the next world is offered.
  m_orbitHandle = gm->onOrbit.Subscribe([this] { EndGame(); });
  m_decisionHandle = gm->onDecision.Subscribe([this](char kind) {
    // The stop that follows a timeout is the timeout's.
    if (kind == 'g' && !m_replay.inputs.empty() && m_replay.inputs.back().kind == ReplayInput::Kind::Stop &&
        m_replay.inputs.back().frame == Frame())
      return;
    Decide(static_cast<ReplayInput::Kind>(kind));
  });
  m_landHandle = gm->onWorldLanding.Subscribe([this](WorldElement::WorldElementType t) {
    m_landed = true;
    m_lastLanding = t;
  });
  if (MobileJoyPad::ShotArea* area = m_setup.shotArea) {
    m_shotArea = Engine::Ref<MobileJoyPad::ShotArea>(area);
    m_fingerHandle = area->onFingerTaken.Subscribe([this](int finger) {
      m_finger = finger;
      m_fingerTaken = true;
    });
    m_keyHandle = area->onKeyTap.Subscribe([this] { m_keyTapped = true; });
  }
  // Going to the background lets go of a finger and of a putt's aim: it is part of the game.
  m_focusHandle = app().input().onFocusChanged.Subscribe([this](bool focused) { m_focus.push_back(focused); });
  BeginGame(false); // the first game stands at the tee as the scene starts
}

void ReplayRecorder::OnDestroy() {
  app().input().onFocusChanged.Unsubscribe(m_focusHandle);
  if (GameManager* gm = m_gm.Get()) {
    gm->onReset.Unsubscribe(m_resetHandle);
    gm->onGameOver.Unsubscribe(m_overHandle);
    gm->onOrbit.Unsubscribe(m_orbitHandle);
    gm->onDecision.Unsubscribe(m_decisionHandle);
    gm->onWorldLanding.Unsubscribe(m_landHandle);
  }
  if (MobileJoyPad::ShotArea* area = m_shotArea.Get()) {
    area->onFingerTaken.Unsubscribe(m_fingerHandle);
    area->onKeyTap.Unsubscribe(m_keyHandle);
  }
}

// Counted from the start of the game: with m_startFrame at 500, an input on frame 512 is stored as
// 12.
std::int64_t ReplayRecorder::Frame() const { return app().time().frameCount() - m_startFrame; }

std::int64_t ReplayRecorder::FrameStartTimeNs() const {
  return app().time().frameCount() == m_seenFrame ? m_seenBeforeTimeNs : m_seenTimeNs;
}

std::int64_t ReplayRecorder::FrameLengthNs() const {
  const Engine::Time& t = app().time();
  return t.frameCount() == m_seenFrame ? m_seenNs - m_seenBeforeNs : t.unscaledTimeNs() - m_seenNs;
}

void ReplayRecorder::TakePlayer() {
  GameDatas* d = m_setup.datas;
  if (!d) return;
  Replay& r = m_replay;
  for (int type = 0; type < 3; ++type)
    r.levels[static_cast<std::size_t>(type)] = d->GetUpgradeLevel(type);
  r.ball = d->selectedBallId();
  r.coins = d->coins();
  r.best = d->GetWorldBestScore(d->selectedWorldId());
  r.goal = d->GetWorldCurrentGoal(d->selectedWorldId());
  r.unlocked = d->savedDatas().unlockedWorlds;
}

void ReplayRecorder::BeginGame(bool fromReset) {
  GameManager* gm = m_gm.Get();
  // A game cut short by a reset (an orbit left, a travel) is not kept.
  m_recording = false;
  m_replay = Replay{};
  Replay& r = m_replay;
  r.version = QUILLO_VERSION;
  r.worldId = m_setup.datas ? m_setup.datas->selectedWorldId() : 0;
  r.world = m_setup.world;
  r.planet = m_setup.planet;
  if (const GameAssets* assets = m_setup.assets;
      assets && r.worldId >= 0 && r.worldId < static_cast<int>(assets->planets.size())) {
    r.world = WorldName(*assets, r.worldId);
    r.planet = assets->planets[static_cast<std::size_t>(r.worldId)].Prefab(m_setup.planetDifficulty);
  }
  if (!r.planet.empty()) r.planetHash = PlanetHashOf(r.planet);
  r.game = m_games + 1; // a game cut short takes no number: the next one is played under it
  r.fromReset = fromReset;
  r.screenWidth = app().screenWidth();
  r.screenHeight = app().screenHeight();
  r.runSeed = m_setup.runSeed;
  TakePlayer();
  if (GameDatas* d = m_setup.datas) {
    r.golferType = d->selectedCharacterType();
    r.golfer = d->selectedCharacterId();
  }
  if (gm) {
    r.drive = gm->driveRandom().state();
    r.armed = gm->armed();
    r.decorations = gm->decorationState();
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
  Engine::Anim::Animator* golfer = gm ? GolferAnimator(*gm) : nullptr;
  m_golferSeen = golfer;
  if (golfer) {
    const auto at = golfer->playback();
    r.golferState = at.state;
    r.golferTime = at.time;
  }
  const Engine::Time& time = app().time();
  r.fixedStep = time.fixedDeltaTime;
  r.timeScale = time.timeScale;
  r.accumulatorNs = time.fixedAccumulatorNs();
  r.clockNs = FrameStartTimeNs();
  r.wallClock = !app().options().headless || app().options().realTimeClock;
  // The frame the game begins in runs on after the beginning: its length counts.
  r.frameNs.emplace_back(FrameLengthNs(), 1);
  m_lastLengthFrame = time.frameCount();
  m_startFrame = time.frameCount();
  m_hasMove = false;
  m_tapped = false;
  m_overflowed = false;
  m_landed = false;
  m_lastLanding = WorldElement::WorldElementType::Fair;
  m_fingerTaken = m_keyTapped = false;
  m_fingerKept = false;
  m_recording = true;
}

void ReplayRecorder::Push(ReplayInput in) {
  if (m_replay.inputs.size() >= Replay::MaxInputs) {
    m_overflowed = true;
    return;
  }
  m_replay.inputs.push_back(in);
}

void ReplayRecorder::FlushMove() {
  if (!m_hasMove) return;
  Push(m_lastMove);
  m_hasMove = false;
}

void ReplayRecorder::Decide(ReplayInput::Kind kind) {
  if (!m_recording) return;
  FlushMove();
  Push({Frame(), kind, {0, 0}});
}

void ReplayRecorder::CountLineFramesFromNow() {
  // Said before the game began too: a trip through the club house comes between the autoplay's start of the
  // game and the journey's reset the recorded game begins with.
  m_lineMark = app().time().frameCount();
  m_lineMarked = true;
}

void ReplayRecorder::Update() {
  const Engine::Time& time = app().time();
  if (time.frameCount() != m_seenFrame) {
    m_seenBeforeNs = m_seenNs;
    m_seenNs = time.unscaledTimeNs();
    m_seenBeforeTimeNs = m_seenTimeNs;
    m_seenTimeNs = time.timeNs();
    m_seenFrame = time.frameCount();
  }
  const bool fingerTaken = m_fingerTaken, keyTapped = m_keyTapped;
  m_fingerTaken = m_keyTapped = false;
  std::vector<bool> focus;
  focus.swap(m_focus);
  if (!m_recording) return;
  const std::int64_t frame = Frame();
  if (frame > Replay::MaxFrames) m_overflowed = true;
  if (m_overflowed) return;
  if (m_lastLengthFrame != time.frameCount()) {
    const std::int64_t ns = FrameLengthNs();
    if (m_replay.frameNs.back().first == ns)
      ++m_replay.frameNs.back().second;
    else
      m_replay.frameNs.emplace_back(ns, 1);
    m_lastLengthFrame = time.frameCount();
  }
  GameManager* gm = m_gm.Get();
  if (gm && !m_tapped) {
    if (gm->playing() || gm->gameState() != GameManager::GameState::None) {
      m_tapped = true; // the drive is under way: what the player brought is what it was played with
      m_replay.shotAngle = gm->shotAngle();
      // The developer's forced shots strike by themselves: a replay forces them in the frame they struck.
      if (gm->m_forcePerfect) Push({frame, ReplayInput::Kind::ForcePerfect, {0, 0}});
      if (gm->m_forceOrbitShot) Push({frame, ReplayInput::Kind::ForceOrbit, {0, 0}});
    } else {
      TakePlayer();
      Engine::Anim::Animator* golfer = GolferAnimator(*gm);
      if (golfer != m_golferSeen && m_setup.datas) {
        // Another golfer chosen at the tee: it stands there from this frame on.
        Push({frame,
              ReplayInput::Kind::Golfer,
              {static_cast<float>(m_setup.datas->selectedCharacterType()),
               static_cast<float>(m_setup.datas->selectedCharacterId())}});
        m_golferSeen = golfer;
      }
    }
  }
  // Told before this frame's input, so a replay hands it over with the frame before.
  for (bool focused : focus)
    Push({frame, focused ? ReplayInput::Kind::FocusBack : ReplayInput::Kind::FocusLost, {0, 0}});
  if (keyTapped) {
    FlushMove();
    Push({frame, ReplayInput::Kind::Tap, {0, 0}});
  }
  // The finger the touch surface follows, from its touch-down to its lift; fingers on buttons are the screens'.
  for (const Engine::PointerEvent& e : app().input().pointerEvents()) {
    if (e.kind == Engine::PointerEvent::Kind::Down && fingerTaken && e.fingerId == m_finger) {
      FlushMove();
      Push({frame, ReplayInput::Kind::Down, e.position});
      m_fingerKept = true;
      continue;
    }
    if (m_finger < 0 || e.fingerId != m_finger) continue;
    if (!m_fingerKept) {
      if (e.kind == Engine::PointerEvent::Kind::Up || e.kind == Engine::PointerEvent::Kind::Cancel) m_finger = -1;
      continue;
    }
    switch (e.kind) {
    case Engine::PointerEvent::Kind::Move:
      // Only the last move before the finger lifts decides the putt; the ones before it only drew the dots.
      m_lastMove = {frame, ReplayInput::Kind::Move, e.position};
      m_hasMove = true;
      break;
    case Engine::PointerEvent::Kind::Down:
      break;
    case Engine::PointerEvent::Kind::Up:
    case Engine::PointerEvent::Kind::Cancel:
      FlushMove();
      Push({frame, ReplayInput::Kind::Up, e.position});
      m_finger = -1;
      m_fingerKept = false;
      break;
    }
  }
}

void ReplayRecorder::FixedUpdate() {
  if (!m_recording) return;
  GameManager* gm = m_gm.Get();
  if (!gm || !gm->playing() || gm->gameState() != GameManager::GameState::Fairway) return;
  if (!gm->m_ball || !gm->m_ball->rigidbody || m_replay.ghost.size() >= Replay::MaxGhostPoints) return;
  m_replay.ghost.push_back(gm->m_ball->rigidbody->position());
}

void ReplayRecorder::EndGame() {
  if (!m_recording) return;
  FlushMove();
  m_recording = false;
  ++m_games;
  // The frame its line counts from, before the game's own first one when the autoplay began it earlier.
  const std::int64_t lineFrom = m_lineMarked ? m_lineMark - m_startFrame : 0;
  m_lineMarked = false;
  if (m_overflowed) {
    Engine::Log::Warn("replay", "game {} was too long to record; it is not kept", m_replay.game);
    return;
  }
  GameManager& gm = *m_setup.gameManager;
  m_replay.result.distance = gm.distance();
  m_replay.result.landing = gm.isPlayingOrbitalShot() ? "Orbit" : LandingName(gm, m_landed, m_lastLanding);
  m_replay.result.holeScore = HoleNames[static_cast<int>(gm.holeScore()) & 3];
  m_replay.result.coins = gm.lastEarnedCoins();
  m_replay.result.lineFrom = lineFrom;
  m_last = std::move(m_replay);
  m_replay = Replay{};
  ++m_ended;
  if (m_setup.awaitLine) {
    m_pending = true;
    return;
  }
  if (m_setup.store) m_setup.store->Save(m_last);
}

void ReplayRecorder::Finish(const std::string& line) {
  if (!m_pending) return;
  m_pending = false;
  m_last.result.line = line;
  // The file goes by the game's number in the line.
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_object() && j.contains("game") && j["game"].is_number_integer()) m_last.game = j["game"].get<long long>();
  if (m_setup.store) m_setup.store->Save(m_last);
}

} // namespace Quillo

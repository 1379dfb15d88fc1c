#include "app/DriveLoop.h"

#include "app/AutoplayReplay.h"
#include "app/PlayerDataLoader.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayStore.h"
#include "data/GameDatas.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Application.h"
#include "gameplay/AimArrow.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostBall.h"
#include "gameplay/Replay.h"
#include "sdk/OVRemoteConfig.h"

namespace Quillo {

namespace {
DriveLoop::RunOptions& TheRunOptions() {
  static DriveLoop::RunOptions options;
  return options;
}
} // namespace

void DriveLoop::SetRunOptions(RunOptions options) { TheRunOptions() = options; }

DriveLoop::DriveLoop() = default;
DriveLoop::~DriveLoop() = default;

void DriveLoop::Build(Engine::Scene& scene, const std::string& askedWorld) {
  const std::string& world = askedWorld.empty() ? TheRunOptions().world : askedWorld;
  m_config = GameConfig::Load();
  m_assets = GameAssets::Load();
  GameDatas* datas = PlayerDataLoader::datas();
  if (!datas) {
    // Opened without the boot scene (--scene MainScene): a record of its own that is never saved.
    m_ownPreferences = std::make_unique<Engine::Preferences>();
    m_ownDatas = std::make_unique<GameDatas>(std::string(), *m_ownPreferences);
    datas = m_ownDatas.get();
    Engine::Log::Info("game", "no player data loaded: playing on a fresh record");
  }
  m_context.config = &m_config;
  m_context.assets = &m_assets;
  m_context.datas = datas;
  m_context.preferences = m_ownPreferences ? m_ownPreferences.get() : &Engine::Preferences::Shared();
  m_context.remoteString = [](const std::string& key) -> std::optional<std::string> {
    if (!Orvane::OVRemoteConfig::GetValueByKey(key)) return std::nullopt;
    return Orvane::OVRemoteConfig::GetStringValue(key);
  };
  if (!world.empty()) {
    // Asked for on the command line: played from now on, as if chosen in the game (a locked world is opened).
    const int id = FindWorld(m_context, world);
    if (id < 0) {
      Engine::Log::Warn("game", "no world '{}' in the catalogue: playing the saved world", world);
    } else {
      if (!datas->IsWorldUnlocked(id)) datas->UnlockWorld(id);
      datas->SetSelectedWorldId(id);
      Engine::Log::Info("game", "playing world {} ('{}') as asked", id, world);
    }
  }
  GameplaySceneOptions sceneOptions;
  sceneOptions.debugControls = TheRunOptions().debugControls;
  m_game = BuildGameplayScene(scene, m_context, sceneOptions);
  GameManager& gm = *m_game.gameManager;
  m_gameManager = Engine::Ref<GameManager>(&gm);
  // Every game is recorded into the replays folder; the world's best drive flies again as a ghost, from the
  // first best drive on, unless the player turned it off (read every frame, so the settings act at once).
  m_replays = std::make_unique<ReplayStore>(Engine::DataFolder::File("replays"), /*keepAll=*/false);
  ReplayRecorder::Setup setup;
  setup.gameManager = &gm;
  setup.shotArea = m_game.shotArea;
  setup.arrow = m_game.arrow ? m_game.arrow->m_arrowAnimator : nullptr;
  setup.datas = datas;
  setup.assets = &m_assets;
  setup.planetDifficulty = m_config.game.planetDifficulty;
  setup.store = m_replays.get();
  setup.runSeed = static_cast<std::uint64_t>(app().options().seed);
  m_recorder = &scene.CreateObject("ReplayRecorder").AddComponent<ReplayRecorder>(setup);
  Engine::Preferences* preferences = m_context.preferences;
  m_ghost = &AddGhostBall(scene, gm, {}, /*withPicture=*/true,
                          [preferences] { return preferences->GetInt(GhostBall::EnabledKey, 1) != 0; });
  ShowBestAsGhost();
  m_overHandle = gm.onGameOver.Subscribe([this] {
    if (m_screensLead)
      ++m_gamesOver;
    else
      StartRoutine(NextGame());
  });
  m_greenHandle = gm.onFirstGreenLanding.Subscribe([this] { m_missedPutts = 0; });
  m_missHandle = gm.onOtherGreenLanding.Subscribe([this] {
    if (!m_screensLead) StartRoutine(AfterMissedPutt());
  });
  if (TheRunOptions().dayTime != 0) StartRoutine(ShowDayTime(TheRunOptions().dayTime));
}

Engine::Routine DriveLoop::ShowDayTime(int dayTime) {
  // The planet is built on the game manager's first frame.
  co_await Engine::NextFrame();
  co_await Engine::NextFrame();
  // The manager is looked up after the waits, as the scene may have been torn down in the
  // meantime.
  if (GameManager* gm = m_gameManager.Get()) gm->ChangeDayTime(static_cast<DaytimeMaterial::DayTime>(dayTime));
}

// The handlers capture this loop, so they are removed while the manager still exists. If it has
// gone first, there is nothing left to unsubscribe from.
void DriveLoop::OnDestroy() {
  GameManager* gm = m_gameManager.Get();
  if (!gm) return;
  gm->onGameOver.Unsubscribe(m_overHandle);
  gm->onFirstGreenLanding.Unsubscribe(m_greenHandle);
  gm->onOtherGreenLanding.Unsubscribe(m_missHandle);
}

void DriveLoop::ShowBestAsGhost() {
  if (!m_ghost || !m_replays || !m_context.datas) return;
  const std::string world = WorldName(m_assets, m_context.datas->selectedWorldId());
  if (world == m_ghostWorld && m_ghostBest >= m_context.datas->GetWorldBestScore(m_context.datas->selectedWorldId()))
    return;
  auto best = m_replays->Best(world);
  m_ghostWorld = world;
  m_ghostBest = best ? best->result.distance : 0;
  if (!best || best->ghost.empty()) {
    m_ghost->SetPath({});
    return;
  }
  Engine::Log::Info("replay", "the ghost of the best drive of {} ({} units) flies beside the ball", world,
                    best->result.distance);
  m_ghost->SetPath(std::move(best->ghost));
}

Engine::Routine DriveLoop::NextGame() {
  ++m_gamesOver;
  co_await Engine::WaitForSeconds(m_nextGameDelay);
  m_game.gameManager->ResetGame();
  if (m_game.arrow) m_game.arrow->ResetGame();
  ShowBestAsGhost(); // a new best drive flies from the next drive on
}

void DriveLoop::OnNextGame() {
  // The recorder begins the game from the reset itself. A new best drive (or another world's, after a travel)
  // flies from the next drive on.
  ShowBestAsGhost();
}

void DriveLoop::RecordDecision(char /*kind*/) {
  // The game tells the recorder of its decisions itself.
}

Engine::Routine DriveLoop::AfterMissedPutt() {
  ++m_missedPutts;
  co_await Engine::WaitForSeconds(m_retryDelay);
  GameManager& gm = *m_game.gameManager;
  if (!gm.playing() || gm.gameState() != GameManager::GameState::Green) co_return;
  if (m_missedPutts < m_puttTries) {
    gm.OneMoreChance();
  } else {
    gm.StopGame(); // given up: the plain distance payment
  }
}

} // namespace Quillo

#include "app/DriveLoop.h"

#include "app/PlayerDataLoader.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "gameplay/AimArrow.h"
#include "gameplay/GameManager.h"
#include "sdk/OVRemoteConfig.h"

namespace Quillo {

DriveLoop::DriveLoop() = default;
DriveLoop::~DriveLoop() = default;

void DriveLoop::Build(Engine::Scene& scene, const std::string& world) {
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
  m_game = BuildGameplayScene(scene, m_context);
  GameManager& gm = *m_game.gameManager;
  m_gameManager = Engine::Ref<GameManager>(&gm);
  m_overHandle = gm.onGameOver.Subscribe([this] { StartRoutine(NextGame()); });
  m_greenHandle = gm.onFirstGreenLanding.Subscribe([this] { m_missedPutts = 0; });
  m_missHandle = gm.onOtherGreenLanding.Subscribe([this] { StartRoutine(AfterMissedPutt()); });
}

void DriveLoop::OnDestroy() {
  GameManager* gm = m_gameManager.Get();
  if (!gm) return;
  gm->onGameOver.Unsubscribe(m_overHandle);
  gm->onFirstGreenLanding.Unsubscribe(m_greenHandle);
  gm->onOtherGreenLanding.Unsubscribe(m_missHandle);
}

Engine::Routine DriveLoop::NextGame() {
  ++m_gamesOver;
  co_await Engine::WaitForSeconds(m_nextGameDelay);
  m_game.gameManager->ResetGame();
  if (m_game.arrow) m_game.arrow->ResetGame();
}

Engine::Routine DriveLoop::AfterMissedPutt() {
  ++m_missedPutts;
  co_await Engine::WaitForSeconds(m_retryDelay);
  GameManager& gm = *m_game.gameManager;
  if (!gm.playing() || gm.gameState() != GameManager::GameState::Green) co_return;
  if (m_missedPutts < m_puttTries)
    gm.OneMoreChance();
  else
    gm.StopGame(); // given up: the plain distance payment
}

} // namespace Quillo

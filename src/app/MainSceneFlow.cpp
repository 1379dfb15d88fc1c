// From the end of one game to the next, and from one world to another.
#include "app/ApplicationManager.h"
#include "app/DriveLoop.h"
#include "app/MainSceneManager.h"
#include "app/MainSceneRules.h"
#include "app/ShellHooks.h"
#include "data/GameDatas.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/runtime/Application.h"
#include "gameplay/AimArrow.h"
#include "gameplay/GameManager.h"
#include "screens/endgame/EndGamePanel.h"
#include "screens/main/MainPanel.h"
#include "screens/main/MainSceneUIManager.h"
#include "screens/main/UpgradeButton.h"
#include "sdk/OVAnalytics.h"
#include "ui/ScreenOverlays.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

#include <typeindex>

namespace Quillo::Scene {

namespace Names = Screens::ScreenNames;

namespace {
constexpr int GoldenBallId = 1;
constexpr float BlackScreenFade = 0.5f;
} // namespace

// --- the end of a game -------------------------------------------------------------------------------------

void MainSceneManager::OnGameOver() {
  GameManager* gm = m_gameManager.Get();
  if (!gm) return;
  ++m_gamesOver;
  m_gameOverPending = true;
  AddDiamonds();
  GameDatas& d = datas();
  if (MainSceneRules::ConsumeTemporaryBall(d))
    Engine::Log::Info("game", "the lent ball has no launch left: the golden ball is selected");
  d.SaveDatas();
  if (Scene::MainScene::UI::EndGamePanel* panel = endGamePanel()) {
    m_ui->OpenPanel(*panel, true, false);
    panel->SetScore(gm->distance(), gm->lastEarnedCoins(), gm->lastEarnedDiamonds(), m_holeScore, m_landingElementType);
  } else {
    // Without the end-of-game panel nobody would pay or lead on: the game's coins go to the wallet at once.
    Engine::Log::Warn("ui", "MainSceneManager: no EndGamePanel; the game's coins are paid directly");
    AddCoins(static_cast<std::uint64_t>(std::max(0, gm->lastEarnedCoins())));
    ResetGame();
  }
  onGameOverShown.Raise();
}

void MainSceneManager::ResetGame() {
  if (m_resetRunning) {
    // A second call while the way back is under way (a double tap, two screens at once): one reset only.
    Engine::Log::Info("game", "MainSceneManager: ResetGame while the next game is being prepared; ignored");
    return;
  }
  GameManager* gm = m_gameManager.Get();
  if (!gm) return;
  m_resetRunning = true;
  const bool firstGoldenBallGame = gm->ResetGame();
  if (m_game.arrow) m_game.arrow->ResetGame();
  if (m_driveLoop) m_driveLoop->OnNextGame();
  float closeSeconds = 0;
  if (Scene::MainScene::UI::EndGamePanel* panel = endGamePanel())
    closeSeconds = panel->gameObject().activeSelf() ? panel->Close() : 0;
  StartRoutine(AfterEndGame(closeSeconds, firstGoldenBallGame));
  if (m_mainPanel) m_mainPanel->ResetGame();
}

Engine::Routine MainSceneManager::AfterEndGame(float closeSeconds, bool firstGoldenBallGame) {
  if (closeSeconds > 0) co_await Engine::WaitForSeconds(closeSeconds);
  if (Quillo::UI::AUIPanel* panel = PanelNamed(Names::EndGamePanel); panel && panel->gameObject().activeSelf())
    m_ui->ClosePanel(std::type_index(typeid(*panel)));
  if (Quillo::UI::AUIPanel* jackpot = PanelNamed(Names::JackpotPanel); jackpot && jackpot->gameObject().activeSelf())
    m_ui->ClosePanel(std::type_index(typeid(*jackpot)));
  OpenRootPanel();

  GameDatas& d = datas();
  if (m_gameOverPending && MainSceneRules::GoldenBallGiftDue(d, m_sessionShotCount)) {
    d.AddBalls(GoldenBallId, 1);
    d.SetSelectedBallId(GoldenBallId);
    d.SetDirty(true);
    Engine::Log::Info("game", "golden-ball gift: one launch of the golden ball");
    OpenPopupNamed(Names::GoldenBallPopup);
    if (GameManager* gm = m_gameManager.Get()) gm->UpdateBall();
  } else if (!m_worldChange && !newWorldUnlocked && !characterUnlocked && !firstGoldenBallGame) {
    MainSceneRules::SeasonalCheck check;
    check.eventEnabled = config().game.enableChristmasEvent;
    check.realSecondsSinceStart = RealTimeSinceStartup();
    check.canWatchRewardedVideo = CanWatchRewardedVideo();
    check.launchUtc = m_host ? m_host->utcLaunchTime : ApplicationManager::utcLaunchTime;
    check.lastSeenUtc = d.lastChristmasEventSeenTime();
    if (MainSceneRules::SeasonalPanelDue(check))
      OpenPanelNamed(Names::ChristmasPanel);
    else if (!rewardedShown && !m_videoCallback)
      m_ui->CloseProcessingPopup();
  }
  m_worldChange = false;
  characterUnlocked = false;
  newWorldUnlocked = false;
  rewardedShown = false;
  m_gameOverPending = false;
  m_resetRunning = false;
  onNextGameReady.Raise();
}

// --- worlds ------------------------------------------------------------------------------------------------

void MainSceneManager::UnlockWorld(int worldId) {
  if (worldId < 0 || worldId >= worldCount()) {
    Engine::Log::Info("game", "MainSceneManager: no world {} to unlock", worldId);
    return;
  }
  datas().UnlockWorld(worldId);
  Orvane::OVAnalytics::NewDesignEvent("world_unlock " + std::to_string(worldId + 1), 0);
}

void MainSceneManager::OnWorldStay() {
  UnlockWorld(datas().selectedWorldId() + 1);
  if (GameManager* gm = m_gameManager.Get()) gm->StopOrbit();
  StartRoutine(WaitForReset());
}

void MainSceneManager::OnNextWorld() {
  m_worldChange = true;
  GameDatas& d = datas();
  const int next = d.selectedWorldId() + 1;
  if (next >= worldCount()) {
    // There is no world after the last: selecting one would leave the player on a world without a planet.
    Engine::Log::Warn("game", "MainSceneManager: no world after {}; the player stays", d.selectedWorldId());
    if (GameManager* gm = m_gameManager.Get()) gm->StopOrbit();
    StartRoutine(WaitForReset());
    return;
  }
  UnlockWorld(next);
  d.SetSelectedWorldId(next);
  d.SetDirty(true);
  RequestSave();
  UpdateCurrencies();
  UpdateDistance(0);
  onWorldChanged.Raise(next);
  Quillo::UI::BlackScreen::Show(BlackScreenFade);
  StartRoutine(TravelToWorld());
}

void MainSceneManager::OnWorldChange(int worldId) {
  m_worldChange = true;
  if (worldId < 0 || worldId >= worldCount()) {
    Engine::Log::Info("game", "MainSceneManager: no world {} to travel to", worldId);
    return;
  }
  GameDatas& d = datas();
  d.SetSelectedWorldId(worldId);
  d.SetDirty(true);
  Screens::UIShopButton::forceUpdate().Raise();
  onWorldChanged.Raise(worldId); // the club house follows the new world
  Quillo::UI::BlackScreen::Show(BlackScreenFade);
  StartRoutine(TravelToWorld());
}

Engine::Routine MainSceneManager::WaitForReset() {
  co_await Engine::WaitForSeconds(0.05);
  ResetGame();
  co_await Engine::WaitForSeconds(0.5);
  if (m_mainPanel) m_mainPanel->ShowUI();
  Quillo::UI::BlackScreen::Hide(BlackScreenFade);
  if (ShellHooks::Current().hideLoadingScreen) ShellHooks::Current().hideLoadingScreen();
}

Engine::Routine MainSceneManager::TravelToWorld() {
  co_await Engine::WaitForSeconds(0.5);
  Engine::Localization& terms = Engine::Localization::Shared();
  std::string worldName;
  const int world = datas().selectedWorldId();
  if (world >= 0 && world < worldCount())
    worldName = terms.GetTerm(assets().planets[static_cast<std::size_t>(world)].name);
  if (ShellHooks::Current().showLoadingScreen)
    ShellHooks::Current().showLoadingScreen(terms.GetTerm("travelling_loading") + " " + worldName + "...");
  co_await Engine::WaitForSeconds(0.1);
  if (GameManager* gm = m_gameManager.Get()) {
    gm->UpdateWorld();
    gm->StopOrbit();
  }
  co_await WaitForReset();
}

} // namespace Quillo::Scene

#pragma once
// The main scene's manager: it builds the golf part of the scene and the interface (a canvas, the scene's UI
// manager and every group of screens), turns the game manager's events into screens, pays the diamonds of a
// game, takes a temporary ball's launch, leads from the end of a game to the next one (the golden-ball gift,
// the seasonal panel), moves the player between worlds, and runs the game's one rewarded-video path. The
// screens reach it through Screens::IMainScene.
//
// The coins of a game are paid only by the screens: the end-of-game panel's collection calls AddCoins.
//
// In the game it stands on the application manager (tuning, player data, clocks, saving). Runs without one
// (the autoplay, tests) hand it a Host with the same services.
#include "app/GameplayScene.h"
#include "app/SceneManagers.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "screens/MainSceneOps.h"
#include "world/WorldElement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quillo {
class DriveLoop;
namespace Screens {
class MainSceneUIManager;
class MainPanel;
class GamePanel;
} // namespace Screens
namespace UI {
class ProcessingPopup;
}
} // namespace Quillo

namespace Quillo::Scene::MainScene::UI {
class EndGamePanel;
class JackpotPanel;
} // namespace Quillo::Scene::MainScene::UI

namespace Quillo::Scene {

class MainSceneManager final : public ASceneManager, public Screens::IMainScene {
public:
  // What the scene stands on when there is no application manager. Every function may be left empty: the
  // defaults are no save, no video, a fixed clock.
  struct Host {
    GameContext context; // config, assets and datas are required
    GameplaySceneOptions gameplay;
    std::function<void()> requestSave;
    std::function<bool()> canWatchRewardedVideo;
    // Shows a video of the high-value unit or the default one; `closed` is called with the outcome (at most
    // once is not required: the manager keeps only the first).
    std::function<void(bool highValue, std::function<void(bool rewarded)> closed)> showVideo;
    std::function<bool()> highValueAds;
    std::function<std::uint32_t()> utcTime;
    std::uint32_t utcLaunchTime = 0;
  };

  MainSceneManager();
  explicit MainSceneManager(Host host);
  ~MainSceneManager() override;

  // Real seconds after which a requested video that never reported counts as failed.
  double m_videoTimeoutSeconds = 120;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- IMainScene --------------------------------------------------------------------------------------------
  void ResetGame() override;
  void StopGame() override;
  void OneMoreChance() override;
  void TutoGreenShot(Engine::Vec2 axis, bool isThumbDown) override;
  Engine::Vec3 GetGolferDirection() const override;
  void AddCoins(std::uint64_t gain) override;
  void AddDiamonds() override;
  void UpdateCurrencies() override;
  void UpdateGolfer() override;
  void UpdateBall() override;
  bool ShowRewardedVideo(std::function<void(Screens::RewardedVideoEvent)> adEvent) override;
  void UnlockWorld(int worldId) override;
  void OnWorldStay() override;
  void OnNextWorld() override;
  void OnWorldChange(int worldId) override;
  Engine::Vec2 GetDistanceFromUnlock(int distance) const override;
  int GetMaxCharacterUnlock() const override;
  bool IsLastPlanet() const override;
  bool IsLastPlanetGoal() const override;
  bool IsNextWordUnlocked() const override;
  void OpenShop() override;
  void OpenSettingsPanel() override;
  void OpenJackpotPanel(std::uint64_t lastEarnedCoins) override;
  Quillo::UI::AUIPanel* OpenPanelNamed(const std::string& name) override;
  Quillo::UI::AUIPopup* OpenPopupNamed(const std::string& name) override;
  void OnQuit() override;
  GameConfig& config() override;
  GameAssets& assets() override;
  GameDatas& datas() override;
  GameManager* gameManager() override { return m_gameManager.Get(); }
  Quillo::UI::AUIManager& ui() override;
  void RequestSave() override;
  bool CanWatchRewardedVideo() const override;
  std::uint32_t UtcTime() const override;
  float RealTimeSinceStartup() const override;

  // --- the event table's handlers (public so that tools can play a scene's events) -----------------------
  void StartGame();
  void UpdateDistance(int distance);
  void FirstGreenLanding();
  void OtherGreenLanding();
  void OnHoleLanding(GameManager::HoleScores score);
  void WorldLanding(WorldElement::WorldElementType type);
  void OpenOrbitPanel();
  void HideScore();
  void OnGameOver();

  // --- state -------------------------------------------------------------------------------------------------
  const GameplayScene& game() const { return m_game; }
  GameManager::HoleScores holeScore() const { return m_holeScore; }
  WorldElement::WorldElementType landingElementType() const { return m_landingElementType; }
  bool worldChange() const { return m_worldChange; }
  int sessionShotCount() const { return m_sessionShotCount; }
  bool videoPending() const { return static_cast<bool>(m_videoCallback); }
  long long gamesOver() const { return m_gamesOver; }
  bool resetRunning() const { return m_resetRunning; }
  // The registered screen called `name` (its class name), or nullptr.
  Quillo::UI::AUIPanel* PanelNamed(const std::string& name) const;
  Quillo::UI::AUIPopup* PopupNamed(const std::string& name) const;
  Scene::MainScene::UI::EndGamePanel* endGamePanel() const;
  Scene::MainScene::UI::JackpotPanel* jackpotPanel() const;
  Screens::MainPanel* mainPanel() const { return m_mainPanel; }
  Screens::GamePanel* gamePanel() const;

  // Raised after each game's end was handled (the end-of-game panel is open and filled).
  Engine::Event<> onGameOverShown;
  // Raised when the next game is ready (after the end-of-game panel has gone).
  Engine::Event<> onNextGameReady;

protected:
  void OnCreate() override;

private:
  void BuildGame(Engine::Scene& scene);
  void BuildInterface(Engine::Scene& scene);
  void Subscribe();
  void Unsubscribe();
  void DeliverVideo(std::uint64_t request, bool rewarded);
  Engine::Routine AfterEndGame(float closeSeconds, bool firstGoldenBallGame);
  Engine::Routine WaitForReset();
  Engine::Routine TravelToWorld();
  Engine::Routine VideoWatchdog(std::uint64_t request, double seconds);
  int worldCount() const;
  void OpenRootPanel();

  std::optional<Host> m_host;
  GameConfig m_ownConfig;
  GameAssets m_ownAssets;
  DriveLoop* m_driveLoop = nullptr;
  GameplayScene m_game;
  Engine::Ref<GameManager> m_gameManager;
  Screens::MainSceneUIManager* m_ui = nullptr;
  Quillo::UI::ProcessingPopup* m_processing = nullptr;
  Screens::MainPanel* m_mainPanel = nullptr;
  GameManager::HoleScores m_holeScore = GameManager::HoleScores::None;
  WorldElement::WorldElementType m_landingElementType = WorldElement::WorldElementType::Fair;
  bool m_worldChange = false;
  int m_sessionShotCount = 0;
  long long m_gamesOver = 0;
  bool m_gameOverPending = false; // a game ended and its panel has not been left yet
  bool m_resetRunning = false;    // the routine after the end-of-game panel is under way
  bool m_subscribed = false;
  // The one pending rewarded video.
  std::function<void(Screens::RewardedVideoEvent)> m_videoCallback;
  std::uint64_t m_videoRequest = 0;
  Engine::RoutineHandle m_videoWatchdog;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  Engine::EventHandle m_handles[9] = {};
  // The coins a card pays burst over the view (the card tells when; the scene's feedback shows it).
  Engine::EventHandle m_coinBurst = 0;
  Engine::Ref<Scene::MainScene::UI::EndGamePanel> m_coinBurstCard;
};

} // namespace Quillo::Scene

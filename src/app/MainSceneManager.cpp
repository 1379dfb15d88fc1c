// The main scene's start, its interface, the event table and the simple operations of the screens. The end of
// a game and the worlds are in MainSceneFlow.cpp, the rewarded-video path in MainSceneRewarded.cpp.
#include "app/MainSceneManager.h"

#include "app/ApplicationManager.h"
#include "app/DriveLoop.h"
#include "app/ShellHooks.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameManager.h"
#include "screens/collection/CharacterUnlockPopup.h"
#include "screens/collection/ClubHousePanel.h"
#include "screens/collection/CollectionScreens.h"
#include "screens/endgame/EndGamePanel.h"
#include "screens/endgame/EndGameScreens.h"
#include "screens/endgame/JackpotPanel.h"
#include "screens/main/GamePanel.h"
#include "screens/main/MainPanel.h"
#include "screens/main/MainSceneScreens.h"
#include "screens/main/MainSceneUIManager.h"
#include "screens/system/SystemScreens.h"
#include "ui/UIErrors.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillo::Scene {

using Screens::ScreenNames::EndGamePanel;
namespace Names = Screens::ScreenNames;

MainSceneManager::MainSceneManager() = default;
MainSceneManager::MainSceneManager(Host host) : m_host(std::move(host)) {}
MainSceneManager::~MainSceneManager() { *m_alive = false; }

void MainSceneManager::Awake() {
  if (!m_host) {
    ASceneManager::Awake();
    return;
  }
  OnCreate(); // a hosted scene stands on its host, not on the application manager
}

void MainSceneManager::OnCreate() {
  Engine::Scene& scene = gameObject().scene();
  BuildGame(scene);
  BuildInterface(scene);
}

void MainSceneManager::BuildGame(Engine::Scene& scene) {
  if (m_host) {
    m_game = BuildGameplayScene(scene, m_host->context, m_host->gameplay);
  } else {
    m_driveLoop = &gameObject().AddComponent<DriveLoop>();
    m_driveLoop->m_screensLead = true;
    m_driveLoop->Build(scene);
    m_game = m_driveLoop->game();
  }
  m_gameManager = Engine::Ref<GameManager>(m_game.gameManager);
}

void MainSceneManager::BuildInterface(Engine::Scene& scene) {
  Engine::GameObject& canvasObject = scene.CreateObject("MainSceneCanvas");
  canvasObject.AddComponent<Engine::UI::Canvas>().sortingOrder = 10;
  m_ui = &canvasObject.AddComponent<Screens::MainSceneUIManager>();
  m_ui->sceneManager = this;
  m_ui->onQuit = [this] { OnQuit(); };

  std::vector<Quillo::UI::AUIPanel*> panels;
  std::vector<Quillo::UI::AUIPopup*> popups;
  Screens::ScreenBuild build{scene, canvasObject.transform(), *this, panels, popups};
  Screens::BuildMainSceneScreens(build);
  Screens::BuildEndGameScreens(build);
  Screens::BuildCollectionScreens(build);
  Screens::BuildSystemScreens(build);

  // The waiting overlay of the rewarded videos: a dim sheet with one line of text, above every screen.
  Engine::GameObject& processing = scene.CreateObject("ProcessingPopup", &canvasObject.transform());
  Engine::UI::RectTransform::Of(processing).StretchToParent();
  processing.AddComponent<Engine::UI::Image>().SetColor({0.05f, 0.04f, 0.1f, 0.7f});
  Engine::GameObject& message = scene.CreateObject("ProcessingText", &processing.transform());
  auto& mrt = Engine::UI::RectTransform::Of(message);
  mrt.SetAnchors({0.1f, 0.45f}, {0.9f, 0.55f});
  mrt.SetSizeDelta({0, 0});
  auto& text = message.AddComponent<Engine::UI::Text>("");
  text.SetFontSize(64);
  text.SetColor(Engine::Color::FromHex("#FFF6E5"));
  text.SetAlignment(Engine::UI::Alignment::MiddleCenter);
  text.raycastTarget = false;
  m_processing = &processing.AddComponent<Quillo::UI::ProcessingPopup>();
  m_processing->SetParts(&text, nullptr);

  m_ui->Setup(panels, popups, m_processing);
}

void MainSceneManager::Start() {
  if (!m_host && !registered()) return;
  Subscribe();
  // The club house builds its cards, and the unlock popup its golfer, while they are still hidden.
  if (auto* club = dynamic_cast<Scene::MainScene::UI::ClubHousePanel*>(PanelNamed(Names::ClubHousePanel))) club->Init();
  if (auto* unlock = dynamic_cast<Scene::MainScene::UI::CharacterUnlockPopup*>(PopupNamed(Names::CharacterUnlockPopup)))
    unlock->Init();
  if (Scene::MainScene::UI::EndGamePanel* card = endGamePanel(); card && m_game.feedback) {
    Engine::Ref<FeedbackManager> feedback(m_game.feedback);
    m_coinBurstCard = Engine::Ref<Scene::MainScene::UI::EndGamePanel>(card);
    m_coinBurst = card->onCoinsCollected.Subscribe([feedback](const Scene::MainScene::UI::EndGameCollection& c) {
      if (FeedbackManager* f = feedback.Get()) f->OnCollectCoinFeedback(static_cast<float>(c.coins));
    });
  }
  m_mainPanel = static_cast<Screens::MainPanel*>(m_ui->OpenPanelAllTime(std::type_index(typeid(Screens::MainPanel))));
  if (m_mainPanel) m_mainPanel->UpdateCurrentDistance(GetDistanceFromUnlock(0), 0);
  OpenRootPanel();
  SetSceneReady();
}

void MainSceneManager::OpenRootPanel() {
  if (Quillo::UI::AUIPanel* root = PanelNamed(Names::FakeMainPanel)) {
    m_ui->OpenPanel(*root, true, false);
    m_ui->SetCurrentPanelAsRoot();
  }
}

void MainSceneManager::Subscribe() {
  GameManager* gm = m_gameManager.Get();
  if (!gm || m_subscribed) return;
  m_subscribed = true;
  m_handles[0] = gm->onStartGame.Subscribe([this] { StartGame(); });
  m_handles[1] = gm->onDistanceChange.Subscribe([this](int d) { UpdateDistance(d); });
  m_handles[2] = gm->onFirstGreenLanding.Subscribe([this] { FirstGreenLanding(); });
  m_handles[3] = gm->onOtherGreenLanding.Subscribe([this] { OtherGreenLanding(); });
  m_handles[4] = gm->onHoleLanding.Subscribe([this](GameManager::HoleScores s) { OnHoleLanding(s); });
  m_handles[5] = gm->onWorldLanding.Subscribe([this](WorldElement::WorldElementType t) { WorldLanding(t); });
  m_handles[6] = gm->onOrbit.Subscribe([this] { OpenOrbitPanel(); });
  m_handles[7] = gm->onOrbitShot.Subscribe([this] { HideScore(); });
  m_handles[8] = gm->onGameOver.Subscribe([this] { OnGameOver(); });
}

void MainSceneManager::Unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  GameManager* gm = m_gameManager.Get();
  if (!gm || gm->destroyed()) return;
  gm->onStartGame.Unsubscribe(m_handles[0]);
  gm->onDistanceChange.Unsubscribe(m_handles[1]);
  gm->onFirstGreenLanding.Unsubscribe(m_handles[2]);
  gm->onOtherGreenLanding.Unsubscribe(m_handles[3]);
  gm->onHoleLanding.Unsubscribe(m_handles[4]);
  gm->onWorldLanding.Unsubscribe(m_handles[5]);
  gm->onOrbit.Unsubscribe(m_handles[6]);
  gm->onOrbitShot.Unsubscribe(m_handles[7]);
  gm->onGameOver.Unsubscribe(m_handles[8]);
}

void MainSceneManager::OnDestroy() {
  Unsubscribe();
  if (Scene::MainScene::UI::EndGamePanel* card = m_coinBurstCard.Get(); card && !card->destroyed())
    card->onCoinsCollected.Unsubscribe(m_coinBurst);
  m_coinBurst = 0;
  if (m_videoCallback) {
    // The scene goes while a video is pending: the game must not stay frozen, and nobody is left to pay.
    m_videoCallback = nullptr;
    app().time().timeScale = 1;
  }
  *m_alive = false;
  if (ApplicationManager::currentSceneManager() == this) ApplicationManager::SetCurrentSceneManager(nullptr);
}

// --- the event table ---------------------------------------------------------------------------------------

void MainSceneManager::StartGame() {
  if (m_mainPanel) m_mainPanel->OnStartGame();
  OpenPanelNamed(Names::GamePanel);
  // The rating prompt's counter of games belongs to the rating popup, which a later group of screens brings.
}

void MainSceneManager::UpdateDistance(int distance) {
  if (m_mainPanel) m_mainPanel->UpdateCurrentDistance(GetDistanceFromUnlock(distance), distance);
}

void MainSceneManager::FirstGreenLanding() {
  if (Screens::GamePanel* panel = gamePanel()) panel->OnFirstGreenLanding();
  m_holeScore = GameManager::HoleScores::None;
}

void MainSceneManager::OtherGreenLanding() {
  if (Screens::GamePanel* panel = gamePanel()) panel->OnOtherGreenLanding();
}

void MainSceneManager::OnHoleLanding(GameManager::HoleScores score) {
  if (Screens::GamePanel* panel = gamePanel()) panel->OnHoleLanding(static_cast<int>(score));
  m_holeScore = score;
}

void MainSceneManager::WorldLanding(WorldElement::WorldElementType type) {
  m_holeScore = GameManager::HoleScores::None;
  m_landingElementType = type;
}

void MainSceneManager::OpenOrbitPanel() { OpenPanelNamed(Names::OrbitPanel); }

void MainSceneManager::HideScore() {
  if (m_mainPanel) m_mainPanel->HideUI();
}

// --- simple operations -------------------------------------------------------------------------------------

void MainSceneManager::StopGame() {
  m_holeScore = GameManager::HoleScores::None;
  if (m_driveLoop) m_driveLoop->RecordDecision('g');
  if (GameManager* gm = m_gameManager.Get()) gm->StopGame();
}

void MainSceneManager::OneMoreChance() {
  GameManager* gm = m_gameManager.Get();
  if (!gm || !gm->playing() || gm->gameState() != GameManager::GameState::Green) return;
  if (m_driveLoop) m_driveLoop->RecordDecision('c');
  gm->OneMoreChance();
}

void MainSceneManager::TutoGreenShot(Engine::Vec2 axis, bool isThumbDown) {
  if (GameManager* gm = m_gameManager.Get()) gm->PrepareGreenShot(axis, isThumbDown);
}

Engine::Vec3 MainSceneManager::GetGolferDirection() const {
  const GameManager* gm = m_gameManager.Get();
  const float sign = gm && gm->GetGolferScaleSign() < 0 ? -1.0f : 1.0f;
  return {sign, 1, 1};
}

void MainSceneManager::AddCoins(std::uint64_t gain) {
  GameDatas& d = datas();
  const std::uint64_t have = d.coins();
  // A wallet at the top of its range stays there rather than wrapping round to nothing.
  const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - have;
  d.SetCoins(have + std::min(gain, room));
  d.SetDirty(true);
  RequestSave();
}

void MainSceneManager::AddDiamonds() {
  const GameManager* gm = m_gameManager.Get();
  const int earned = gm ? gm->lastEarnedDiamonds() : 0;
  if (earned <= 0) return;
  GameDatas& d = datas();
  const long long sum = static_cast<long long>(d.diamonds()) + earned;
  d.SetDiamonds(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
  d.SetDirty(true);
  RequestSave();
}

void MainSceneManager::UpdateCurrencies() {
  if (!m_mainPanel) return;
  m_mainPanel->CoinPurchase();
  m_mainPanel->DiamondPurchase();
}

void MainSceneManager::UpdateGolfer() {
  if (GameManager* gm = m_gameManager.Get()) gm->UpdateGolfer();
}

void MainSceneManager::UpdateBall() {
  if (GameManager* gm = m_gameManager.Get()) gm->UpdateBall();
}

Engine::Vec2 MainSceneManager::GetDistanceFromUnlock(int distance) const {
  const GameDatas& d = const_cast<MainSceneManager*>(this)->datas();
  const GameSettings& game = const_cast<MainSceneManager*>(this)->config().game;
  const float goal = game.GetGoalDistance(d.GetWorldCurrentGoal(d.selectedWorldId()));
  float x = goal > 0 ? static_cast<float>(distance) / goal : 1.0f;
  if (!(x >= 0)) x = 0; // also NaN
  return {std::min(x, 1.0f), 1};
}

int MainSceneManager::GetMaxCharacterUnlock() const {
  return static_cast<int>(const_cast<MainSceneManager*>(this)->config().game.characterUnlockDistance.size()) - 1;
}

int MainSceneManager::worldCount() const {
  return static_cast<int>(const_cast<MainSceneManager*>(this)->assets().planets.size());
}

bool MainSceneManager::IsLastPlanet() const {
  return const_cast<MainSceneManager*>(this)->datas().selectedWorldId() == worldCount() - 1;
}

bool MainSceneManager::IsLastPlanetGoal() const {
  const GameDatas& d = const_cast<MainSceneManager*>(this)->datas();
  return d.GetWorldCurrentGoal(d.selectedWorldId()) >= GetMaxCharacterUnlock() + 1;
}

bool MainSceneManager::IsNextWordUnlocked() const {
  const GameDatas& d = const_cast<MainSceneManager*>(this)->datas();
  return d.IsWorldUnlocked(d.selectedWorldId() + 1);
}

void MainSceneManager::OpenShop() { OpenPanelNamed(Names::ShopPanel); }
void MainSceneManager::OpenSettingsPanel() { OpenPanelNamed(Names::SettingsPanel); }

void MainSceneManager::OpenJackpotPanel(std::uint64_t lastEarnedCoins) {
  Quillo::UI::AUIPanel* panel = PanelNamed(Names::JackpotPanel);
  if (!panel) {
    Engine::Log::Warn("ui", "MainSceneManager: no JackpotPanel in this scene");
    return;
  }
  m_ui->OpenPanel(*panel, true, true);
  static_cast<Scene::MainScene::UI::JackpotPanel*>(panel)->SetLastEarnedCoin(lastEarnedCoins);
}

Quillo::UI::AUIPanel* MainSceneManager::PanelNamed(const std::string& name) const {
  if (!m_ui) return nullptr;
  for (Quillo::UI::AUIPanel* panel : m_ui->panels())
    if (panel && Quillo::UI::ShortClassName(typeid(*panel)) == name) return panel;
  return nullptr;
}

Quillo::UI::AUIPopup* MainSceneManager::PopupNamed(const std::string& name) const {
  if (!m_ui) return nullptr;
  for (Quillo::UI::AUIPopup* popup : m_ui->popups())
    if (popup && Quillo::UI::ShortClassName(typeid(*popup)) == name) return popup;
  return nullptr;
}

Quillo::UI::AUIPanel* MainSceneManager::OpenPanelNamed(const std::string& name) {
  Quillo::UI::AUIPanel* panel = PanelNamed(name);
  if (!panel) {
    // A screen of a group this build does not have yet: the game goes on without it.
    Engine::Log::Warn("ui", "MainSceneManager: no panel {} in this scene; not opened", name);
    return nullptr;
  }
  return m_ui->OpenPanel(*panel, true, false);
}

Quillo::UI::AUIPopup* MainSceneManager::OpenPopupNamed(const std::string& name) {
  Quillo::UI::AUIPopup* popup = PopupNamed(name);
  if (!popup) {
    Engine::Log::Warn("ui", "MainSceneManager: no popup {} in this scene; not opened", name);
    return nullptr;
  }
  return m_ui->OpenPopup(*popup);
}

Scene::MainScene::UI::EndGamePanel* MainSceneManager::endGamePanel() const {
  return static_cast<Scene::MainScene::UI::EndGamePanel*>(PanelNamed(Names::EndGamePanel));
}

Scene::MainScene::UI::JackpotPanel* MainSceneManager::jackpotPanel() const {
  return static_cast<Scene::MainScene::UI::JackpotPanel*>(PanelNamed(Names::JackpotPanel));
}

Screens::GamePanel* MainSceneManager::gamePanel() const {
  return static_cast<Screens::GamePanel*>(PanelNamed(Names::GamePanel));
}

void MainSceneManager::OnQuit() {
  Unsubscribe();
  if (m_host) {
    app().RequestQuit();
    return;
  }
  ApplicationManager::Quit();
}

// --- services ----------------------------------------------------------------------------------------------

GameConfig& MainSceneManager::config() {
  if (m_host) return *m_host->context.config;
  return ApplicationManager::config();
}

GameAssets& MainSceneManager::assets() {
  // The catalogue is only read; the context keeps it as a constant.
  if (m_host) return const_cast<GameAssets&>(*m_host->context.assets);
  return ApplicationManager::assets();
}

GameDatas& MainSceneManager::datas() {
  if (m_host) return *m_host->context.datas;
  if (GameDatas* d = ApplicationManager::datas()) return *d;
  return *m_driveLoop->context().datas; // the scene's own record (never without the application)
}

Quillo::UI::AUIManager& MainSceneManager::ui() { return *m_ui; }

void MainSceneManager::RequestSave() {
  if (m_host) {
    if (m_host->requestSave) m_host->requestSave();
    return;
  }
  ApplicationManager::SaveGameDatas();
}

bool MainSceneManager::CanWatchRewardedVideo() const {
  if (m_host) return m_host->canWatchRewardedVideo && m_host->canWatchRewardedVideo();
  return ApplicationManager::canWatchRewardedVideo();
}

std::uint32_t MainSceneManager::UtcTime() const {
  if (m_host) return m_host->utcTime ? m_host->utcTime() : m_host->utcLaunchTime;
  return ApplicationManager::utcTime();
}

float MainSceneManager::RealTimeSinceStartup() const { return static_cast<float>(app().time().unscaledTime()); }

} // namespace Quillo::Scene

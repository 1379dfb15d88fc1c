#include "app/SceneManagers.h"

#include "app/ApplicationManager.h"
#include "app/ShellHooks.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CanvasFit.h"

namespace Quillo::Scene {

Engine::Event<> ASceneManager::onSceneReady;
bool InitSceneManager::askConsent = false;

const char* ASceneManager::SceneName(SceneId scene) {
  switch (scene) {
  case SceneId::MainScene:
    return "MainScene";
  case SceneId::MainSceneOldUI:
    return "MainSceneOldUI";
  }
  // A value cast from a number outside the enum ends here and gets the main scene's name.
  return "MainScene";
}

void ASceneManager::Awake() {
  if (!ApplicationManager::isInitialized()) {
    // Opened on its own: the game starts from the init scene, which opens this scene again properly.
    Engine::Log::Info("app", "{} opened without the application: starting from the init scene",
                      gameObject().scene().name());
    // Returning here leaves m_registered false, so Start in the managers below does nothing while
    // scene 0 is on its way.
    app().scenes().LoadScene(0);
    return;
  }
  // Both are set before OnCreate, so a derived manager is already registered and current while it
  // sets itself up.
  m_registered = true;
  ApplicationManager::SetCurrentSceneManager(this);
  OnCreate();
}

void ASceneManager::SetSceneReady() {
  Engine::Log::Info("app", "scene {} ready", gameObject().scene().name());
  onSceneReady.Raise();
}

// --- init scene --------------------------------------------------------------------------------------------

void InitSceneManager::OnCreate() {
  // Subscribed from Awake, ahead of the LoadDatas call in Start, so a load that completes inside
  // that call still reaches this handler.
  m_loadHandle = GameDatas::onLoadComplete.Subscribe([this] { OnLoadComplete(); });
}

void InitSceneManager::OnDestroy() {
  // The subscribed lambda holds a bare this, so it must not outlive the component. The handle is
  // still 0 when Awake returned early and OnCreate never ran.
  if (m_loadHandle) GameDatas::onLoadComplete.Unsubscribe(m_loadHandle);
  m_loadHandle = 0;
  // Another manager that has registered in the meantime keeps its place; this one clears its own
  // entry only.
  if (ApplicationManager::currentSceneManager() == this) ApplicationManager::SetCurrentSceneManager(nullptr);
}

void InitSceneManager::Start() {
  if (!registered()) return;
  ApplicationManager* am = ApplicationManager::singleton();
  if (am && am->initialized()) {
    // A reloaded init scene: the data is loaded already; start-up goes on with the living manager.
    Continue();
    return;
  }
  if (GameDatas* datas = ApplicationManager::datas()) datas->LoadDatas();
}

void InitSceneManager::Update() {
  // The panel's one button answers Enter, Space and a gamepad's A too: a keyboard alone can start the game.
  if (consentShown() && app().input().primaryPressed()) GDPRPopupAccepted();
}

bool InitSceneManager::consentShown() const {
  const Engine::GameObject* panel = m_gdprPanel.Get();
  return panel && panel->activeInHierarchy();
}

void InitSceneManager::OnLoadComplete() {
  const GameDatas* datas = ApplicationManager::datas();
  // Start-up stops here only when the run asks, the data lacks consent and the panel exists; if
  // one of these is missing it goes on.
  if (askConsent && datas && !datas->haveGDPRConsent()) {
    if (Engine::GameObject* panel = m_gdprPanel.Get()) {
      Engine::Log::Info("app", "consent panel shown");
      panel->SetActive(true);
      return; // its accept button continues
    }
  }
  Continue();
}

void InitSceneManager::GDPRPopupAccepted() {
  // Hidden first, so consentShown() turns false and later presses seen by Update no longer accept
  // again.
  if (Engine::GameObject* panel = m_gdprPanel.Get()) panel->SetActive(false);
  if (GameDatas* datas = ApplicationManager::datas()) datas->SetHaveGDPRConsent(true);
  Engine::Log::Info("app", "consent accepted");
  ApplicationManager::SaveGameDatas();
  Continue();
}

void InitSceneManager::Continue() {
  // Load completion, a reloaded init scene and the accept button all lead here; the flag lets each
  // manager start the routine once.
  if (m_continued) return;
  m_continued = true;
  ShellHooks::Current().showLoadingScreen("LOADING");
  StartRoutine(ContinueRoutine());
}

Engine::Routine InitSceneManager::ContinueRoutine() {
  co_await ApplicationManager::ContinueLoading();
  m_sceneToLoadAfterInit = SceneId::MainScene;
  ApplicationManager::LoadScene(static_cast<int>(m_sceneToLoadAfterInit));
}

Engine::GameObject& InitSceneManager::BuildConsentPanel(Engine::Scene& scene, InitSceneManager& manager) {
  namespace UI = Engine::UI;
  Engine::GameObject& canvasObject = scene.CreateObject("ConsentCanvas");
  canvasObject.AddComponent<UI::Canvas>().sortingOrder = 900;
  canvasObject.AddComponent<Quillo::UI::CanvasFit>(); // the button stays clear of the text in a wide window
  Engine::GameObject& panel = scene.CreateObject("GDPRPanel", &canvasObject.transform());
  UI::RectTransform::Of(panel).StretchToParent();
  panel.AddComponent<UI::Image>().SetColor(Engine::Color::FromHex("#2B2340"));

  Engine::GameObject& message = scene.CreateObject("GDPRText", &panel.transform());
  auto& mrt = UI::RectTransform::Of(message);
  mrt.SetAnchors({0.1f, 0.45f}, {0.9f, 0.8f});
  mrt.SetSizeDelta({0, 0});
  auto& text = message.AddComponent<UI::Text>(
      "Quillo Golf keeps your progress on this device and, when analytics are on, sends anonymous play "
      "statistics to improve the game. Tap Accept to agree and play.");
  text.SetFontSize(52);
  text.SetColor(Engine::Color::FromHex("#FFF6E5"));
  text.SetAlignment(UI::Alignment::MiddleCenter);
  text.raycastTarget = false;

  Engine::GameObject& accept = scene.CreateObject("GDPRPopupAccepted", &panel.transform());
  auto& art = UI::RectTransform::Of(accept);
  art.SetAnchors({0.5f, 0.3f}, {0.5f, 0.3f});
  art.SetSizeDelta({440, 150});
  auto& image = accept.AddComponent<UI::Image>(Engine::Render::Sprite::Load("art/ui/button"));
  image.SetType(UI::Image::Type::Sliced);
  image.SetBorder({48, 48, 48, 48});
  image.SetColor(Engine::Color::FromHex("#F28C28"));
  auto& button = accept.AddComponent<UI::Button>();
  Engine::Ref<InitSceneManager> ref(&manager);
  button.onClick.Subscribe([ref] {
    if (InitSceneManager* m = ref.Get()) m->GDPRPopupAccepted();
  });
  Engine::GameObject& label = scene.CreateObject("Label", &accept.transform());
  auto& lrt = UI::RectTransform::Of(label);
  lrt.SetAnchors({0, 0}, {1, 1});
  lrt.SetSizeDelta({0, 0});
  auto& lt = label.AddComponent<UI::Text>("Accept");
  lt.SetFontSize(64);
  lt.SetColor(Engine::Color::FromHex("#FFF6E5"));
  lt.SetAlignment(UI::Alignment::MiddleCenter);
  lt.raycastTarget = false;

  panel.SetActive(false);
  manager.m_gdprPanel = Engine::Ref<Engine::GameObject>(&panel);
  return panel;
}

} // namespace Quillo::Scene

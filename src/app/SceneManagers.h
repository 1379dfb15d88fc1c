#pragma once
// The scene managers: every scene has one, derived from ASceneManager, that registers itself with the
// application manager and announces when its scene is set up. A scene opened on its own (no application
// manager yet, e.g. --scene MainScene) sends the game to the init scene instead, which starts it properly.
// InitSceneManager drives the start-up: load the player's data, show "LOADING", finish the application
// manager's loading, load the main scene. On a first start it first shows the consent panel and waits for
// its accept button ("GDPRPopupAccepted"); the acceptance is kept in the save (GDPRConsent).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <string>

namespace Engine {
class GameObject;
}

namespace Quillo::Scene {

class ASceneManager : public Engine::Component {
public:
  enum class SceneId { MainScene = 0, MainSceneOldUI = 1 };
  static const char* SceneName(SceneId scene);

  // Raised by every scene manager's SetSceneReady; the application manager hides the loading screen on it.
  static Engine::Event<> onSceneReady;

  void Awake() override;
  virtual void OnQuit() {}
  void SetSceneReady();

  // False when this scene was opened without the application manager and is being replaced by the init
  // scene: the derived manager must not set anything up.
  bool registered() const { return m_registered; }

protected:
  virtual void OnCreate() {}

private:
  bool m_registered = false;
};

class InitSceneManager final : public ASceneManager {
public:
  // Whether a first start asks for consent before going on: runs with a player at the screen (a window)
  // or a script do; headless tools' runs (screenshots, taps at set times) go straight on.
  static bool askConsent;

  SceneId m_sceneToLoadAfterInit = SceneId::MainScene;
  Engine::Ref<Engine::GameObject> m_gdprPanel; // shown on a first start until accepted

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void GDPRPopupAccepted();

  bool consentShown() const;
  // Builds the simple consent panel (image, text, accept button) into the scene and hides it.
  static Engine::GameObject& BuildConsentPanel(Engine::Scene& scene, InitSceneManager& manager);

protected:
  void OnCreate() override;

private:
  void OnLoadComplete();
  void Continue();
  Engine::Routine ContinueRoutine();

  Engine::EventHandle m_loadHandle = 0;
  bool m_continued = false;
};

} // namespace Quillo::Scene

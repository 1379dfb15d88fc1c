#include "app/GameScenes.h"

#include "app/ApplicationManager.h"
#include "app/MainSceneManager.h"
#include "app/PlayerDataLoader.h"
#include "app/SceneManagers.h"
#include "previews/GolferPreviewScene.h"
#include "previews/PlanetPreviewScene.h"
#include "previews/ShowcaseScene.h"
#include "ui/UIDemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Application.h"
#include "sdk/OrvaneSDK.h"

namespace Quillo {

void RegisterGameScenes(Engine::SceneManager& scenes) {
  // The init scene: the application manager first (it outlives every scene), then the start-up's manager,
  // which loads the player's data and then the main scene.
  scenes.RegisterScene("InitScene", [](Engine::Scene& scene) {
    scene.CreateObject("ApplicationManager").AddComponent<ApplicationManager>();
    auto& manager = scene.CreateObject("InitSceneManager").AddComponent<Scene::InitSceneManager>();
    Scene::InitSceneManager::BuildConsentPanel(scene, manager);
    // The publisher SDK's modules live across scene loads and start themselves before their first frame.
    Orvane::OrvaneSDK::CreateModuleTree();
  });
  // The game on screen: the golf, its screens and the way from one game to the next. Opened on its own, it
  // starts the game from the init scene.
  scenes.RegisterScene("MainScene", [](Engine::Scene& scene) {
    scene.CreateObject("MainSceneManager").AddComponent<Scene::MainSceneManager>();
  });
  // Tools' scenes.
  scenes.RegisterScene("Showcase", BuildShowcaseScene);
  scenes.RegisterScene("UIDemo", UI::BuildUIDemoScene);
  scenes.RegisterScene("UIDemoLoading", UI::BuildUIDemoLoadingScene);
  scenes.RegisterScene("GolferPreview", BuildGolferPreviewScene);
  scenes.RegisterScene("PlanetPreview", BuildPlanetPreviewScene);
}

} // namespace Quillo

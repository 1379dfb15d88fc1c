#include "app/GameScenes.h"

#include "app/DriveLoop.h"
#include "app/PlayerDataLoader.h"
#include "app/ShowcaseScene.h"
#include "gameplay/GolferPreviewScene.h"
#include "world/PlanetPreviewScene.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "sdk/OrvaneSDK.h"

namespace Quillo {

void RegisterGameScenes(Engine::SceneManager& scenes, const std::string& world) {
  // The boot scene loads the player's data and then the main scene; both fill in as the game grows.
  scenes.RegisterScene("InitScene", [](Engine::Scene& scene) {
    scene.CreateObject("InitSceneManager").AddComponent<PlayerDataLoader>();
    // The publisher SDK's modules live across scene loads and start themselves before their first frame.
    Orvane::OrvaneSDK::CreateModuleTree();
    // The data is loaded as the manager wakes; the main scene follows at the end of the first frame.
    scene.app().scenes().LoadScene("MainScene");
  });
  // Drive after drive until the main scene's manager and screens take over.
  scenes.RegisterScene("MainScene", [world](Engine::Scene& scene) {
    scene.CreateObject("MainSceneManager").AddComponent<DriveLoop>().Build(scene, world);
  });
  // Tools' scenes.
  scenes.RegisterScene("Showcase", BuildShowcaseScene);
  scenes.RegisterScene("GolferPreview", BuildGolferPreviewScene);
  scenes.RegisterScene("PlanetPreview", BuildPlanetPreviewScene);
}

} // namespace Quillo

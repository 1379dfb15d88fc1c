#include "screens/endgame/EndGameScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "screens/endgame/EndGamePanel.h"
#include "screens/endgame/JackpotPanel.h"

namespace Quillo::Screens {

using Scene::MainScene::UI::EndGamePanel;
using Scene::MainScene::UI::JackpotPanel;

void BuildEndGameScreens(ScreenBuild& build) {
  Engine::GameObject& endGameObject = build.scene.CreateObject("EndGamePanel", &build.canvasRoot);
  Engine::UI::RectTransform::Of(endGameObject).StretchToParent();
  auto& endGame = endGameObject.AddComponent<EndGamePanel>();
  endGame.Build(build.scene, build.main);

  // Built after the card so it draws over it: the machine opens additively on top.
  Engine::GameObject& jackpotObject = build.scene.CreateObject("JackpotPanel", &build.canvasRoot);
  Engine::UI::RectTransform::Of(jackpotObject).StretchToParent();
  auto& jackpot = jackpotObject.AddComponent<JackpotPanel>();
  jackpot.Build(build.scene, build.main);

  jackpot.SetEndGamePanel(&endGame);
  build.panels.push_back(&endGame);
  build.panels.push_back(&jackpot);
}

} // namespace Quillo::Screens

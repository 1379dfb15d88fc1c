#include "screens/main/MainSceneUIManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "screens/MainSceneOps.h"
#include "ui/CanvasFit.h"
#include "ui/UIErrors.h"
#include "ui/UIPanel.h"

namespace Quillo::Screens {

void MainSceneUIManager::Awake() {
  AUIManager::Awake();
  FitCanvasToScreen();
}

void MainSceneUIManager::Update() { FitCanvasToScreen(); }

void MainSceneUIManager::FitCanvasToScreen() {
  if (Engine::UI::Canvas* c = canvas()) Quillo::UI::CanvasFit::Fit(*c);
}

void MainSceneUIManager::OnLeaveRootPanel() {
  // Leaving the game is the player's choice: the leave-game popup asks, and its accept button quits.
  for (UI::AUIPopup* popup : popups()) {
    if (popup && UI::ShortClassName(typeid(*popup)) == ScreenNames::LeaveGamePopup) {
      OpenPopup(*popup);
      return;
    }
  }
  Engine::Log::Info("MainSceneUIManager", "back at the root: no LeaveGamePopup in this scene, staying");
}

} // namespace Quillo::Screens

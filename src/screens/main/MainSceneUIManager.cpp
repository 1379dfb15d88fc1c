#include "screens/main/MainSceneUIManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "screens/MainSceneOps.h"
#include "ui/UIErrors.h"
#include "ui/UIPanel.h"

namespace Quillo::Screens {

void MainSceneUIManager::Awake() {
  AUIManager::Awake();
  FitCanvasToScreen();
}

void MainSceneUIManager::Update() { FitCanvasToScreen(); }

void MainSceneUIManager::FitCanvasToScreen() {
  Engine::UI::Canvas* c = canvas();
  if (!c || c->referenceResolution.x <= 0 || c->referenceResolution.y <= 0) return;
  const Engine::Vec2 screen = c->screenSize();
  const bool widerThanReference = screen.x * c->referenceResolution.y > screen.y * c->referenceResolution.x;
  c->matchWidthOrHeight = widerThanReference ? 1.0f : 0.0f;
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

#include "screens/main/MainSceneUIManager.h"

#include "engine/core/Log.h"
#include "screens/MainSceneOps.h"
#include "ui/UIErrors.h"
#include "ui/UIPanel.h"

namespace Quillo::Screens {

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

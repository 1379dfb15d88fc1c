#pragma once
// The main scene's interface manager. Its root panel is the empty FakeMainPanel; the back key there asks the
// player whether to leave the game (the leave-game popup) instead of quitting at once. Until that popup is part
// of the scene, the back key at the root is only logged.
#include "ui/UIManager.h"

namespace Quillo::Screens {

class IMainScene;

class MainSceneUIManager final : public UI::AUIManager {
public:
  // The scene whose screens this manager shows (set by the main scene when it builds the interface).
  IMainScene* sceneManager = nullptr;

protected:
  void OnLeaveRootPanel() override;
};

} // namespace Quillo::Screens

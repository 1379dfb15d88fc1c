#pragma once
// The main scene's interface manager. Its root panel is the empty FakeMainPanel; the back key there asks the
// player whether to leave the game (the leave-game popup) instead of quitting at once. Until that popup is part
// of the scene, the back key at the root is only logged.
//
// The screens are laid out on the portrait reference (1080 x 1920); the manager keeps its canvas fitted to the
// screen as CanvasFit does (a landscape window follows the screen's height).
#include "ui/UIManager.h"

namespace Quillo::Screens {

class IMainScene;

class MainSceneUIManager final : public UI::AUIManager {
public:
  // The scene whose screens this manager shows (set by the main scene when it builds the interface).
  IMainScene* sceneManager = nullptr;

  void Awake() override;
  void Update() override;
  // Chooses the canvas' match (width or height) for the present screen; runs every frame.
  void FitCanvasToScreen();

protected:
  void OnLeaveRootPanel() override;
};

} // namespace Quillo::Screens

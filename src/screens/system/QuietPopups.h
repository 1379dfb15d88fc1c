#pragma once
// The two blocking popups of the remote switches: "update the game" (its button opens the store page; nothing
// closes it) and "no internet connection" (closes by itself once a check gets through). They follow the quiet
// object's decisions; a watcher on the canvas keeps them up over any other popup while they are wanted.
#include "engine/core/Event.h"
#include "ui/UIPanel.h"

namespace Quillo::Screens {

class IMainScene;

class ForceUpdatePopup : public UI::AUIPopup {
public:
  UI::PushButton* m_storeButton = nullptr;
  void Setup();
  void OnEnable() override;
};

class ConnectivityPopup : public UI::AUIPopup {
public:
  void OnEnable() override;
};

// Opens and closes the two popups to match the quiet object (also one created after the scene, or one that
// decided before the scene was built), at most once a frame.
class QuietPopupsWatcher : public Engine::Component {
public:
  IMainScene* main = nullptr;
  UI::AUIManager* manager = nullptr; // unset: the main scene's
  ForceUpdatePopup* updatePopup = nullptr;
  ConnectivityPopup* internetPopup = nullptr;
  void Update() override;
};

} // namespace Quillo::Screens

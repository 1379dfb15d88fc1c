#pragma once
// The two screens that announce the next world. The orbit panel opens when an orbit shot has put the ball
// into orbit: the player goes to the next world now or stays (both unlock it; the scene manager does the
// unlocking and travelling). The back key is refused there: the player must choose. The new world popup
// previews the next planet after a game that finished a world's goals.
#include "ui/UIPanel.h"

namespace Engine {
class Scene;
class Transform;
class GameObject;
} // namespace Engine
namespace Quillo::UI {
class PushButton;
}
namespace Quillo::Screens {
class IMainScene;
}

namespace Quillo::Scene::MainScene::UI {

namespace CollectionWidgets {
struct Picture;
}

class OrbitPanel final : public Quillo::UI::AUIPanel {
public:
  static OrbitPanel& Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main);
  bool OnBackAction() override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  // Both buttons go quiet, the card shrinks away, then the scene manager hears the choice once.
  void Choose(bool nextWorld);
  bool buttonsInteractable() const;

private:
  Quillo::Screens::IMainScene* m_main = nullptr;
  Engine::Scene* m_scene = nullptr;
  Engine::GameObject* m_panelContainer = nullptr;
  Engine::GameObject* m_sunBurst = nullptr;
  Engine::GameObject* m_nextWorldImage = nullptr;
  Quillo::UI::PushButton *m_nextWorldButton = nullptr, *m_currentWorldButton = nullptr;
  bool m_chosen = false;
};

class NewWorldPopup final : public Quillo::UI::AClosablePopup {
public:
  static NewWorldPopup& Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main);
  void OnEnable() override;
  void OnDisable() override;
  // The close button: the card shrinks away, then the popup closes.
  void OnCloseButtonPressed() override;

private:
  Quillo::Screens::IMainScene* m_main = nullptr;
  Engine::Scene* m_scene = nullptr;
  Engine::GameObject* m_panelContainer = nullptr;
  Engine::GameObject* m_sunBurst = nullptr;
  Engine::GameObject* m_worldOverviewImage = nullptr;
  Quillo::UI::PushButton* m_closeAnimButton = nullptr;
  bool m_closing = false;
};

} // namespace Quillo::Scene::MainScene::UI

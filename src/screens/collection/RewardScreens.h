#pragma once
// The reward screens: a card slides in over a dimmed backdrop, the reward is shown, the card slides out.
//   DailyGiftPopup   announces the daily gift the main panel has just granted (RewardRules::GrantDailyGift).
//   ChristmasPanel   the seasonal event: coins, 100 diamonds and three launches of the violet ball, once
//                    per winter (leaving it with the back key grants nothing but still counts as seen).
//   GoldenBallPopup  announces a free golden ball the scene manager has just given.
#include "ui/UIPanel.h"

#include <cstdint>

namespace Engine {
class Scene;
class Transform;
class GameObject;
} // namespace Engine
namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI
namespace Quillo::UI {
class PushButton;
}
namespace Quillo::Screens {
class IMainScene;
}

namespace Quillo::Scene::MainScene::UI {

class DailyGiftPopup final : public Quillo::UI::AClosablePopup {
public:
  static DailyGiftPopup& Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main);
  void OnEnable() override;
  void OnCloseButtonPressed() override;
  bool closing() const { return m_closing; }

private:
  Quillo::Screens::IMainScene* m_main = nullptr;
  Quillo::UI::PushButton* m_closeAnimButton = nullptr;
  Engine::GameObject* m_panel = nullptr;
  Engine::GameObject* m_particles = nullptr;
  Engine::UI::Image* m_background = nullptr;
  float m_panelContainerScreenYDelta = 0;
  bool m_closing = false;
};

class ChristmasPanel final : public Quillo::UI::AUIPanel {
public:
  static ChristmasPanel& Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main);
  void OnEnable() override;
  void OnDisable() override;
  void GetReward();
  std::uint64_t reward() const { return m_reward; }
  bool collected() const { return m_collected; }

private:
  void PlayClosingAnimation();

  Quillo::Screens::IMainScene* m_main = nullptr;
  Quillo::UI::PushButton* m_getRewardButton = nullptr;
  Engine::GameObject* m_panel = nullptr;
  Engine::GameObject* m_particles = nullptr;
  Engine::UI::Text* m_coinText = nullptr;
  float m_panelContainerBaseYPosition = 0;
  float m_panelContainerScreenYDelta = 0;
  std::uint64_t m_reward = 0;
  bool m_rewardComputed = false;
  bool m_collected = false;
  bool m_shown = false;
};

class GoldenBallPopup final : public Quillo::UI::AClosablePopup {
public:
  static GoldenBallPopup& Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main);
};

} // namespace Quillo::Scene::MainScene::UI

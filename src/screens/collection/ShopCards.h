#pragma once
// The cards of the club house's grids: one golfer, ball or world each, showing whether it is locked, unlocked,
// selected, or locked and being previewed. A card is told its item with Configure (which also works out its
// resting state from the player's data) and raises onSelect when tapped; the panel decides what a tap means.
//
// The selected card reads without colour: a tick mark and an outline. A locked card shows a padlock and its
// picture in the locked material (a dark silhouette).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "screens/collection/CollectionWidgets.h"

#include <string>

namespace Engine {
class GameObject;
class Scene;
class Transform;
} // namespace Engine
namespace Engine::UI {
class Image;
}
namespace Quillo::UI {
class PushButton;
}
namespace Quillo::Screens {
class IMainScene;
}

namespace Quillo::Scene::MainScene::UI {

class AShopCard : public Engine::Component {
public:
  enum class State : int { Locked = 0, Unlocked = 1, Selected = 2, LockedSelected = 3 };
  enum class Type : int { Normal = 0, Premium = 1, Instagram = 2 };

  // Raised with the card's item id and type when the card is tapped.
  Engine::Event<int, Type> onSelect;

  // Shows item `skinId` of `type` and takes its resting state.
  virtual void Configure(int skinId, Type type) = 0;
  // The state the player's data gives this card right now (no preview).
  virtual State RestingState() const = 0;
  void SetState(State state);

  State state() const { return m_state; }
  int id() const { return m_id; }
  Type type() const { return m_type; }
  bool showsTick() const;
  bool showsOutline() const;
  bool showsLock() const;
  bool pictureLocked() const { return m_skinImage.locked(); }
  Quillo::UI::PushButton* selectButton() const { return m_selectButton; }
  CollectionWidgets::Picture& skinImage() { return m_skinImage; }

  // Builds the card's parts under its object (the panel's grid sizes it).
  void BuildParts(Engine::Scene& scene, Quillo::Screens::IMainScene& main);

  Engine::Color m_backgroundLockColor{0.78f, 0.74f, 0.80f, 1};
  Engine::Color m_backgroundUnlockColor{1.0f, 0.953f, 0.863f, 1};
  Engine::Color m_backgroundTickColor{0.56f, 0.85f, 0.37f, 1};
  Engine::Color m_backgroundBoldColor{0.36f, 0.29f, 0.40f, 1};

protected:
  Quillo::Screens::IMainScene* m_main = nullptr;
  Engine::Scene* m_scene = nullptr;
  Quillo::UI::PushButton* m_selectButton = nullptr;
  CollectionWidgets::Picture m_skinImage;
  Engine::GameObject* m_selectTickMark = nullptr;
  Engine::GameObject* m_lock = nullptr;
  Engine::GameObject* m_selectOutline = nullptr;
  Engine::UI::Image* m_background = nullptr;
  Engine::UI::Image* m_stateBackground = nullptr;
  Engine::GameObject* m_premiumIcon = nullptr;
  Engine::GameObject* m_instagramIcon = nullptr;
  Engine::GameObject* m_goldImage = nullptr;
  Type m_type = Type::Normal;
  int m_id = 0;
  State m_state = State::Locked;
};

class SkinShopCardCharacter final : public AShopCard {
public:
  void Configure(int skinId, Type type) override;
  State RestingState() const override;
};

class SkinShopCardBall final : public AShopCard {
public:
  void Configure(int skinId, Type type) override;
  State RestingState() const override;
};

class SkinShopCardWorld final : public AShopCard {
public:
  void Configure(int skinId, Type type) override;
  State RestingState() const override;
  bool showsGold() const;
};

// The fairway and sand colours a world's pictures are drawn in, from its landing dust.
Engine::Color WorldFairwayColor(Quillo::Screens::IMainScene& main, int worldId);
Engine::Color WorldSandColor(Quillo::Screens::IMainScene& main, int worldId);

} // namespace Quillo::Scene::MainScene::UI

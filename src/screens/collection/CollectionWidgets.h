#pragma once
// The small building blocks the collection screens share: placed rectangles, labels, the game's buttons,
// and the pictures of what can be collected, drawn from the catalogue's own art (a golfer's head from the
// pieces its rig wears, a ball in its colour, a planet in its fairway colour).
#include "engine/core/Math.h"
#include "screens/ScreenKit.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Scene;
class Transform;
} // namespace Engine
namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI
namespace Quillo {
struct GolferData;
struct BallData;
} // namespace Quillo
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Scene::MainScene::UI::CollectionWidgets {

using Quillo::Screens::Kit::Cream;
using Quillo::Screens::Kit::Gold;
using Quillo::Screens::Kit::Ink;
using Quillo::Screens::Kit::PanelCream;
using Quillo::Screens::Kit::Place;
using Quillo::Screens::Kit::Stretch;

// What a locked item's picture is drawn with: a dark silhouette, so the shape shows and the look does not.
inline const Engine::Color LockedMaterial{0.231f, 0.165f, 0.247f, 0.85f};

Engine::UI::Text& Label(Engine::GameObject& go, const std::string& text, int size, Engine::Color color = Ink);
Engine::UI::Image& Panel(Engine::GameObject& go); // the cream card sprite, sliced
Quillo::UI::PushButton& Button(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                               Engine::Vec2 anchor, Engine::Vec2 offset, const std::string& text,
                               Engine::Vec2 size = {384, 144});
// The round close / back button.
Quillo::UI::PushButton& CloseButton(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                                    Engine::Vec2 anchor, Engine::Vec2 offset);

// A picture made of layered images over one rectangle; tinting it tints every layer.
struct Picture {
  Engine::GameObject* root = nullptr;
  std::vector<Engine::UI::Image*> layers;
  std::vector<Engine::Color> colors; // each layer's own colour
  // Draws every layer in `material` (the locked silhouette) or gives each back its colour.
  void SetLocked(bool locked) const;
  bool locked() const;
  // Replaces the layers with another item's picture.
  void Clear();
};

// The golfer's head as its rig wears it: face, hair, hat and accessory, in its look's colours.
void DrawGolferHead(Engine::Scene& scene, Picture& picture, const Quillo::GolferData& golfer);
void DrawBall(Engine::Scene& scene, Picture& picture, const Quillo::BallData& ball);
void DrawWorld(Engine::Scene& scene, Picture& picture, Engine::Color fairway, Engine::Color sand);
// An empty picture stretched over `parent`.
Picture MakePicture(Engine::Scene& scene, const std::string& name, Engine::Transform& parent);

// A term of the game's table in the current language.
std::string Term(const std::string& key);
// "{0}" of `format` replaced by `value`.
std::string Format(const std::string& format, const std::string& value);

} // namespace Quillo::Scene::MainScene::UI::CollectionWidgets

#pragma once
// The small builders the system's screens are made of: rectangles placed on a parent, labels, push buttons in
// the game's look, a dimmed backdrop and a card. Sizes are canvas units of the 1080 x 1920 reference screen.
#include "engine/core/Math.h"
#include "screens/ScreenKit.h"

#include <string>

namespace Engine {
class GameObject;
class Scene;
class Transform;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Engine

namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Screens::SystemUI {

using Quillo::Screens::Kit::Cream;
using Quillo::Screens::Kit::Gold;
using Quillo::Screens::Kit::Ink;
using Quillo::Screens::Kit::Place;
using Quillo::Screens::Kit::Stretch;

inline const Engine::Color Leaf{0.31f, 0.69f, 0.38f, 1};

// A bold centred text that lets touches through.
Engine::UI::Text& Label(Engine::GameObject& go, const std::string& text, int size, Engine::Color color = Ink);
// A full-screen dim that swallows touches; the screen's own object.
Engine::GameObject& Backdrop(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                             float alpha = 0.6f);
// The cream card of a popup or panel.
Engine::GameObject& Card(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Engine::Vec2 offset,
                         Engine::Vec2 size);
// A push button with a centred label (bounces on click).
UI::PushButton& Button(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Engine::Vec2 anchor,
                       Engine::Vec2 offset, const std::string& text, Engine::Vec2 size = {384, 144}, int fontSize = 52);
// The round close button at a card's top-right corner.
UI::PushButton& CloseButton(Engine::Scene& scene, const std::string& name, Engine::Transform& card);

} // namespace Quillo::Screens::SystemUI

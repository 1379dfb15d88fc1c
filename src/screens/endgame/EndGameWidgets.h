#pragma once
// Small builders shared by the end-of-game card and the jackpot machine: rectangles placed on an anchor of
// their parent, labels in the game's ink and cream, push buttons in the art's styles, and the colours of the
// art direction.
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

namespace Quillo::Scene::MainScene::UI::Widgets {

using Quillo::Screens::Kit::Cream;
using Quillo::Screens::Kit::Gold;
using Quillo::Screens::Kit::Ink;
using Quillo::Screens::Kit::Place;
using Quillo::Screens::Kit::Stretch;

inline constexpr Engine::Color GoldDeep{0.878f, 0.604f, 0.102f, 1};
inline constexpr Engine::Color Coral{1.0f, 0.549f, 0.420f, 1};
inline constexpr Engine::Color Rose{0.949f, 0.447f, 0.498f, 1};
inline constexpr Engine::Color SkyBlue{0.494f, 0.784f, 0.890f, 1};
inline constexpr Engine::Color Fairway{0.482f, 0.788f, 0.314f, 1};
inline constexpr Engine::Color PanelEdge{0.910f, 0.784f, 0.604f, 1};

// A picture; sliced when `border` is not zero.
Engine::UI::Image& Picture(Engine::GameObject& go, const std::string& sprite, float border = 0);
// A bold, centred text that does not catch touches and shrinks to fit its rectangle (long German or Japanese
// texts) down to half its size.
Engine::UI::Text& Label(Engine::GameObject& go, const std::string& text, int size, Engine::Color color,
                        bool outline = false);

enum class ButtonStyle { Orange, Green, Gold };
Quillo::UI::PushButton& MakeButton(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                                   Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size, ButtonStyle style,
                                   int fontSize);

// Plays a haptic impact when the player has vibration on.
void Haptic(bool vibrationOn, bool medium);

} // namespace Quillo::Scene::MainScene::UI::Widgets

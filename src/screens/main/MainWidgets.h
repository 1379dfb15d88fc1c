#pragma once
// Small builders for the main scene's screens: rectangles placed on their parent, labels in the game's ink and
// cream, pictures from the interface art and push buttons. Sizes are canvas units of the 1080 x 1920 screen.
#include "engine/core/Math.h"
#include "screens/ScreenKit.h"

#include <string>

namespace Engine {
class GameObject;
class Scene;
class Transform;
} // namespace Engine
namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI
namespace Quillo::UI {
class PushButton;
}

namespace Quillo::Screens::Widgets {

using Quillo::Screens::Kit::Cream;
using Quillo::Screens::Kit::Gold;
using Quillo::Screens::Kit::Ink;
using Quillo::Screens::Kit::PanelCream;

// A rectangle of `size` whose centre sits at `anchor` (fractions of the parent) moved by `offset`.
Engine::GameObject& Place(Engine::Transform& parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 offset,
                          Engine::Vec2 size);
// A rectangle covering its parent.
Engine::GameObject& Stretch(Engine::Transform& parent, const std::string& name);
// A bold centred label that shrinks to fit its rectangle (down to 60 % of `size`), never catching touches.
Engine::UI::Text& Label(Engine::GameObject& object, const std::string& text, int size, Engine::Color color,
                        bool outline = false);
// A picture from the art folder ("art/ui/main/coin"), keeping its aspect, never catching touches.
Engine::UI::Image& Picture(Engine::GameObject& object, const std::string& sprite);
// A plain coloured rectangle.
Engine::UI::Image& Fill(Engine::GameObject& object, Engine::Color color);
// The game's orange push button with a label (which may be empty).
UI::PushButton& MakeButton(Engine::Transform& parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 offset,
                           Engine::Vec2 size, const std::string& text, int fontSize = 52);
// `text` with every "{0}" replaced by `value` (translations are data: a stray brace never breaks the screen).
std::string ReplaceArgument(const std::string& text, const std::string& value);
// A term of the player's language with its "{0}" filled in.
std::string FormatTerm(const std::string& term, const std::string& value);
// An integer in the player's culture with group separators ("n0"): 12,345.
std::string GroupedNumber(long long value);
// A round-cornered cream card.
Engine::UI::Image& Card(Engine::GameObject& object);

} // namespace Quillo::Screens::Widgets

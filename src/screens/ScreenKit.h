#pragma once
// What every group of the main scene's screens builds with: the palette of the art direction and rectangles
// placed on their parent. Sizes are canvas units of the 1080 x 1920 reference screen. Each group's own widget
// kit (labels, buttons, pictures in its style) brings these into its namespace.
#include "engine/core/Math.h"

#include <string>

namespace Engine {
class GameObject;
class Scene;
class Transform;
} // namespace Engine

namespace Quillo::Screens::Kit {

inline constexpr Engine::Color Ink{0.231f, 0.165f, 0.247f, 1};
inline constexpr Engine::Color Cream{1.0f, 0.965f, 0.898f, 1};
inline constexpr Engine::Color PanelCream{1.0f, 0.953f, 0.863f, 1};
inline constexpr Engine::Color Gold{1.0f, 0.784f, 0.239f, 1};

// A rectangle of `size` whose centre sits at `anchor` (fractions of the parent) moved by `offset`.
Engine::GameObject& Place(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Engine::Vec2 anchor,
                          Engine::Vec2 offset, Engine::Vec2 size);
// A rectangle covering its parent.
Engine::GameObject& Stretch(Engine::Scene& scene, const std::string& name, Engine::Transform& parent);

} // namespace Quillo::Screens::Kit

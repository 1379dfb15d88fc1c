#pragma once
// "UIDemo": the interface framework at work on one screen, for a person to look at and for screenshots: a
// panel with a coin counter and buttons, a confirmation popup open over it with the keyboard focus ring on
// its first button. Tab, the arrows, Enter and Escape work on it as on every screen.
namespace Engine {
class Scene;
}

namespace Quillo::UI {
void BuildUIDemoScene(Engine::Scene& scene);
// "UIDemoLoading": the splash for a second, then (once it has faded) the loading screen with its turning
// indicator.
void BuildUIDemoLoadingScene(Engine::Scene& scene);
} // namespace Quillo::UI

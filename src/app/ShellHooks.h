#pragma once
// Where the application shell meets the screens: the loading screen, the splash, the description of what is
// on screen (--ui-dump, the script's "dump") and finding a visible control by name (the script's
// "tap <name>"). The UI framework fills these in when it starts; until then the defaults below keep the
// shell working on its own: the loading screen and splash are only remembered and logged, the dump holds
// the scene and what the application knows, and controls are looked up among the engine's UI selectables.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Application;
}

namespace Quillo::ShellHooks {

struct Hooks {
  // The loading screen with a text ("LOADING" at start, empty on a scene change), and its end.
  std::function<void(const std::string& text)> showLoadingScreen;
  std::function<void()> hideLoadingScreen;
  // Shows the splash and asks it at once to hide; it stays at least `minimumSeconds`.
  std::function<void(float minimumSeconds)> showSplash;
  // The UI description of the screen (the scene's panels, popups and visible controls).
  std::function<nlohmann::json(Engine::Application& app)> buildUIDump;
  // Centre of the visible control called `name`, in window pixels (origin top-left); nullopt when none is
  // visible.
  std::function<std::optional<Engine::Vec2>(Engine::Application& app, const std::string& name)> findVisibleControl;
  // A named key from a script (tab, left, right, up, down, escape, space, enter) for the focus navigation;
  // true when it was used. Empty by default: escape is the back key, space and enter the primary tap.
  std::function<bool(Engine::Application& app, const std::string& key)> keyPressed;
};

// The hooks in force (the defaults unless something replaced them).
Hooks& Current();
// Back to the defaults (tests).
void Reset();

// What the default hooks remember.
bool loadingScreenShown();
const std::string& loadingScreenText();

// The defaults, usable by a replacement that adds to them.
nlohmann::json DefaultUIDump(Engine::Application& app);
std::optional<Engine::Vec2> DefaultFindVisibleControl(Engine::Application& app, const std::string& name);

// Writes Current().buildUIDump to `path` atomically; false (and logged) when it cannot be written.
bool WriteUIDump(Engine::Application& app, const std::string& path);

} // namespace Quillo::ShellHooks

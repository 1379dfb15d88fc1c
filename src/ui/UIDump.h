#pragma once
// What the interface shows, for tests, scripts and assistive tools.
//
// BuildUIDump(app) describes the screen as JSON:
//   { "scene": "MainScene", "uiManager": "MainSceneUIManager",
//     "currentPanel": "MainPanel" | null, "rootPanel": ..., "panels": [shown panels], "history": [older first],
//     "activePopup": "SettingsPopup" | null,
//     "processingPopup": false, "loadingScreen": false, "splashScreen": false, "blackScreen": false,
//     "focused": "<object name>" | null,
//     "window": { "width": 1080, "height": 1920 },
//     "controls": [ { "name": "PlayButton", "kind": "PushButton", "text": "PLAY",
//                     "rect": { "x": 340, "y": 1500, "width": 400, "height": 150 }, "interactable": true }, ... ] }
// Panels and popups are named by their class. Controls are every visible button, toggle, scroll view and
// text (a button's own label is its "text", not a control of its own), bottom canvas first, in hierarchy
// order; rectangles are window pixels from the top-left corner, y down. Visible: active, on screen and not
// faded out by its canvas groups.
//
// FindVisibleControl(app, name) is the centre of the first visible control of that object name, in the
// same window pixels (what a script's `tap <name>` presses), or nothing.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Engine {
class Application;
class GameObject;
} // namespace Engine

namespace Quillo::UI {

nlohmann::json BuildUIDump(Engine::Application& app);
// Writes BuildUIDump(app), indented, to `path` (atomically); false (and `error`) when it cannot.
bool WriteUIDump(Engine::Application& app, const std::string& path, std::string* error = nullptr);
std::optional<Engine::Vec2> FindVisibleControl(Engine::Application& app, const std::string& objectName);

// The alpha the canvas groups above `object` (itself included) leave it.
float GroupAlpha(const Engine::GameObject& object);

} // namespace Quillo::UI

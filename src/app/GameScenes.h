#pragma once
// Registers the game's scenes with their build indices: 0 "InitScene", 1 "MainScene", then tools' scenes.
#include <string>

namespace Engine {
class SceneManager;
}

namespace Quillo {
// `world` (--world) chooses the world the main scene plays instead of the saved one; empty keeps the saved one.
void RegisterGameScenes(Engine::SceneManager& scenes, const std::string& world = {});
} // namespace Quillo

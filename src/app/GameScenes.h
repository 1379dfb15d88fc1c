#pragma once
// Registers the game's scenes with their build indices: 0 "InitScene", 1 "MainScene", then tools' scenes.
namespace Engine {
class SceneManager;
}

namespace Quillo {
void RegisterGameScenes(Engine::SceneManager& scenes);
} // namespace Quillo

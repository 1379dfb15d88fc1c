#pragma once
// What the application hands every gameplay object: the tuning, the catalogue, the player's data, the
// preference store and the remote values. The scene that builds the game fills it in; objects keep a pointer
// to it, so a game built in a test runs on the test's own data.
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Preferences;
}

namespace Quillo {

class GameConfig;
class GameAssets;
class GameDatas;

struct GameContext {
  GameConfig* config = nullptr;
  const GameAssets* assets = nullptr;
  GameDatas* datas = nullptr;
  Engine::Preferences* preferences = nullptr;
  // A remote-configuration string by key; nullopt when the key has no value.
  std::function<std::optional<std::string>(const std::string& key)> remoteString;
};

} // namespace Quillo

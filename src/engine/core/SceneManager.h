#pragma once
// Scenes are builder functions registered by name; their build index is the order of registration
// (0 is the first scene the game opens). A load takes effect at the end of the frame that asked for it.
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class SceneManager final {
public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Application& app);
  ~SceneManager();

  int RegisterScene(const std::string& name, Builder builder);
  bool HasScene(const std::string& name) const;
  int sceneCount() const { return static_cast<int>(m_registry.size()); }

  // Deferred to the end of the frame. Unknown names or indices are logged and ignored (false).
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  // Loads at once (start-up and tests).
  bool LoadSceneNow(const std::string& name);

  Scene& activeScene() { return *m_active; }
  Scene& persistentScene() { return *m_persistent; }
  // Every live scene, persistent first (a fixed pair, so walking them every frame allocates nothing).
  std::array<Scene*, 2> scenes();

  Event<Scene&> onSceneLoaded;

  // Frame loop: performs a pending load; true if one happened.
  bool ApplyPendingLoad();

private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  void DoLoad(int index);

  Application& m_app;
  std::vector<Entry> m_registry;
  std::unique_ptr<Scene> m_persistent;
  std::unique_ptr<Scene> m_active;
  std::optional<int> m_pending;
};

} // namespace Engine

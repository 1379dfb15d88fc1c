#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"

namespace Engine {

SceneManager::SceneManager(Application& app)
    : m_app(app), m_persistent(std::make_unique<Scene>(app, "DontDestroyOnLoad", -1)),
      m_active(std::make_unique<Scene>(app, "Empty", -1)) {}

SceneManager::~SceneManager() {
  // The active scene goes first, so the persistent objects still exist while its OnDestroy hooks
  // run.
  m_active.reset();
  m_persistent.reset();
}

int SceneManager::RegisterScene(const std::string& name, Builder builder) {
  for (std::size_t i = 0; i < m_registry.size(); ++i)
    if (m_registry[i].name == name) {
      // A repeated name swaps the builder and keeps its build index.
      m_registry[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  m_registry.push_back({name, std::move(builder)});
  return static_cast<int>(m_registry.size() - 1);
}

bool SceneManager::HasScene(const std::string& name) const {
  for (const auto& e : m_registry)
    if (e.name == name) return true;
  return false;
}

bool SceneManager::LoadScene(const std::string& name) {
  for (std::size_t i = 0; i < m_registry.size(); ++i)
    if (m_registry[i].name == name) return LoadScene(static_cast<int>(i));
  Log::Error("scene", "no scene named '{}' is registered", name);
  return false;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(m_registry.size())) {
    Log::Error("scene", "no scene with build index {}", buildIndex);
    return false;
  }
  // There is room for one request, so a later call replaces an earlier one.
  m_pending = buildIndex;
  return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  if (!LoadScene(name)) return false;
  return ApplyPendingLoad();
}

std::array<Scene*, 2> SceneManager::scenes() { return {m_persistent.get(), m_active.get()}; }

bool SceneManager::ApplyPendingLoad() {
  if (!m_pending) return false;
  int index = *m_pending;
  // Cleared before the load, so a LoadScene call made by the builder or an onSceneLoaded handler
  // stays pending for the next ApplyPendingLoad.
  m_pending.reset();
  DoLoad(index);
  return true;
}

void SceneManager::DoLoad(int index) {
  const Entry& entry = m_registry[static_cast<std::size_t>(index)];
  Log::Info("scene", "loading scene '{}' ({})", entry.name, index);
  // The old scene goes first so that single instances in the new one do not meet their predecessors.
  m_active->DestroyAllNow();
  // Installed before the builder runs, so activeScene() already gives the new scene there.
  m_active = std::make_unique<Scene>(m_app, entry.name, index);
  entry.builder(*m_active);
  onSceneLoaded.Raise(*m_active);
}

} // namespace Engine

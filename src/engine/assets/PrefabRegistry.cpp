/*
 * Keeps a map from prefab name to factory and runs the matching factory to build an object into a
 * scene. A name must be registered before Instantiate can find it, and code that uses Shared works
 * on one registry for the whole process.
 */
#include "engine/assets/PrefabRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cassert>

namespace Engine {

PrefabRegistry& PrefabRegistry::Shared() {
  static PrefabRegistry registry;
  return registry;
}

void PrefabRegistry::Register(const std::string& name, Factory factory) {
  assert(factory && "a prefab needs a factory");
  // added is false when the name was already there and its factory was overwritten.
  auto [it, added] = m_factories.insert_or_assign(name, std::move(factory));
  if (!added) Log::Debug("prefabs", "prefab '{}' registered again; the new factory replaces the old", it->first);
}

void PrefabRegistry::Unregister(const std::string& name) { m_factories.erase(name); }

bool PrefabRegistry::Has(const std::string& name) const { return m_factories.count(name) != 0; }

std::vector<std::string> PrefabRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(m_factories.size());
  for (const auto& entry : m_factories)
    names.push_back(entry.first);
  return names;
}

void PrefabRegistry::Clear() { m_factories.clear(); }

GameObject* PrefabRegistry::Instantiate(const std::string& name, Scene& scene, Transform* parent) const {
  auto it = m_factories.find(name);
  if (it == m_factories.end()) {
    Log::Error("prefabs", "no prefab named '{}'", name);
    return nullptr;
  }
  // The factory returns a reference, so nullptr can only mean an unknown name.
  return &it->second(scene, parent);
}

} // namespace Engine

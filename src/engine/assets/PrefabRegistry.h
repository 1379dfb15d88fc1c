#pragma once
// Prefabs are named factories: the catalogue and the scenes name a prefab, the registry builds it into a scene
// under a parent. Whoever owns a kind of object registers its factory at start; an unknown name is content
// error, logged and answered with nullptr.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Scene;
class Transform;

class PrefabRegistry final {
public:
  using Factory = std::function<GameObject&(Scene&, Transform* parent)>;

  static PrefabRegistry& Shared();

  // A later registration under the same name replaces the earlier one (logged).
  void Register(const std::string& name, Factory factory);
  void Unregister(const std::string& name);
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const; // sorted
  void Clear();

  // Builds the prefab into `scene` under `parent` (a root object when null); nullptr when unknown.
  GameObject* Instantiate(const std::string& name, Scene& scene, Transform* parent = nullptr) const;

private:
  std::map<std::string, Factory> m_factories;
};

} // namespace Engine

#pragma once
// A thing in a scene: a name, an active flag, a layer, a Transform and its components. Created through a
// Scene; Destroy is deferred to the end of the frame.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;
class Scene;

class GameObject final : public Object {
public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  int layer() const { return m_layer; }
  void SetLayer(int layer);
  // Changes every time any object anywhere is given another layer (for caches of objects' layers).
  static std::uint64_t layerVersion() { return s_layerVersion; }
  void SetLayerRecursively(int layer);

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }
  Scene& scene() const { return *m_scene; }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return m_destroyPending; }

  template <typename T, typename... A> T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <typename T> T* GetComponent() const {
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPendingDestroy(*c)) return t;
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPendingDestroy(*c)) out.push_back(t);
    return out;
  }
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : m_transform.children())
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T> T* GetComponentInParent() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  // Deferred: the object (with its children) goes at the end of the frame.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps this root object alive across scene loads.
  void DontDestroyOnLoad();

private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  static bool ComponentPendingDestroy(const Component& c);
  void OnParentChanged(bool wasActiveInHierarchy);
  // Delivers Awake/OnEnable/OnDisable to match the current activation, down the hierarchy.
  void RefreshActivation(bool wasActiveInHierarchy);
  void MarkDestroyed();
  template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>())
      out.push_back(t);
    for (Transform* c : m_transform.children())
      c->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  Scene* m_scene;
  std::size_t m_sceneSlot = static_cast<std::size_t>(-1); // where the scene keeps it
  std::string m_name;
  std::string m_tag;
  int m_layer = 0;
  static inline std::uint64_t s_layerVersion = 1;
  bool m_activeSelf = true;
  // activeInHierarchy is asked for every component several times a frame: it is remembered until an object
  // anywhere is shown, hidden or moved to another parent.
  static inline std::uint64_t s_activationVersion = 1;
  mutable std::uint64_t m_activeVersion = 0;
  mutable std::uint64_t m_activeHierarchyVersion = 0;
  mutable bool m_activeInHierarchy = false;
  bool m_destroyPending = false;
  Transform m_transform;
  std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace Engine

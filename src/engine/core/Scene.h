#pragma once
// One loaded scene: owns its game objects and runs their components' per-frame hooks in creation order.
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Application;
class Component;

class Scene final {
public:
  Scene(Application& app, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return m_name; }
  int buildIndex() const { return m_buildIndex; }
  Application& app() const { return m_app; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  std::vector<GameObject*> RootObjects() const;
  // A root object by name, or a path "Root/Child/Grandchild".
  GameObject* Find(const std::string& path) const;
  std::size_t objectCount() const { return m_objects.size() - m_objectHoles; }

  template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : m_components)
      if (c && !c->destroyed())
        if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->gameObject().activeInHierarchy()))
          out.push_back(t);
    return out;
  }
  template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : m_components)
      if (c && !c->destroyed())
        if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->gameObject().activeInHierarchy())) return t;
    return nullptr;
  }

  // Frame loop.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Removes what was destroyed this frame; true if anything went.
  bool FlushDestroyed();
  // Tears everything down now (scene unload, application exit).
  void DestroyAllNow();

  // Moves an object and its subtree into `target` (parenting across scenes, surviving a load).
  void TransferTo(GameObject& object, Scene& target);

private:
  friend class GameObject;
  void RegisterComponent(Component& c);
  void RunTicks(int hook);
  // Drops the holes left by components that went, keeping the order.
  void CompactComponents();
  void UnregisterComponent(Component& c);
  void NoteDestroyPending() { m_destroyPending = true; }
  void DestroyObjectNow(GameObject& object);

  Application& m_app;
  std::string m_name;
  int m_buildIndex;
  // In creation order. An object destroyed in a flush leaves an empty slot until the flush ends, so taking
  // down a planet's thousands of objects does not shift the list once per object.
  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::size_t m_objectHoles = 0;
  void Adopt(std::unique_ptr<GameObject> object);
  // Takes the object's slot out of the list (it is destroyed if `release` is false).
  std::unique_ptr<GameObject> Vacate(GameObject& object);
  void CompactObjects();
  std::vector<Component*> m_components; // in the order they were added; null once removed
  std::vector<Component*> m_ticks[3];   // those with FixedUpdate, Update, LateUpdate, in the same order
  std::vector<Component*> m_unstarted;  // those whose Start has not run yet, in the same order
  bool m_destroyPending = false;
  bool m_tearingDown = false;
};

} // namespace Engine

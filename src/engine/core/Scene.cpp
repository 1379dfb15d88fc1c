#include "engine/core/Scene.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"

#include <algorithm>

namespace Engine {

Scene::Scene(Application& app, std::string name, int buildIndex)
    : m_app(app), m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() { DestroyAllNow(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  Scene& owner = parent ? parent->gameObject().scene() : *this;
  auto object = std::make_unique<GameObject>(owner, std::move(name));
  GameObject& ref = *object;
  owner.Adopt(std::move(object));
  if (parent) ref.transform().SetParent(parent, false);
  return ref;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->m_sceneSlot = m_objects.size();
  m_objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Vacate(GameObject& object) {
  std::size_t slot = object.m_sceneSlot;
  if (slot >= m_objects.size() || m_objects[slot].get() != &object) {
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == m_objects.end()) return nullptr;
    slot = static_cast<std::size_t>(it - m_objects.begin());
  }
  std::unique_ptr<GameObject> owned = std::move(m_objects[slot]);
  ++m_objectHoles;
  return owned;
}

void Scene::CompactObjects() {
  if (m_objectHoles == 0) return;
  m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), nullptr), m_objects.end());
  for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_sceneSlot = i;
  m_objectHoles = 0;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : m_objects)
    if (o && !o->transform().parent() && !o->destroyed()) out.push_back(o.get());
  return out;
}

GameObject* Scene::Find(const std::string& path) const {
  std::size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (const auto& o : m_objects) {
    if (!o || o->transform().parent() || o->destroyed() || o->name() != head) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

namespace {
bool Runnable(const Component* c) { return c && c->isActiveAndEnabled(); }
} // namespace

void Scene::RunStarts() {
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i];
    if (!Runnable(c) || c->m_started) continue;
    c->m_started = true;
    c->Start();
  }
}

void Scene::RunFixedUpdate() {
  std::size_t n = m_components.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = m_components[i]; Runnable(c) && c->m_started) c->FixedUpdate();
}

void Scene::RunUpdate() {
  std::size_t n = m_components.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = m_components[i]; Runnable(c) && c->m_started) c->Update();
}

void Scene::RunLateUpdate() {
  std::size_t n = m_components.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = m_components[i]; Runnable(c) && c->m_started) c->LateUpdate();
}

void Scene::UnregisterComponent(Component& c) {
  // A planet's worth of decorations goes at once: finding each by its index keeps that linear.
  if (c.m_sceneIndex < m_components.size() && m_components[c.m_sceneIndex] == &c) {
    m_components[c.m_sceneIndex] = nullptr;
  } else {
    for (auto& p : m_components)
      if (p == &c) p = nullptr;
  }
  c.m_sceneIndex = static_cast<std::size_t>(-1);
}

void Scene::CompactComponents() {
  m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr), m_components.end());
  for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_sceneIndex = i;
}

void Scene::DestroyObjectNow(GameObject& object) {
  // Children first, so a parent's OnDestroy still sees a consistent tree above it; the last made goes first,
  // as late objects lean on early ones.
  std::vector<Transform*> kids = object.transform().children();
  for (auto k = kids.rbegin(); k != kids.rend(); ++k) DestroyObjectNow((*k)->gameObject());
  for (auto& c : object.m_components) {
    m_app.routines().StopAllOwnedBy(c.get());
    if (c->m_enabledDelivered) {
      c->m_enabledDelivered = false;
      c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
    m_app.routines().StopAllOwnedBy(c.get()); // OnDestroy may have started one
    UnregisterComponent(*c);
  }
  object.m_components.clear();
  object.transform().DetachFromParent();
  for (Transform* k : object.transform().children()) k->m_parent = nullptr;
  Vacate(object); // the object goes with the slot
}

bool Scene::FlushDestroyed() {
  if (!m_destroyPending) return false;
  bool any = false;
  // Hooks run during the flush may destroy more; loop until quiet.
  while (m_destroyPending) {
    m_destroyPending = false;
    // Whole objects: take the topmost pending ones (their subtree goes with them).
    std::vector<GameObject*> roots;
    for (auto& o : m_objects) {
      if (!o || !o->m_destroyPending) continue;
      Transform* p = o->transform().parent();
      if (!p || !p->gameObject().m_destroyPending) roots.push_back(o.get());
    }
    for (GameObject* o : roots) {
      DestroyObjectNow(*o);
      any = true;
    }
    // Single components on live objects.
    for (auto& o : m_objects) {
      if (!o) continue;
      auto& comps = o->m_components;
      for (std::size_t i = 0; i < comps.size();) {
        Component* c = comps[i].get();
        if (!c->m_destroyPending) {
          ++i;
          continue;
        }
        m_app.routines().StopAllOwnedBy(c);
        if (c->m_enabledDelivered) {
          c->m_enabledDelivered = false;
          c->OnDisable();
        }
        if (c->m_awoken) c->OnDestroy();
        m_app.routines().StopAllOwnedBy(c);
        UnregisterComponent(*c);
        comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
        any = true;
      }
    }
  }
  CompactObjects();
  CompactComponents();
  return any;
}

void Scene::DestroyAllNow() {
  if (m_tearingDown) return;
  m_tearingDown = true;
  for (auto& o : m_objects)
    if (o) o->MarkDestroyed();
  while (!m_objects.empty()) {
    // Destroy roots from the last created, so late objects that lean on early ones go first.
    GameObject* root = nullptr;
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
      if (*it && !(*it)->transform().parent()) {
        root = it->get();
        break;
      }
    if (!root)
      for (auto it = m_objects.rbegin(); it != m_objects.rend() && !root; ++it) root = it->get();
    if (!root) break;
    DestroyObjectNow(*root);
    CompactObjects();
  }
  m_objects.clear();
  m_objectHoles = 0;
  m_components.clear();
  m_tearingDown = false;
}

void Scene::TransferTo(GameObject& object, Scene& target) {
  if (&target == this) return;
  std::unique_ptr<GameObject> owned = Vacate(object);
  if (!owned) return;
  CompactObjects();
  for (auto& c : owned->m_components) {
    UnregisterComponent(*c);
    target.RegisterComponent(*c);
  }
  owned->m_scene = &target;
  if (owned->m_destroyPending) target.NoteDestroyPending();
  target.Adopt(std::move(owned));
  std::vector<Transform*> kids = object.transform().children();
  for (Transform* k : kids) TransferTo(k->gameObject(), target);
}

} // namespace Engine

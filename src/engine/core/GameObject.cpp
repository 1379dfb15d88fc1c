#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

// A copy of a list taken before hooks run (they may add components or children), in a buffer kept for its
// depth of the hierarchy, so turning objects on and off during play allocates nothing once the buffers have
// grown to the largest lists.
template <typename T> class Snapshot {
public:
  explicit Snapshot(std::vector<T>& own) : items(s_depth < Pooled ? s_pool[s_depth] : own) {
    ++s_depth;
    items.clear();
  }
  ~Snapshot() {
    items.clear();
    --s_depth;
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  std::vector<T>& items;

private:
  static constexpr int Pooled = 32;
  static inline thread_local int s_depth = 0;
  static inline thread_local std::vector<T> s_pool[Pooled];
};

} // namespace

GameObject::GameObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  // The cached answer holds while neither version has moved. A SetActive that changes any object
  // raises the shared activation version, so every cached answer is then worked out again on its
  // next use.
  if (m_activeVersion == s_activationVersion && m_activeHierarchyVersion == Transform::hierarchyVersion())
    return m_activeInHierarchy;
  const Transform* parent = m_transform.parent();
  const bool active = m_activeSelf && (!parent || parent->gameObject().activeInHierarchy());
  m_activeInHierarchy = active;
  m_activeVersion = s_activationVersion;
  m_activeHierarchyVersion = Transform::hierarchyVersion();
  return active;
}

void GameObject::SetLayer(int layer) {
  const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  if (clamped != m_layer) ++s_layerVersion;
  m_layer = clamped;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : m_transform.children())
    c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (active == m_activeSelf) return;
  // Read before the flag changes, since RefreshActivation needs the old state to see a difference.
  bool was = activeInHierarchy();
  m_activeSelf = active;
  ++s_activationVersion;
  RefreshActivation(was);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  Transform* p = m_transform.parent();
  // The move to the parent's scene comes first, so the hooks called below already see the new
  // scene.
  if (p && &p->gameObject().scene() != m_scene) m_scene->TransferTo(*this, p->gameObject().scene());
  RefreshActivation(wasActiveInHierarchy);
}

void GameObject::RefreshActivation(bool wasActiveInHierarchy) {
  bool now = activeInHierarchy();
  if (now == wasActiveInHierarchy) return; // nothing changes here or below
  // Copy: hooks may add components or children.
  std::vector<Component*> ownComps;
  Snapshot<Component*> comps(ownComps);
  for (auto& c : m_components)
    comps.items.push_back(c.get());
  for (Component* c : comps.items) {
    if (c->m_destroyPending) continue;
    if (now) {
      if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
      }
      if (c->m_enabled && !c->m_enabledDelivered && activeInHierarchy()) {
        c->m_enabledDelivered = true;
        c->OnEnable();
      }
    } else {
      c->StopAllRoutines();
      if (c->m_enabledDelivered) {
        c->m_enabledDelivered = false;
        c->OnDisable();
      }
    }
  }
  std::vector<Transform*> ownKids;
  Snapshot<Transform*> kids(ownKids);
  kids.items.assign(m_transform.children().begin(), m_transform.children().end());
  for (Transform* k : kids.items)
    if (k->gameObject().m_activeSelf) k->gameObject().RefreshActivation(wasActiveInHierarchy);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.m_gameObject = this;
  m_components.push_back(std::move(component));
  m_scene->RegisterComponent(c);
  // A component added to an object that is being destroyed shares its mark and gets neither Awake
  // nor OnEnable.
  if (m_destroyPending) {
    c.m_destroyPending = true;
    return;
  }
  if (activeInHierarchy()) {
    c.m_awoken = true;
    c.Awake();
    if (c.m_enabled && !c.m_enabledDelivered && activeInHierarchy() && !c.m_destroyPending) {
      c.m_enabledDelivered = true;
      c.OnEnable();
    }
  }
}

bool GameObject::ComponentPendingDestroy(const Component& c) { return c.m_destroyPending; }

// Marks the whole branch at once, so components below report destroyed() before the scene removes
// anything. A child already marked ends the walk there, as its own branch was marked with it.
void GameObject::MarkDestroyed() {
  if (m_destroyPending) return;
  m_destroyPending = true;
  for (auto& c : m_components)
    c->m_destroyPending = true;
  for (Transform* k : m_transform.children())
    k->gameObject().MarkDestroyed();
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->m_destroyPending) return;
  object->MarkDestroyed();
  object->m_scene->NoteDestroyPending();
}

void GameObject::Destroy(Component* component) {
  if (!component || component->m_destroyPending) return;
  // Only this component is marked; its object and the other components on it live on.
  component->m_destroyPending = true;
  component->m_gameObject->m_scene->NoteDestroyPending();
}

void GameObject::DontDestroyOnLoad() {
  Transform& root = m_transform.root();
  Scene& persistent = m_scene->app().scenes().persistentScene();
  // The whole tree moves, starting from the root, so a call on a child also keeps its parents and
  // siblings.
  if (&root.gameObject().scene() != &persistent) root.gameObject().scene().TransferTo(root.gameObject(), persistent);
}

} // namespace Engine

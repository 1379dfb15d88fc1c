#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/runtime/Application.h"

#include <algorithm>

namespace Engine {

Scene::Scene(Application& app, std::string name, int buildIndex)
    : m_app(app), m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() { DestroyAllNow(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  // The parent's scene wins over this one, so a child starts out in the same scene as its parent.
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

// Tries the remembered slot first and searches the list if it is stale. Moving the pointer out
// leaves a counted hole, which keeps objectCount right. Returns null when the object is not in
// this scene; a caller that drops the result destroys the object.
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
  // Objects behind a hole have moved down: in [A, null, B], B goes from slot 2 to 1.
  for (std::size_t i = 0; i < m_objects.size(); ++i)
    m_objects[i]->m_sceneSlot = i;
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
    // For "A/B/C" the root is A and "B/C" is looked up beneath it. If that fails, the loop goes
    // on, as another root may share the name.
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

namespace {
bool Runnable(const Component* c) { return c && c->isActiveAndEnabled(); }
} // namespace

void Scene::RegisterComponent(Component& c) {
  c.m_sceneIndex = m_components.size();
  m_components.push_back(&c);
  // Bit h of m_hooks stands for tick list h, so a mask of 2 puts the component in m_ticks[1]
  // alone.
  for (int h = 0; h < 3; ++h)
    if (c.m_hooks & (1u << h)) {
      c.m_tickIndex[h] = m_ticks[h].size();
      m_ticks[h].push_back(&c);
    }
  // A component that arrives from another scene already started is not queued, so Start does not
  // run twice.
  if (!c.m_started) {
    c.m_unstartedIndex = m_unstarted.size();
    m_unstarted.push_back(&c);
  }
}

void Scene::RunStarts() {
  // Components added by a Start run in the same pass, as they are appended.
  for (std::size_t i = 0; i < m_unstarted.size(); ++i) {
    Component* c = m_unstarted[i];
    if (!c) continue;
    if (c->m_started) {
      m_unstarted[i] = nullptr;
      continue;
    }
    if (!Runnable(c)) continue; // waits until its object is shown
    // Entry, index and flag are settled before the call, so Start can add components or have this
    // one unregistered without meeting a stale entry.
    m_unstarted[i] = nullptr;
    c->m_unstartedIndex = static_cast<std::size_t>(-1);
    c->m_started = true;
    c->Start();
  }
  // What remains is waiting for its object to become active.
  m_unstarted.erase(std::remove(m_unstarted.begin(), m_unstarted.end(), nullptr), m_unstarted.end());
  for (std::size_t i = 0; i < m_unstarted.size(); ++i)
    m_unstarted[i]->m_unstartedIndex = i;
}

void Scene::RunTicks(int hook) {
  auto& list = m_ticks[hook];
  const unsigned bit = 1u << hook;
  // Taken once, so components added by a hook first tick in the next pass.
  std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!Runnable(c) || !c->m_started) continue;
    if (hook == 0)
      c->FixedUpdate();
    else if (hook == 1)
      c->Update();
    else
      c->LateUpdate();
    // The base hook ran: the class has nothing to do here, now or later.
    if (!(c->m_hooks & bit) && i < list.size() && list[i] == c) {
      // A hole rather than an erase, so the entries behind it keep their indices during the loop.
      list[i] = nullptr;
      c->m_tickIndex[hook] = static_cast<std::size_t>(-1);
    }
  }
}

void Scene::RunFixedUpdate() { RunTicks(0); }
void Scene::RunUpdate() { RunTicks(1); }
void Scene::RunLateUpdate() { RunTicks(2); }

void Scene::UnregisterComponent(Component& c) {
  // A planet's worth of decorations goes at once: finding each by its index keeps that linear.
  // Each list remembers where the component sits in it (none: it is not in that list).
  auto forget = [&c](std::vector<Component*>& list, std::size_t& index) {
    // An unset index is the largest size_t, so it fails the bounds check and the list is left
    // alone.
    if (index < list.size() && list[index] == &c) list[index] = nullptr;
    index = static_cast<std::size_t>(-1);
  };
  forget(m_components, c.m_sceneIndex);
  for (int h = 0; h < 3; ++h)
    forget(m_ticks[h], c.m_tickIndex[h]);
  forget(m_unstarted, c.m_unstartedIndex);
}

void Scene::CompactComponents() {
  m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr), m_components.end());
  for (std::size_t i = 0; i < m_components.size(); ++i)
    m_components[i]->m_sceneIndex = i;
  for (int h = 0; h < 3; ++h) {
    auto& list = m_ticks[h];
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (std::size_t i = 0; i < list.size(); ++i)
      list[i]->m_tickIndex[h] = i;
  }
  m_unstarted.erase(std::remove(m_unstarted.begin(), m_unstarted.end(), nullptr), m_unstarted.end());
  for (std::size_t i = 0; i < m_unstarted.size(); ++i)
    m_unstarted[i]->m_unstartedIndex = i;
}

void Scene::DestroyObjectNow(GameObject& object) {
  // The whole tree hears OnDisable first, parents before children, while every object of it still exists: a
  // panel that resets its parts as it goes away finds them there. Marked as destroyed beforehand, nothing of
  // it can be enabled again by what those hooks do.
  if (!object.m_destroyPending) object.MarkDestroyed();
  auto disable = [this](auto& self, GameObject& o) -> void {
    std::vector<Component*> comps;
    for (auto& c : o.m_components)
      comps.push_back(c.get());
    for (Component* c : comps) {
      m_app.routines().StopAllOwnedBy(c);
      if (!c->m_enabledDelivered) continue;
      c->m_enabledDelivered = false;
      c->OnDisable();
    }
    std::vector<Transform*> children = o.transform().children();
    for (Transform* k : children)
      self(self, k->gameObject());
  };
  disable(disable, object);
  auto destroy = [this](auto& self, GameObject& o) -> void {
    // Children first, so a parent's OnDestroy still sees a consistent tree above it; the last made goes first,
    // as late objects lean on early ones.
    std::vector<Transform*> kids = o.transform().children();
    for (auto k = kids.rbegin(); k != kids.rend(); ++k)
      self(self, (*k)->gameObject());
    for (auto& c : o.m_components) {
      m_app.routines().StopAllOwnedBy(c.get());
      if (c->m_enabledDelivered) {
        c->m_enabledDelivered = false;
        c->OnDisable();
      }
      if (c->m_awoken) c->OnDestroy();
      m_app.routines().StopAllOwnedBy(c.get()); // OnDestroy may have started one
      UnregisterComponent(*c);
    }
    o.m_components.clear();
    o.transform().DetachFromParent();
    for (Transform* k : o.transform().children()) {
      k->m_parent = nullptr;
      k->m_stamp = Transform::NextStamp();
    }
    ++Transform::s_hierarchyVersion;
    Vacate(o); // the object goes with the slot
  };
  destroy(destroy, object);
}

bool Scene::FlushDestroyed() {
  if (!m_destroyPending) return false;
  bool any = false;
  // Hooks run during the flush may destroy more; loop until quiet.
  while (m_destroyPending) {
    // Cleared before the work, so a hook that marks something sets it again and brings another
    // round.
    m_destroyPending = false;
    // Whole objects: take the topmost pending ones (their subtree goes with them).
    std::vector<GameObject*> roots;
    for (auto& o : m_objects) {
      if (!o || !o->m_destroyPending) continue;
      Transform* p = o->transform().parent();
      // If A and its child B are both pending, just A is listed. B goes with A, and listing it too
      // would leave a dangling pointer in roots.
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
      // i moves on only past a survivor: when [X, Y] loses X at 0, Y slides into 0 and is looked
      // at next.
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
        // Must come before the erase, which frees the component while the scene's lists hold bare
        // pointers to it.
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
  // A hook that calls this again during the teardown returns here, leaving the outer loop to
  // finish.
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
    // Objects remain but none is a root, so the last one goes whatever its parent, and the loop
    // still makes progress.
    if (!root)
      for (auto it = m_objects.rbegin(); it != m_objects.rend() && !root; ++it)
        root = it->get();
    if (!root) break;
    DestroyObjectNow(*root);
    // Holes count towards the list's size, so without this the loop condition would not see it
    // become empty.
    CompactObjects();
  }
  m_objects.clear();
  m_objectHoles = 0;
  m_components.clear();
  for (auto& list : m_ticks)
    list.clear();
  m_unstarted.clear();
  m_tearingDown = false;
}

// Moves the object first and its children after it, each appended to the target's lists, so they
// run behind the components already there.
void Scene::TransferTo(GameObject& object, Scene& target) {
  if (&target == this) return;
  std::unique_ptr<GameObject> owned = Vacate(object);
  if (!owned) return;
  CompactObjects();
  for (auto& c : owned->m_components) {
    // Unregistering comes first because registering overwrites the indices needed to find the old
    // entries.
    UnregisterComponent(*c);
    target.RegisterComponent(*c);
  }
  owned->m_scene = &target;
  // The pending flag is kept per scene; without this the target's flush would return early and the
  // object would linger.
  if (owned->m_destroyPending) target.NoteDestroyPending();
  target.Adopt(std::move(owned));
  // The reference is still good, since just the owning pointer changed hands.
  std::vector<Transform*> kids = object.transform().children();
  for (Transform* k : kids)
    TransferTo(k->gameObject(), target);
}

} // namespace Engine

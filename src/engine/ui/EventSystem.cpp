#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <memory>

namespace Engine::UI {
namespace {

bool Handles(const Component& c) { return c.isActiveAndEnabled() && !c.destroyed(); }

// Every live, enabled component of `go` that implements H, in attachment order, gathered before any is called
// (a handler may add components). Pointers stay valid for the frame: destruction is deferred to its end. The
// first few sit in place, so delivering an event allocates nothing.
template <typename H> class HandlersOn {
public:
  explicit HandlersOn(GameObject& go) {
    if (go.destroyed() || !go.activeInHierarchy()) return;
    for (const auto& c : go.components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && Handles(*c)) {
        if (m_count < Inline)
          m_first[m_count] = h;
        else
          m_more.push_back(h);
        ++m_count;
      }
  }
  bool empty() const { return m_count == 0; }
  template <typename F> void Each(F&& call) const {
    for (std::size_t i = 0; i < m_count; ++i)
      call(*(i < Inline ? m_first[i] : m_more[i - Inline]));
  }

private:
  static constexpr std::size_t Inline = 8;
  H* m_first[Inline];
  std::vector<H*> m_more;
  std::size_t m_count = 0;
};

// Does `go` have a live, enabled handler for H?
template <typename H> bool HasHandler(GameObject& go) {
  if (go.destroyed() || !go.activeInHierarchy()) return false;
  for (const auto& c : go.components())
    if (dynamic_cast<H*>(c.get()) && Handles(*c)) return true;
  return false;
}

// The nearest object, from `go` up, with a handler for H.
template <typename H> GameObject* HandlerObject(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

template <typename H, typename F> bool Execute(const Ref<GameObject>& target, F&& call) {
  GameObject* go = target.Get();
  if (!go) return false;
  const HandlersOn<H> handlers(*go);
  handlers.Each(call);
  return !handlers.empty();
}

} // namespace

EventSystem::EventSystem(Application& app) : m_app(app) {
  // A finger's node made now, so the first press of play has one to take.
  m_pointers.try_emplace(0);
  m_spareFinger = m_pointers.extract(0);
}

EventSystem* EventSystem::Find(Application& app) { return app.GetSystem<EventSystem>(); }

EventSystem& EventSystem::Of(Application& app) {
  EventSystem* es = Find(app);
  if (!es) es = &static_cast<EventSystem&>(app.AddSystem(std::make_unique<EventSystem>(app)));
  es->EnsureOverlay();
  return *es;
}

void EventSystem::EnsureOverlay() {
  if (m_overlayAdded) return;
  Render::RenderSystem* render = Render::RenderSystem::Of(m_app);
  if (!render) return; // tests without a renderer; the check repeats every frame
  // After the world cameras and any earlier screen passes; the UI is the top of the picture.
  render->AddOverlay(100, [this](Render::DrawList& list) { DrawCanvases(list); });
  m_overlayAdded = true;
}

void EventSystem::DrawCanvases(Render::DrawList& list) {
  SortCanvasesInto(m_drawOrder);
  for (Canvas* c : m_drawOrder) {
    c->Rebuild();
    c->Draw(list);
  }
  m_stale = true;
}

void EventSystem::RegisterCanvas(Canvas& canvas) {
  if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) m_canvases.push_back(&canvas);
  // The orders have room for every canvas from the start, so the first press or draw after it does not grow them.
  for (std::vector<Canvas*>* order : {&m_drawOrder, &m_rebuildOrder, &m_hitOrder})
    order->reserve(m_canvases.size());
  m_stale = true;
}

void EventSystem::UnregisterCanvas(Canvas& canvas) {
  m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), &canvas), m_canvases.end());
  m_stale = true;
}

std::vector<Canvas*> EventSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  SortCanvasesInto(out);
  return out;
}

void EventSystem::SortCanvasesInto(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : m_canvases) {
    // A canvas inside another canvas is drawn as part of the outer one.
    Transform* parent = c->transform().parent();
    if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  // By sorting order, then by creation: an insertion sort, stable and without a buffer (a few canvases).
  const auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationIndex() < b->creationIndex();
  };
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
      std::swap(out[j], out[j - 1]);
}

void EventSystem::RegisterTouchSurface(GameObject& surface) {
  UnregisterTouchSurface(surface);
  m_surfaces.emplace_back(&surface);
}

void EventSystem::UnregisterTouchSurface(GameObject& surface) {
  Ref<GameObject> ref(&surface);
  m_surfaces.erase(
      std::remove_if(m_surfaces.begin(), m_surfaces.end(), [&](const Ref<GameObject>& r) { return r == ref || !r; }),
      m_surfaces.end());
}

GameObject* EventSystem::touchSurface() const {
  for (auto it = m_surfaces.rbegin(); it != m_surfaces.rend(); ++it)
    if (GameObject* go = it->Get(); go && !go->destroyed() && go->activeInHierarchy()) return go;
  return nullptr;
}

void EventSystem::RebuildIfStale() {
  if (!m_stale) return;
  SortCanvasesInto(m_rebuildOrder);
  for (Canvas* c : m_rebuildOrder)
    c->Rebuild();
  m_stale = false;
}

GameObject* EventSystem::Raycast(Vec2 screen) {
  m_stale = true;
  RebuildIfStale();
  SortCanvasesInto(m_hitOrder);
  for (auto it = m_hitOrder.rbegin(); it != m_hitOrder.rend(); ++it)
    if (Graphic* g = (*it)->Raycast(screen)) return &g->gameObject();
  return nullptr;
}

GameObject* EventSystem::HitOrSurface(Vec2 screen, bool& onSurface) {
  RebuildIfStale();
  onSurface = false;
  SortCanvasesInto(m_hitOrder);
  for (auto it = m_hitOrder.rbegin(); it != m_hitOrder.rend(); ++it)
    if (Graphic* g = (*it)->Raycast(screen)) return &g->gameObject();
  if (GameObject* s = touchSurface()) {
    onSurface = true;
    return s;
  }
  return nullptr;
}

Vec2 EventSystem::ToScreen(Vec2 raw) const { return {raw.x, static_cast<float>(m_app.screenHeight()) - raw.y}; }

bool EventSystem::IsPointerOverUI(int fingerId) const {
  auto it = m_pointers.find(fingerId);
  return it != m_pointers.end() && it->second.rawPress && !it->second.data.onTouchSurface;
}

void EventSystem::DeliverInput() {
  EnsureOverlay();
  // Layout may have changed since the last frame's drawing: rebuild before the first raycast.
  m_stale = true;
  onKeyInput.Raise(m_app.input());
  const Input& input = m_app.input();
  for (const PointerEvent& e : input.pointerEvents()) {
    switch (e.kind) {
    case PointerEvent::Kind::Down:
      Press(e.fingerId, e.position);
      break;
    case PointerEvent::Kind::Move:
      Move(e.fingerId, e.position);
      break;
    case PointerEvent::Kind::Up:
      Release(e.fingerId, e.position, false);
      break;
    case PointerEvent::Kind::Cancel:
      Release(e.fingerId, e.position, true);
      break;
    }
  }
  // A finger the platform forgot without a release (focus lost mid-press) ends as a cancel.
  std::vector<int> lost;
  for (const auto& [id, finger] : m_pointers)
    if (!input.GetPointer(id)) lost.push_back(id);
  for (int id : lost) {
    auto it = m_pointers.find(id);
    Release(id, it->second.data.rawPosition, true);
  }
}

void EventSystem::Press(int fingerId, Vec2 raw) {
  if (m_pointers.count(fingerId)) Release(fingerId, m_pointers[fingerId].data.rawPosition, true);
  if (m_spareFinger) {
    m_spareFinger.key() = fingerId;
    m_spareFinger.mapped() = Finger{};
    m_pointers.insert(std::move(m_spareFinger));
    m_spareFinger = {};
  }
  Finger& f = m_pointers[fingerId];
  PointerEventData& d = f.data;
  d.pointerId = fingerId;
  d.rawPosition = raw;
  d.position = d.pressPosition = ToScreen(raw);
  d.delta = {0, 0};
  d.eligibleForClick = true;
  d.useDragThreshold = true;
  bool onSurface = false;
  GameObject* hit = HitOrSurface(d.position, onSurface);
  d.onTouchSurface = onSurface;
  f.rawPress = Ref<GameObject>(hit);
  d.pointerCurrent = Ref<GameObject>(hit);
  if (!hit) return; // nothing there, not even a touch surface: the finger is tracked but nobody listens

  d.pointerDrag = Ref<GameObject>(HandlerObject<IDragHandler>(hit));
  if (d.pointerDrag)
    Execute<IInitializePotentialDragHandler>(d.pointerDrag, [&](auto& h) { h.OnInitializePotentialDrag(d); });

  GameObject* press = HandlerObject<IPointerDownHandler>(hit);
  if (!press) press = HandlerObject<IPointerClickHandler>(hit);
  d.pointerPress = Ref<GameObject>(press);
  m_stale = true;
  Execute<IPointerDownHandler>(d.pointerPress, [&](auto& h) { h.OnPointerDown(d); });
}

void EventSystem::Move(int fingerId, Vec2 raw) {
  auto it = m_pointers.find(fingerId);
  if (it == m_pointers.end()) return;
  PointerEventData& d = it->second.data;
  Vec2 screen = ToScreen(raw);
  d.delta = screen - d.position;
  d.position = screen;
  d.rawPosition = raw;
  if (!d.pointerDrag) return;
  if (!d.dragging) {
    Vec2 travel = d.position - d.pressPosition;
    if (d.useDragThreshold && glm::dot(travel, travel) < dragThreshold * dragThreshold) return;
    d.dragging = true;
    m_stale = true;
    Execute<IBeginDragHandler>(d.pointerDrag, [&](auto& h) { h.OnBeginDrag(d); });
    // Another object took the drag (a scroll view around a button): the pressed one lets go, without a click.
    if (d.pointerPress && !(d.pointerPress == d.pointerDrag)) {
      Execute<IPointerUpHandler>(d.pointerPress, [&](auto& h) { h.OnPointerUp(d); });
      d.pointerPress.Reset();
      d.eligibleForClick = false;
    }
  }
  Execute<IDragHandler>(d.pointerDrag, [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::Release(int fingerId, Vec2 raw, bool cancelled) {
  auto it = m_pointers.find(fingerId);
  if (it == m_pointers.end()) return;
  // Take the finger out first: handlers may start new presses or query the system.
  Finger f = std::move(it->second);
  m_spareFinger = m_pointers.extract(it);
  PointerEventData& d = f.data;
  Vec2 screen = ToScreen(raw);
  d.delta = screen - d.position;
  d.position = screen;
  d.rawPosition = raw;
  m_stale = true;

  bool onSurface = false;
  GameObject* over = cancelled ? nullptr : HitOrSurface(screen, onSurface);
  // Released over the touch surface counts only for a press that began there.
  if (onSurface && !d.onTouchSurface) over = nullptr;
  d.pointerCurrent = Ref<GameObject>(over);

  Execute<IPointerUpHandler>(d.pointerPress, [&](auto& h) { h.OnPointerUp(d); });
  GameObject* clickTarget = over ? HandlerObject<IPointerClickHandler>(over) : nullptr;
  if (!cancelled && d.eligibleForClick && d.pointerPress && clickTarget == d.pointerPress.Get())
    Execute<IPointerClickHandler>(d.pointerPress, [&](auto& h) { h.OnPointerClick(d); });
  if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag, [&](auto& h) { h.OnEndDrag(d); });
  d.dragging = false;
}

} // namespace Engine::UI

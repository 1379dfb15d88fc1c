/*
 * Lays out one canvas and turns its object tree into a flat list that drawing and hit testing
 * share. Rebuild fits the canvas to the screen, then Visit walks the active objects depth-first
 * and refills m_elements; Draw and Raycast only read that list, so they show the state of the last
 * Rebuild. m_parts carries component lookups over from one rebuild to the next, with m_rebuilds as
 * its clock.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine::UI {
namespace {
std::uint64_t g_canvasCount = 0;
} // namespace

void Canvas::Awake() {
  m_creationIndex = ++g_canvasCount;
  m_rect = &RectTransform::Of(gameObject());
  PlaceOnScreen();
}

void Canvas::OnEnable() { EventSystem::Of(app()).RegisterCanvas(*this); }

// Find, unlike Of, does not create an event system just to unregister from it.
void Canvas::OnDisable() {
  if (EventSystem* es = EventSystem::Find(app())) es->UnregisterCanvas(*this);
}

// Looks the rect up on demand, so it also works before Awake has run.
RectTransform& Canvas::rectTransform() {
  if (!m_rect) m_rect = &RectTransform::Of(gameObject());
  return *m_rect;
}

// At least 1 pixel each way, which keeps the logarithms in scaleFactor finite and the scale above
// zero.
Vec2 Canvas::screenSize() const {
  const Application& a = app();
  return {static_cast<float>(std::max(1, a.screenWidth())), static_cast<float>(std::max(1, a.screenHeight()))};
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  Vec2 screen = screenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blend in log space so that halving the width and doubling the height at match 0.5 keeps the scale.
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  // A 2160 x 1920 screen against 1080 x 1920 gives w = 1 and h = 0; at match 0.5 the factor is
  // 2^0.5, about 1.41.
  return std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
}

void Canvas::Rebuild() {
  // Also the time stamp PartsOf writes into `seen`: the sweep at rebuild 600 drops an entry last
  // seen at 539 and keeps one seen at 540.
  ++m_rebuilds;
  // Forget objects that have not been seen for a while (destroyed or moved elsewhere).
  if (m_rebuilds % 300 == 0)
    for (auto it = m_parts.begin(); it != m_parts.end();)
      it = m_rebuilds - it->second.seen > 60 ? m_parts.erase(it) : std::next(it);
  PlaceOnScreen();
  m_elements.clear();
  Visit(transform(), 1.0f, true, false, Rect{});
}

void Canvas::PlaceOnScreen() {
  RectTransform& rt = rectTransform();
  Vec2 screen = screenSize();
  float s = scaleFactor();
  // The canvas covers the screen: its pivot at the centre, one canvas unit = s pixels.
  rt.SetPivot({0.5f, 0.5f});
  // With the width followed, 1440 x 2560 pixels against 1080 x 1920 give s = 1.333 and a size of
  // 1080 x 1920 units, which the local scale below turns back into pixels.
  rt.SetSizeDelta(screen / s);
  transform().SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
  transform().SetLocalEulerAngles({0, 0, 0});
  transform().SetLocalScale({s, s, 1});
}

Canvas::NodeParts& Canvas::PartsOf(GameObject& go) {
  NodeParts& p = m_parts[&go];
  const auto& comps = go.components();
  Ref<GameObject> self(&go);
  Ref<Component> last(comps.empty() ? nullptr : comps.back().get());
  if (p.object == self && p.count == comps.size() && p.last == last) {
    p.seen = m_rebuilds;
    return p;
  }
  // Starts from empty so that no pointer from the old component list survives.
  p = NodeParts{};
  p.object = self;
  p.count = comps.size();
  p.last = last;
  p.seen = m_rebuilds;
  for (const auto& c : comps) {
    auto* ui = dynamic_cast<UIComponent*>(c.get());
    if (!ui) continue;
    switch (ui->uiKind()) {
    case Kind::RectTransform:
      p.rect = static_cast<RectTransform*>(ui);
      break;
    case Kind::CanvasGroup:
      p.group = static_cast<CanvasGroup*>(ui);
      break;
    case Kind::Mask:
      p.mask = static_cast<RectMask*>(ui);
      break;
    case Kind::LayoutGroup:
      p.layout = static_cast<LayoutGroup*>(ui);
      break;
    case Kind::SizeFitter:
      p.fitter = static_cast<ContentSizeFitter*>(ui);
      break;
    case Kind::Graphic:
      // Graphics past the fourth are not collected; for the other kinds the last component found
      // wins.
      if (p.graphicCount < 4) p.graphics[p.graphicCount++] = static_cast<Graphic*>(ui);
      break;
    default:
      break;
    }
  }
  return p;
}

void Canvas::Visit(Transform& node, float alpha, bool raycastable, bool clipped, const Rect& clip) {
  const float scale = transform().localScale().x;
  GameObject& go = node.gameObject();
  const NodeParts& parts = PartsOf(go);
  // Enabling or disabling leaves the component list, and so the cache, unchanged; it has to be
  // tested on every visit.
  auto live = [](auto* c) { return c && c->enabled() && !c->destroyed() ? c : nullptr; };
  RectTransform* rt = parts.rect && !parts.rect->destroyed() ? parts.rect : nullptr;
  CanvasGroup* group = live(parts.group);
  RectMask* mask = live(parts.mask);
  LayoutGroup* layout = live(parts.layout);
  ContentSizeFitter* fitter = live(parts.fitter);
  Graphic* graphics[4];
  int graphicCount = 0;
  for (int i = 0; i < parts.graphicCount; ++i)
    if (live(parts.graphics[i])) graphics[graphicCount++] = parts.graphics[i];
  // The root is skipped because PlaceOnScreen has already set its size and transform. Below it, an
  // object takes its final size before its layout group arranges the children, and they are
  // visited after that.
  if (&node != &transform()) {
    if (fitter) fitter->Apply();
    if (rt) rt->SyncTransform();
  }
  if (layout) layout->ArrangeChildren();
  if (group) {
    // A group at 0.5 under a parent at 0.5 yields 0.25, or 0.5 when it ignores parent groups.
    alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    raycastable = group->ignoreParentGroups ? group->blocksRaycasts : raycastable && group->blocksRaycasts;
  }
  // Added before the children are visited, so children draw over their parent.
  for (int i = 0; i < graphicCount; ++i) {
    graphics[i]->m_canvasScale = scale;
    m_elements.push_back({graphics[i], alpha, raycastable, clipped, clip});
  }
  if (mask && rt) {
    Rect bounds = rt->WorldBounds();
    // Nested masks narrow each other. The mask's own graphics were added above with the outer
    // clip; only its children get the inner one.
    Rect inner = clipped ? clip.Intersect(bounds) : bounds;
    clipped = true;
    for (Transform* child : node.children())
      if (child->gameObject().activeSelf()) Visit(*child, alpha, raycastable, clipped, inner);
    return;
  }
  for (Transform* child : node.children())
    if (child->gameObject().activeSelf()) Visit(*child, alpha, raycastable, clipped, clip);
}

Graphic* Canvas::Raycast(Vec2 screen) const {
  for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
    const CanvasElement& e = *it;
    if (!e.raycastable || !e.graphic->raycastTarget) continue;
    // Something may have been switched off since the rebuild (a handler closing a popup).
    if (!e.graphic->isActiveAndEnabled() || e.graphic->destroyed()) continue;
    // Parts hidden by a mask do not catch the pointer. The element's alpha is not consulted,
    // unlike in Draw.
    if (e.clipped && !e.clip.Contains(screen)) continue;
    if (e.graphic->Raycast(screen)) return e.graphic;
  }
  return nullptr;
}

void Canvas::Draw(Render::DrawList& list) const {
  const float h = screenSize().y;
  bool clipOpen = false;
  Rect open;
  for (const CanvasElement& e : m_elements) {
    // Neighbours under the same mask share one clip rectangle (and so one draw call per texture).
    if (e.clipped != clipOpen || (e.clipped && !(e.clip == open))) {
      if (clipOpen) list.PopClipRect();
      clipOpen = e.clipped;
      open = e.clip;
      // Flips y up to y down: with h = 1920, a clip from y 100 to 300 starts at 1620 from the top.
      if (clipOpen) list.PushClipRect({e.clip.x, h - e.clip.yMax(), e.clip.width, e.clip.height});
    }
    if (e.alpha <= 0 || !e.graphic->isActiveAndEnabled()) continue;
    e.graphic->Draw(list, h, e.alpha);
  }
  // Closes the last clip so that pushes and pops balance for whatever is drawn next.
  if (clipOpen) list.PopClipRect();
}

} // namespace Engine::UI

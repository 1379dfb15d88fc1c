#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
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

void Canvas::OnDisable() {
  if (EventSystem* es = EventSystem::Find(app())) es->UnregisterCanvas(*this);
}

RectTransform& Canvas::rectTransform() {
  if (!m_rect) m_rect = &RectTransform::Of(gameObject());
  return *m_rect;
}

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
  return std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
}

void Canvas::Rebuild() {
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
  rt.SetSizeDelta(screen / s);
  transform().SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
  transform().SetLocalEulerAngles({0, 0, 0});
  transform().SetLocalScale({s, s, 1});
}

void Canvas::Visit(Transform& node, float alpha, bool raycastable, bool clipped, const Rect& clip) {
  GameObject& go = node.gameObject();
  RectTransform* rt = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  Graphic* graphics[4];
  int graphicCount = 0;
  for (const auto& c : go.components()) {
    auto* ui = dynamic_cast<UIComponent*>(c.get());
    if (!ui || ui->destroyed()) continue;
    switch (ui->uiKind()) {
    case Kind::RectTransform: rt = static_cast<RectTransform*>(ui); break;
    case Kind::CanvasGroup:
      if (ui->enabled()) group = static_cast<CanvasGroup*>(ui);
      break;
    case Kind::Mask:
      if (ui->enabled()) mask = static_cast<RectMask*>(ui);
      break;
    case Kind::LayoutGroup:
      if (ui->enabled()) layout = static_cast<LayoutGroup*>(ui);
      break;
    case Kind::SizeFitter:
      if (ui->enabled()) fitter = static_cast<ContentSizeFitter*>(ui);
      break;
    case Kind::Graphic:
      if (ui->enabled() && graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(ui);
      break;
    default: break;
    }
  }
  if (&node != &transform()) {
    if (fitter) fitter->Apply();
    if (rt) rt->SyncTransform();
  }
  if (layout) layout->ArrangeChildren();
  if (group) {
    alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    raycastable = group->ignoreParentGroups ? group->blocksRaycasts : raycastable && group->blocksRaycasts;
  }
  for (int i = 0; i < graphicCount; ++i) m_elements.push_back({graphics[i], alpha, raycastable, clipped, clip});
  if (mask && rt) {
    Rect bounds = rt->WorldBounds();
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
    if (e.clipped && !e.clip.Contains(screen)) continue;
    if (e.graphic->Raycast(screen)) return e.graphic;
  }
  return nullptr;
}

} // namespace Engine::UI

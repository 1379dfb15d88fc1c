#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace Engine::UI {

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() { SyncTransform(); }

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::parentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  Vec2 size = m_sizeDelta;
  if (RectTransform* p = parentRectTransform()) size += (m_anchorMax - m_anchorMin) * p->rect().size();
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::PivotPositionInParent() const {
  Rect pr = parentRect();
  Vec2 anchorRef = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
  return pr.min() + anchorRef * pr.size() + m_anchoredPosition;
}

void RectTransform::Absorb() const {
  if (!m_hasWritten) return;
  const Vec3& lp = transform().localPosition();
  if (lp.x == m_written.x && lp.y == m_written.y) return;
  m_anchoredPosition += Vec2(lp.x, lp.y) - m_written;
  m_written = {lp.x, lp.y};
}

void RectTransform::SyncTransform() {
  if (!parentRectTransform()) return; // a root: its canvas places it
  Absorb();
  Vec2 p = PivotPositionInParent();
  const Vec3& lp = transform().localPosition();
  if (lp.x != p.x || lp.y != p.y) transform().SetLocalPosition({p.x, p.y, lp.z});
  m_written = p;
  m_hasWritten = true;
}

void RectTransform::SyncChain() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRectTransform()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncTransform();
}

Vec2 RectTransform::anchoredPosition() const {
  Absorb();
  return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Absorb();
  m_anchorMin = v;
  SyncTransform();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  Absorb();
  m_anchorMax = v;
  SyncTransform();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Absorb();
  m_anchorMin = min;
  m_anchorMax = max;
  SyncTransform();
}
void RectTransform::SetPivot(Vec2 v) {
  Absorb();
  m_pivot = v;
  SyncTransform();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  Absorb();
  m_anchoredPosition = v;
  SyncTransform();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  Absorb();
  m_sizeDelta = v;
  SyncTransform();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (Vec2(1, 1) - m_pivot); }

void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 max = offsetMax();
  m_sizeDelta = max - v;
  m_anchoredPosition = v + m_sizeDelta * m_pivot;
  SyncTransform();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 min = offsetMin();
  m_sizeDelta = v - min;
  m_anchoredPosition = min + m_sizeDelta * m_pivot;
  SyncTransform();
}

void RectTransform::StretchToParent(const Padding& insets) {
  Absorb();
  m_anchorMin = {0, 0};
  m_anchorMax = {1, 1};
  SetOffsetMin({insets.left, insets.bottom});
  SetOffsetMax({-insets.right, -insets.top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Absorb();
  int i = static_cast<int>(axis);
  float parentSize = AxisOf(parentRect().size(), axis);
  m_sizeDelta[i] = size - (m_anchorMax[i] - m_anchorMin[i]) * parentSize;
  SyncTransform();
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vec3(r.x, r.y, 0), Vec3(r.x, r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0), Vec3(r.xMax(), r.y, 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  const_cast<RectTransform*>(this)->SyncChain();
  std::array<Vec3, 4> c = GetLocalCorners();
  const Mat4& m = transform().localToWorldMatrix();
  for (Vec3& v : c) v = Vec3(m * Vec4(v, 1.0f));
  return c;
}

Rect RectTransform::WorldBounds() const {
  std::array<Vec3, 4> c = GetWorldCorners();
  Vec2 lo(c[0]), hi(c[0]);
  for (const Vec3& v : c) {
    lo = glm::min(lo, Vec2(v));
    hi = glm::max(hi, Vec2(v));
  }
  return Rect::MinMax(lo, hi);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
  const_cast<RectTransform*>(this)->SyncChain();
  Vec3 p = transform().InverseTransformPoint({screen.x, screen.y, 0});
  return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

} // namespace Engine::UI

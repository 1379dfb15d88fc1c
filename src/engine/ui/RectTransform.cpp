#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace Engine::UI {
namespace {
// Starts at 1 while a new rectangle's cached epoch is 0, so the first rect() call computes instead
// of returning the empty cache.
std::uint64_t g_layoutEpoch = 1;
} // namespace

void RectTransform::MarkLayoutChanged() { ++g_layoutEpoch; }

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  MarkLayoutChanged(); // children measured against a missing parent rectangle must look again
  SyncTransform();
}

void RectTransform::OnDestroy() { MarkLayoutChanged(); }

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = transform().parent();
  if (!p) return nullptr;
  // Only a found, living RectTransform is served from the cache. A null result is looked up again
  // each time, so one added to the same parent later is noticed.
  if (p == m_parentSeen)
    if (RectTransform* cached = m_parentRect.Get(); cached && !cached->destroyed()) return cached;
  RectTransform* found = p->gameObject().GetComponent<RectTransform>();
  m_parentSeen = p;
  m_parentRect = Ref<RectTransform>(found);
  return found;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::parentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  if (m_cachedEpoch == g_layoutEpoch && m_cachedVersion == transform().version()) return m_cachedRect;
  Vec2 size = m_sizeDelta;
  // Asks the parent, which may ask its own parent in turn. Anchors 0 to 1 in a parent 400 wide
  // with a sizeDelta of -20 give a width of 380, and a pivot of 0.5 puts the left edge at -190.
  if (RectTransform* p = parentRectTransform()) size += (m_anchorMax - m_anchorMin) * p->rect().size();
  m_cachedRect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
  m_cachedEpoch = g_layoutEpoch;
  m_cachedVersion = transform().version();
  return m_cachedRect;
}

Vec2 RectTransform::PivotPositionInParent() const {
  Rect pr = parentRect();
  // The reference point lies between the anchors at the pivot's fraction: anchors 0.2 and 0.6 with
  // pivot 0.5 give 0.4 of the parent.
  Vec2 anchorRef = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
  return pr.min() + anchorRef * pr.size() + m_anchoredPosition;
}

void RectTransform::Absorb() const {
  // Before the first write there is no position of our own to compare with, so a difference would
  // mean nothing.
  if (!m_hasWritten) return;
  const Vec3& lp = transform().localPosition();
  if (lp.x == m_written.x && lp.y == m_written.y) return;
  // Only the difference is taken over. If 50 was written and a tween set 80, an anchored position
  // of 10 becomes 40.
  m_anchoredPosition += Vec2(lp.x, lp.y) - m_written;
  m_written = {lp.x, lp.y};
}

void RectTransform::SyncTransform() {
  if (!parentRectTransform()) return; // a root: its canvas places it
  Absorb();
  Vec2 p = PivotPositionInParent();
  const Vec3& lp = transform().localPosition();
  // Writes only on a real change, and passes z through unchanged.
  if (lp.x != p.x || lp.y != p.y) transform().SetLocalPosition({p.x, p.y, lp.z});
  m_written = p;
  m_hasWritten = true;
}

void RectTransform::SyncChain() {
  // Outermost first; the recursion is as deep as the interface (a handful), and allocates nothing.
  if (RectTransform* parent = parentRectTransform()) parent->SyncChain();
  SyncTransform();
}

Vec2 RectTransform::anchoredPosition() const {
  Absorb();
  return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, m_anchorMax); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(m_anchorMin, v); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (min == m_anchorMin && max == m_anchorMax) return;
  Absorb();
  m_anchorMin = min;
  m_anchorMax = max;
  MarkLayoutChanged();
  SyncTransform();
}
void RectTransform::SetPivot(Vec2 v) {
  if (v == m_pivot) return;
  Absorb();
  m_pivot = v;
  MarkLayoutChanged();
  SyncTransform();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // Must come before the assignment: otherwise SyncTransform would absorb an outside move
  // afterwards and add it on top of the requested position.
  Absorb();
  if (v == m_anchoredPosition) return;
  m_anchoredPosition = v;
  SyncTransform();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == m_sizeDelta) return;
  Absorb();
  m_sizeDelta = v;
  MarkLayoutChanged();
  SyncTransform();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (Vec2(1, 1) - m_pivot); }

void RectTransform::SetOffsetMin(Vec2 v) {
  // Reading the opposite corner first also absorbs outside moves before the position is
  // overwritten. With size 100, pivot 0.5 and position 0 the offsets are -50 and 50; setting the
  // lower one to -70 gives size 120 and position -10, so the upper one stays 50.
  Vec2 max = offsetMax();
  MarkLayoutChanged();
  m_sizeDelta = max - v;
  m_anchoredPosition = v + m_sizeDelta * m_pivot;
  SyncTransform();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 min = offsetMin();
  MarkLayoutChanged();
  m_sizeDelta = v - min;
  m_anchoredPosition = min + m_sizeDelta * m_pivot;
  SyncTransform();
}

void RectTransform::StretchToParent(const Padding& insets) {
  Absorb();
  m_anchorMin = {0, 0};
  m_anchorMax = {1, 1};
  MarkLayoutChanged();
  // Insets count inwards, hence the negated right and top. Insets of 10 left and 20 right end in a
  // sizeDelta.x of -30.
  SetOffsetMin({insets.left, insets.bottom});
  SetOffsetMax({-insets.right, -insets.top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Absorb();
  int i = static_cast<int>(axis);
  float parentSize = AxisOf(parentRect().size(), axis);
  // Solves the size formula for sizeDelta: a size of 300 with anchors 0 to 1 in a parent of 400
  // needs -100.
  float want = size - (m_anchorMax[i] - m_anchorMin[i]) * parentSize;
  if (want == m_sizeDelta[i]) return;
  m_sizeDelta[i] = want;
  MarkLayoutChanged();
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
  for (Vec3& v : c)
    v = Vec3(m * Vec4(v, 1.0f));
  return c;
}

Rect RectTransform::WorldBounds() const {
  std::array<Vec3, 4> c = GetWorldCorners();
  // Rotation can make any corner the outermost one, so all four are compared.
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

Vec2 RectTransform::PointerPosition() const {
  const_cast<RectTransform*>(this)->SyncChain();
  Vec3 c = transform().TransformPoint({rect().center().x, rect().center().y, 0});
  // Flips y, since pointer coordinates count down from the top of the screen.
  return {c.x, static_cast<float>(app().screenHeight()) - c.y};
}

// Testing in local space undoes rotation and scale, so a plain rectangle check is enough.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

} // namespace Engine::UI

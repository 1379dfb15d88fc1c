/*
 * Sizes and positions the children of a row or column, and reports the size the group itself would
 * like. Both paths start from LayoutChildren and ChildSizes, so the reported size and the
 * arrangement rest on the same children and numbers. ArrangeAxis then shares out the group's inner
 * length and hands each result to SetChildAlongAxis, which turns a distance from the top-left into
 * an anchored position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine::UI {

RectTransform& LayoutGroup::rectTransform() const {
  // Looked up on first use and kept; Of adds a RectTransform if the object has none.
  if (!m_rect) m_rect = &RectTransform::Of(gameObject());
  return *m_rect;
}

// The order of the Transform's children is kept, and it decides the order in the row or column.
// The pointers are borrowed, so the list is meant for immediate use.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* c : transform().children()) {
    GameObject& go = c->gameObject();
    if (!go.activeSelf() || go.destroyed()) continue;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
  int i = static_cast<int>(axis);
  Vec2 amin = child.anchorMin(), amax = child.anchorMax();
  // Anchor the axis to the group's left (x = 0) or top (y = 1) edge.
  amin[i] = amax[i] = axis == Axis::Horizontal ? 0.0f : 1.0f;
  child.SetAnchors(amin, amax);
  if (size >= 0) {
    Vec2 sd = child.sizeDelta();
    sd[i] = size;
    child.SetSizeDelta(sd);
  }
  // Read only after the anchors and size are set, because both change the rectangle.
  float used = AxisOf(child.rect().size(), axis);
  Vec2 ap = child.anchoredPosition();
  // The anchored position refers to the pivot, not the edge. For pos 10, size 100 and pivot 0.5, x
  // becomes 60; y becomes -60, as y grows upwards while pos counts down from the top.
  if (axis == Axis::Horizontal)
    ap.x = pos + used * child.pivot().x;
  else
    ap.y = -pos - used * (1 - child.pivot().y);
  child.SetAnchoredPosition(ap);
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                   Axis axis) const {
  bool h = axis == Axis::Horizontal;
  bool control = h ? childControlWidth : childControlHeight;
  bool expand = h ? childForceExpandWidth : childForceExpandHeight;
  Sizes s{};
  if (control) {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // Min and preferred are equal here, so interpolating between them in ArrangeAxis returns the
    // child's own size whatever the factor.
    s.min = s.preferred = AxisOf(child.rect().size(), axis);
    s.flexible = 0;
  }
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

float HorizontalOrVerticalLayoutGroup::Total(Axis axis, int which) const {
  // True on the axis the children are lined up on, where sizes add up; across it the largest child
  // decides.
  bool along = (axis == Axis::Vertical) == m_vertical;
  float total = 0;
  int n = 0;
  for (RectTransform* kid : LayoutChildren()) {
    Sizes s = ChildSizes(*kid, axis);
    float v = which == 0 ? s.min : which == 1 ? s.preferred : s.flexible;
    total = along ? total + v : std::max(total, v);
    ++n;
  }
  // Flexibility is a weight, not a length, so spacing and padding stay out of it.
  if (which == 2) return total;
  if (along && n > 1) total += spacing * static_cast<float>(n - 1);
  return total + PaddingTotal(axis);
}

float HorizontalOrVerticalLayoutGroup::LayoutMinSize(Axis axis) const { return Total(axis, 0); }
float HorizontalOrVerticalLayoutGroup::LayoutPreferredSize(Axis axis) const { return Total(axis, 1); }
float HorizontalOrVerticalLayoutGroup::LayoutFlexibleSize(Axis axis) const { return Total(axis, 2); }

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(const std::vector<RectTransform*>& kids, Axis axis) {
  bool h = axis == Axis::Horizontal;
  bool control = h ? childControlWidth : childControlHeight;
  bool along = (axis == Axis::Vertical) == m_vertical;
  float inner = AxisOf(rectTransform().rect().size(), axis) - PaddingTotal(axis);
  float align = h ? AlignmentX(childAlignment) : AlignmentFromTop(childAlignment);
  float start = PaddingStart(axis);

  std::vector<Sizes> sizes;
  sizes.reserve(kids.size());
  for (RectTransform* kid : kids)
    sizes.push_back(ChildSizes(*kid, axis));

  if (!along) {
    for (std::size_t i = 0; i < kids.size(); ++i) {
      const Sizes& s = sizes[i];
      // Across the row a flexible child fills the inner length and others take their preferred
      // size up to that length, but min wins over both. With inner 200, min 50, preferred 300 and
      // no flexibility, the size is 200.
      float size = std::max(s.min, std::min(inner, s.flexible > 0 ? inner : s.preferred));
      SetChildAlongAxis(*kids[i], axis, start + (inner - size) * align, control ? size : -1);
    }
    return;
  }

  float sumMin = 0, sumPref = 0, sumFlex = 0;
  for (const Sizes& s : sizes) {
    sumMin += s.min;
    sumPref += s.preferred;
    sumFlex += s.flexible;
  }
  // The empty case needs its own branch because size() - 1 is unsigned and would wrap to a huge
  // number.
  float gaps = kids.empty() ? 0 : spacing * static_cast<float>(kids.size() - 1);
  float pos = start;
  float toPreferred = 1; // 0: every child at min, 1: at preferred
  float perFlexible = 0; // spare room per share of flexibility
  if (inner >= sumPref + gaps) {
    float spare = inner - sumPref - gaps;
    // Two children preferring 100 with flexibility 1 and 3, a gap of 10 and inner 250 leave 40
    // spare, so they become 110 and 130. If nobody is flexible, the spare room shifts the whole
    // row by the alignment instead.
    if (sumFlex > 0)
      perFlexible = spare / sumFlex;
    else
      pos += spare * align;
  } else if (sumPref > sumMin) {
    // Two children with min 50 and preferred 100, a gap of 10 and inner 170 give (170 - 10 - 100)
    // / 100 = 0.6, so each gets 80. Below the summed minimum the clamp holds 0 and the row
    // overflows.
    toPreferred = std::clamp((inner - gaps - sumMin) / (sumPref - sumMin), 0.0f, 1.0f);
  } else {
    // Min and preferred sums are equal, so there is nothing to interpolate and the division above
    // would be by zero.
    toPreferred = 0;
  }
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const Sizes& s = sizes[i];
    float size = Lerp(s.min, s.preferred, toPreferred) + s.flexible * perFlexible;
    SetChildAlongAxis(*kids[i], axis, pos, control ? size : -1);
    // A child that keeps its own size still takes up its share of the row.
    pos += size + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren() {
  std::vector<RectTransform*> kids = LayoutChildren();
  // Widths first: a text's preferred height depends on the width it was given.
  ArrangeAxis(kids, Axis::Horizontal);
  ArrangeAxis(kids, Axis::Vertical);
}

} // namespace Engine::UI

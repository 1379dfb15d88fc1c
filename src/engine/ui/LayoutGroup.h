#pragma once
// Places the object's children in a row, a column or a grid. Every frame, before drawing, the canvas asks each
// group (outermost first) to arrange its active children; a child with a LayoutElement that ignores layout is
// left alone. Arranged children are anchored to the group's top-left corner. A group also reports the size it
// would like (padding + children + spacing), so nested groups and content size fitters can follow it.
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIRect.h"

#include <vector>

namespace Engine::UI {

class RectTransform;

class LayoutGroup : public UIComponent, public ILayoutSource {
public:
  Kind uiKind() const override { return Kind::LayoutGroup; }

  Padding padding;
  Alignment childAlignment = Alignment::UpperLeft;

  virtual void ArrangeChildren() = 0;

protected:
  RectTransform& rectTransform() const;
  std::vector<RectTransform*> LayoutChildren() const;
  // Puts `child` at `pos` from the group's top-left (left edge for Horizontal, top edge for Vertical, canvas
  // units) and, when `size` >= 0, gives it that size along the axis.
  static void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size);
  float PaddingStart(Axis a) const { return a == Axis::Horizontal ? padding.left : padding.top; }
  float PaddingTotal(Axis a) const { return a == Axis::Horizontal ? padding.horizontal() : padding.vertical(); }

private:
  mutable RectTransform* m_rect = nullptr;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
  float spacing = 0;
  // With control, children get their layout sizes (min, preferred, flexible share); without it they keep
  // their own size and are only moved. Force-expand gives each child at least one share of spare room.
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void ArrangeChildren() override;
  float LayoutMinSize(Axis axis) const override;
  float LayoutPreferredSize(Axis axis) const override;
  float LayoutFlexibleSize(Axis axis) const override;

protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
  struct Sizes {
    float min, preferred, flexible;
  };
  Sizes ChildSizes(const RectTransform& child, Axis axis) const;
  float Total(Axis axis, int which) const;
  void ArrangeAxis(const std::vector<RectTransform*>& kids, Axis axis);
  bool m_vertical;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace Engine::UI

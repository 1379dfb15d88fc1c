#pragma once
// Sizes a layout group asks its children for. Anything can answer (a text its measured size, an image its
// sprite's size, a nested group the sum of its children) through ILayoutSource; a LayoutElement overrides
// whatever it sets (values below 0 are unset) and can take its object out of layouts altogether.
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIRect.h"

namespace Engine::UI {

class RectTransform;

class ILayoutSource {
public:
  virtual ~ILayoutSource() = default;
  virtual float LayoutMinSize(Axis) const { return 0; }
  virtual float LayoutPreferredSize(Axis) const = 0;
  virtual float LayoutFlexibleSize(Axis) const { return 0; }
};

class LayoutElement final : public UIComponent {
public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

namespace LayoutUtility {
// The size layouts should use for `rt` along `axis`: a LayoutElement's value when set, else the largest any
// ILayoutSource on the object reports, else 0. Preferred is never below min.
float GetMinSize(const RectTransform& rt, Axis axis);
float GetPreferredSize(const RectTransform& rt, Axis axis);
float GetFlexibleSize(const RectTransform& rt, Axis axis);
bool IgnoresLayout(const RectTransform& rt);
} // namespace LayoutUtility

} // namespace Engine::UI

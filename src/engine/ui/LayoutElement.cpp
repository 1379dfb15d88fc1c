/*
 * Answers how long a layout should make an object along one axis. A query reads the object's
 * LayoutElement first and turns to the ILayoutSource components only when that yields a negative
 * number. Nothing is cached, so each query walks the components again.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine::UI::LayoutUtility {
namespace {

enum class Which { Min, Preferred, Flexible };

// The maximum starts at 0, so an object with no enabled source, or with negative reports only,
// ends up at 0.
float FromSources(const RectTransform& rt, Axis axis, Which which) {
  float best = 0;
  for (const auto& c : rt.gameObject().components()) {
    if (!c->enabled()) continue;
    if (auto* src = dynamic_cast<const ILayoutSource*>(c.get())) {
      float v = which == Which::Min         ? src->LayoutMinSize(axis)
                : which == Which::Preferred ? src->LayoutPreferredSize(axis)
                                            : src->LayoutFlexibleSize(axis);
      best = std::max(best, v);
    }
  }
  return best;
}

// Returns -1 for "no override". Zero does count as set: a minWidth of 0 beats a source that
// reports 80.
float Override(const RectTransform& rt, Axis axis, Which which) {
  LayoutElement* e = rt.gameObject().GetComponent<LayoutElement>();
  if (!e || !e->enabled()) return -1;
  bool h = axis == Axis::Horizontal;
  switch (which) {
  case Which::Min:
    return h ? e->minWidth : e->minHeight;
  case Which::Preferred:
    return h ? e->preferredWidth : e->preferredHeight;
  case Which::Flexible:
    return h ? e->flexibleWidth : e->flexibleHeight;
  }
  return -1;
}

float Get(const RectTransform& rt, Axis axis, Which which) {
  float o = Override(rt, axis, which);
  return o >= 0 ? o : FromSources(rt, axis, which);
}

} // namespace

float GetMinSize(const RectTransform& rt, Axis axis) { return Get(rt, axis, Which::Min); }
float GetPreferredSize(const RectTransform& rt, Axis axis) {
  // With a min of 120 and a preferred size of 80 this gives 120, so callers can interpolate from
  // min to preferred without shrinking.
  return std::max(Get(rt, axis, Which::Preferred), GetMinSize(rt, axis));
}
float GetFlexibleSize(const RectTransform& rt, Axis axis) { return Get(rt, axis, Which::Flexible); }

bool IgnoresLayout(const RectTransform& rt) {
  LayoutElement* e = rt.gameObject().GetComponent<LayoutElement>();
  return e && e->enabled() && e->ignoreLayout;
}

} // namespace Engine::UI::LayoutUtility

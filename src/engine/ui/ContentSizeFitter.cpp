/*
 * Resizes the object along each constrained axis to the minimum or preferred size that
 * LayoutUtility reports.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void ContentSizeFitter::Apply() {
  RectTransform& rt = RectTransform::Of(gameObject());
  auto fit = [&](Fit f, Axis axis) {
    if (f == Fit::Unconstrained) return;
    float size = f == Fit::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    // An axis already at the right size is not written again.
    if (AxisOf(rt.rect().size(), axis) != size) rt.SetSizeWithCurrentAnchors(axis, size);
  };
  fit(horizontalFit, Axis::Horizontal);
  // Runs second, so the height is queried with the new width in place.
  fit(verticalFit, Axis::Vertical);
}

} // namespace Engine::UI

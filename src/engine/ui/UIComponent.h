#pragma once
// Base of the UI toolkit's components. The canvas walks its hierarchy every frame to lay out, draw and
// raycast; one cast to this base and a switch on the kind is much cheaper than probing every type in turn.
#include "engine/core/Component.h"

namespace Engine::UI {

class UIComponent : public Component {
public:
  enum class Kind { RectTransform, Graphic, CanvasGroup, Mask, LayoutGroup, SizeFitter, Canvas, Other };
  virtual Kind uiKind() const { return Kind::Other; }
};

} // namespace Engine::UI

#pragma once
// Clips everything below it to its rectangle (on screen, axis aligned): scroll views show only their viewport
// through it. The pointer does not reach clipped-away parts either. Nested masks intersect.
#include "engine/ui/UIComponent.h"

namespace Engine::UI {

class RectMask final : public UIComponent {
public:
  Kind uiKind() const override { return Kind::Mask; }
};

} // namespace Engine::UI

#pragma once
// Sizes its own object to what its content asks for (a layout group's preferred size, a text's measured
// size): lists inside scroll views grow with their items this way.
#include "engine/ui/UIComponent.h"

namespace Engine::UI {

class ContentSizeFitter final : public UIComponent {
public:
  enum class Fit { Unconstrained, MinSize, PreferredSize };
  Kind uiKind() const override { return Kind::SizeFitter; }

  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;

  // Called by the canvas' layout pass before the object's own layout group arranges its children.
  void Apply();
};

} // namespace Engine::UI

#pragma once
// Controls a whole branch of the UI at once: its alpha multiplies every graphic below it (panels fade in and
// out through it), `interactable` switches the controls below it on or off, and `blocksRaycasts` lets the
// pointer pass through the branch as if it were not there. `ignoreParentGroups` starts a fresh branch.
#include "engine/ui/UIComponent.h"

namespace Engine::UI {

class CanvasGroup final : public UIComponent {
public:
  Kind uiKind() const override { return Kind::CanvasGroup; }

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Are controls under `object` interactable as far as its canvas groups are concerned?
  static bool AllowsInteraction(const GameObject& object);
};

} // namespace Engine::UI

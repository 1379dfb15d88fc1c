#include "ui/CanvasFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Quillo::UI {

void CanvasFit::Fit(Engine::UI::Canvas& canvas) {
  const Engine::Vec2 reference = canvas.referenceResolution;
  if (reference.x <= 0 || reference.y <= 0) return;
  const Engine::Vec2 screen = canvas.screenSize();
  const bool widerThanReference = screen.x * reference.y > screen.y * reference.x;
  canvas.matchWidthOrHeight = widerThanReference ? 1.0f : 0.0f;
}

void CanvasFit::Awake() { Update(); }

void CanvasFit::Update() {
  if (auto* canvas = GetComponent<Engine::UI::Canvas>()) Fit(*canvas);
}

} // namespace Quillo::UI

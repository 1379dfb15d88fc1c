#pragma once
// Keeps a canvas laid out on the portrait reference (1080 x 1920) whole on any screen: on a screen wider than
// that shape (a landscape window) the canvas follows the screen's height, otherwise its width. Every screen of
// the canvas then keeps its full height in view and gains room at the sides (or below) rather than losing its
// top and bottom. Add it to the canvas' object; it looks again every frame, so a resized window follows.
#include "engine/core/Component.h"

namespace Engine::UI {
class Canvas;
}

namespace Quillo::UI {

class CanvasFit final : public Engine::Component {
public:
  // Chooses `canvas`' match (width or height) for the present screen.
  static void Fit(Engine::UI::Canvas& canvas);

  void Awake() override;
  void Update() override;
};

} // namespace Quillo::UI

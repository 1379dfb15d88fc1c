#pragma once
// Font sizes that follow the shape of the screen. The end-of-game card is laid out for a tall phone; on a wide
// window (width / height of 1.5 or more) its long texts get the bigger size so they stay readable once the
// canvas shrinks to fit the height.
//
//   TextResizer r{{&tooltip, &coins}, 64, 52};
//   r.Resize();                  // reads the running application's screen
//   r.Resize({1280, 720});       // or a given screen, in pixels
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine::UI {
class Text;
}

namespace Quillo::Scene::MainScene::UI {

struct TextResizer {
  // Screens at least this many times wider than tall take bigSize.
  static constexpr float WideRatio = 1.5f;

  std::vector<Engine::Ref<Engine::UI::Text>> texts;
  int bigSize = 0;
  int smallSize = 0;

  // The size a screen of `screenSize` pixels takes (smallSize for a screen with no height).
  int SizeFor(Engine::Vec2 screenSize) const;
  // Writes that size into every text still alive.
  void Resize(Engine::Vec2 screenSize) const;
  void Resize() const;
};

} // namespace Quillo::Scene::MainScene::UI

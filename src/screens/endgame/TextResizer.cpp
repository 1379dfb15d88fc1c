#include "screens/endgame/TextResizer.h"

#include "engine/runtime/Application.h"
#include "engine/ui/Text.h"

namespace Quillo::Scene::MainScene::UI {

int TextResizer::SizeFor(Engine::Vec2 screenSize) const {
  if (screenSize.y <= 0) return smallSize;
  return screenSize.x / screenSize.y < WideRatio ? smallSize : bigSize;
}

void TextResizer::Resize(Engine::Vec2 screenSize) const {
  const int size = SizeFor(screenSize);
  for (const auto& text : texts)
    if (Engine::UI::Text* t = text.Get()) {
      t->SetFontSize(size);
      // A text that shrinks to fit its box grows no larger than the chosen size.
      if (t->bestFit()) t->SetBestFit(true, size / 2, size);
    }
}

void TextResizer::Resize() const {
  const Engine::Application* running = Engine::Application::Current();
  if (!running) return;
  Resize({static_cast<float>(running->screenWidth()), static_cast<float>(running->screenHeight())});
}

} // namespace Quillo::Scene::MainScene::UI

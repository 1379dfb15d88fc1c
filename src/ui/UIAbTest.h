#pragma once
// Swaps pictures for the new rewarded-video icon when the game's settings ask for it
// (`useNewVideoIcon`): every image of every record gets its record's sprite when the component starts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace Engine::UI {
class Image;
}

namespace Quillo {
class GameConfig;
}

namespace Quillo::UI {

struct SpriteToChange {
  Engine::Render::Sprite sprite;
  std::vector<Engine::Ref<Engine::UI::Image>> images;
};

class UIAbTest : public Engine::Component {
public:
  std::vector<SpriteToChange> spritesToChange;
  // Where the setting is read; without one, the remote configuration's "useNewVideoIcon" (false when absent).
  const GameConfig* config = nullptr;
  void Start() override;
};

} // namespace Quillo::UI

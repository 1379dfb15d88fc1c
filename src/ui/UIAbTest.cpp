/*
 * Decides once, at start, whether to swap the sprites: a given config settles it alone, even when
 * its flag is false, and image references that no longer resolve are skipped.
 */
#include "ui/UIAbTest.h"

#include "data/GameConfig.h"
#include "engine/ui/Image.h"
#include "sdk/OVRemoteConfig.h"

namespace Quillo::UI {

void UIAbTest::Start() {
  bool useNewIcon = false;
  if (config)
    useNewIcon = config->game.useNewVideoIcon;
  else if (Orvane::OVRemoteConfig::GetValueByKey("useNewVideoIcon"))
    useNewIcon = Orvane::OVRemoteConfig::GetBooleanValue("useNewVideoIcon");
  if (!useNewIcon) return;
  for (const SpriteToChange& record : spritesToChange)
    for (const auto& image : record.images)
      if (Engine::UI::Image* i = image.Get()) i->SetSprite(record.sprite);
}

} // namespace Quillo::UI

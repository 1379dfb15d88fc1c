#include "screens/system/SystemScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "screens/system/SystemBuilders.h"
#include "ui/UIPanel.h"

namespace Quillo::Screens {

void BuildSystemScreens(ScreenBuild& build) {
  BuildGiftWheelPanel(build);
  BuildOfflineEarningPopups(build);
  BuildSettingsScreens(build);
  BuildRatingAndLeavePopups(build);
  // Last, so the blocking popups lie over everything else.
  BuildQuietPopups(build);
  // Every popup draws over every panel, whichever group built it: a popup that opens while a later-built panel
  // is up (the offline earnings on coming back to the settings) is never hidden under it. In build order, so
  // the blocking popups stay on top.
  for (UI::AUIPopup* popup : build.popups)
    if (popup && popup->transform().parent() == &build.canvasRoot) popup->transform().SetAsLastSibling();
}

} // namespace Quillo::Screens

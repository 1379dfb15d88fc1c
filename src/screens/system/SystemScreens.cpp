#include "screens/system/SystemScreens.h"

#include "screens/system/SystemBuilders.h"

namespace Quillo::Screens {

void BuildSystemScreens(ScreenBuild& build) {
  BuildGiftWheelPanel(build);
  BuildOfflineEarningPopups(build);
  BuildSettingsScreens(build);
  BuildRatingAndLeavePopups(build);
  // Last, so the blocking popups lie over everything else.
  BuildQuietPopups(build);
}

} // namespace Quillo::Screens

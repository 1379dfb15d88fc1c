#include "screens/system/SystemScreens.h"

#include "screens/system/SystemBuilders.h"

namespace Quillo::Screens {

void BuildSystemScreens(ScreenBuild& build) {
  BuildGiftWheelPanel(build);
  BuildOfflineEarningPopups(build);
}

} // namespace Quillo::Screens

#pragma once
// The builders of each system screen, called by BuildSystemScreens in this order (private to the group).
#include "screens/MainSceneOps.h"

namespace Quillo::Screens {

class GiftWheelPanel;
class OfflineEarningPopup;
class SettingsPanel;
class RatingPopup;

GiftWheelPanel& BuildGiftWheelPanel(ScreenBuild& build);
OfflineEarningPopup& BuildOfflineEarningPopups(ScreenBuild& build);
SettingsPanel& BuildSettingsScreens(ScreenBuild& build);
RatingPopup& BuildRatingAndLeavePopups(ScreenBuild& build);
void BuildQuietPopups(ScreenBuild& build);

} // namespace Quillo::Screens

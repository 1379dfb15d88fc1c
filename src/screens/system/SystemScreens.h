#pragma once
// The system's screens of the main scene: the gift wheel, the offline earnings popup (and its first-time
// notification question), the settings panel with its language popup and accessibility options, the rating and
// leave-game popups, and the two blocking popups of the forced update and the missing connection.
//
//   BuildSystemScreens(build);   // once per main scene, after the other groups: builds under build.canvasRoot
//                                // and appends the panels and popups under their ScreenNames names
//
// Object names of the controls, stable for scripts (`tap <name>`) and the UI description:
//   GiftWheelPanel      GiftWheelSpinButton GiftWheelCollectButton GiftWheelCloseButton GiftWheelTimeText
//                       GiftWheelCover GiftWheelOdds GiftWheelSegment0..7 GiftWheelWonGift
//   OfflineEarningPopup OfflineEarningAmountText OfflineEarningCollectButton OfflineEarningTripleButton
//                       OfflineEarningMultiplierText
//   OfflineEarningNotificationPopup  OfflineEarningNotificationAccept OfflineEarningNotificationDecline
//   SettingsPanel       SettingsBackButton SettingsSoundButton SettingsVibrationButton SettingsNotificationsButton
//                       SettingsMusicDown SettingsMusicUp SettingsMusicValue SettingsSfxDown SettingsSfxUp
//                       SettingsSfxValue SettingsDayTime1..4 (Day, Night, SunSet, Grey) SettingsThemeCover
//                       SettingsTermsButton SettingsLanguageButton SettingsVersionText
//                       SettingsReducedMotionButton SettingsShakeButton SettingsSlowArrowButton
//                       SettingsLargerTextButton SettingsColourSafeButton SettingsGhostButton
//   LanguagePopup       LanguageButtonEnglish .. LanguageButtonJapanese LanguageCloseButton
//   RatingPopup         RatingLikeYesButton RatingLikeNoButton RatingRateYesButton RatingRateNoButton
//   LeaveGamePopup      LeaveGameAcceptButton LeaveGameDeclineButton LeaveGameCloseButton
//   ForceUpdatePopup    ForceUpdateStoreButton
//   ConnectivityPopup   ConnectivityMessage
#include "screens/MainSceneOps.h"

#include <cstdint>
#include <string>

namespace Quillo::Screens {

void BuildSystemScreens(ScreenBuild& build);

// Seconds until the next free spin of the gift wheel (0: ready now). Never more than the full wait, so a
// clock set back before the last gift never makes the wait longer than half an hour, nor gives a spin.
std::int64_t FreeGiftRemainingSeconds(std::uint32_t lastFreeGiftTime, std::uint32_t utcNow);
// The countdown as the main panel shows it: "HH:MM" (withSeconds false) or "HH:MM:SS".
std::string FreeGiftCountdownText(std::int64_t remainingSeconds, bool withSeconds);

} // namespace Quillo::Screens

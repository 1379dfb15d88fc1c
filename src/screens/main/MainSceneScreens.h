#pragma once
// The main scene's own screens: the heads-up MainPanel (always up), the empty FakeMainPanel (the root) and the
// GamePanel shown while the ball is in play.
//
//   Screens::BuildMainSceneScreens(build);   // objects under build.canvasRoot, panels appended in that order
//
// Object names of the controls (scripts and the autoplay tap them by these names):
//   MainPanel:  "StrengthUpgradeButton", "SpeedUpgradeButton", "BounceUpgradeButton" (buy one level),
//               "StrengthUpgradeRvButton", "SpeedUpgradeRvButton", "BounceUpgradeRvButton" (two free levels
//               for a rewarded video, shown only while the level cannot be paid), "GoldenBallButton",
//               "ClubHouseButton", "ShopButton", "SettingsButton", "FreeGiftButton";
//               texts "CoinText", "DiamondText", "BestDistanceText", "DistanceTargetText",
//               "NextCharacterUnlockText", "CurrentDistanceText", "FreeGiftText".
//   GamePanel:  "OneMoreChanceButton", "GiveUpButton"; the celebration word "HoleScoreWord" (its letters
//               "Letter0", "Letter1", ...), the badges "BirdieBadge", "EagleBadge", "AlbatrosBadge".
//   FakeMainPanel: no controls (the empty root).
#include "screens/MainSceneOps.h"

namespace Quillo::Screens {

void BuildMainSceneScreens(ScreenBuild& build);

} // namespace Quillo::Screens

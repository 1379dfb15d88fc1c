#pragma once
// Everything a player collects, seen, chosen and travelled to: the club house (golfers, balls, worlds), the
// shop that turns diamonds into coins, the orbit panel and the new world popup, the character unlock popup,
// and the reward screens (daily gift, seasonal event, golden ball).
//
// BuildCollectionScreens builds them all, hidden, under build.canvasRoot and appends them to build.panels and
// build.popups under the ScreenNames names. The main scene then calls ClubHousePanel::Init() and
// CharacterUnlockPopup::Init() once at scene start (the club house builds its cards while hidden).
//
// Object names the game's scripts and autoplay tap (`tap <name>`), stable from build to build:
//   ClubHousePanel    ClubHouseBackButton, ClubHouseShopButton, ClubHouseCharacterTab, ClubHouseBallTab,
//                     ClubHouseWorldTab, ClubHouseBuyButton, ClubHouseTravelButton, RondomCharButton,
//                     cards GolferCard<id>, PremiumGolferCard<id>, InstagramGolferCard, BallCard<id>,
//                     WorldCard<id>, SoonWorldCard; texts ClubHouseCoinText, ClubHouseDiamondText,
//                     ClubHouseMissionText, ClubHouseCharacterCount, ClubHouseWorldCount
//   ShopPanel         ShopBackButton, ShopBuyButton<pack id>; texts ShopCoinText, ShopDiamondText
//   OrbitPanel        OrbitNextWorldButton (go), OrbitCurrentWorldButton (stay)
//   NewWorldPopup     NewWorldCloseButton
//   CharacterUnlockPopup  ChooseGolferButton, KeepGolferButton
//   DailyGiftPopup    DailyGiftCloseButton
//   ChristmasPanel    ChristmasRewardButton, ChristmasBackButton
//   GoldenBallPopup   GoldenBallCloseButton
//
// How autoplay visits them like a player now and then: after a game that unlocked a golfer, tap
// ChooseGolferButton once the slide has ended (or open the club house, tap GolferCard<id>, back); when the
// orbit panel shows, tap OrbitNextWorldButton (travels) or OrbitCurrentWorldButton; when DailyGiftPopup is the
// active popup, tap DailyGiftCloseButton; when ChristmasPanel is current, tap ChristmasRewardButton.
#include "screens/MainSceneOps.h"

namespace Quillo::Screens {

void BuildCollectionScreens(ScreenBuild& build);

} // namespace Quillo::Screens

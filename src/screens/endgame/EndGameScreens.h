#pragma once
// The screens that close a game: the end-of-game card and the jackpot machine over it. The main scene's
// interface builder calls BuildEndGameScreens once; the panels register as "EndGamePanel" and "JackpotPanel".
//
// Object names the autoplay and `--input` scripts tap (and the screen dump lists):
//   the card                                       the machine
//   EndGamePanel        the card's panel           JackpotPanel          the machine's panel
//   EndGameCard         the sliding card           JackpotCard           the machine's card
//   CollectButton       collect the coins          JackpotSpinButton     pull the lever
//   TripleButton        x3 after a rewarded video  JackpotCollectButton  take the multiplied coins
//   JackpotButton       open the jackpot           JackpotBackButton     leave (pays a spun result)
//   EndGameTooltip      where the ball ended       JackpotTitle          the machine's name
//   EndGameCoinText     the counting coins         JackpotGainText       coins, then coins x multiplier
//   HoleMultiplierText  "x2" of a hole score       JackpotRowText0..49   the scrolling column (those in
//   MultiplierText      "x3" or "x10 !"                                  the window only)
//   EndGameBird         the hole-score bird        JackpotOddsTitle      "Odds of each spin", or the
//   GoldenBallBadge     a special ball was played                        first jackpot's x30
//   JackpotGaugeText    "Jackpot 3/10"             JackpotOdd0..n        one multiplier and its percent
//   JackpotGauge        the gauge                                        each, every multiplier a spin
//                                                                        can give
#include "screens/MainSceneOps.h"

namespace Quillo::Screens {

// Builds both screens under build.canvasRoot, appends them to build.panels and wires them to each other and to
// build.main. Afterwards the scene's manager finds them with GetPanel<EndGamePanel>() and GetPanel<JackpotPanel>().
void BuildEndGameScreens(ScreenBuild& build);

} // namespace Quillo::Screens

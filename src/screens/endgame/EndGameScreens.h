#pragma once
// The screens that close a game: the end-of-game card and the jackpot machine over it. The main scene's
// interface builder calls BuildEndGameScreens once; the panels register as "EndGamePanel" and "JackpotPanel".
//
// Object names the autoplay and `--input` scripts tap (and the screen dump lists):
//   EndGamePanel         the card's panel          JackpotPanel          the machine's panel
//   EndGameCard          the sliding card          JackpotCard           the machine's card
//   CollectButton        collect the coins         JackpotSpinButton     pull the lever
//   TripleButton         x3 after a rewarded video JackpotCollectButton  take the multiplied coins
//   JackpotButton        open the jackpot          JackpotBackButton     leave without spinning
//   EndGameTooltip       where the ball ended      JackpotGainText       coins, then coins x multiplier
//   EndGameCoinText      the counting coins        JackpotResultText     the multiplier drawn
//   HoleMultiplierText   "x2" of a hole score      JackpotOddsTitle      "Odds" in the player's language
//   MultiplierText       "x3" or "x10 !"           JackpotOddsText       every multiplier and its percent
//   JackpotGauge         the jackpot gauge         JackpotRow0..49       the scrolling column's rows
//   JackpotGaugeText     games played of the gauge
#include "screens/MainSceneOps.h"

namespace Quillo::Screens {

// Builds both screens under build.canvasRoot, appends them to build.panels and wires them to each other and to
// build.main. Afterwards the scene's manager finds them with GetPanel<EndGamePanel>() and GetPanel<JackpotPanel>().
void BuildEndGameScreens(ScreenBuild& build);

} // namespace Quillo::Screens

#pragma once
// Everything the command line can say about one run of the game. Subsystems add their flags in
// LaunchOptions.cpp so that --help lists all of them in one place.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillo {

struct LaunchOptions {
  bool headless = false;
  long long frames = -1; // -1: until the player quits (windowed) / 1 frame headless unless told
  long long seed = 1;
  std::string dataDir; // empty: the platform's preference folder
  std::optional<long long> fakeUtc;
  std::string scene;      // empty: the first registered scene
  std::string screenshot; // write the last frame as PNG here
  int width = 540;        // screen size in pixels (headless) or window size in points
  int height = 960;
  std::string remoteConfigUrl; // the publisher's A/B-test API ("https://host/v1/abtests/"); empty: the settings'
  std::string caFile;          // an extra certificate authority (PEM) for HTTPS
  std::string rewarded;        // "always", "never" or "fail": fixes the simulated rewarded videos; empty: simulated
  long long autoplay = 0;      // play this many drives by themselves, one JSON line each on stdout, then exit
  bool debug = false;          // the developer's shortcuts on the play screen; never in a normal run
  std::string world;           // the world to play: its id or its name ("meadow"); empty = the saved one
  std::string replay;          // play this recorded game (a file of the replays folder) and print its line
  std::string recordDir;       // autoplay: write a replay of every game into this folder
  std::vector<double> tapAt;   // game-clock seconds at which a finger taps the play area (screenshots, demos)
  // Where those taps land, in fractions of the screen from the top-left: the upper play area, clear of where
  // the screens put their buttons, unless a demo wants a button (--debug's shortcuts sit top-left).
  Engine::Vec2 tapPoint{0.4f, 0.3f};
  int dayTime = 0;      // --day-time: the look shown from the start (DaytimeMaterial::DayTime); 0 keeps the player's
  std::string input;    // a script of timed actions (taps, drags, keys, pause, clock steps, dumps)
  std::string uiDump;   // write the UI description here when the run ends
  bool offline = false; // the network counts as unreachable for the whole run
  bool exitWhenReady = false; // print "ready <ms>" at the first main-scene frame that takes input, then exit
  bool realTime = false;      // headless on the wall clock at 60 frames a second (idle measurements)
  bool eco = true;            // a window stops redrawing while nothing on screen changes

  // Parses argv. On error prints the message and returns 2; on --help prints usage and returns 0;
  // otherwise returns -1 and the caller runs the game.
  int Parse(int argc, char** argv);
};

// The files the flags name, checked before the run rather than found out at its end: --ca-file must be a
// readable regular file, --screenshot a file that can be written. False with the reason in `error`.
bool CheckOutputPaths(const LaunchOptions& options, std::string& error);

} // namespace Quillo

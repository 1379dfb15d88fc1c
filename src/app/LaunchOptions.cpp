/*
 * Declares the command-line flags, binds them to the fields of LaunchOptions and turns the outcome
 * of parsing into an exit code or a go-ahead. Plain flags are tied straight to a field; those with
 * a format of their own get a lambda that checks the text, writes the field and returns an empty
 * string, or returns the message to show. CheckOutputPaths works on the filled options afterwards
 * and tests the certificate file and the screenshot path on disk.
 */
#include "app/LaunchOptions.h"

#include "engine/platform/CommandLine.h"
#include "engine/platform/Files.h"
#include "world/DaytimeMaterial.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillo {

int LaunchOptions::Parse(int argc, char** argv) {
  Engine::CommandLine cl;
  long long fakeUtcValue = 0;
  cl.AddSwitch("headless", "run without a window on a fixed 1/60 s clock, as fast as the machine allows", headless);
  cl.AddInt("frames", "run N frames, then exit", frames, 0, 100'000'000);
  cl.AddInt("seed", "seed of the game's random numbers (same seed, same game)", seed, 0, 0x7fffffffffffffffLL);
  cl.AddString("data-dir", "DIR", "keep the save, preferences and logs in DIR", dataDir);
  cl.AddInt("fake-utc", "pretend the UTC clock reads SECONDS since 1970 at start", fakeUtcValue, 0, 0xffffffffLL);
  cl.AddString("scene", "NAME", "open the scene NAME instead of the first one", scene);
  cl.AddString("screenshot", "FILE", "write the last frame as a PNG to FILE", screenshot);
  cl.AddInt("autoplay", "play N drives by themselves, print one JSON line per game, then exit", autoplay, 0,
            100'000'000);
  cl.AddSwitch("debug", "show the developer's shortcuts (forced perfect game, orbit shot, unlock golfers)", debug);
  cl.AddString("world", "W",
               "play world W (its id or name, like 0 or meadow) instead of the saved one, opening it if locked "
               "(autoplay: instead of the first)",
               world);
  cl.AddString("replay", "FILE", "play the recorded game FILE again (headless or in the window), print its line",
               replay);
  cl.AddString("record-dir", "DIR", "autoplay: write a replay of every game into DIR", recordDir);
  cl.AddValue("tap-at", "S[,S...]", "tap the play area at these seconds of the game clock (screenshots, demos)",
              [this](const std::string& text) -> std::string {
                // Starts from an empty list, so the times of an earlier call don't pile up. A bad
                // piece later in the text leaves the good ones before it in tapAt, so the list
                // only counts when parsing succeeds.
                tapAt.clear();
                std::size_t start = 0;
                // The `<=` gives one more round when the text is empty or ends in a comma, and the
                // empty piece found there is refused. For "1.5,6" the pieces start at 0 and 4,
                // then start becomes 6, past the size of 5, and the loop ends.
                while (start <= text.size()) {
                  const std::size_t comma = std::min(text.find(',', start), text.size());
                  const std::string piece = text.substr(start, comma - start);
                  char* end = nullptr;
                  const double seconds = std::strtod(piece.c_str(), &end);
                  // Written as !(seconds >= 0) because every comparison with NaN is false;
                  // `seconds < 0` would let "nan" through.
                  if (piece.empty() || end != piece.c_str() + piece.size() || !(seconds >= 0) || seconds > 1e6)
                    return "--tap-at wants seconds separated by commas, like 1.5,6";
                  tapAt.push_back(seconds);
                  start = comma + 1;
                }
                return "";
              });
  cl.AddValue("tap-point", "X,Y", "where --tap-at taps, in fractions of the screen from the top-left (default 0.4,0.3)",
              [this](const std::string& text) -> std::string {
                float x = -1, y = -1;
                char comma = 0;
                // "%c" takes whatever character follows the first number, so it has to be compared
                // with a comma. The negated range tests turn NaN away as well. The values stay in
                // locals until both pass, so tapPoint is never half changed.
                if (std::sscanf(text.c_str(), "%f%c%f", &x, &comma, &y) != 3 || comma != ',' || !(x >= 0 && x <= 1) ||
                    !(y >= 0 && y <= 1))
                  return "--tap-point wants two fractions of the screen, like 0.28,0.07";
                tapPoint = {x, y};
                return "";
              });
  cl.AddValue("day-time", "LOOK", "show the planet in LOOK from the start: day, night, sunset or grey",
              [this](const std::string& text) -> std::string {
                const auto look = DaytimeMaterial::Parse(text);
                if (!look) return "--day-time wants day, night, sunset or grey";
                dayTime = static_cast<int>(*look);
                return "";
              });
  cl.AddString("input", "FILE", "play the timed actions of the script FILE (see the README for its lines)", input);
  cl.AddString("ui-dump", "FILE", "write a JSON description of what is on screen to FILE when the run ends", uiDump);
  cl.AddSwitch("offline", "the network counts as unreachable for this run", offline);
  cl.AddSwitch("exit-when-ready", "print 'ready <ms>' when the main scene first takes input, then exit", exitWhenReady);
  cl.AddSwitch("real-time", "headless on the wall clock, 60 frames a second as a window would", realTime);
  cl.AddValue("eco", "on|off", "a window stops redrawing while nothing on screen changes (default on)",
              [this](const std::string& text) -> std::string {
                if (text != "on" && text != "off") return "--eco wants on or off";
                eco = text == "on";
                return "";
              });
  cl.AddValue("size", "WxH", "screen size in pixels headless, window size otherwise (default 540x960)",
              [this](const std::string& text) -> std::string {
                int w = 0, h = 0;
                char x = 0;
                // "540x960" reads as 540, 'x' and 960; a capital X works too. Both limits are
                // inclusive, and width and height change together or not at all.
                if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 ||
                    h < 16 || w > 8192 || h > 8192)
                  return "--size wants WIDTHxHEIGHT between 16 and 8192, like 540x960";
                width = w;
                height = h;
                return "";
              });
  cl.AddString("remote-config-url", "URL",
               "ask the A/B-test API at URL (https://host/v1/abtests/) instead of the settings'", remoteConfigUrl);
  cl.AddString("ca-file", "FILE", "also trust the certificate authority in the PEM FILE for HTTPS", caFile);
  cl.AddValue("rewarded", "always|never|fail", "rewarded videos always play, are never available, or fail to show",
              [this](const std::string& text) -> std::string {
                if (text != "always" && text != "never" && text != "fail")
                  return "--rewarded wants always, never or fail";
                rewarded = text;
                return "";
              });

  std::string error = cl.Parse(argc, argv);
  // argc can be 0, in which case argv[0] is no program name.
  std::string program = argc > 0 ? argv[0] : "quillo-golf";
  // The error is looked at before the help request, so if both are set the error wins and the
  // result is 2.
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 2;
  }
  if (cl.helpRequested()) {
    // Printed through "%s" so that a percent sign in the usage text isn't taken for a format.
    std::printf("%s", cl.Usage(program).c_str());
    return 0;
  }
  // The optional is filled only if the flag was given, because 0 is itself a valid time and
  // couldn't stand for "not set".
  if (cl.Seen("fake-utc")) fakeUtc = fakeUtcValue;
  return -1;
}

// An empty path means the flag wasn't used and is skipped. The first problem found ends the check,
// so `error` holds a single message.
bool CheckOutputPaths(const LaunchOptions& options, std::string& error) {
  if (!options.caFile.empty()) {
    constexpr std::size_t MaxCaFileBytes = 4 * 1024 * 1024;
    // The contents are dropped; only whether the file can be read within 4 MiB matters here.
    const Engine::Files::ReadResult ca = Engine::Files::ReadRegular(options.caFile, MaxCaFileBytes);
    if (!ca.ok()) {
      // A failed read with no message of its own is reported as a missing file.
      error = "--ca-file: " + (ca.error.empty() ? "'" + options.caFile + "' does not exist" : ca.error);
      return false;
    }
  }
  if (!options.screenshot.empty()) {
    const std::string& path = options.screenshot;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      // A directory or a device at this path is refused even if it is writable.
      if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0) {
        error = "--screenshot: '" + path + "' exists and cannot be replaced by a picture";
        return false;
      }
    } else {
      // The folder that would hold the new file: "shot.png" gives ".", "/shot.png" gives "/" and
      // "out/shot.png" gives "out". Without the middle case a file in the root would give an empty
      // folder name.
      const std::size_t slash = path.find_last_of('/');
      const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
      // Creating a file needs both write and search permission on its folder.
      if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "--screenshot: cannot write '" + path + "': the folder '" + folder + "' " +
                (::stat(folder.c_str(), &st) != 0 ? "does not exist" : "cannot be written");
        return false;
      }
    }
  }
  return true;
}

} // namespace Quillo

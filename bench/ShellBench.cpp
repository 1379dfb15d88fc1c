// The application shell as a player meets it, measured on the real game binary in child processes.
//  - Cold start: from the fork of the game process to the first main-scene frame that takes input, headless
//    drawing on offscreen GL every frame ("--exit-when-ready" prints that moment and quits). The reference is
//    the bare minimum any SDL game pays: the same kind of process (this bench binary, started again) opening
//    an offscreen GL window and renderer and presenting one frame. Medians of several starts.
//  - Idle menu: CPU seconds per wall second of a game waiting on a still screen of the main scene, on the
//    wall clock at 60 frames a second (a headless stand-in for a window), with eco frames on over off. The
//    main panel itself is never still before a drive (its aim arrow swings until the player taps, the free
//    gift wobbles while it is ready), so the player of a first start accepts the consent panel and opens the
//    club house, whose screen covers the main panel: nothing on screen moves while the arrow swings under it.
#include "BenchReport.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Started again as the bare SDL reference: do only that, before any benchmark machinery runs.
[[maybe_unused]] const bool s_bareSdl = [] {
  if (!std::getenv("QUILLO_BENCH_BARE_SDL")) return false;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  int code = 1;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (r) {
      SDL_SetRenderDrawColor(r, 30, 40, 60, 255);
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
      std::printf("ready\n");
      std::fflush(stdout);
      code = 0;
      SDL_DestroyRenderer(r);
    }
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
  }
  std::_Exit(code);
}();

std::string SelfPath() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Spawns `binary args`, returns ms until its stdout shows a line starting with "ready" (or -1).
double MsUntilReady(const std::string& binary, const std::vector<std::string>& args, bool bare) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    if (bare) ::setenv("QUILLO_BENCH_BARE_SDL", "1", 1);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    std::string b = binary;
    argv.push_back(b.data());
    for (std::string& a : copy)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[256];
  double ms = -1;
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.find("ready") != std::string::npos && ms < 0)
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ms;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string TempDir(const char* name) {
  const std::string dir = (std::filesystem::temp_directory_path() /
                           (std::string("quillo-bench-") + name + "-" + std::to_string(::getpid())))
                              .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_ColdStart(benchmark::State& state) {
  const std::string dir = TempDir("cold");
  std::vector<double> game, bare;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      game.push_back(MsUntilReady(QUILLO_GAME_BINARY, {"--headless", "--exit-when-ready", "--data-dir", dir}, false));
      bare.push_back(MsUntilReady(SelfPath(), {}, true));
    }
  }
  std::filesystem::remove_all(dir);
  const double g = Median(game), b = Median(bare);
  state.counters["game_ms"] = g;
  state.counters["bare_sdl_ms"] = b;
  if (g > 0) Bench::ReportFigure("cold_start_ms", g, "ms");
  if (g > 0 && b > 0) Bench::ReportRatio("cold_start_vs_bare_sdl", g / b);
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// utime + stime of a process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// CPU seconds per wall second of an idle game on the club house, measured after it has settled; -1 when the
// club house did not open.
double IdleCpu(bool eco) {
  const std::string dir = TempDir(eco ? "eco" : "always");
  const std::string script = dir + "/idle.txt", dump = dir + "/idle.json";
  // A first start: the consent, the daily gift closed, then the club house.
  std::ofstream(script) << "0.5 tap GDPRPopupAccepted\n2.5 tap DailyGiftCloseButton\n4.5 tap ClubHouseButton\n6 dump "
                        << dump << "\n";
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(QUILLO_GAME_BINARY, QUILLO_GAME_BINARY, "--headless", "--real-time", "--eco", eco ? "on" : "off", "--input",
            script.c_str(), "--data-dir", (dir + "/data").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(7000));
  const double c0 = CpuSeconds(pid);
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const double c1 = CpuSeconds(pid);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  std::ifstream in(dump);
  const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(dir);
  if (seen.find("\"currentPanel\": \"ClubHousePanel\"") == std::string::npos) {
    std::fprintf(stderr, "idle cpu: the club house was not open (eco %s)\n", eco ? "on" : "off");
    return -1;
  }
  return c0 >= 0 && c1 >= 0 ? (c1 - c0) / wall : -1;
}

void BM_IdleCpu(benchmark::State& state) {
  double eco = -1, always = -1;
  for (auto _ : state) {
    always = IdleCpu(false);
    eco = IdleCpu(true);
  }
  state.counters["cpu_per_s_eco"] = eco;
  state.counters["cpu_per_s_always"] = always;
  if (eco >= 0 && always > 0) Bench::ReportRatio("idle_cpu_eco_vs_always", eco / always);
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

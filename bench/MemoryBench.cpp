// What the game costs in memory and on disk.
//  - rss_play_mb: the peak resident memory of the real game binary, headless at 540 x 960 drawing every frame
//    on the wall clock (as a window would), over the start, the main scene and one drive tapped at 2 s, until
//    the ball has flown and rolled (8 s in all). Read from the kernel's own peak count of the child process;
//    the median of three runs.
//  - shipped_bytes: what a player downloads: the game binary and every asset the build made (the build's
//    assets folder, without CMake's own bookkeeping files).
#include "BenchReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Peak resident memory of one drawn drive in MB, or -1 when the game could not be run.
double PeakMbOfDrive() {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("quillo-bench-rss-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(QUILLO_GAME_BINARY, QUILLO_GAME_BINARY, "--headless", "--real-time", "--size", "540x960", "--frames", "480",
            "--tap-at", "2", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  struct rusage usage {};
  const bool waited = ::wait4(pid, &status, 0, &usage) == pid;
  std::filesystem::remove_all(dir);
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0; // the kernel counts in KiB
}

void BM_PlayMemory(benchmark::State& state) {
  std::vector<double> peaks;
  for (auto _ : state)
    for (int i = 0; i < 3; ++i)
      if (const double mb = PeakMbOfDrive(); mb > 0) peaks.push_back(mb);
  if (peaks.empty()) {
    state.SkipWithError("the game binary did not run to its end");
    return;
  }
  std::sort(peaks.begin(), peaks.end());
  const double median = peaks[peaks.size() / 2];
  state.counters["peak_mb"] = median;
  Bench::ReportFigure("rss_play_mb", median, "MB");
}
BENCHMARK(BM_PlayMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShippedBytes(benchmark::State& state) {
  std::uintmax_t total = 0;
  for (auto _ : state) {
    std::error_code ec;
    total = std::filesystem::file_size(QUILLO_GAME_BINARY, ec);
    if (ec) total = 0;
    const std::filesystem::path assets = QUILLO_BUILT_ASSETS;
    for (auto it = std::filesystem::recursive_directory_iterator(assets, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::filesystem::path& p = it->path();
      if (it->is_directory(ec) && p.filename() == "CMakeFiles") {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file(ec) || p.filename() == "cmake_install.cmake" || p.extension() == ".stamp") continue;
      total += it->file_size(ec);
    }
  }
  state.counters["bytes"] = static_cast<double>(total);
  Bench::ReportFigure("shipped_bytes", static_cast<double>(total), "bytes");
}
BENCHMARK(BM_ShippedBytes)->Iterations(1);

} // namespace

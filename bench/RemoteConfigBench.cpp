// A remote-configuration answer far larger than any real one: 70,000 keys in 759 KB, read by the game's JSON
// reader with the fetcher's limits (the first 1024 entries of each object kept). The figure is the time of
// that read: tens of milliseconds of text however little is kept, which is why an answer this large is read
// on a worker thread and only its kept entries are applied on the frame.
#include "BenchReport.h"

#include "engine/platform/JsonFile.h"
#include "sdk/OVKVRemoteConfigAbstract.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// {"k00000":12345, ...}: 70,000 keys, about 759 KB.
const std::string& HugeAnswer() {
  static const std::string text = [] {
    std::string t = "{";
    for (int i = 0; i < 70'000; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "%s\"k%05d\":%d", i ? "," : "", i, i % 10);
      t += key;
    }
    return t + "}";
  }();
  return text;
}

void BM_RemoteConfig70kKeys(benchmark::State& state) {
  Engine::JsonFile::Limits limits;
  limits.maxBytes = 16 * 1024 * 1024;
  limits.maxEntries = Orvane::OVKVRemoteConfigAbstract::MaxEntries;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    nlohmann::ordered_json answer;
    auto parsed = Engine::JsonFile::Parse(HugeAnswer(), answer, limits);
    std::size_t n = 0;
    for (auto it = answer.begin(); it != answer.end(); ++it)
      n += it.key().size();
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(parsed);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) Bench::ReportFigure("remote_config_70k_keys_ms", ms[ms.size() / 2], "ms");
  state.counters["bytes"] = static_cast<double>(HugeAnswer().size());
}
BENCHMARK(BM_RemoteConfig70kKeys)->Unit(benchmark::kMillisecond);

} // namespace

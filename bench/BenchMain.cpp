/*
 * Runs the registered benchmarks, then prints their ratio and figure lines. Ratios declared before
 * main wait in a list, while the reporter keeps each benchmark's time and benchmark bodies store
 * results of their own. Only after the run does main join the declared ratios with the times.
 */
#include "BenchReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace Bench {
namespace {

struct RatioDecl {
  std::string name, subject, reference;
};
struct Figure {
  double value;
  std::string unit;
};

// A function-local static is built on first call, so BENCH_RATIO initialisers in other source
// files can register before main in whatever order those files initialise.
std::vector<RatioDecl>& Ratios() {
  static std::vector<RatioDecl> ratios;
  return ratios;
}
std::map<std::string, Figure>& Figures() {
  static std::map<std::string, Figure> figures;
  return figures;
}
std::map<std::string, double>& DirectRatios() {
  static std::map<std::string, double> ratios;
  return ratios;
}

// Keeps the console table and remembers each benchmark's real time per iteration.
class CapturingReporter final : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Failed runs and aggregates such as a mean are left out, so neither can overwrite a
      // measured time.
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      // The bare function name lacks suffixes such as /iterations:3, so it matches the names given
      // to BENCH_RATIO. The time is in the benchmark's own unit, so both sides of a ratio need the
      // same one.
      times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

bool RegisterRatio(const std::string& name, const std::string& subject, const std::string& reference) {
  Ratios().push_back({name, subject, reference});
  return true;
}
void ReportFigure(const std::string& name, double value, const std::string& unit) { Figures()[name] = {value, unit}; }
void ReportRatio(const std::string& name, double value) { DirectRatios()[name] = value; }

} // namespace Bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Bench::CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The console reporter ends its colours at the start of whatever is printed next: a line of its own, so every
  // result line starts with its word.
  std::printf("\n");
  std::fflush(stdout);
  for (const auto& decl : Bench::Ratios()) {
    auto s = reporter.times.find(decl.subject);
    auto r = reporter.times.find(decl.reference);
    if (s == reporter.times.end() || r == reporter.times.end() || r->second <= 0) continue; // filtered out
    // A subject at 300 ms against a reference at 200 ms prints 1.500.
    std::printf("ratio %s %.3f\n", decl.name.c_str(), s->second / r->second);
  }
  for (const auto& [name, value] : Bench::DirectRatios())
    std::printf("ratio %s %.3f\n", name.c_str(), value);
  for (const auto& [name, fig] : Bench::Figures())
    std::printf("figure %s %.3f %s\n", name.c_str(), fig.value, fig.unit.c_str());
  return 0;
}

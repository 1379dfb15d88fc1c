#pragma once
// Every comparison in bench/ ends in one line that the scripts read: "ratio <name> <value>" (lower is better,
// 1 = as fast as the reference measured in the same run) or "figure <name> <value> <unit>".
#include <string>

namespace Bench {

// Declares that ratio `name` is the time of benchmark `subject` over the time of benchmark `reference`
// (names as Google Benchmark prints them, e.g. "BM_PhysicsLayer").
bool RegisterRatio(const std::string& name, const std::string& subject, const std::string& reference);

// A figure measured by a benchmark itself (a size, a percentile, a throughput). The last value wins.
void ReportFigure(const std::string& name, double value, const std::string& unit);

// A ratio measured by a benchmark itself, when it is not simply one benchmark's time over another's.
void ReportRatio(const std::string& name, double value);

} // namespace Bench

#define QUILLO_BENCH_CAT2(a, b) a##b
#define QUILLO_BENCH_CAT(a, b) QUILLO_BENCH_CAT2(a, b)
#define BENCH_RATIO(name, subject, reference)                                                                          \
  static const bool QUILLO_BENCH_CAT(s_ratio_, __LINE__) = ::Bench::RegisterRatio(name, subject, reference)

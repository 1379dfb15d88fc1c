#pragma once
// Every heap allocation of the benchmark process is counted (operator new is replaced for the whole binary),
// so a benchmark can tell how many a stretch of frames made.
#include <cstdint>

namespace Bench {

std::uint64_t AllocationCount();

} // namespace Bench

#pragma once
// Every heap allocation of the benchmark process is counted (operator new is replaced for the whole binary),
// so a benchmark can tell how many a stretch of frames made.
//
// To find where they come from, run the benchmark with QUILLO_ALLOC_TRACE set (to a file name, or to 1 for
// stderr): every allocation made while a benchmark has tracing on keeps its call stack, and the distinct stacks
// are written out with their counts, as "binary(+0xoffset)" frames for addr2line -f -C -i -e binary.
#include <cstdint>

namespace Bench {

std::uint64_t AllocationCount();

// Turns the keeping of stacks on or off (nothing happens unless QUILLO_ALLOC_TRACE is set).
void TraceAllocations(bool on);
// Writes the stacks kept so far, most frequent first, under `title`, and forgets them.
void WriteAllocationTraces(const char* title);

} // namespace Bench

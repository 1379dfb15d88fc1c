#pragma once
// Wall clocks (UTC and local) behind one injectable source, so tests and --fake-utc can set the date.
#include <cstdint>
#include <functional>

namespace Engine::Clock {

// Seconds since 1 January 1970 UTC.
std::int64_t UtcNow();
// Offset of local time from UTC at `utc`, in seconds (e.g. +3600 for CET in winter).
std::int64_t LocalOffset(std::int64_t utc);
std::int64_t LocalNow(); // UtcNow() + LocalOffset(UtcNow())

// Fixes the clock: it reads `utc` now and advances with real time (or not, if `frozen`).
void Fake(std::int64_t utc, bool frozen = false);
// Replaces the source entirely (tests); nullptr restores the system clock.
void SetSource(std::function<std::int64_t()> utcSource);

} // namespace Engine::Clock

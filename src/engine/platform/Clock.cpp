#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace Engine::Clock {
namespace {

std::int64_t SystemUtc() {
  using namespace std::chrono;
  // floor, not truncation: a clock set before 1970 must still count whole seconds downwards.
  return floor<seconds>(system_clock::now().time_since_epoch()).count();
}

std::function<std::int64_t()>& Source() {
  static std::function<std::int64_t()> source;
  return source;
}

} // namespace

std::int64_t UtcNow() {
  const auto& source = Source();
  return source ? source() : SystemUtc();
}

std::int64_t LocalOffset(std::int64_t utc) {
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return 0;
  // Reading the local calendar fields back as if they were UTC gives the offset, DST included.
  return static_cast<std::int64_t>(::timegm(&local)) - utc;
}

std::int64_t LocalNow() {
  std::int64_t utc = UtcNow();
  return utc + LocalOffset(utc);
}

void Fake(std::int64_t utc, bool frozen) {
  if (frozen) {
    Source() = [utc] { return utc; };
    return;
  }
  // Steady time, so a change of the machine's clock during the run does not move the fake one.
  auto origin = std::chrono::steady_clock::now();
  Source() = [utc, origin] {
    auto elapsed = std::chrono::steady_clock::now() - origin;
    return utc + std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  };
}

void SetSource(std::function<std::int64_t()> utcSource) { Source() = std::move(utcSource); }

} // namespace Engine::Clock

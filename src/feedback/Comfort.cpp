/*
 * Reads the reduced-motion preference, logs a warning once per key, and limits flashes by a
 * sliding window of the times already admitted.
 */
#include "feedback/Comfort.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

#include <set>

namespace Quillo::Feedback {

bool Comfort::ReducedMotion(const Engine::Preferences& preferences) {
  return preferences.GetInt(ReducedMotionKey, 0) != 0;
}

bool Comfort::ReducedMotion() { return ReducedMotion(Engine::Preferences::Shared()); }

void Comfort::WarnOnce(const std::string& key, const std::string& message) {
  static std::set<std::string> told;
  if (told.insert(key).second) Engine::Log::Warn("feedback", "{}", message);
}

bool FlashLimiter::TryFlash(double now) {
  // With 3 flashes per second admitted at 0, 0.2 and 0.4, one at 0.9 is refused and not stored; at
  // 1.0 the first has left the window, so a flash passes.
  while (!m_times.empty() && now - m_times.front() >= m_window)
    m_times.pop_front();
  if (static_cast<int>(m_times.size()) >= m_max) return false;
  m_times.push_back(now);
  return true;
}

} // namespace Quillo::Feedback

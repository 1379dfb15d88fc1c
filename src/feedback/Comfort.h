#pragma once
// The player's comfort around the effects: no full-screen flash more often than three times a second, and a
// reduced-motion preference that turns shakes and flashes off and asks the camera to move gently.
#include <deque>
#include <string>

namespace Engine {
class Preferences;
}

namespace Quillo::Feedback {

struct Comfort {
  // The preference key, an int: 1 reduces motion. Missing means 0.
  static constexpr const char* ReducedMotionKey = "accessibility.reducedMotion";
  // Reads the application's shared preferences (or the given store) every call, so a settings change acts at
  // the next effect.
  static bool ReducedMotion();
  static bool ReducedMotion(const Engine::Preferences& preferences);

  // Logs `message` once per `key` for the life of the process (bad input is quiet after its first report).
  static void WarnOnce(const std::string& key, const std::string& message);
};

// Admits at most `maxFlashes` flashes in any window of `windowSeconds` of real time.
class FlashLimiter final {
public:
  static constexpr int MaxFlashesPerSecond = 3;
  explicit FlashLimiter(int maxFlashes = MaxFlashesPerSecond, double windowSeconds = 1.0)
      : m_max(maxFlashes), m_window(windowSeconds) {}
  // True (and counted) when a flash may show at `now` seconds; false when it would be one too many.
  bool TryFlash(double now);
  void Reset() { m_times.clear(); }

private:
  int m_max;
  double m_window;
  std::deque<double> m_times;
};

} // namespace Quillo::Feedback

#pragma once
// The player's comfort around the effects: no full-screen flash more often than three times a second, and a
// reduced-motion preference that turns shakes and flashes off and asks the camera to move gently.
#include "engine/core/Math.h"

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

  // The rest of the player's accessibility choices, each a preference read at every use, so a change in the
  // settings acts at once. Their defaults change nothing.
  // A float from 0 (no shake) to 1 (full shakes); missing or not a number means 1.
  static constexpr const char* ShakeStrengthKey = "accessibility.shakeStrength";
  // An int: 1 swings the aim arrow slower (SlowAimArrowFactor of its speed).
  static constexpr const char* SlowAimArrowKey = "accessibility.slowAimArrow";
  static constexpr float SlowAimArrowFactor = 0.6f;
  // An int: 1 makes the interface's texts larger (LargerTextScale of their size).
  static constexpr const char* LargerTextKey = "accessibility.largerText";
  static constexpr float LargerTextScale = 1.2f;
  // An int: 1 draws the perfect band and the gauge verdicts in colours told apart without red and green.
  static constexpr const char* ColourSafeKey = "accessibility.colourSafe";
  static float ShakeStrength();
  static float ShakeStrength(const Engine::Preferences& preferences);
  static float AimArrowSpeedFactor();
  static float TextScale();
  static bool ColourSafe();

  // The colours that carry meaning: the perfect band of the aim arrow and the gauge's verdicts, in the normal
  // or the colour-blind-safe palette (blue and orange, told apart by every common colour vision).
  enum class Verdict { Perfect, Great, Cool, Miss };
  static Engine::Color PerfectBandColor(bool colourSafe);
  static Engine::Color VerdictColor(Verdict verdict, bool colourSafe);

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

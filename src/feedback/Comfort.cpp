#include "feedback/Comfort.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

#include <set>
#include <string>

namespace Quillo::Feedback {

namespace {
// The keys as strings made once: they are read in every frame of play, which must not allocate.
const std::string& ReducedMotionName() {
  static const std::string key(Comfort::ReducedMotionKey);
  return key;
}
const std::string& ColourSafeName() {
  static const std::string key(Comfort::ColourSafeKey);
  return key;
}
} // namespace

bool Comfort::ReducedMotion(const Engine::Preferences& preferences) {
  return preferences.GetInt(ReducedMotionName(), 0) != 0;
}

bool Comfort::ReducedMotion() { return ReducedMotion(Engine::Preferences::Shared()); }

float Comfort::ShakeStrength(const Engine::Preferences& preferences) {
  float strength = preferences.GetFloat(ShakeStrengthKey, -1.0f);
  // A whole number written by hand ("accessibility.shakeStrength": 0) counts as well.
  if (strength == -1.0f) strength = static_cast<float>(preferences.GetInt(ShakeStrengthKey, 1));
  if (!(strength >= 0)) return 1.0f; // NaN or negative: as if unset
  return strength > 1 ? 1.0f : strength;
}

float Comfort::ShakeStrength() { return ShakeStrength(Engine::Preferences::Shared()); }

float Comfort::AimArrowSpeedFactor() {
  return Engine::Preferences::Shared().GetInt(SlowAimArrowKey, 0) != 0 ? SlowAimArrowFactor : 1.0f;
}

float Comfort::TextScale() {
  return Engine::Preferences::Shared().GetInt(LargerTextKey, 0) != 0 ? LargerTextScale : 1.0f;
}

bool Comfort::ColourSafe() { return Engine::Preferences::Shared().GetInt(ColourSafeName(), 0) != 0; }

Engine::Color Comfort::PerfectBandColor(bool colourSafe) {
  return colourSafe ? Engine::Color::FromHex("#0072B2") : Engine::Color::FromHex("#FFC83D");
}

Engine::Color Comfort::VerdictColor(Verdict verdict, bool colourSafe) {
  switch (verdict) {
  case Verdict::Perfect:
    return colourSafe ? Engine::Color::FromHex("#0072B2") : Engine::Color::FromHex("#FFC83D");
  case Verdict::Great:
    return colourSafe ? Engine::Color::FromHex("#56B4E9") : Engine::Color::FromHex("#6CD66C");
  case Verdict::Cool:
    return colourSafe ? Engine::Color::FromHex("#E69F00") : Engine::Color::FromHex("#FFFFFF");
  case Verdict::Miss:
    break;
  }
  return colourSafe ? Engine::Color::FromHex("#D55E00") : Engine::Color::FromHex("#E0524A");
}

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

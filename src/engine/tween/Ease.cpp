/*
 * Translates between easing curves and their names, and offers the out-of-line entry to the
 * formulas in EaseMath. Names and enum values are tied together by table position alone.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"
#include "engine/tween/EaseMath.h"

#include <array>
#include <cctype>
#include <string>

namespace Engine::Tweening {
namespace {

// Must keep the order of the Ease enum. A forgotten entry would still compile and leave a null
// pointer at the end.
constexpr std::array<const char*, EaseCount> Names = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

// The casts to unsigned char matter, since tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Narrows the view without copying, so the result lives only as long as the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

} // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  return EaseMath::Evaluate(ease, t, overshootOrAmplitude, period);
}

std::optional<Ease> ParseEase(std::string_view name) {
  name = Trim(name);
  // The index is the enum value: " outback " is trimmed, matches entry 23 and gives Ease::OutBack.
  // An empty name matches nothing.
  for (int i = 0; i < EaseCount; ++i)
    if (SameIgnoringCase(name, Names[static_cast<std::size_t>(i)])) return static_cast<Ease>(i);
  return std::nullopt;
}

Ease EaseFromName(std::string_view name, Ease fallback) {
  if (auto e = ParseEase(name)) return *e;
  Log::Warn("tween", "unknown ease \"{}\", using {}", std::string(name), EaseName(fallback));
  return fallback;
}

const char* EaseName(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  // A value outside the enum reads as "Linear", in line with EaseMath::Evaluate, which returns t
  // for it.
  return i < Names.size() ? Names[i] : "Linear";
}

} // namespace Engine::Tweening

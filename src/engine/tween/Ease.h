#pragma once
// The easing curves tweens are shaped by, by their usual names, so that data files can say "OutBack".
// Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine::Tweening {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};
inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Back: how far the curve overshoots. Elastic: `amplitude` (below 1 reads as 1) and `period` (0 = the
// curve's own default: 0.3, or 0.45 for InOut).
inline constexpr float DefaultBackOvershoot = 1.70158f;
inline constexpr float DefaultElasticAmplitude = 1.0f;

// The value of `ease` at normalised time t (clamped to 0…1). `overshootOrAmplitude` < 0 means the default.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = -1.0f, float period = 0.0f);

// "OutBack" -> Ease::OutBack (case does not matter, surrounding blanks are ignored); nullopt if unknown.
std::optional<Ease> ParseEase(std::string_view name);
// As ParseEase, but an unknown name is logged and gives `fallback`.
Ease EaseFromName(std::string_view name, Ease fallback);
const char* EaseName(Ease ease);

} // namespace Engine::Tweening

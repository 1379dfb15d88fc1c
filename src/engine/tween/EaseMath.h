#pragma once
// The easing formulas, inline so the tween loop can evaluate them without a call. Engine-internal: game code
// uses Evaluate() from Ease.h.
#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine::Tweening::EaseMath {

inline constexpr float HalfPi = 1.57079632679f;
inline constexpr float TwoPi = 6.28318530718f;

// Four parabolas that meet at 1. Since n equals d squared, the first reaches 1 at t = 1/d; at t =
// 2/d the second gives 0.25 + 0.75 = 1, and at t = 1 the last gives 0.015625 + 0.984375 = 1.
inline float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Needs n of at least 1, because the result starts as x; the smallest exponent used here is the n
// - 1 = 1 of InOutPow.
inline float Pow(float x, int n) {
  float r = x;
  for (int i = 1; i < n; ++i)
    r *= x;
  return r;
}
// Polynomial ease of degree n.
inline float InPow(float t, int n) { return Pow(t, n); }
inline float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
inline float InOutPow(float t, int n) {
  // For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 = 0.875; both
  // halves meet at 0.5.
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(2.0f - 2.0f * t, n) * 0.5f;
}

// Elastic in the "out" direction for u in 0…1 with amplitude a and period p.
inline float ElasticOut(float u, float a, float p) {
  // The phase shift that makes the curve start at 0: at u = 0 the sine equals -1/a, so a * (-1/a)
  // + 1 = 0. For a = 1 the arcsine is a quarter turn, which is why the first branch can use p / 4.
  float s;
  if (a < 1.0f) {
    a = 1.0f;
    s = p * 0.25f;
  } else {
    s = p / TwoPi * std::asin(1.0f / a);
  }
  return a * std::exp2(-10.0f * u) * std::sin((u - s) * TwoPi / p) + 1.0f;
}

// The curve itself for t in 0…1, without the clamp at the ends.
[[gnu::always_inline]] inline float Curve(Ease ease, float t, float a, float p) {
  switch (ease) {
  case Ease::Linear:
    return t;
  case Ease::InSine:
    return 1.0f - std::cos(t * HalfPi);
  case Ease::OutSine:
    return std::sin(t * HalfPi);
  case Ease::InOutSine:
    return 0.5f * (1.0f - std::cos(t * 2.0f * HalfPi));
  case Ease::InQuad:
    return t * t;
  case Ease::OutQuad:
    return t * (2.0f - t);
  case Ease::InOutQuad:
    return InOutPow(t, 2);
  case Ease::InCubic:
    return InPow(t, 3);
  case Ease::OutCubic:
    return OutPow(t, 3);
  case Ease::InOutCubic:
    return InOutPow(t, 3);
  case Ease::InQuart:
    return InPow(t, 4);
  case Ease::OutQuart:
    return OutPow(t, 4);
  case Ease::InOutQuart:
    return InOutPow(t, 4);
  case Ease::InQuint:
    return InPow(t, 5);
  case Ease::OutQuint:
    return OutPow(t, 5);
  case Ease::InOutQuint:
    return InOutPow(t, 5);
  case Ease::InExpo:
    return std::exp2(10.0f * t - 10.0f);
  case Ease::OutExpo:
    return 1.0f - std::exp2(-10.0f * t);
  case Ease::InOutExpo:
    return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
  case Ease::InCirc:
    return 1.0f - std::sqrt(1.0f - t * t);
  case Ease::OutCirc:
    return std::sqrt(t * (2.0f - t));
  case Ease::InOutCirc: {
    float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * (1.0f - std::sqrt(1.0f - u * u));
    u = 2.0f - u;
    return 0.5f * (1.0f + std::sqrt(1.0f - u * u));
  }
  case Ease::InBack: {
    float s = a < 0 ? DefaultBackOvershoot : a;
    return t * t * ((s + 1.0f) * t - s);
  }
  case Ease::OutBack: {
    float s = a < 0 ? DefaultBackOvershoot : a;
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
  }
  case Ease::InOutBack: {
    float s = (a < 0 ? DefaultBackOvershoot : a) * 1.525f;
    float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * u * u * ((s + 1.0f) * u - s);
    u -= 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
  }
  case Ease::InElastic:
    return 1.0f - ElasticOut(1.0f - t, a < 0 ? DefaultElasticAmplitude : a, p > 0 ? p : 0.3f);
  case Ease::OutElastic:
    return ElasticOut(t, a < 0 ? DefaultElasticAmplitude : a, p > 0 ? p : 0.3f);
  case Ease::InOutElastic: {
    float amp = a < 0 ? DefaultElasticAmplitude : a, per = p > 0 ? p : 0.45f;
    if (t < 0.5f) return 0.5f * (1.0f - ElasticOut(1.0f - 2.0f * t, amp, per));
    return 0.5f * (1.0f + ElasticOut(2.0f * t - 1.0f, amp, per));
  }
  case Ease::InBounce:
    return 1.0f - OutBounce(1.0f - t);
  case Ease::OutBounce:
    return OutBounce(t);
  case Ease::InOutBounce:
    return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
  }
  return t;
}

// Always inlined: the tween loop calls it once per tween per frame, and with the same ease in a row the switch
// costs next to nothing once it sits in the loop.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t, float a, float p) {
  if (!(t > 0.0f)) return 0.0f; // also catches NaN
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t, a, p);
}

// The polynomial curves give exactly 0 at 0 and exactly 1 at 1 in float arithmetic, so for a t known to lie in
// 0…1 their Curve equals Evaluate without the two tests.
constexpr bool ExactAtEnds(Ease ease) {
  return ease == Ease::Linear || (ease >= Ease::InQuad && ease <= Ease::InOutQuint);
}

// Evaluate for a t known to lie in 0…1 (not NaN).
template <Ease E> [[gnu::always_inline]] inline float EvaluateInside(float t) {
  if constexpr (ExactAtEnds(E))
    return Curve(E, t, -1.0f, 0.0f);
  else
    return EaseMath::Evaluate(E, t, -1.0f, 0.0f);
}

} // namespace Engine::Tweening::EaseMath

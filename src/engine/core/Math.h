/*
 * Gives the engine short names for glm vectors and matrices, angle factors, and a float RGBA
 * colour with linear blending.
 */
#pragma once
// Vector types and the few helpers the engine leans on everywhere.
#include <glm/glm.hpp>

#include <cmath>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

constexpr float Pi = 3.14159265358979f;
// Multiply degrees by this: 90 * Deg2Rad is about 1.5708.
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // "#rrggbb" or "#rrggbbaa"; returns `fallback` for anything else.
  static Color FromHex(const char* hex, Color fallback = White());
  // Compares channels exactly, so colours reached by different arithmetic can differ by a rounding
  // step.
  bool operator==(const Color&) const = default;
};

// t is not clamped: a value outside 0 to 1 goes past a or b, so pass it through Clamp01 where that
// matters.
inline Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

} // namespace Engine

#pragma once
// The orthographic camera that looks at the world. It sits on its game object's transform: moving or turning
// that transform, or any parent or pivot above it, moves and turns the view (the golf camera hangs on a pivot
// at the planet's centre). orthographicSize is half the visible height in world units; the width follows the
// screen's aspect. Screen points are in pixels with the origin at the top-left and y down, like input;
// viewport points run from (0, 0) bottom-left to (1, 1) top-right.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine::Render {

class Camera final : public Component {
public:
  enum class ClearFlags { SolidColor, Nothing };

  ~Camera() override;

  float orthographicSize = 5.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  ClearFlags clearFlags = ClearFlags::SolidColor;
  int depth = 0;                   // cameras draw in increasing depth
  std::uint32_t cullingMask = ~0u; // bit n: draws objects on layer n
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float fieldOfView = 60.0f; // vertical, degrees; an orthographic camera keeps it for lens maths only
  // Moves the picture without moving the camera, in fractions of the screen: (0.1, 0) shifts everything a tenth
  // of the screen width to the right. Screen shake uses it.
  Vec2 lensShift{0, 0};

  // The main camera: an enabled one tagged "MainCamera", else the enabled camera of lowest depth.
  static Camera* main();
  // Enabled cameras of the current application, in drawing order.
  static std::vector<Camera*> allCameras();
  static void allCameras(std::vector<Camera*>& out); // the same, into `out` (cleared first), keeping its memory

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // View space: x right, y up, looking down -z (a point in front of the camera has negative z).
  Mat4 worldToCameraMatrix() const;
  // The orthographic projection from orthographicSize, aspect and clip planes, unless one was assigned.
  Mat4 projectionMatrix() const;
  void SetProjectionMatrix(const Mat4& m) { m_customProjection = m; }
  void ResetProjectionMatrix() { m_customProjection.reset(); }
  bool hasCustomProjection() const { return m_customProjection.has_value(); }
  // World to clip space, lens shift included.
  Mat4 worldToClipMatrix() const;

  // z of the result is the distance in front of the camera along its view axis.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // z of the input is the distance in front of the camera: the world point lies on that plane.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

private:
  std::optional<Mat4> m_customProjection;
};

} // namespace Engine::Render

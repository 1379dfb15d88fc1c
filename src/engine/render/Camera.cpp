#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Render {
namespace {

std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Removing a camera that is not listed does nothing, so the destructor may follow OnDisable.
void Unregister(Camera* c) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

} // namespace

Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
  // A camera listed twice would also appear twice in allCameras.
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  allCameras(out);
  return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
  out.clear();
  Application* app = Application::Current();
  for (Camera* c : Registry())
    if (&c->app() == app && c->isActiveAndEnabled()) out.push_back(c);
  // Insertion sort: stable, allocates nothing, and there are one or two cameras.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
      std::swap(out[j], out[j - 1]);
}

Camera* Camera::main() {
  // The first tagged camera in drawing order, else the first camera in drawing order; asked every frame by the
  // ball and the aim, so it walks the registry instead of building the sorted list.
  Application* app = Application::Current();
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* c : Registry()) {
    if (&c->app() != app || !c->isActiveAndEnabled()) continue;
    if (!first || c->depth < first->depth) first = c;
    if ((!tagged || c->depth < tagged->depth) && c->gameObject().tag() == "MainCamera") tagged = c;
  }
  return tagged ? tagged : first;
}

// At least 1, so that aspect and the screen conversions never divide by zero.
int Camera::pixelWidth() const { return std::max(1, app().screenWidth()); }
int Camera::pixelHeight() const { return std::max(1, app().screenHeight()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The view follows position and the turn about z; a camera's scale does not zoom (orthographicSize does).
  Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position());
  cameraToWorld = glm::rotate(cameraToWorld, t.rotationZ() * Deg2Rad, Vec3(0, 0, 1));
  // The camera looks along +z in the world; view space looks down -z.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
  if (m_customProjection) return *m_customProjection;
  // The floor keeps the divisions below finite for a zero or negative size. With size 5 and aspect
  // 2, halfWidth is 10 and the x and y scales are 0.1 and 0.2.
  const float size = std::max(1e-4f, orthographicSize);
  const float halfWidth = size * aspect();
  const float n = nearClipPlane, f = farClipPlane;
  Mat4 p(1.0f);
  p[0][0] = 1.0f / halfWidth;
  p[1][1] = 1.0f / size;
  // Maps view z of -n to -1 and of -f to 1.
  p[2][2] = -2.0f / (f - n);
  p[3][2] = -(f + n) / (f - n);
  return p;
}

Mat4 Camera::worldToClipMatrix() const {
  Mat4 shift(1.0f);
  // Clip space is 2 wide, so a shift of 0.1 of the screen becomes 0.2.
  shift[3][0] = lensShift.x * 2.0f;
  shift[3][1] = lensShift.y * 2.0f;
  return shift * projectionMatrix() * worldToCameraMatrix();
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  Mat4 shift(1.0f);
  shift[3][0] = lensShift.x * 2.0f;
  shift[3][1] = lensShift.y * 2.0f;
  Vec4 clip = shift * projectionMatrix() * view;
  // Only an assigned projection can give a w other than 1.
  if (clip.w != 0.0f && clip.w != 1.0f) clip /= clip.w;
  return {clip.x * 0.5f + 0.5f, clip.y * 0.5f + 0.5f, -view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  // Viewport y runs up and screen y down: 0.75 on a screen 800 high is pixel 200.
  return {v.x * pixelWidth(), (1.0f - v.y) * pixelHeight(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  // Solve clip.xy = M * (vx, vy, vz, 1) for vx, vy on the plane vz = -distance (M affine in x and y).
  Mat4 shift(1.0f);
  shift[3][0] = lensShift.x * 2.0f;
  shift[3][1] = lensShift.y * 2.0f;
  const Mat4 m = shift * projectionMatrix();
  const float vz = -viewport.z;
  // Turns 0..1 into -1..1 and takes off what depth and shift contribute, leaving a 2x2 system in x
  // and y.
  const float cx = viewport.x * 2.0f - 1.0f - (m[2][0] * vz + m[3][0]);
  const float cy = viewport.y * 2.0f - 1.0f - (m[2][1] * vz + m[3][1]);
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  Vec2 v{0, 0};
  // Cramer's rule; a projection that cannot be inverted yields the point on the camera's axis.
  if (det != 0.0f) v = {(d * cx - b * cy) / det, (a * cy - c * cx) / det};
  return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(v.x, v.y, vz, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint({screen.x / pixelWidth(), 1.0f - screen.y / pixelHeight(), screen.z});
}

} // namespace Engine::Render

#include "feedback/ScreenShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Application.h"
#include "feedback/Comfort.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillo::Feedback {
namespace {

// NaN needs its own test because comparisons with it are false, and it would slip past both
// limits. The warning key includes `what`, so duration, speed and magnitude are each reported
// separately.
float Tame(float value, float ceiling, const char* what) {
  if (std::isnan(value) || value < 0) {
    Comfort::WarnOnce(std::string("shake-bad-") + what,
                      std::string("a shake asked for an unusable ") + what + "; it is taken as 0");
    return 0.0f;
  }
  if (value > ceiling) {
    Comfort::WarnOnce(std::string("shake-huge-") + what, std::string("a shake asked for too large a ") + what +
                                                             "; it is held to " + std::to_string(ceiling));
    return ceiling;
  }
  return value;
}

double GameTime() {
  Engine::Application* app = Engine::Application::Current();
  return app ? app->time().time() : 0.0;
}

float GameDelta() {
  Engine::Application* app = Engine::Application::Current();
  return app ? app->time().deltaTime() : 0.0f;
}

// Scales the magnitude by the curve at the elapsed share of the life: 1.8 s of 2 s is t = 0.9,
// where the default damper has 0.33, so a magnitude of 2 becomes 0.66. A zero duration counts as
// the end of the curve, which avoids dividing by zero.
float Damped(const std::optional<Engine::AnimationCurve>& damper, float elapsed, float duration, float magnitude) {
  if (!damper) return magnitude;
  const float t = duration > 0 ? elapsed / duration : 1.0f;
  return damper->Evaluate(t) * magnitude;
}

// Whether turning `t` turns the main camera (it is the camera or one of its holders).
bool TurnsCamera(const Engine::Transform& t) {
  Engine::Render::Camera* camera = Engine::Render::Camera::main();
  for (const Engine::Transform* c = camera ? &camera->transform() : nullptr; c; c = c->parent())
    if (c == &t) return true;
  return false;
}

// The main camera's turn about the view axis, in 0..360 as a base for the rotation shake, without the shake's
// own last offset when the shake turns the camera itself.
Engine::Vec3 CameraBase(float ownOffset = 0) {
  Engine::Render::Camera* camera = Engine::Render::Camera::main();
  float z = camera ? camera->transform().rotationZ() - ownOffset : 0.0f;
  // fmod keeps the sign, so -10 stays -10 here and the next step lifts it to 350.
  z = std::fmod(z, 360.0f);
  if (z < 0) z += 360.0f;
  return {0, 0, z};
}

} // namespace

Engine::AnimationCurve ScreenShake::DefaultDamper() {
  return Engine::AnimationCurve({{0, 1, 0, 0}, {0.9f, 0.33f, -2, -2}, {1, 0, -5.65f, -5.65f}});
}

ScreenShake::Request ScreenShake::Clamp(float d, float s, float m) {
  return {Tame(d, MaxDuration, "duration"), Tame(s, MaxSpeed, "speed"), Tame(m, MaxMagnitude, "magnitude")};
}

Engine::Vec3 ScreenShake::Offset(double gameTime, float speed, float magnitude) const {
  // The seed is a public field that may change at any time, so the lattice is rebuilt here when it
  // differs from the cached one. Both seeds start at 0, matching the default noise.
  if (m_noiseSeed != seed) {
    m_noise = PerlinNoise(seed);
    m_noiseSeed = seed;
  }
  // Off the lattice lines, where gradient noise always reads one half: a shake at a whole multiple of the
  // noise period would otherwise stand still.
  const float t = static_cast<float>(gameTime * speed) + 0.371f;
  // Each axis reads a different track through the lattice, so they do not move in step; z runs
  // along its track at half the rate.
  const float nx = m_noise.Sample(t, 0.213f), ny = m_noise.Sample(0.687f, t), nz = m_noise.Sample(0.5f, t * 0.5f);
  // Subtracting half centres the 0..1 noise on zero: with a magnitude of 2, a sample of 0.75 gives
  // 0.5 and a sample of 0.5 gives 0.
  const float half = magnitude / 2;
  return {magnitude * nx - half, magnitude * ny - half, magnitude * nz - half};
}

void ScreenShake::OnEnable() {
  mainCamera = Engine::Render::Camera::main();
  // If the object is meant to rest elsewhere later, originalPos must be updated too, or the next
  // position shake pulls it back here.
  originalPos = transform().localPosition();
  originalRot = transform().localEulerAngles();
}

void ScreenShake::Update() {
  if (!shake) return;
  // Cleared before starting, so setting the flag once gives one shake instead of a restart in each
  // frame.
  shake = false;
  ShakePosition(duration, speed, magnitude);
}

bool ScreenShake::shaking() const {
  Engine::Application* app = Engine::Application::Current();
  if (!app) return false;
  // Handles of finished shakes stay in the list until the next StopShakes, so a non-empty list
  // does not mean that something is running.
  return std::any_of(m_running.begin(), m_running.end(),
                     [app](Engine::RoutineHandle h) { return app->routines().IsRunning(h); });
}

void ScreenShake::StopShakes() {
  for (Engine::RoutineHandle h : m_running)
    StopRoutine(h);
  m_running.clear();
}

void ScreenShake::ShakePosition(float d, float s, float m) {
  // The old routine must stop first, or two of them would write the same transform in one frame.
  StopShakes();
  Track(StartRoutine(ShakePosition(transform(), originalPos, d, s, m, damper)));
}

void ScreenShake::ShakeRotation(float d, float s, float m) {
  StopShakes();
  Track(StartRoutine(ShakeRotation(transform(), originalRot, d, s, m, damper)));
}

void ScreenShake::ShakeCameraProjection(float d, float s, float m) {
  StopShakes();
  Engine::Render::Camera* camera = mainCamera ? mainCamera : Engine::Render::Camera::main();
  if (!camera) {
    Comfort::WarnOnce("shake-no-camera", "a projection shake found no camera; nothing shakes");
    return;
  }
  Track(StartRoutine(ShakeCameraProjection(*camera, d, s, m, damper)));
}

Engine::Routine ScreenShake::ShakePosition(Engine::Transform& transform, Engine::Vec3 original, float d, float s,
                                           float m, std::optional<Engine::AnimationCurve> curve) {
  const Request r = Clamp(d, s, m * Comfort::ShakeStrength());
  // Reduced motion keeps the picture still; the request is simply not played.
  const bool still = Comfort::ReducedMotion() || Comfort::ShakeStrength() <= 0;
  Engine::Ref<Engine::GameObject> target(&transform.gameObject());
  float elapsed = 0;
  while (true) {
    if (!target) co_return;
    if (still || elapsed >= r.duration) {
      transform.SetLocalPosition(original);
      co_return;
    }
    elapsed += GameDelta();
    const float mag = Damped(curve, elapsed, r.duration, r.magnitude);
    const Engine::Vec3 o = Offset(GameTime(), r.speed, mag);
    transform.SetLocalPosition({original.x + o.x, original.y + o.y, original.z});
    co_await Engine::NextFrame();
  }
}

Engine::Routine ScreenShake::ShakeRotation(Engine::Transform& transform, Engine::Vec3, float d, float s, float m,
                                           std::optional<Engine::AnimationCurve> curve) {
  const Request r = Clamp(d, s, m * Comfort::ShakeStrength());
  const bool still = Comfort::ReducedMotion() || Comfort::ShakeStrength() <= 0;
  Engine::Ref<Engine::GameObject> target(&transform.gameObject());
  const bool own = TurnsCamera(transform);
  Engine::Vec3 base = CameraBase();
  float applied = 0;
  float elapsed = 0;
  while (true) {
    if (!target) co_return;
    if (still || elapsed >= r.duration) {
      transform.SetLocalEulerAngles(base);
      co_return;
    }
    elapsed += GameDelta();
    const float mag = Damped(curve, elapsed, r.duration, r.magnitude);
    // Follow a camera that other code turns meanwhile.
    base = CameraBase(own ? applied : 0.0f);
    const Engine::Vec3 o = Offset(GameTime(), r.speed, mag);
    transform.SetLocalEulerAngles({base.x + o.x, base.y + o.y, base.z + o.z});
    applied = o.z;
    co_await Engine::NextFrame();
  }
}

Engine::Routine ScreenShake::ShakeCameraProjection(Engine::Render::Camera& camera, float d, float s, float m,
                                                   std::optional<Engine::AnimationCurve> curve) {
  const Request r = Clamp(d, s, m * Comfort::ShakeStrength());
  const bool still = Comfort::ReducedMotion() || Comfort::ShakeStrength() <= 0;
  Engine::Ref<Engine::Render::Camera> target(&camera);
  float elapsed = 0;
  while (true) {
    if (!target) co_return;
    if (still || elapsed >= r.duration) {
      camera.lensShift = {0, 0};
      co_return;
    }
    elapsed += GameDelta();
    const float mag = Damped(curve, elapsed, r.duration, r.magnitude);
    // The near plane's size turns the world offset into the share of the screen the lens moves by.
    const float h = 2 * camera.nearClipPlane * std::tan(camera.fieldOfView * 0.5f * 0.017453292f);
    const float w = h * camera.aspect();
    const Engine::Vec3 o = Offset(GameTime(), r.speed, mag);
    camera.lensShift = {w > 0 ? o.x / w : 0.0f, h > 0 ? o.y / h : 0.0f};
    co_await Engine::NextFrame();
  }
}

} // namespace Quillo::Feedback

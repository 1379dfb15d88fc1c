#include "app/EcoFrames.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "gameplay/AimArrow.h"

#include <cmath>
#include <string>

namespace Quillo {

namespace {

// Below these a body's motion does not show (world units and degrees a second; a unit is tens of pixels).
constexpr float RestSpeed = 0.01f;
constexpr float RestSpin = 1.0f;

// "Canvas/Panel/Object": where the moving thing is, for the log line.
std::string PathOf(const Engine::GameObject& object) {
  std::string path = object.name();
  for (const Engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// The first object of type T in an open scene for which `moving` answers, by its path, or "".
template <typename T, typename F> std::string FirstMoving(Engine::Application& app, F moving) {
  for (Engine::Scene* scene : app.scenes().scenes())
    for (T* t : scene->FindObjectsOfType<T>())
      if (moving(*t)) return PathOf(t->gameObject());
  return {};
}

} // namespace

void InstallActivityProbes(Engine::Application& app) {
  Engine::Application* a = &app;
  app.AddActivityProbe("particles", [a] {
    return FirstMoving<Engine::Render::ParticleSystem>(
        *a, [](Engine::Render::ParticleSystem& p) { return p.enabled() && (p.isPlaying() || p.particleCount() > 0); });
  });
  app.AddActivityProbe("animator", [a] {
    return FirstMoving<Engine::Anim::Animator>(
        *a, [](Engine::Anim::Animator& animator) { return animator.enabled() && animator.speed != 0; });
  });
  app.AddActivityProbe("physics body", [a] {
    return FirstMoving<Engine::Physics::Rigidbody2D>(*a, [](Engine::Physics::Rigidbody2D& body) {
      // Awake is not enough: the ball waiting at the tee is pulled to the ground every step, which keeps it
      // awake, yet it only creeps by a few ten-thousandths of a unit a second.
      return body.enabled() && body.bodyType() == Engine::Physics::Rigidbody2D::BodyType::Dynamic && body.IsAwake() &&
             (std::hypot(body.velocity().x, body.velocity().y) > RestSpeed ||
              std::fabs(body.angularVelocity()) > RestSpin);
    });
  });
  app.AddActivityProbe("aim arrow",
                       [a] { return FirstMoving<AimArrow>(*a, [](AimArrow& arrow) { return arrow.swinging(); }); });
}

} // namespace Quillo

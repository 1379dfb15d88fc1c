#include "app/EcoFrames.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "gameplay/AimArrow.h"

namespace Quillo {

namespace {

// True when `moving` answers for any object of type T in any open scene.
template <typename T, typename F> bool AnyInScenes(Engine::Application& app, F moving) {
  for (Engine::Scene* scene : app.scenes().scenes())
    for (T* t : scene->FindObjectsOfType<T>())
      if (moving(*t)) return true;
  return false;
}

} // namespace

void InstallActivityProbes(Engine::Application& app) {
  Engine::Application* a = &app;
  app.AddActivityProbe("particles", [a] {
    return AnyInScenes<Engine::Render::ParticleSystem>(*a, [](Engine::Render::ParticleSystem& p) {
      return p.enabled() && (p.isPlaying() || p.particleCount() > 0);
    });
  });
  app.AddActivityProbe("animators", [a] {
    return AnyInScenes<Engine::Anim::Animator>(*a, [](Engine::Anim::Animator& anim) {
      if (anim.enabled() && anim.speed != 0) fprintf(stderr, "ANIM %s\n", anim.gameObject().name().c_str());
      return anim.enabled() && anim.speed != 0;
    });
  });
  app.AddActivityProbe("physics bodies", [a] {
    return AnyInScenes<Engine::Physics::Rigidbody2D>(*a, [](Engine::Physics::Rigidbody2D& body) {
      if (body.enabled() && body.bodyType() == Engine::Physics::Rigidbody2D::BodyType::Dynamic && body.IsAwake()) fprintf(stderr, "BODY %s\n", body.gameObject().name().c_str());
      return body.enabled() && body.bodyType() == Engine::Physics::Rigidbody2D::BodyType::Dynamic && body.IsAwake();
    });
  });
  app.AddActivityProbe("aim arrow", [a] { return AnyInScenes<AimArrow>(*a, [](AimArrow& arrow) { return arrow.swinging(); }); });
}

} // namespace Quillo

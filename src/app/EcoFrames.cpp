/*
 * Registers one activity probe that looks through the application's scenes for four kinds of
 * self-moving component and answers true at the first one found.
 */
#include "app/EcoFrames.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "gameplay/AimArrow.h"

namespace Quillo {

void InstallActivityProbes(Engine::Application& app) {
  Engine::Application* a = &app;
  app.AddActivityProbe([a] {
    for (Engine::Scene* scene : a->scenes().scenes()) {
      // A system that has stopped playing still counts while particles remain, so its last ones
      // fade out at the full frame rate.
      for (auto* p : scene->FindObjectsOfType<Engine::Render::ParticleSystem>())
        if (p->enabled() && (p->isPlaying() || p->particleCount() > 0)) return true;
      // Speed 0 holds the pose still; a negative speed counts as motion.
      for (auto* anim : scene->FindObjectsOfType<Engine::Anim::Animator>())
        if (anim->enabled() && anim->speed != 0) return true;
      // A kinematic or sleeping body does not count here, even if code moves it.
      for (auto* body : scene->FindObjectsOfType<Engine::Physics::Rigidbody2D>())
        if (body->enabled() && body->bodyType() == Engine::Physics::Rigidbody2D::BodyType::Dynamic && body->IsAwake())
          return true;
      for (auto* arrow : scene->FindObjectsOfType<AimArrow>())
        if (arrow->swinging()) return true;
    }
    return false;
  });
}

} // namespace Quillo

#include "world/Hole.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>

void Hole::PlayAnimation() {
  ++m_goals;
  if (m_animator) StartRoutine(Goal());
  if (m_particles) m_particles->Play();
}

// The flag jumps up out of the cup and waves, then settles back: half a second of game time.
Engine::Routine Hole::Goal() {
  Engine::Transform& flag = *m_animator;
  const Engine::Vec3 base = flag.localPosition();
  const float baseAngle = flag.localRotationZ();
  const double start = app().time().time();
  constexpr float Duration = 0.8f;
  for (;;) {
    const float t = static_cast<float>(app().time().time() - start) / Duration;
    if (t >= 1) break;
    const float lift = 0.35f * std::sin(t * 3.1415927f);
    flag.SetLocalPosition(base + Engine::Vec3(0, lift, 0));
    flag.SetLocalRotationZ(baseAngle + 12.0f * std::sin(t * 4 * 3.1415927f) * (1 - t));
    co_await Engine::NextFrame();
  }
  flag.SetLocalPosition(base);
  flag.SetLocalRotationZ(baseAngle);
}

#pragma once
// The cup the ball drops into on a green: a trigger the ball falls through, with a flag on a pole. When the
// ball goes in, the flag jumps and waves (the animator's "Goal") and a burst of confetti goes up.
#include "engine/core/Component.h"

namespace Engine {
namespace Anim {
class Animator;
}
namespace Render {
class ParticleSystem;
}
} // namespace Engine

class Hole final : public Engine::Component {
public:
  Engine::Anim::Animator* m_animator = nullptr;          // may be empty
  Engine::Render::ParticleSystem* m_particles = nullptr; // may be empty

  void PlayAnimation();
};

#pragma once
// The cup the ball drops into on a green: a trigger the ball falls through, with a flag on a pole. When the
// ball goes in, the flag celebrates ("Goal") and a burst of confetti goes up.
#include "engine/core/Component.h"

namespace Engine {
class Transform;
namespace Render {
class ParticleSystem;
}
} // namespace Engine

class Hole final : public Engine::Component {
public:
  // Plays the "Goal" move on the flag. Null: the hole has no flag.
  Engine::Transform* m_animator = nullptr;
  Engine::Render::ParticleSystem* m_particles = nullptr;

  void PlayAnimation();
  int goalsPlayed() const { return m_goals; }

private:
  Engine::Routine Goal();
  int m_goals = 0;
};

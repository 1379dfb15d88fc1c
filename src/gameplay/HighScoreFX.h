#pragma once
// The best-distance marker on the planet: a root at the planet centre, turned to the angle of the world's best
// distance, carrying a sparkle that idles while the player chases it and a burst when the ball goes past.
#include "engine/core/Component.h"

namespace Engine::Render {
class ParticleSystem;
}

namespace Quillo {

class HighScoreFX final : public Engine::Component {
public:
  Engine::Render::ParticleSystem* m_hitParticles = nullptr;  // may be null
  Engine::Render::ParticleSystem* m_idleParticles = nullptr; // may be null

  // Shows the idle sparkle.
  void ResetFX();
  // The ball passed the best distance: the idle sparkle goes, the burst plays once.
  void PlayHit();

  int hitsPlayed() const { return m_hits; }
  bool idleShowing() const { return m_idle; }

private:
  int m_hits = 0;
  bool m_idle = true;
};

} // namespace Quillo

/*
 * Switches the marker between its idle sparkle and its burst; ResetFX reactivates the idle object
 * before playing it, because PlayHit leaves that object inactive.
 */
#include "gameplay/HighScoreFX.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Quillo {

void HighScoreFX::ResetFX() {
  m_idle = true;
  if (m_idleParticles) {
    m_idleParticles->gameObject().SetActive(true);
    m_idleParticles->Play();
  }
}

void HighScoreFX::PlayHit() {
  ++m_hits;
  m_idle = false;
  if (m_idleParticles) m_idleParticles->gameObject().SetActive(false);
  if (m_hitParticles) m_hitParticles->Play();
}

} // namespace Quillo

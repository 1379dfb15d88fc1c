/*
 * Starts the goal animation and the particles, skipping whichever of the two is not set.
 */
#include "world/Hole.h"

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"

void Hole::PlayAnimation() {
  if (m_animator) m_animator->SetTrigger("Goal");
  if (m_particles) m_particles->Play();
}

/*
 * Flaps between two sprites and bobs around the position recorded in Start, both computed from
 * game time plus the bird's phase.
 */
#include "world/Bird.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"

#include <cmath>

void Bird::Start() { m_base = transform().localPosition(); }

void Bird::Update() {
  const float t = static_cast<float>(app().time().time()) + m_phase;
  // Position within the beat, from 0 up to 1: with a period of 0.32, t = 1.0 leaves 0.04, which
  // gives 0.125 and shows the raised wings.
  const float beat = std::fmod(t, m_flapPeriod) / m_flapPeriod;
  if (m_renderer) m_renderer->sprite = beat < 0.5f ? m_wingsUp : m_wingsDown;
  // The offset is added to the recorded base, not to the current position, so it cannot
  // accumulate.
  transform().SetLocalPosition(m_base + Engine::Vec3(0, m_bob * std::sin(t * 2.3f), 0));
}

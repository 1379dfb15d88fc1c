#pragma once
// A bird of the ring that circles the planet: it flaps and bobs as it goes. Its trigger and its element
// (type Bird) are on the same object; the ball smashes it on the way through.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Engine::Render {
class SpriteRenderer;
}

class Bird final : public Engine::Component {
public:
  Engine::Render::SpriteRenderer* m_renderer = nullptr;
  Engine::Render::Sprite m_wingsUp, m_wingsDown;
  float m_flapPeriod = 0.32f; // seconds for one wing beat
  float m_bob = 0.12f;        // units up and down
  float m_phase = 0;          // seconds, so a flock does not beat in step

  void Start() override;
  void Update() override;

private:
  Engine::Vec3 m_base{0, 0, 0};
};

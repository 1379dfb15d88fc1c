#pragma once
// Removes its object a while after it appears: one-shot effects clean up after themselves.
#include "engine/core/Component.h"

class TimedDestroy final : public Engine::Component {
public:
  explicit TimedDestroy(float seconds) : m_seconds(seconds) {}
  void Start() override;

private:
  Engine::Routine Run();
  float m_seconds;
};

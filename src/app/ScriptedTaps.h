#pragma once
// Taps the play area at chosen moments of the game clock, as a finger would (down, then up a frame later), so a
// headless run can tee off and photograph the swing and the flight (--tap-at 1.5 --frames 140 --screenshot).
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {
class Application;
}

namespace Quillo {

class ScriptedTaps final : public Engine::EngineSystem {
public:
  // `times` in seconds of game clock; `point` in fractions of the screen (origin top-left).
  ScriptedTaps(Engine::Application& app, std::vector<double> times, Engine::Vec2 point);

  const char* name() const override { return "scripted-taps"; }
  void PollEvents() override;

private:
  Engine::Application& m_app;
  std::vector<double> m_times; // ascending
  std::size_t m_next = 0;
  Engine::Vec2 m_point; // fractions of the screen
  Engine::Vec2 m_pressed{0, 0};
  bool m_down = false;
};

} // namespace Quillo

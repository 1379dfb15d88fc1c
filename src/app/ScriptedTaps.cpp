/*
 * Turns a sorted list of times into queued pointer events, at most one a poll, with each release
 * on the poll after its press.
 */
#include "app/ScriptedTaps.h"

#include "engine/runtime/Application.h"

#include <algorithm>

namespace Quillo {

ScriptedTaps::ScriptedTaps(Engine::Application& app, std::vector<double> times, Engine::Vec2 point)
    : m_app(app), m_times(std::move(times)), m_point(point) {
  std::sort(m_times.begin(), m_times.end());
}

void ScriptedTaps::PollEvents() {
  using Kind = Engine::PointerEvent::Kind;
  if (m_down) {
    m_app.input().QueuePointer({Kind::Up, 0, m_pressed});
    m_down = false;
    // Two taps both set for 1.5 s stay separate: the second press waits for the next poll.
    return;
  }
  if (m_next < m_times.size() && m_app.time().time() >= m_times[m_next]) {
    m_pressed = {m_point.x * static_cast<float>(m_app.screenWidth()),
                 m_point.y * static_cast<float>(m_app.screenHeight())};
    m_app.input().QueuePointer({Kind::Down, 0, m_pressed});
    m_down = true;
    ++m_next;
  }
}

} // namespace Quillo

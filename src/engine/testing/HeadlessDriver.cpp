/*
 * Wraps an Application that is forced to be headless and steps it by hand, without Run and its
 * pacing. Input calls only queue events, so a test has to advance a frame before it looks at their
 * effect.
 */
#include "engine/testing/HeadlessDriver.h"

#include <cmath>

namespace Engine::Testing {

ApplicationOptions HeadlessDriver::DefaultOptions() {
  ApplicationOptions o;
  o.headless = true;
  return o;
}

HeadlessDriver::HeadlessDriver(ApplicationOptions options) {
  // Overrides the caller's choice, so custom options cannot open a window.
  options.headless = true;
  m_app = std::make_unique<Application>(options);
}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::RegisterScene(const std::string& name, SceneManager::Builder builder) {
  m_app->scenes().RegisterScene(name, std::move(builder));
}

bool HeadlessDriver::LoadScene(const std::string& name) { return m_app->scenes().LoadSceneNow(name); }

void HeadlessDriver::Frames(int count) {
  for (int i = 0; i < count; ++i)
    m_app->RunFrame(1.0 / 60.0);
}

// The small subtraction keeps rounding noise just above a whole number from adding a frame: 0.25 s
// gives 15 frames, 0.26 s gives 15.6 and so 16.
void HeadlessDriver::Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }

// Tests before each frame and once after the last, so a limit of 0 still asks once.
bool HeadlessDriver::FramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frames(1);
  }
  return done();
}

void HeadlessDriver::PointerDown(Vec2 p, int finger) {
  m_app->input().QueuePointer({PointerEvent::Kind::Down, finger, p});
}
void HeadlessDriver::PointerMove(Vec2 p, int finger) {
  m_app->input().QueuePointer({PointerEvent::Kind::Move, finger, p});
}
void HeadlessDriver::PointerUp(Vec2 p, int finger) { m_app->input().QueuePointer({PointerEvent::Kind::Up, finger, p}); }

void HeadlessDriver::Tap(Vec2 p, int finger) {
  PointerDown(p, finger);
  Frames(1);
  PointerUp(p, finger);
  Frames(1);
}

void HeadlessDriver::Back() { m_app->input().QueueBack(); }
void HeadlessDriver::Primary() { m_app->input().QueuePrimary(); }
void HeadlessDriver::Nav(NavKey key) { m_app->input().QueueNav(key); }

} // namespace Engine::Testing

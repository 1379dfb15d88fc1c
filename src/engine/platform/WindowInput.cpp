#include "engine/platform/WindowInput.h"

#include "engine/platform/Input.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// An output of 1920 x 1080 with aspect 540 x 960 is too wide: the width becomes 1080 * 540 / 960 =
// 607.5, rounded to 608, and the left bar is (1920 - 608) / 2 = 656 pixels. The aspect test
// multiplies in 64 bits, so large sizes cannot overflow it.
WindowLayout WindowLayout::Letterbox(int windowW, int windowH, int outputW, int outputH, int aspectW, int aspectH) {
  WindowLayout l;
  // Sizes of zero are raised to 1, because the window size and the aspect are divisors here and in
  // FromWindowPoint.
  l.windowWidth = std::max(1, windowW);
  l.windowHeight = std::max(1, windowH);
  l.outputWidth = std::max(1, outputW);
  l.outputHeight = std::max(1, outputH);
  aspectW = std::max(1, aspectW);
  aspectH = std::max(1, aspectH);
  // Wider than the game: bars left and right; taller: bars above and below.
  if (static_cast<long long>(l.outputWidth) * aspectH > static_cast<long long>(l.outputHeight) * aspectW) {
    int w = static_cast<int>(std::lround(static_cast<double>(l.outputHeight) * aspectW / aspectH));
    l.screen = {(l.outputWidth - w) / 2, 0, std::max(1, w), l.outputHeight};
  } else {
    // An output of 1080 x 2400 with the same aspect gets a height of 1920 and bars of 240. An
    // exact match also comes here and gets no bars.
    int h = static_cast<int>(std::lround(static_cast<double>(l.outputWidth) * aspectH / aspectW));
    l.screen = {0, (l.outputHeight - h) / 2, l.outputWidth, std::max(1, h)};
  }
  return l;
}

Vec2 WindowLayout::FromWindowPoint(float x, float y) const {
  // Mouse positions are in points, so they are scaled to pixels before the bar is taken off. With
  // a 540-point window on a 1080-pixel output and no bars, x = 270 becomes 540. Points in the left
  // or top bar come out negative.
  const float sx = static_cast<float>(outputWidth) / windowWidth, sy = static_cast<float>(outputHeight) / windowHeight;
  return {x * sx - screen.x, y * sy - screen.y};
}

Vec2 WindowLayout::FromNormalisedTouch(float x, float y) const {
  return {x * outputWidth - screen.x, y * outputHeight - screen.y};
}

// The right and bottom edges are outside: with a width of 608, x = 607.5 is on the screen and 608
// is not.
bool WindowLayout::OnScreen(Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < screen.w && p.y < screen.h; }

WindowInput::~WindowInput() { CloseControllers(); }

void WindowInput::CloseControllers() {
  for (auto& entry : m_controllers)
    SDL_GameControllerClose(entry.second);
  // Emptying the map makes a second call harmless; Window's destructor calls this before it shuts
  // the gamepad subsystem down, and our own destructor calls it again.
  m_controllers.clear();
}

// Maps SDL's finger id to the small id the game sees. With create false an unknown finger gives
// -1, which is how the moves and lifts of a refused touch are recognised.
int WindowInput::FingerFor(SDL_FingerID id, bool create) {
  if (auto it = m_fingers.find(id); it != m_fingers.end()) return it->second;
  if (!create) return -1;
  // The smallest id from 1 not in use, so a second finger is 1 (or 2 while the first is down).
  int candidate = 1;
  // With fingers 1 and 3 down, the next one gets 2. The search ends because the map holds finitely
  // many ids.
  for (;;) {
    bool taken = false;
    for (const auto& entry : m_fingers)
      if (entry.second == candidate) taken = true;
    if (!taken) break;
    ++candidate;
  }
  m_fingers[id] = candidate;
  return candidate;
}

bool WindowInput::Handle(const SDL_Event& e) {
  using Kind = PointerEvent::Kind;
  switch (e.type) {
  case SDL_MOUSEBUTTONDOWN: {
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
    // A press in the bars beside the game is not a touch of the game; a drag that started on the game may
    // still wander out and be released there.
    const Vec2 at = m_layout.FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    if (!m_layout.OnScreen(at)) break;
    m_mouseDown = true;
    m_input.QueuePointer({Kind::Down, 0, at});
    break;
  }
  case SDL_MOUSEMOTION:
    if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
    m_input.QueuePointer(
        {Kind::Move, 0, m_layout.FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
    break;
  case SDL_MOUSEBUTTONUP:
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
    m_mouseDown = false;
    m_input.QueuePointer(
        {Kind::Up, 0, m_layout.FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
    break;
  case SDL_FINGERDOWN: {
    const Vec2 at = m_layout.FromNormalisedTouch(e.tfinger.x, e.tfinger.y);
    if (!m_layout.OnScreen(at)) break; // its moves and its lift are unknown fingers, ignored too
    m_input.QueuePointer({Kind::Down, FingerFor(e.tfinger.fingerId, true), at});
    break;
  }
  case SDL_FINGERMOTION: {
    const int id = FingerFor(e.tfinger.fingerId, false);
    if (id >= 0) m_input.QueuePointer({Kind::Move, id, m_layout.FromNormalisedTouch(e.tfinger.x, e.tfinger.y)});
    break;
  }
  case SDL_FINGERUP: {
    const int id = FingerFor(e.tfinger.fingerId, false);
    if (id >= 0) {
      m_input.QueuePointer({Kind::Up, id, m_layout.FromNormalisedTouch(e.tfinger.x, e.tfinger.y)});
      m_fingers.erase(e.tfinger.fingerId);
    }
    break;
  }
  case SDL_KEYDOWN:
    if (e.key.repeat) break;
    switch (e.key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      m_input.QueueBack();
      break;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      m_input.QueuePrimary();
      break;
    case SDLK_TAB:
      m_input.QueueNav((e.key.keysym.mod & KMOD_SHIFT) ? NavKey::Previous : NavKey::Next);
      break;
    case SDLK_LEFT:
      m_input.QueueNav(NavKey::Left);
      break;
    case SDLK_RIGHT:
      m_input.QueueNav(NavKey::Right);
      break;
    case SDLK_UP:
      m_input.QueueNav(NavKey::Up);
      break;
    case SDLK_DOWN:
      m_input.QueueNav(NavKey::Down);
      break;
    default:
      break;
    }
    break;
  case SDL_CONTROLLERDEVICEADDED:
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
      m_controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    break;
  case SDL_CONTROLLERDEVICEREMOVED:
    if (auto it = m_controllers.find(e.cdevice.which); it != m_controllers.end()) {
      SDL_GameControllerClose(it->second);
      m_controllers.erase(it);
    }
    break;
  case SDL_CONTROLLERBUTTONDOWN:
    switch (e.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A:
      m_input.QueuePrimary();
      break;
    case SDL_CONTROLLER_BUTTON_B:
      m_input.QueueBack();
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      m_input.QueueNav(NavKey::Left);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      m_input.QueueNav(NavKey::Right);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      m_input.QueueNav(NavKey::Up);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      m_input.QueueNav(NavKey::Down);
      break;
    default:
      break;
    }
    break;
  case SDL_WINDOWEVENT:
    switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      m_input.QueueFocus(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      m_input.QueueFocus(true);
      break;
    // A minimised window is a game in the background, as on a phone.
    case SDL_WINDOWEVENT_MINIMIZED:
      m_input.QueueFocus(false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      m_input.QueueFocus(true);
      m_input.QueueRedraw(); // what the window showed before it was minimised may be gone
      break;
    // Uncovered or shown again: the picture must be drawn even if the game has not changed.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      m_input.QueueRedraw();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      m_input.QueueRedraw();
      return true;
    default:
      break;
    }
    break;
  case SDL_APP_WILLENTERBACKGROUND:
    m_input.QueueFocus(false);
    break;
  case SDL_APP_DIDENTERFOREGROUND:
    m_input.QueueFocus(true);
    break;
  case SDL_QUIT:
    m_input.QueueQuit();
    break;
  default:
    break;
  }
  return false;
}

} // namespace Engine

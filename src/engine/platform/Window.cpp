#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Application.h"

#include <SDL.h>

namespace Engine {

Window::Window(Application& app, const Options& options) : m_app(app), m_options(options), m_input(app.input()) {
  // Eco frames: an idle game sleeps in the event queue and wakes at once on the player's first event.
  app.SetIdleWait([](double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0)); });
  // Touches arrive as finger events; SDL must not also turn them into mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  Render::RenderDevice::WindowOptions wo;
  wo.title = options.title;
  wo.width = options.width;
  wo.height = options.height;
  wo.resizable = options.resizable;
  m_device = Render::RenderDevice::OpenWindow(wo);
  if (m_device) Layout();
  // Gamepads announce themselves as they are found; without the subsystem the game still plays by mouse and keys.
  m_gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!m_gamepads) Log::Info("window", "no gamepad support: {}", SDL_GetError());
}

Window::~Window() {
  m_input.CloseControllers();
  if (m_gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Window::Layout() {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(m_device->sdlWindow(), &ww, &wh);
  m_device->GetOutputSize(ow, oh);
  const ApplicationOptions& o = m_app.options();
  WindowLayout layout = WindowLayout::Letterbox(ww, wh, ow, oh, o.screenWidth, o.screenHeight);
  m_input.SetLayout(layout);
  m_device->SetViewport(layout.screen.x, layout.screen.y, layout.screen.w, layout.screen.h);
  m_app.SetScreenSize(layout.screen.w, layout.screen.h);
}

void Window::PollEvents() {
  if (!m_device) return;
  SDL_Event e;
  bool relayout = false;
  while (SDL_PollEvent(&e))
    relayout = m_input.Handle(e) || relayout;
  if (relayout) Layout();
}

} // namespace Engine

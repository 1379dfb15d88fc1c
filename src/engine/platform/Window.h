#pragma once
// The game's window: a portrait window (540 x 960 points unless told), resizable and high-DPI aware, with the
// game's 9:16 screen letterboxed inside whatever shape the player gives it. Its event pump feeds Input each
// frame and keeps the application's screen size equal to the letterboxed screen in real pixels, so the
// picture stays sharp on a high-density display.
#include "engine/core/EngineSystem.h"
#include "engine/platform/WindowInput.h"

#include <memory>
#include <string>

namespace Engine {

class Application;
namespace Render {
class RenderDevice;
}

class Window final : public EngineSystem {
public:
  struct Options {
    std::string title = "Quillo Golf";
    int width = 540; // points
    int height = 960;
    bool resizable = true;
  };

  // Opens the window; isOpen() tells whether it worked (the reason is logged).
  Window(Application& app, const Options& options);
  ~Window() override;

  const char* name() const override { return "window"; }
  void PollEvents() override;

  bool isOpen() const { return m_device != nullptr; }
  const std::shared_ptr<Render::RenderDevice>& device() const { return m_device; }
  const WindowLayout& layout() const { return m_input.layout(); }

private:
  void Layout();

  Application& m_app;
  Options m_options;
  std::shared_ptr<Render::RenderDevice> m_device;
  WindowInput m_input;
  bool m_gamepads = false;
};

} // namespace Engine

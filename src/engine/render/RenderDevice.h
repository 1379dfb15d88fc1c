#pragma once
// The SDL renderer the game draws with, and where its pixels go: a window on a desktop, or an offscreen
// surface for headless runs, screenshots and pixel tests. Offscreen prefers SDL's "offscreen" video driver
// with the OpenGL renderer over EGL (fast even on a CPU rasteriser) and falls back, with a log line, to the
// software renderer on a plain surface, which needs no video driver at all. Textures are uploaded on first use
// and dropped when their Texture is gone.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/PictureFingerprint.h"

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace Engine::Render {

class RenderDevice final {
public:
  enum class Backend { Window, OffscreenOpenGL, Software };

  struct WindowOptions {
    std::string title = "Quillo Golf";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Shrinks the window, keeping its shape, until it and its title bar fit the display's usable area (a
    // portrait window taller than a laptop's screen would open with its bottom off the screen).
    bool fitDisplay = true;
  };

  // The largest size of the shape `width` x `height`, no larger than it, whose window with its decorations
  // (`frameW` and `frameH` points together) fits an area of `areaW` x `areaH` points.
  static void FitToArea(int& width, int& height, int areaW, int areaH, int frameW, int frameH);

  // Never fails for lack of a GPU: without EGL it draws in software. `forceSoftware` skips the OpenGL attempt
  // (also chosen by the environment variable QUILLO_RENDERER=software).
  static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height, bool forceSoftware = false);
  // Null (and logged) when no window can be opened.
  static std::unique_ptr<RenderDevice> OpenWindow(const WindowOptions& options);

  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  Backend backend() const { return m_backend; }
  const std::string& backendName() const { return m_backendName; }
  SDL_Renderer* sdlRenderer() const { return m_renderer; }
  SDL_Window* sdlWindow() const { return m_window; }

  // Size of what is drawn on, in pixels (a high-DPI window has more pixels than window points).
  void GetOutputSize(int& width, int& height) const;
  // Offscreen only: a new surface size (content is lost).
  bool ResizeOffscreen(int width, int height);

  // Where the game's screen sits inside the output, in output pixels (the letterbox of a window).
  void SetViewport(int x, int y, int width, int height);
  const SDL_Rect& viewport() const { return m_viewport; }

  // Clears the whole output (bars included) to `bars`, then the viewport to `color`.
  void Clear(const Color& color, const Color& bars = Color::Black());
  void ClearViewport(const Color& color);
  // Draws the list's commands, in order, inside the viewport. Returns the number of SDL_RenderGeometry calls.
  int Submit(const DrawList& list);
  // The viewport's pixels as drawn so far this frame.
  Image ReadPixels();
  void ReadPixels(Image& into); // reuses the image's memory when the size matches
  void Present();

  // A still screen is not drawn again. Between these two calls Clear, ClearViewport and Submit also fold what
  // they are given into the frame's fingerprint (what can be seen of it); with `draw` false they only do
  // that, so the caller can tell whether a frame would look exactly like the last one it showed.
  void BeginFingerprint(bool draw);
  const PictureFingerprint& EndFingerprint();

  // The device's copy of `texture` (grey or colour), uploaded on first use. Null on failure (logged once).
  SDL_Texture* Upload(const Texture& texture, bool grey);
  // Drops uploads whose textures no longer exist.
  void CollectGarbage();
  std::size_t uploadedTextureCount() const { return m_uploads.size(); }

private:
  RenderDevice() = default;
  bool InitOffscreenGL(int width, int height);
  bool InitSoftware(int width, int height);
  void FillViewport(const Color& color);

  struct Uploaded {
    std::weak_ptr<const Texture> texture;
    SDL_Texture* colour = nullptr;
    SDL_Texture* grey = nullptr;
  };

  Backend m_backend = Backend::Software;
  std::string m_backendName;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Surface* m_surface = nullptr; // software backend's target
  bool m_ownsVideo = false;
  SDL_Rect m_viewport{0, 0, 0, 0};
  std::unordered_map<std::uint64_t, Uploaded> m_uploads;
  int m_submitsSinceCollect = 0;
  bool m_fingerprinting = false, m_fingerprintOnly = false;
  PictureFingerprint m_fingerprint;
  void (*m_finish)() = nullptr; // offscreen OpenGL's glFinish, called as a frame is presented
};

} // namespace Engine::Render

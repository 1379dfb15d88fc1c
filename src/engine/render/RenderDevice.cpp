#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Engine::Render {
namespace {

// Gives the index SDL_CreateRenderer takes, or -1 if SDL has no such driver. The caller must test
// for -1, since SDL_CreateRenderer reads it as "the first driver that fits".
int FindRenderDriver(const char* name) {
  const int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

// Mesa's EGL and its drivers are unloaded when the last display goes; keeping them resident makes a second
// offscreen device (the next test, the next screenshot) cheaper and lets leak checkers name their allocations.
void PinGraphicsLibraries() {
  // The static runs the lambda once per process. RTLD_NODELETE keeps a library loaded from then
  // on, and one that is not installed only makes its dlopen return null, which is ignored.
  static const bool pinned = [] {
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
  }();
  (void)pinned;
}

bool SoftwareRequested() {
  const char* v = std::getenv("QUILLO_RENDERER");
  return v && std::strcmp(v, "software") == 0;
}

// Geometry without a texture blends by this mode, which SDL starts at none; textures carry their
// own mode, set in Upload.
void PrepareRenderer(SDL_Renderer* r) { SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND); }

} // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height, bool forceSoftware) {
  width = std::max(1, width);
  height = std::max(1, height);
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  if (!forceSoftware && !SoftwareRequested()) {
    if (device->InitOffscreenGL(width, height)) return device;
  }
  if (!device->InitSoftware(width, height)) return nullptr;
  return device;
}

bool RenderDevice::InitOffscreenGL(int width, int height) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current || std::strcmp(current, "offscreen") != 0) {
      Log::Info("render", "video already runs on '{}': drawing offscreen in software", current ? current : "?");
      return false;
    }
  }
  PinGraphicsLibraries();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!videoUp) {
    Log::Info("render", "offscreen video unavailable ({}): drawing with the software renderer", SDL_GetError());
    return false;
  }
  m_ownsVideo = true;
  const int driver = FindRenderDriver("opengl");
  if (driver >= 0)
    m_window = SDL_CreateWindow("quillo-offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (m_window) m_renderer = SDL_CreateRenderer(m_window, driver, SDL_RENDERER_ACCELERATED);
  if (!m_renderer) {
    Log::Info("render", "OpenGL over EGL unavailable ({}): drawing with the software renderer", SDL_GetError());
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_ownsVideo = false;
    return false;
  }
  m_backend = Backend::OffscreenOpenGL;
  m_backendName = "opengl (offscreen)";
  m_finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  PrepareRenderer(m_renderer);
  SetViewport(0, 0, width, height);
  return true;
}

bool RenderDevice::InitSoftware(int width, int height) {
  m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
  if (!m_renderer) {
    Log::Error("render", "no software renderer: {}", SDL_GetError());
    return false;
  }
  m_backend = Backend::Software;
  m_backendName = "software";
  PrepareRenderer(m_renderer);
  SetViewport(0, 0, width, height);
  return true;
}

// Only ever shrinks. For 540x960 in an area of 1000x752 with a frame of 0x32, the room is
// 1000x720, the tighter ratio is 720/960 = 0.75 and the result is 405x720. Fractions are cut off
// so the result stays within the room, and no side drops below 1.
void RenderDevice::FitToArea(int& width, int& height, int areaW, int areaH, int frameW, int frameH) {
  const int roomW = areaW - std::max(0, frameW), roomH = areaH - std::max(0, frameH);
  // With a senseless size or no room beside the frame, the size stays as asked.
  if (width <= 0 || height <= 0 || roomW <= 0 || roomH <= 0) return;
  if (width <= roomW && height <= roomH) return;
  const double scale = std::min(static_cast<double>(roomW) / width, static_cast<double>(roomH) / height);
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
}

std::unique_ptr<RenderDevice> RenderDevice::OpenWindow(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("render", "no video: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->m_ownsVideo = true;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_HIDDEN;
  device->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
  if (!device->m_window) {
    Log::Error("render", "could not open a window: {}", SDL_GetError());
    return nullptr;
  }
  int width = options.width, height = options.height;
  SDL_Rect usable{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(device->m_window));
  if (options.fitDisplay && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    // The title bar's height is known once the window exists (0 where the system does not tell).
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(device->m_window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    FitToArea(width, height, usable.w, usable.h, left + right, top + bottom);
    if (width != options.width || height != options.height) {
      SDL_SetWindowSize(device->m_window, width, height);
      SDL_SetWindowPosition(device->m_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(display));
      Log::Info("render", "window shrunk to {}x{} to fit the display's usable {}x{}", width, height, usable.w,
                usable.h);
    }
  }
  SDL_ShowWindow(device->m_window);
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  device->m_renderer = SDL_CreateRenderer(device->m_window, -1, rflags);
  if (!device->m_renderer) device->m_renderer = SDL_CreateRenderer(device->m_window, -1, SDL_RENDERER_SOFTWARE);
  if (!device->m_renderer) {
    Log::Error("render", "could not create a renderer: {}", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(device->m_renderer, &info);
  device->m_backend = Backend::Window;
  device->m_backendName = info.name;
  PrepareRenderer(device->m_renderer);
  // The sizes so far are window points, but the viewport is in pixels: at a display scale of 2, a
  // 540x960 window has 1080x1920 of them.
  int w = 0, h = 0;
  device->GetOutputSize(w, h);
  device->SetViewport(0, 0, w, h);
  Log::Info("render", "window {}x{} ({}x{} pixels) drawn by '{}'", width, height, w, h, info.name);
  return device;
}

// The order matters. SDL_DestroyRenderer frees its textures itself, so destroying them later would
// touch freed memory, and the renderer must go before the surface or window it draws into. Handles
// may be null, because a device whose setup failed ends here too.
RenderDevice::~RenderDevice() {
  for (auto& [id, up] : m_uploads) {
    if (up.colour) SDL_DestroyTexture(up.colour);
    if (up.grey) SDL_DestroyTexture(up.grey);
  }
  m_uploads.clear();
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderDevice::GetOutputSize(int& width, int& height) const {
  width = height = 0;
  if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &width, &height);
}

bool RenderDevice::ResizeOffscreen(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (m_backend == Backend::OffscreenOpenGL) {
    SDL_SetWindowSize(m_window, width, height);
    SetViewport(0, 0, width, height);
    return true;
  }
  if (m_backend != Backend::Software) return false;
  // The software renderer draws into its surface: a new size needs a new surface and renderer.
  for (auto& [id, up] : m_uploads) {
    if (up.colour) SDL_DestroyTexture(up.colour);
    if (up.grey) SDL_DestroyTexture(up.grey);
  }
  m_uploads.clear();
  SDL_DestroyRenderer(m_renderer);
  SDL_FreeSurface(m_surface);
  // InitSoftware judges success by m_renderer, so a stale pointer would let a failed surface pass
  // for a working one. After a failure, the null turns Clear, Submit and Present into no-ops.
  m_renderer = nullptr;
  m_surface = nullptr;
  return InitSoftware(width, height);
}

void RenderDevice::SetViewport(int x, int y, int width, int height) {
  m_viewport = {x, y, std::max(1, width), std::max(1, height)};
  if (m_renderer) SDL_RenderSetViewport(m_renderer, &m_viewport);
}

void RenderDevice::BeginFingerprint(bool draw) {
  m_fingerprinting = true;
  m_fingerprintOnly = !draw;
  m_fingerprint.Begin(m_viewport.w, m_viewport.h);
}

const PictureFingerprint& RenderDevice::EndFingerprint() {
  m_fingerprinting = m_fingerprintOnly = false;
  return m_fingerprint;
}

void RenderDevice::Clear(const Color& color, const Color& bars) {
  if (m_fingerprinting) m_fingerprint.Clear(color, bars);
  if (!m_renderer || m_fingerprintOnly) return;
  int ow = 0, oh = 0;
  GetOutputSize(ow, oh);
  if (m_viewport.x == 0 && m_viewport.y == 0 && m_viewport.w >= ow && m_viewport.h >= oh) {
    // No bars: one clear of the whole target is all it takes.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
    return;
  }
  SDL_RenderSetViewport(m_renderer, nullptr);
  SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_Color b = ToSdl(bars);
  SDL_SetRenderDrawColor(m_renderer, b.r, b.g, b.b, 255);
  SDL_RenderClear(m_renderer);
  SDL_RenderSetViewport(m_renderer, &m_viewport);
  FillViewport(color);
}

void RenderDevice::ClearViewport(const Color& color) {
  if (m_fingerprinting) m_fingerprint.Clear(color);
  if (!m_renderer || m_fingerprintOnly) return;
  FillViewport(color);
}

void RenderDevice::FillViewport(const Color& color) {
  SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
  SDL_Rect all{0, 0, m_viewport.w, m_viewport.h};
  SDL_RenderFillRect(m_renderer, &all);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

int RenderDevice::Submit(const DrawList& list) {
  if (m_fingerprinting) m_fingerprint.Add(list);
  if (m_fingerprintOnly) return 0;
  if (!m_renderer) return 0;
  int calls = 0;
  bool clipSet = false;
  const Vertex* vertices = list.vertices().data();
  const int* indices = list.indices().data();
  for (const DrawCommand& c : list.commands()) {
    if (c.indexCount < 3) continue;
    if (c.clipped) {
      if (c.clip.w <= 0 || c.clip.h <= 0) continue;
      SDL_RenderSetClipRect(m_renderer, &c.clip);
      clipSet = true;
    } else if (clipSet) {
      SDL_RenderSetClipRect(m_renderer, nullptr);
      clipSet = false;
    }
    SDL_Texture* tex = c.texture ? Upload(*c.texture, c.grey) : nullptr;
    if (c.texture && !tex) continue;
    SDL_RenderGeometry(m_renderer, tex, vertices + c.firstVertex, c.vertexCount, indices + c.firstIndex, c.indexCount);
    ++calls;
  }
  if (clipSet) SDL_RenderSetClipRect(m_renderer, nullptr);
  if (++m_submitsSinceCollect >= 120) CollectGarbage();
  return calls;
}

Image RenderDevice::ReadPixels() {
  Image out;
  ReadPixels(out);
  return out;
}

// A null rectangle makes SDL read the current viewport, hence the image's size. RGBA32 means the
// bytes R, G, B, A on any platform, with rows of width * 4 bytes. Call this before Present, after
// which SDL no longer guarantees the frame's pixels.
void RenderDevice::ReadPixels(Image& out) {
  if (out.width != m_viewport.w || out.height != m_viewport.h) out = Image(m_viewport.w, m_viewport.h);
  if (!m_renderer) return;
  SDL_RenderSetClipRect(m_renderer, nullptr);
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0)
    Log::Error("render", "reading the frame back failed: {}", SDL_GetError());
}

void RenderDevice::Present() {
  if (!m_renderer) return;
  SDL_RenderPresent(m_renderer);
  // A window's swap waits for the frame to be drawn; an offscreen surface's does not, and a CPU rasteriser then
  // keeps the frame's work queued until something reads the pixels, so a later frame (a screenshot's) pays for
  // all the frames before it. Finishing here keeps each frame's cost in its own frame.
  if (m_finish) m_finish();
}

SDL_Texture* RenderDevice::Upload(const Texture& texture, bool grey) {
  auto it = m_uploads.find(texture.id());
  if (it == m_uploads.end()) {
    Uploaded up;
    up.texture = texture.weak_from_this();
    it = m_uploads.emplace(texture.id(), up).first;
  }
  SDL_Texture*& slot = grey && texture.hasGreyCopy() ? it->second.grey : it->second.colour;
  if (slot) return slot;
  slot = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                           texture.height());
  if (!slot) {
    Log::Error("render", "could not upload texture \"{}\" ({}x{}): {}", texture.name(), texture.width(),
               texture.height(), SDL_GetError());
    return nullptr;
  }
  const auto& px = grey ? texture.greyPixels() : texture.pixels();
  SDL_UpdateTexture(slot, nullptr, px.data(), texture.width() * 4);
  texture.ReleasePixels(); // the device has them now
  SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(slot, texture.filterMode == Texture::FilterMode::Point ? SDL_ScaleModeNearest
                                                                                 : SDL_ScaleModeLinear);
  return slot;
}

void RenderDevice::CollectGarbage() {
  m_submitsSinceCollect = 0;
  for (auto it = m_uploads.begin(); it != m_uploads.end();) {
    if (it->second.texture.expired()) {
      if (it->second.colour) SDL_DestroyTexture(it->second.colour);
      if (it->second.grey) SDL_DestroyTexture(it->second.grey);
      it = m_uploads.erase(it);
    } else {
      ++it;
    }
  }
}

} // namespace Engine::Render

#pragma once
// Draws the frame: every enabled camera in depth order with the renderers it sees (sorted by sorting layer,
// order in layer, then distance), then the screen-space overlays (the UI canvas) in their order, then presents.
// Headless runs without a device skip all of it; with a device they draw only the frames someone captures,
// so autoplay stays fast while screenshots still show the real frame.
#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {
class Scene;
class Application;
} // namespace Engine

namespace Engine::Render {

class RenderDevice;
class Camera;
class Renderer;

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int renderers = 0;
  int texturesPrepared = 0; // sent to the device before the scene's first frame was drawn
};

class RenderSystem final : public EngineSystem {
public:
  // `device` may be null: nothing is drawn (a headless run that captures nothing).
  RenderSystem(Application& app, std::shared_ptr<RenderDevice> device);
  ~RenderSystem() override;

  const char* name() const override { return "render"; }
  void Render() override;

  static RenderSystem* Of(Application& app);

  RenderDevice* device() const { return m_device.get(); }
  const std::shared_ptr<RenderDevice>& sharedDevice() const { return m_device; }

  // Screen-space passes drawn after the cameras, lowest order first, into a DrawList in screen pixels of the
  // application's screen (origin top-left). Returns a handle for RemoveOverlay.
  using Overlay = std::function<void(DrawList&)>;
  int AddOverlay(int order, Overlay draw);
  void RemoveOverlay(int handle);

  // When false (headless), frames are drawn only when a capture is pending.
  bool drawEveryFrame = true;
  // What lies wholly off the screen is left out of the world cameras' triangles (it would not touch a pixel).
  // Off only to check that the picture is the same without it.
  bool cullOffscreen = true;
  // The colour outside the 9:16 screen when the window's shape differs.
  Color letterboxColor = Color::Black();

  // The next rendered frame is read back; TakeCapture then returns it.
  void RequestCapture() { m_capturePending = true; }
  bool capturePending() const { return m_capturePending; }
  std::optional<Image> TakeCapture();
  // Draws the current state now and returns its pixels (empty image without a device).
  Image CaptureNow();
  void CaptureNow(Image& into);

  const FrameStats& lastFrame() const { return m_stats; }
  // Frames drawn and presented, and frames of an idle screen (eco frames) left undrawn because they would
  // have shown exactly what was already on screen.
  long long framesDrawn() const { return m_framesDrawn; }
  long long framesHeld() const { return m_framesHeld; }

  // A picture to send to the device with the next frame drawn, so that its first use later (a sprite an
  // animation switches to) does not cost a frame of play. With `grey` its grey copy goes too.
  void Prepare(TexturePtr texture, bool grey = false);

private:
  void DrawFrame();
  void DrawCamera(Camera& camera, bool first);

  struct OverlayEntry {
    int handle;
    int order;
    std::shared_ptr<const Overlay> draw; // shared so the frame can hold on to it while overlays change
  };
  struct Item {
    Renderer* renderer;
    int layer;
    int order;
    float depth;
    std::size_t sequence;
  };

  Application& m_app;
  std::shared_ptr<RenderDevice> m_device;
  std::vector<OverlayEntry> m_overlays;
  int m_nextHandle = 1;
  long long m_framesDrawn = 0, m_framesHeld = 0;
  std::uint64_t m_shown = 0; // fingerprint of the idle screen on show
  bool m_shownValid = false;
  bool m_capturePending = false;
  std::optional<Image> m_capture;
  DrawList m_list;
  FrameStats m_stats;
  // Kept from frame to frame so a frame allocates nothing once the lists have grown.
  std::vector<Camera*> m_cameras;
  std::vector<Renderer*> m_renderers;
  std::vector<Item> m_items;
  std::vector<std::shared_ptr<const Overlay>> m_overlaysNow;
  const Scene* m_preparedScene = nullptr;               // the scene whose pictures were sent ahead
  std::vector<std::pair<TexturePtr, bool>> m_toPrepare; // asked for by Prepare, sent with the next frame
  void PrepareScene();
  void SendPrepared();
};

} // namespace Engine::Render

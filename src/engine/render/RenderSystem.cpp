#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"

#include <algorithm>

namespace Engine::Render {

RenderSystem::RenderSystem(Application& app, std::shared_ptr<RenderDevice> device)
    : m_app(app), m_device(std::move(device)) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Of(Application& app) { return app.GetSystem<RenderSystem>(); }

int RenderSystem::AddOverlay(int order, Overlay draw) {
  const int handle = m_nextHandle++;
  OverlayEntry e{handle, order, std::make_shared<const Overlay>(std::move(draw))};
  auto at = std::upper_bound(m_overlays.begin(), m_overlays.end(), order,
                             [](int o, const OverlayEntry& x) { return o < x.order; });
  m_overlays.insert(at, std::move(e));
  return handle;
}

void RenderSystem::RemoveOverlay(int handle) {
  m_overlays.erase(
      std::remove_if(m_overlays.begin(), m_overlays.end(), [&](const OverlayEntry& e) { return e.handle == handle; }),
      m_overlays.end());
}

std::optional<Image> RenderSystem::TakeCapture() {
  std::optional<Image> out;
  out.swap(m_capture);
  return out;
}

void RenderSystem::Render() {
  if (!m_device) return;
  if (!drawEveryFrame && !m_capturePending) return;
  if (m_app.ecoQuiet() && m_shownValid && !m_capturePending && !m_app.input().redrawRequested()) {
    // An idle screen: the frame is drawn only if it would look different from the one on screen. Working out
    // the triangles costs little; drawing them (in software, a few milliseconds a frame) is what is saved.
    m_device->BeginFingerprint(/*draw=*/false);
    DrawFrame();
    const PictureFingerprint& picture = m_device->EndFingerprint();
    if (picture.value() == m_shown) {
      ++m_framesHeld;
      if (picture.covered()) m_app.NoteStillUnderCover();
      return;
    }
    m_app.NotePictureChanged();
  }
  m_device->BeginFingerprint(/*draw=*/true);
  DrawFrame();
  const PictureFingerprint& picture = m_device->EndFingerprint();
  if (m_shownValid && picture.value() != m_shown)
    m_app.NotePictureChanged();
  else if (m_shownValid && picture.covered())
    m_app.NoteStillUnderCover();
  m_shown = picture.value();
  m_shownValid = true;
  ++m_framesDrawn;
  if (m_capturePending) {
    m_capture = m_device->ReadPixels();
    m_capturePending = false;
  }
  m_device->Present();
}

Image RenderSystem::CaptureNow() {
  Image image;
  CaptureNow(image);
  return image;
}

void RenderSystem::CaptureNow(Image& into) {
  if (!m_device) return;
  DrawFrame();
  m_device->ReadPixels(into);
  m_device->Present();
}

void RenderSystem::PrepareScene() {
  // Sending a texture to the device the first time it is drawn can take a frame's whole budget; a scene's
  // pictures are sent with its first frame instead (the frame that builds it), hidden ones too: the putt's
  // dots, the far side of the planet, the flag at the hole.
  Scene* scene = &m_app.scenes().activeScene();
  // Runs only when the active scene changes, but then covers all loaded scenes. A texture used
  // twice is counted twice in `sent`, though Upload makes its copy once.
  if (scene == m_preparedScene) return;
  m_preparedScene = scene;
  int sent = 0;
  for (Scene* s : m_app.scenes().scenes())
    for (Renderer* r : s->FindObjectsOfType<Renderer>(true)) {
      if (auto* sprite = dynamic_cast<SpriteRenderer*>(r); sprite && sprite->sprite.texture) {
        m_device->Upload(*sprite->sprite.texture, false);
        ++sent;
      }
      if (r->sharedMaterial && r->sharedMaterial->mainTexture) {
        m_device->Upload(*r->sharedMaterial->mainTexture, r->sharedMaterial->greyscale);
        ++sent;
      }
    }
  m_stats.texturesPrepared = sent;
}

void RenderSystem::Prepare(TexturePtr texture, bool grey) {
  if (texture) m_toPrepare.emplace_back(std::move(texture), grey);
}

void RenderSystem::SendPrepared() {
  for (const auto& [texture, grey] : m_toPrepare) {
    m_device->Upload(*texture, false);
    if (grey) m_device->Upload(*texture, true);
    ++m_stats.texturesPrepared;
  }
  m_toPrepare.clear();
}

void RenderSystem::DrawFrame() {
  m_stats = {};
  PrepareScene();
  if (!m_toPrepare.empty()) SendPrepared();
  const int w = std::max(1, m_app.screenWidth()), h = std::max(1, m_app.screenHeight());
  if (m_device->backend() != RenderDevice::Backend::Window) {
    const SDL_Rect& vp = m_device->viewport();
    if (vp.w != w || vp.h != h) m_device->ResizeOffscreen(w, h);
  }
  Camera::allCameras(m_cameras);
  const Color first = m_cameras.empty() ? Color::Black() : m_cameras.front()->backgroundColor;
  m_device->Clear(first, letterboxColor);
  bool isFirst = true;
  for (Camera* camera : m_cameras) {
    DrawCamera(*camera, isFirst);
    isFirst = false;
  }
  if (!m_overlays.empty()) {
    m_list.Clear();
    // A copy of the list: an overlay may add or remove overlays while drawing.
    m_overlaysNow.clear();
    for (const OverlayEntry& o : m_overlays)
      m_overlaysNow.push_back(o.draw);
    for (const std::shared_ptr<const Overlay>& draw : m_overlaysNow)
      if (draw && *draw) (*draw)(m_list);
    m_overlaysNow.clear();
    m_stats.triangles += m_list.triangleCount();
    m_stats.drawCalls += m_device->Submit(m_list);
  }
}

void RenderSystem::DrawCamera(Camera& camera, bool first) {
  if (!first && camera.clearFlags == Camera::ClearFlags::SolidColor) m_device->ClearViewport(camera.backgroundColor);
  std::vector<Item>& items = m_items;
  std::vector<Renderer*>& renderers = m_renderers;
  items.clear();
  Renderer::All(renderers);
  const Mat4 view = camera.worldToCameraMatrix();
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = renderers[i];
    const int layer = r->gameObject().layer();
    if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) continue;
    const Vec3 p = r->transform().position();
    const float depth = -(view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2]);
    items.push_back({r, r->sortingLayerValue(), r->sortingOrder, depth, i});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth; // farther first
    return a.sequence < b.sequence;
  });
  m_list.Clear();
  RenderContext context(m_list, camera, std::max(1, m_app.screenWidth()), std::max(1, m_app.screenHeight()),
                        cullOffscreen);
  for (const Item& item : items)
    item.renderer->Draw(context);
  m_stats.renderers += static_cast<int>(items.size());
  m_stats.triangles += m_list.triangleCount();
  m_stats.drawCalls += m_device->Submit(m_list);
}

} // namespace Engine::Render

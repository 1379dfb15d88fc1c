// A full UI frame against the same triangles handed to the renderer directly.
//
// The screen: 200 controls as a menu would have them: a header with a radial gauge, a bar and texts; a
// scrolling list (masked viewport, vertical layout) of rows with a sliced background, a label, a value and a
// buy button; a grid of icons; all under canvas groups. One frame is what the game does every frame: the
// layout and a raycast at input delivery, then the layout again and the draw list at render time, submitted
// to the OpenGL renderer, waiting until the GPU is done. The reference submits the same draw list's
// triangles (same textures, same clip rectangles) through the render API without any UI behind them.
#include "BenchReport.h"

#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

using namespace Engine;
using namespace Engine::UI;

namespace {

constexpr int ScreenW = 1080, ScreenH = 1920;

Render::Sprite PanelSprite() {
  // A 32 x 32 rounded-looking panel: opaque inside, soft edge; sliced with 8-pixel borders.
  std::vector<std::uint8_t> px(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
      std::uint8_t* p = &px[(y * 32 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::min(255, 64 + edge * 48));
    }
  return Render::Sprite::Create(Render::Texture::FromPixels(32, 32, std::move(px), "bench-panel", false));
}

struct UIScreen {
  std::unique_ptr<Application> app;
  std::unique_ptr<Render::RenderDevice> device;
  EventSystem* events = nullptr;
  Render::DrawList list;
  int controls = 0;
  bool ready = false;

  GameObject& Node(const std::string& name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    GameObject& go = app->scenes().activeScene().CreateObject(name, &parent);
    RectTransform& rt = RectTransform::Of(go);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return go;
  }
  Image& AddImage(GameObject& go, Color c, const Render::Sprite* sprite = nullptr) {
    Image& i = sprite ? go.AddComponent<Image>(*sprite) : go.AddComponent<Image>();
    i.SetColor(c);
    ++controls;
    return i;
  }
  Text& AddText(GameObject& go, const std::string& s, int size) {
    Text& t = go.AddComponent<Text>(s);
    t.SetFontSize(size);
    t.SetColor({0.15f, 0.1f, 0.2f, 1});
    ++controls;
    return t;
  }

  void Build() {
    ApplicationOptions o;
    o.headless = true;
    o.screenWidth = ScreenW;
    o.screenHeight = ScreenH;
    app = std::make_unique<Application>(o);
    app->scenes().RegisterScene("Bench", [](Scene&) {});
    app->scenes().LoadSceneNow("Bench");
    device = Render::RenderDevice::CreateOffscreen(ScreenW, ScreenH);
    Scene& scene = app->scenes().activeScene();
    Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
    events = &EventSystem::Of(*app);
    Render::Sprite panel = PanelSprite();
    Transform& root = canvas.transform();

    // Header: background, gauge, bar, four texts.
    GameObject& header = Node("Header", root, {0, 1}, {1, 1}, {0, -150}, {0, 300});
    AddImage(header, {0.95f, 0.75f, 0.5f, 1}, &panel).SetType(Image::Type::Sliced);
    GameObject& gauge = Node("Gauge", header.transform(), {0, 0.5f}, {0, 0.5f}, {150, 0}, {200, 200});
    Image& g = AddImage(gauge, {0.3f, 0.6f, 0.95f, 1});
    g.SetType(Image::Type::Filled);
    g.SetFillAmount(0.65f);
    GameObject& bar = Node("Bar", header.transform(), {0.3f, 0.3f}, {0.95f, 0.4f}, {0, 0}, {0, 0});
    Image& b = AddImage(bar, {0.2f, 0.8f, 0.4f, 1});
    b.SetType(Image::Type::Filled);
    b.SetFillMethod(Image::FillMethod::Horizontal);
    b.SetFillAmount(0.4f);
    const char* labels[] = {"Best 1,234 m", "Goal 2,000 m", "12.5K", "ゴルフ 340"};
    for (int i = 0; i < 4; ++i)
      AddText(Node(std::string("HeaderText") + char('0' + i), header.transform(), {0.3f, 0.5f}, {0.3f, 0.5f},
                   {120.0f + 240.0f * static_cast<float>(i % 2), 80.0f - 60.0f * static_cast<float>(i / 2)}, {240, 50}),
              labels[i], 36);

    // A scrolling list of 36 rows: background, label, value, buy button with its text.
    GameObject& view = Node("View", root, {0, 0}, {1, 1}, {0, -200}, {-80, -900});
    AddImage(view, {1, 1, 1, 0.2f});
    view.AddComponent<RectMask>();
    view.AddComponent<CanvasGroup>().alpha = 0.95f;
    GameObject& content = Node("Content", view.transform(), {0, 1}, {1, 1}, {0, 0}, {0, 36 * 130});
    RectTransform::Of(content).SetPivot({0.5f, 1});
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = 10;
    column.childControlWidth = true;
    column.childForceExpandHeight = false;
    view.AddComponent<ScrollRect>().SetContent(&RectTransform::Of(content));
    for (int i = 0; i < 36; ++i) {
      GameObject& row = Node("Row" + std::to_string(i), content.transform(), {0, 1}, {0, 1}, {0, 0}, {900, 120});
      AddImage(row, {1, 0.97f, 0.9f, 1}, &panel).SetType(Image::Type::Sliced);
      AddText(Node("Label", row.transform(), {0, 0.5f}, {0, 0.5f}, {200, 0}, {360, 60}),
              "Golfer " + std::to_string(i + 1), 40);
      AddText(Node("Value", row.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 60}),
              std::to_string((i + 1) * 250), 40);
      GameObject& buy = Node("Buy", row.transform(), {1, 0.5f}, {1, 0.5f}, {-120, 0}, {200, 90});
      AddImage(buy, {0.3f, 0.8f, 0.3f, 1}, &panel).SetType(Image::Type::Sliced);
      buy.AddComponent<Button>();
      AddText(Node("Price", buy.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Buy", 36)
          .SetAlignment(Alignment::MiddleCenter);
    }

    // A grid of icons filling up to 200 controls.
    GameObject& grid = Node("Grid", root, {0, 0}, {1, 0}, {0, 350}, {-80, 600});
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.cellSize = {110, 110};
    cells.spacing = {12, 12};
    for (int i = 0; controls < 200; ++i)
      AddImage(Node("Icon" + std::to_string(i), grid.transform(), {0, 1}, {0, 1}, {0, 0}, {110, 110}),
               {0.6f + 0.01f * static_cast<float>(i % 30), 0.5f, 0.8f, 1}, &panel);

    // Warm up: render every text run once, upload every texture.
    ready = device != nullptr;
    if (ready) Frame();
  }

  void Finish() {
    // Waiting for one pixel makes the GPU finish the frame without timing a full-screen read-back.
    std::uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(device->sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, px, 4);
  }

  // One UI frame: input-time layout and raycast, render-time layout and draw list, submit, finish.
  void Frame() {
    GameObject* hit = events->Raycast({540, 900});
    benchmark::DoNotOptimize(hit);
    list.Clear();
    events->DrawCanvases(list);
    device->Clear({0.5f, 0.7f, 0.9f, 1});
    device->Submit(list);
    Finish();
  }
};

UIScreen& Screen() {
  static UIScreen screen;
  if (!screen.app) screen.Build();
  return screen;
}

void BM_UIFrame(benchmark::State& state) {
  UIScreen& s = Screen();
  if (!s.ready) {
    state.SkipWithError("no render device");
    return;
  }
  for (auto _ : state)
    s.Frame();
  state.counters["controls"] = s.controls;
  state.counters["drawCalls"] = static_cast<double>(s.list.commands().size());
  state.counters["triangles"] = s.list.triangleCount();
}

// The UI's own share of a frame (layouts, raycast, draw list) without the renderer, for reading the above.
void BM_UIFrameWithoutRenderer(benchmark::State& state) {
  UIScreen& s = Screen();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    GameObject* hit = s.events->Raycast({540, 900});
    benchmark::DoNotOptimize(hit);
    s.list.Clear();
    s.events->DrawCanvases(s.list);
  }
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  if (state.iterations() > 0)
    Bench::ReportFigure("ui_frame_cpu_200_controls", us / static_cast<double>(state.iterations()), "us");
}

void BM_UIRawDraws(benchmark::State& state) {
  UIScreen& s = Screen();
  if (!s.ready) {
    state.SkipWithError("no render device");
    return;
  }
  // The UI's own output of one frame, kept as plain arrays: the same triangles, textures and clips.
  s.list.Clear();
  s.events->DrawCanvases(s.list);
  const std::vector<Render::Vertex> vertices = s.list.vertices();
  const std::vector<int> indices = s.list.indices();
  const std::vector<Render::DrawCommand> commands = s.list.commands();
  std::vector<int> local;
  Render::DrawList raw;
  for (auto _ : state) {
    raw.Clear();
    for (const Render::DrawCommand& c : commands) {
      if (c.clipped)
        raw.PushClipRect({static_cast<float>(c.clip.x), static_cast<float>(c.clip.y), static_cast<float>(c.clip.w),
                          static_cast<float>(c.clip.h)});
      raw.AddTriangles(c.texture, {vertices.data() + c.firstVertex, static_cast<std::size_t>(c.vertexCount)},
                       {indices.data() + c.firstIndex, static_cast<std::size_t>(c.indexCount)});
      if (c.clipped) raw.PopClipRect();
    }
    s.device->Clear({0.5f, 0.7f, 0.9f, 1});
    s.device->Submit(raw);
    s.Finish();
  }
  state.counters["drawCalls"] = static_cast<double>(raw.commands().size());
}

} // namespace

BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIRawDraws)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIFrameWithoutRenderer)->Unit(benchmark::kMicrosecond);
BENCH_RATIO("ui_frame_vs_raw", "BM_UIFrame", "BM_UIRawDraws");

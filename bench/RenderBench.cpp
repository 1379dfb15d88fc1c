// Our renderer against SDL_RenderGeometry used by hand, drawing the same 5,000 rotated, blended, textured
// triangles at 1080 x 1920 on the same device (OpenGL on the offscreen driver where EGL exists), with the frame
// read back each time so the GPU work is really done. Ours goes through a camera, sorting, materials, sprites
// (4,000 triangles) and meshes (1,000).
#include "BenchReport.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessDriver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Engine;
using namespace Engine::Render;

namespace {

constexpr int Width = 1080, Height = 1920;
constexpr int Sprites = 2000; // two triangles each
constexpr int Fans = 100;     // ten triangles each
constexpr int FanSides = 10;
constexpr float PixelsPerUnit = Height / 10.0f; // camera size 5

// Positions count from the top left corner with y down. half is half a sprite's side, or a fan's
// radius. The raw benchmark ignores order and draws in list order.
struct Instance {
  float x, y, angle, half; // pixels, degrees, pixels
  int order;
};

// The same seed gives the same list. A braced list is evaluated left to right, so an instance
// draws x, y, angle, half and order in that sequence; swapping them changes the picture.
std::vector<Instance> MakeInstances(int count, std::uint64_t seed, float minHalf, float maxHalf) {
  Random r(seed);
  std::vector<Instance> out;
  for (int i = 0; i < count; ++i)
    out.push_back({r.Range(0.0f, float(Width)), r.Range(0.0f, float(Height)), r.Range(0.0f, 360.0f),
                   r.Range(minHalf, maxHalf), r.Range(0, 8)});
  return out;
}

TexturePtr Atlas() {
  std::vector<std::uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Rows follow one another at four bytes a pixel: x = 2, y = 1 starts at byte (64 + 2) * 4 =
      // 264. The largest gradient value is 63 * 4 = 252, which still fits a byte.
      std::uint8_t* p = &px[(y * 64 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 4);
      p[1] = static_cast<std::uint8_t>(y * 4);
      p[2] = 180;
      p[3] = 200; // blended
    }
  return Texture::FromPixels(64, 64, std::move(px), "bench-atlas");
}

const std::vector<Instance>& SpriteInstances() {
  // Built on the first call and kept, so both benchmarks draw the same instances and the timed
  // frames don't pay for making them.
  static const auto v = MakeInstances(Sprites, 11, 20, 60);
  return v;
}
const std::vector<Instance>& FanInstances() {
  static const auto v = MakeInstances(Fans, 12, 40, 90);
  return v;
}

void BM_RenderOurs(benchmark::State& state) {
  ApplicationOptions o = Testing::HeadlessDriver::DefaultOptions();
  o.screenWidth = Width;
  o.screenHeight = Height;
  Testing::HeadlessDriver driver(o);
  driver.RegisterScene("Bench", [](Scene&) {});
  driver.LoadScene("Bench");
  std::shared_ptr<RenderDevice> device = RenderDevice::CreateOffscreen(Width, Height);
  auto& render =
      static_cast<RenderSystem&>(driver.app().AddSystem(std::make_unique<RenderSystem>(driver.app(), device)));
  Scene& scene = driver.scene();
  GameObject& cam = scene.CreateObject("Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().orthographicSize = 5;

  TexturePtr atlas = Atlas();
  auto material = Material::Create("bench", atlas);
  // Moves the origin from the top left corner to the middle of the view and turns y upwards: pixel
  // (0, 0) becomes (-2.8125, 5) and pixel (1080, 1920) becomes (2.8125, -5).
  auto toWorld = [](float x, float y) {
    return Vec3((x - Width / 2.0f) / PixelsPerUnit, (Height / 2.0f - y) / PixelsPerUnit, 0);
  };
  for (const Instance& i : SpriteInstances()) {
    GameObject& go = scene.CreateObject("Sprite");
    go.transform().SetPosition(toWorld(i.x, i.y));
    go.transform().SetLocalRotationZ(i.angle);
    // A 64 px texture at this many pixels per unit covers 2 × half pixels on screen.
    auto& sr = go.AddComponent<SpriteRenderer>(Sprite::Create(atlas, 64.0f * PixelsPerUnit / (2 * i.half)));
    sr.sharedMaterial = material;
    sr.sortingOrder = i.order;
  }
  auto fan = std::make_shared<Mesh>("fan");
  fan->vertices.push_back({0, 0, 0});
  fan->uv.push_back({0.5f, 0.5f});
  // Runs to FanSides inclusive, so the first rim point comes again at the end. With the centre
  // that makes 12 vertices, and the last triangle {0, 10, 11} closes the circle without wrapping
  // an index.
  for (int k = 0; k <= FanSides; ++k) {
    const float a = k * 2 * Pi / FanSides;
    fan->vertices.push_back({std::cos(a), std::sin(a), 0});
    fan->uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
  }
  for (int k = 0; k < FanSides; ++k)
    fan->triangles.insert(fan->triangles.end(), {0, k + 1, k + 2});
  for (const Instance& i : FanInstances()) {
    GameObject& go = scene.CreateObject("Fan");
    go.transform().SetPosition(toWorld(i.x, i.y));
    go.transform().SetLocalRotationZ(i.angle);
    // The mesh has radius 1, so the scale is the radius in world units (half = 48 gives 0.25) and
    // the fans can share one mesh.
    go.transform().SetLocalScale({i.half / PixelsPerUnit, i.half / PixelsPerUnit, 1});
    go.AddComponent<MeshFilter>().sharedMesh = fan;
    auto& mr = go.AddComponent<MeshRenderer>();
    mr.sharedMaterial = material;
    mr.sortingOrder = i.order;
  }
  driver.Frames(1);
  Image frame;
  render.CaptureNow(frame); // warm-up: uploads and the renderer's first-use costs stay out of the timing
  for (auto _ : state) {
    render.CaptureNow(frame);
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  state.counters["triangles"] = render.lastFrame().triangles;
  state.counters["drawCalls"] = render.lastFrame().drawCalls;
  state.SetLabel(device->backendName());
}

void BM_RenderRawSdl(benchmark::State& state) {
  std::unique_ptr<RenderDevice> device = RenderDevice::CreateOffscreen(Width, Height);
  SDL_Renderer* r = device->sdlRenderer();
  TexturePtr atlas = Atlas();
  SDL_Texture* tex = device->Upload(*atlas, false);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  Image frame(Width, Height);
  // clear() keeps the capacity, so after the warm-up the timed frames refill both buffers without
  // allocating.
  auto drawFrame = [&] {
    vertices.clear();
    indices.clear();
    const SDL_Color white{255, 255, 255, 255};
    for (const Instance& i : SpriteInstances()) {
      // The angle is negated because y runs down here but up in our world. At 90 degrees and half
      // = 20, c = 0 and s = -20, so the top left corner lands 20 left and 20 below the centre: a
      // counter-clockwise turn, as in our renderer.
      const float c = std::cos(-i.angle * Deg2Rad) * i.half, s = std::sin(-i.angle * Deg2Rad) * i.half;
      const int base = static_cast<int>(vertices.size());
      const float cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1}, u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
      for (int k = 0; k < 4; ++k)
        vertices.push_back({{i.x + cx[k] * c - cy[k] * s, i.y + cx[k] * s + cy[k] * c}, white, {u[k], v[k]}});
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    for (const Instance& i : FanInstances()) {
      // Taken before the centre is pushed, so base is the centre's own index and the rim starts at
      // base + 1.
      const int base = static_cast<int>(vertices.size());
      vertices.push_back({{i.x, i.y}, white, {0.5f, 0.5f}});
      for (int k = 0; k <= FanSides; ++k) {
        const float a = k * 2 * Pi / FanSides + i.angle * Deg2Rad;
        vertices.push_back({{i.x + i.half * std::cos(a), i.y - i.half * std::sin(a)},
                            white,
                            {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)}});
      }
      for (int k = 0; k < FanSides; ++k)
        indices.insert(indices.end(), {base, base + k + 1, base + k + 2});
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderGeometry(r, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    // Must come before the present, after which SDL no longer guarantees what the back buffer
    // holds. The pitch is Width * 4 because RGBA32 takes four bytes a pixel.
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), Width * 4);
    SDL_RenderPresent(r);
    benchmark::DoNotOptimize(frame.rgba.data());
  };
  drawFrame(); // warm-up, as for ours
  for (auto _ : state)
    drawFrame();
  // The indices of the last frame are still here: (2000 * 6 + 100 * 30) / 3 = 5000.
  state.counters["triangles"] = static_cast<double>(indices.size() / 3);
  state.SetLabel(device->backendName());
}

} // namespace

BENCHMARK(BM_RenderOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderRawSdl)->Unit(benchmark::kMillisecond);
// Refers to the benchmarks by name in strings, so renaming a function means changing it here too.
BENCH_RATIO("render_vs_sdl", "BM_RenderOurs", "BM_RenderRawSdl");

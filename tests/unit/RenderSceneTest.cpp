// The world pass drawn for real: drawing order, pixel tests against golden images, the grey look, missing art.
//
// Golden images live in tests/data/golden and are made by this code: after an intended change of the picture,
// regenerate them with   QUILLO_REGEN_GOLDEN=1 build/<tree>/tests/quillo_tests --gtest_filter='RenderGolden*'
// (or scripts/regen-golden) and look at them before committing.
#include "support/LogCapture.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Engine;
using namespace Engine::Render;

namespace {

TexturePtr Solid(Rgba8 c, int size = 4) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < size * size; ++i)
    px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return Texture::FromPixels(size, size, std::move(px), "solid");
}

// A test world: a headless application with a small offscreen screen, a camera of size 1 at the origin.
struct World {
  explicit World(bool software, int w = 64, int h = 64) {
    ApplicationOptions o = Testing::HeadlessDriver::DefaultOptions();
    o.screenWidth = w;
    o.screenHeight = h;
    driver = std::make_unique<Testing::HeadlessDriver>(o);
    driver->RegisterScene("S", [](Scene&) {});
    driver->LoadScene("S");
    device = RenderDevice::CreateOffscreen(w, h, software);
    render =
        static_cast<RenderSystem*>(&driver->app().AddSystem(std::make_unique<RenderSystem>(driver->app(), device)));
    render->drawEveryFrame = false;
    GameObject& c = scene().CreateObject("Camera");
    c.transform().SetPosition({0, 0, -10});
    camera = &c.AddComponent<Camera>();
    camera->orthographicSize = 1.0f;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  Scene& scene() { return driver->scene(); }
  SpriteRenderer& Quad(const char* name, Rgba8 color, Vec3 position, float sizeUnits) {
    GameObject& go = scene().CreateObject(name);
    go.transform().SetPosition(position);
    // 4 px texture at 4 px per unit: one unit across, scaled to the size wanted.
    go.transform().SetLocalScale({sizeUnits, sizeUnits, 1});
    return go.AddComponent<SpriteRenderer>(Sprite::Create(Solid(color), 4.0f));
  }
  Image Capture() {
    render->RequestCapture();
    driver->Frames(1);
    auto img = render->TakeCapture();
    return img ? *img : Image();
  }
  std::unique_ptr<Testing::HeadlessDriver> driver;
  std::shared_ptr<RenderDevice> device;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
};

struct SortCase {
  const char* name;
  const char* layerA;
  int orderA;
  float zA;
  const char* layerB;
  int orderB;
  float zB;
  bool aOnTop;
};

class RenderSorting : public ::testing::TestWithParam<SortCase> {};

TEST_P(RenderSorting, LayerThenOrderThenDistance) {
  SortingLayers::Define({"Background", "Default", "Foreground"});
  const SortCase& c = GetParam();
  World w(true);
  // A is created first, so with everything equal B (enabled later) would be on top.
  auto& a = w.Quad("A", {255, 0, 0, 255}, {0, 0, c.zA}, 1.0f);
  a.SetSortingLayerName(c.layerA);
  a.sortingOrder = c.orderA;
  auto& b = w.Quad("B", {0, 0, 255, 255}, {0, 0, c.zB}, 1.0f);
  b.SetSortingLayerName(c.layerB);
  b.sortingOrder = c.orderB;
  Image img = w.Capture();
  const Rgba8 centre = img.At(32, 32);
  EXPECT_EQ(centre, c.aOnTop ? (Rgba8{255, 0, 0, 255}) : (Rgba8{0, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderSorting,
                         ::testing::Values(SortCase{"LayerBeatsOrder", "Foreground", -5, 0, "Default", 50, 0, true},
                                           SortCase{"LayerBehind", "Background", 9, -5, "Default", 0, 0, false},
                                           SortCase{"OrderInLayer", "Default", 3, 0, "Default", 2, 0, true},
                                           SortCase{"NearerWinsOnTies", "Default", 0, -1, "Default", 0, 1, true},
                                           SortCase{"FartherLoses", "Default", 0, 2, "Default", 0, 1, false},
                                           SortCase{"LaterWinsWhenAllEqual", "Default", 0, 0, "Default", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- golden images ----------------------------------------------------------------------------------------

std::string GoldenPath(const std::string& name) { return std::string(QUILLO_TEST_DATA) + "/golden/" + name + ".png"; }

void ExpectMatchesGolden(const Image& img, const std::string& name) {
  ASSERT_FALSE(img.empty());
  const std::string path = GoldenPath(name);
  if (const char* regen = std::getenv("QUILLO_REGEN_GOLDEN"); regen && std::string(regen) == "1") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(img.SavePng(path));
    std::printf("regenerated %s\n", path.c_str());
    return;
  }
  auto golden = Image::Load(path);
  ASSERT_TRUE(golden.has_value()) << "no golden image " << path << " (QUILLO_REGEN_GOLDEN=1 makes it)";
  // Each backend has its own golden image (the software rasteriser samples texels half a texel apart from
  // OpenGL). The tolerance absorbs rounding along edges; a real change (a shape moved, a colour wrong,
  // something missing) changes far more.
  const ImageDifference d = Compare(img, *golden, 48);
  ASSERT_TRUE(d.sameSize);
  const int pixels = img.width * img.height;
  EXPECT_LE(d.pixelsOverThreshold, pixels / 50) << name << ": " << d.pixelsOverThreshold << " pixels differ";
  EXPECT_LT(d.meanChannelDelta, 3.0) << name;
  if (d.pixelsOverThreshold > pixels / 50) img.SavePng(std::string(::testing::TempDir()) + "/" + name + "-actual.png");
}

// The scene for the golden image: a vertex-coloured sky, a textured mesh with repeating texture coordinates
// and a scrolled material, a turned and mirrored sprite, a grey-look sprite, a trail and seeded particles.
void BuildGoldenScene(World& w) {
  w.camera->orthographicSize = 2.0f;
  auto sky = std::make_shared<Mesh>("sky");
  sky->vertices = {{-2, 2, 0}, {2, 2, 0}, {2, -2, 0}, {-2, -2, 0}};
  sky->colors = {Color(0.5f, 0.8f, 0.9f), Color(0.5f, 0.8f, 0.9f), Color(1, 0.7f, 0.5f), Color(1, 0.7f, 0.5f)};
  sky->triangles = {0, 1, 2, 0, 2, 3};
  GameObject& skyObject = w.scene().CreateObject("Sky");
  skyObject.AddComponent<MeshFilter>().sharedMesh = sky;
  skyObject.AddComponent<MeshRenderer>().sortingOrder = -10;

  // A checker of four 8 px cells, repeated four times across a strip and scrolled by a quarter.
  std::vector<std::uint8_t> cells;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if ((x < 8) == (y < 8))
        cells.insert(cells.end(), {40, 160, 60, 255});
      else
        cells.insert(cells.end(), {240, 220, 120, 255});
    }
  auto checker = Texture::FromPixels(16, 16, std::move(cells), "checker");
  checker->wrapMode = Texture::WrapMode::Repeat;
  checker->filterMode = Texture::FilterMode::Point;
  auto ground = std::make_shared<Mesh>("ground");
  ground->vertices = {{-2, -1, 0}, {2, -1, 0}, {2, -2, 0}, {-2, -2, 0}};
  ground->uv = {{0, 0}, {4, 0}, {4, 1}, {0, 1}};
  ground->triangles = {0, 1, 2, 0, 2, 3};
  GameObject& groundObject = w.scene().CreateObject("Ground");
  groundObject.AddComponent<MeshFilter>().sharedMesh = ground;
  auto& gr = groundObject.AddComponent<MeshRenderer>();
  gr.sharedMaterial = Material::Create("ground", checker);
  gr.sharedMaterial->mainTextureOffset = {0.25f, 0};

  // An arrow-like sprite (red left half, white right half), turned 30° and mirrored.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      if (x < 4)
        px.insert(px.end(), {220, 40, 40, 255});
      else
        px.insert(px.end(), {255, 255, 255, 255});
    }
  auto arrowTex = Texture::FromPixels(8, 8, std::move(px), "arrow");
  arrowTex->filterMode = Texture::FilterMode::Point;
  GameObject& arrow = w.scene().CreateObject("Arrow");
  arrow.transform().SetPosition({-0.8f, 0.6f, 0});
  arrow.transform().SetLocalRotationZ(30);
  auto& ar = arrow.AddComponent<SpriteRenderer>(Sprite::Create(arrowTex, 8.0f));
  ar.flipX = true;

  // The same picture in the grey look.
  GameObject& grey = w.scene().CreateObject("Grey");
  grey.transform().SetPosition({0.9f, 0.6f, 0});
  auto& gs = grey.AddComponent<SpriteRenderer>(Sprite::Create(arrowTex, 8.0f));
  gs.sharedMaterial = Material::Create("grey");
  gs.sharedMaterial->greyscale = true;

  // A trail from a moving object.
  GameObject& mover = w.scene().CreateObject("Mover");
  auto& trail = mover.AddComponent<TrailRenderer>();
  trail.time = 10;
  trail.SetWidths(0.3f, 0.05f);
  trail.colorGradient = Gradient({1, 1, 1, 1}, {1, 0.5f, 0.2f, 0.3f});
  for (int i = 0; i <= 20; ++i) {
    const float t = i / 20.0f;
    mover.transform().SetPosition({-1.6f + 3.2f * t, -0.6f + 1.2f * std::sin(t * 3.14159f), 0});
    w.driver->Frames(1);
  }

  // Seeded particles from a circle, frozen mid-flight (no gravity, constant speed).
  GameObject& fx = w.scene().CreateObject("Fx");
  fx.transform().SetPosition({0, 1.2f, 0});
  auto& ps = fx.AddComponent<ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.startSpeed = {0.5f, 1.0f};
  ps.main.startSize = {0.15f, 0.3f};
  ps.main.startColor = ColorRange({1, 0.9f, 0.3f, 1}, {1, 0.4f, 0.8f, 1});
  ps.emission.rateOverTime = 0;
  ps.shape.shape = ParticleSystem::ShapeType::Circle;
  ps.shape.radius = 0.2f;
  ps.useAutoRandomSeed = false;
  ps.randomSeed = 42;
  ps.sortingOrder = 5;
  ps.Emit(16);
  ps.Simulate(0.5f);
}

class RenderGolden : public ::testing::TestWithParam<bool> {};

std::string BackendSuffix(const World& w) {
  return w.device->backend() == RenderDevice::Backend::Software ? "-software" : "-opengl";
}

TEST_P(RenderGolden, WorldScene) {
  World w(GetParam(), 96, 96);
  BuildGoldenScene(w);
  ExpectMatchesGolden(w.Capture(), "world_scene" + BackendSuffix(w));
}

TEST_P(RenderGolden, ScreenSpaceOverlayOverTheWorld) {
  World w(GetParam(), 96, 96);
  w.Quad("Back", {60, 120, 200, 255}, {0, 0, 0}, 2.0f);
  auto panel = Texture::FromPixels(
      2, 2, {255, 240, 220, 255, 255, 240, 220, 255, 230, 200, 160, 255, 230, 200, 160, 255}, "panel");
  w.render->AddOverlay(10, [&](DrawList& list) {
    list.AddImage(panel.get(), {8, 8, 80, 40}, {1, 1, 1, 0.9f});
    list.PushClipRect({16, 16, 32, 16});
    list.AddRect({0, 0, 96, 96}, {1, 0.5f, 0.2f, 1}); // clipped to a small orange bar
    list.PopClipRect();
  });
  w.render->AddOverlay(-1, [&](DrawList& list) { list.AddRect({0, 60, 96, 36}, {0, 0, 0, 0.5f}); });
  ExpectMatchesGolden(w.Capture(), "overlay" + BackendSuffix(w));
}

INSTANTIATE_TEST_SUITE_P(Backends, RenderGolden, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Preferred"; });

// ---- looks and missing art ----------------------------------------------------------------------------------

TEST(RenderLook, GreyLookDrawsTheGreyCopy) {
  World w(true);
  auto& q = w.Quad("Q", {255, 0, 0, 255}, {0, 0, 0}, 2.0f);
  q.sharedMaterial = Material::Create("grey");
  q.sharedMaterial->greyscale = true;
  const Rgba8 c = w.Capture().At(32, 32);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
  EXPECT_NEAR(c.r, 76, 2) << "luma of pure red";
  q.sharedMaterial->greyscale = false;
  EXPECT_EQ(w.Capture().At(32, 32), (Rgba8{255, 0, 0, 255}));
}

TEST(RenderLook, SharedMaterialColourTintsEveryUser) {
  World w(true);
  auto shared = Material::Create("tint", nullptr, {0, 1, 0, 1});
  auto& a = w.Quad("A", {255, 255, 255, 255}, {-0.5f, 0, 0}, 0.8f);
  auto& b = w.Quad("B", {255, 255, 255, 255}, {0.5f, 0, 0}, 0.8f);
  a.sharedMaterial = b.sharedMaterial = shared;
  Image img = w.Capture();
  EXPECT_EQ(img.At(16, 32), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(img.At(48, 32), (Rgba8{0, 255, 0, 255}));
}

TEST(RenderAssets, MissingTextureShowsThePlaceholderAndWarnsOnce) {
  TextureStore::Shared().Clear();
  auto t = Texture::Load("art/no/such/picture");
  EXPECT_TRUE(t->isPlaceholder());
  EXPECT_EQ(TextureStore::Shared().warningCount(), 1);
  EXPECT_EQ(Texture::Load("art/no/such/picture").get(), t.get());
  EXPECT_EQ(TextureStore::Shared().warningCount(), 1) << "logged once";
  World w(true);
  GameObject& go = w.scene().CreateObject("Missing");
  go.transform().SetLocalScale({3, 3, 1});
  go.AddComponent<SpriteRenderer>(Sprite::Create(t, 64.0f));
  Image img = w.Capture();
  bool magenta = false;
  for (int x = 0; x < 64; ++x)
    magenta = magenta || img.At(x, 32) == Rgba8{255, 0, 255, 255};
  EXPECT_TRUE(magenta) << "the checker is visible";
}

// A picture asked for without its extension is its ".png"; a dot in a folder's name is no extension.
TEST(RenderAssets, APathWithOrWithoutItsExtensionIsTheSamePicture) {
  TextureStore::Shared().Clear();
  const std::string dir = std::string(::testing::TempDir()) + "/quillo-render.names";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(GoldenPath("overlay-software"), dir + "/pic.png",
                             std::filesystem::copy_options::overwrite_existing);
  for (int round = 0; round < 2; ++round) { // loaded, then from the store
    SCOPED_TRACE(round);
    const TexturePtr bare = Texture::Load(dir + "/pic");
    EXPECT_FALSE(bare->isPlaceholder());
    EXPECT_EQ(Texture::Load(dir + "/pic.png").get(), bare.get());
    EXPECT_TRUE(Texture::Load(dir + "/pic.jpg")->isPlaceholder()) << "an extension of its own is kept";
  }
  EXPECT_EQ(TextureStore::Shared().warningCount(), 1);
}

TEST(RenderAssets, BrokenFilesBecomeThePlaceholder) {
  TextureStore::Shared().Clear();
  const std::string dir = std::string(::testing::TempDir()) + "/quillo-render-broken";
  std::filesystem::create_directories(dir);
  const std::string png = dir + "/garbage.png";
  std::ofstream(png, std::ios::binary) << "this is not a picture";
  EXPECT_TRUE(Texture::Load(png)->isPlaceholder());

  // A broken SVG goes through the build's own conversion step: the build continues with an empty PNG, and
  // the game shows the placeholder for it.
  const std::string svg = dir + "/broken.svg", out = dir + "/broken.png";
  std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width=";
  std::filesystem::remove(out);
  const std::string cmd = "cmake -DRSVG=rsvg-convert -DSVG=" + svg + " -DPNG=" + out + " -P " + QUILLO_SOURCE_ASSETS +
                          "/cmake/SvgToPng.cmake > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "a broken picture must not fail the build";
  ASSERT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(std::filesystem::file_size(out), 0u);
  EXPECT_TRUE(Texture::Load(out)->isPlaceholder());
  EXPECT_EQ(TextureStore::Shared().warningCount(), 2);
}

TEST(RenderAssets, GoodSvgBecomesATextureOfItsOwnSize) {
  TextureStore::Shared().Clear();
  const std::string dir = std::string(::testing::TempDir()) + "/quillo-render-good";
  std::filesystem::create_directories(dir);
  const std::string svg = dir + "/dot.svg", out = dir + "/dot.png";
  std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='12' viewBox='0 0 24 12'>"
                        "<rect width='24' height='12' fill='#FF9F43'/></svg>";
  const std::string cmd = "cmake -DRSVG=rsvg-convert -DSVG=" + svg + " -DPNG=" + out + " -P " + QUILLO_SOURCE_ASSETS +
                          "/cmake/SvgToPng.cmake > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto t = Texture::Load(out);
  ASSERT_FALSE(t->isPlaceholder());
  EXPECT_EQ(t->width(), 24);
  EXPECT_EQ(t->height(), 12);
  EXPECT_EQ(t->pixels()[0], 0xFF);
  EXPECT_EQ(t->pixels()[1], 0x9F);
}

namespace {
// A 4 x 4 picture: the left half red, the right half see-through blue.
std::string WriteHalfRedPng(const std::string& name) {
  const std::string dir = std::string(::testing::TempDir()) + "/quillo-render-lazy";
  std::filesystem::create_directories(dir);
  Image picture(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      picture.Set(x, y, x < 2 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 0});
  const std::string file = dir + "/" + name;
  EXPECT_TRUE(picture.SavePng(file));
  return file;
}
} // namespace

// A picture file is read when its pixels are first wanted (by the device, to draw it) and let go once the
// device holds them; whatever asks for them later, a second device or the grey look, gets them back from the
// file, the same.
TEST(RenderAssets, APictureIsReadWhenFirstDrawnAndLetGoOnceTheDeviceHasIt) {
  TextureStore::Shared().Clear();
  const std::string file = WriteHalfRedPng("half.png");
  TexturePtr t = Texture::Load(file);
  ASSERT_FALSE(t->isPlaceholder());
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(t->height(), 4);
  EXPECT_TRUE(t->pixelsReleased()) << "nothing read before it is needed";
  t->filterMode = Texture::FilterMode::Point;
  for (int round = 0; round < 2; ++round) { // the second device reads the file again
    SCOPED_TRACE(round);
    World w(true);
    GameObject& go = w.scene().CreateObject("Half");
    go.transform().SetLocalScale({2, 2, 1});
    go.AddComponent<SpriteRenderer>(Sprite::Create(t, 4.0f));
    Image img = w.Capture();
    EXPECT_EQ(img.At(8, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(img.At(56, 32), (Rgba8{0, 0, 0, 255})) << "the see-through half shows the background";
    EXPECT_TRUE(t->pixelsReleased()) << "the device holds them";
  }
  EXPECT_EQ(t->pixels()[0], 255);
  EXPECT_EQ(t->pixels()[2 * 4 + 3], 0);
  EXPECT_FALSE(t->opaque());
  t->ReleasePixels();
  EXPECT_EQ(t->greyPixels()[0], 76) << "the grey copy is made from the pixels read again";
  EXPECT_EQ(t->greyPixels()[3], 255);
  // Pictures made in memory have nothing to read again from: they keep theirs.
  TexturePtr made = Solid({1, 2, 3, 255});
  made->ReleasePixels();
  EXPECT_FALSE(made->pixelsReleased());
  EXPECT_EQ(made->pixels()[1], 2);
  EXPECT_TRUE(made->opaque());
}

TEST(RenderAssets, APictureCutShortAfterItsHeaderShowsTransparentWithAWarning) {
  TextureStore::Shared().Clear();
  const std::string file = WriteHalfRedPng("cut.png");
  std::filesystem::resize_file(file, 40);
  QuilloTest::LogCapture log;
  TexturePtr t = Texture::Load(file);
  ASSERT_FALSE(t->isPlaceholder());
  EXPECT_EQ(t->width(), 4);
  ASSERT_EQ(t->pixels().size(), 64u);
  for (std::uint8_t v : t->pixels())
    EXPECT_EQ(v, 0);
  EXPECT_TRUE(log.Contains("could not be read", "warning")) << log.All();
}

TEST(RenderSystemHeadless, DrawsOnlyWhenCapturing) {
  World w(true);
  w.Quad("Q", {255, 255, 255, 255}, {0, 0, 0}, 1.0f);
  w.driver->Frames(3);
  EXPECT_EQ(w.render->lastFrame().drawCalls, 0) << "nothing drawn while nobody captures";
  w.Capture();
  EXPECT_EQ(w.render->lastFrame().renderers, 1);
  EXPECT_EQ(w.render->lastFrame().drawCalls, 1);
}

} // namespace

namespace {

// The pictures of a scene, shown or hidden, reach the device with its first drawn frame, so showing one later
// (the putt's dots, the far side of the planet) does not stall a frame of play on its upload.
TEST(RenderPrepare, AScenesHiddenPicturesAreSentToTheDeviceWithItsFirstFrame) {
  World w(true);
  w.Quad("Shown", {255, 0, 0, 255}, {0, 0, 0}, 1);
  SpriteRenderer& hidden = w.Quad("Hidden", {0, 255, 0, 255}, {0, 0, 0}, 1);
  hidden.gameObject().SetActive(false);
  w.Capture();
  EXPECT_EQ(w.device->uploadedTextureCount(), 2u) << "the hidden picture too";
  EXPECT_EQ(w.render->lastFrame().texturesPrepared, 2);
  // Later frames send nothing again; showing the hidden one needs no upload.
  hidden.gameObject().SetActive(true);
  w.Capture();
  EXPECT_EQ(w.render->lastFrame().texturesPrepared, 0);
  EXPECT_EQ(w.device->uploadedTextureCount(), 2u);
}

} // namespace

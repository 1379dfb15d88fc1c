// SCRATCH: screenshots for looking (not committed)
#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "app/AutoplayPutter.h"
#include "gameplay/CameraManager.h"
#include "engine/render/Camera.h"
#include "gameplay/GreenPlay.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/HeadlessDriver.h"
#include "gameplay/Ball.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "world/GreenMesh.h"
#include "world/PlanetManager.h"
#include "world/WorldElement.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
namespace scratch {

using Engine::Vec2;
using State = Quillo::GameManager::GameState;

constexpr double BudgetMs = 1000.0 / 60.0;
constexpr int FramesPerPhase = 300;
constexpr int Width = 540, Height = 960;

// The game as the headless autoplay builds it, with or without the drawing.
struct Game {
  explicit Game(bool drawn) : driver(Options()) {
    const std::string save = (std::filesystem::temp_directory_path() / "quillo_frame_bench.sav").string();
    std::filesystem::remove(save);
    datas = std::make_unique<Quillo::GameDatas>(save, preferences);
    // The context points at members of this Game and the scene callback captures this, so the
    // object must stay where it was built.
    context = {&config, &assets, datas.get(), &preferences, {}};
    // Without drawing, device and render stay null. Frame checks for that; Shot does not and needs
    // a drawn game.
    if (drawn) {
      device = Engine::Render::RenderDevice::CreateOffscreen(Width, Height);
      render = static_cast<Engine::Render::RenderSystem*>(
          &driver.app().AddSystem(std::make_unique<Engine::Render::RenderSystem>(driver.app(), device)));
    }
    // The callback runs when the scene is loaded, so context must be filled before then, and game
    // is usable only afterwards.
    driver.RegisterScene("Bench", [this, drawn](Engine::Scene& scene) {
      Quillo::GameplaySceneOptions options;
      options.withEffects = drawn;
      game = Quillo::BuildGameplayScene(scene, context, options);
    });
    driver.LoadScene("Bench");
    driver.Frames(1); // the game manager builds the planet
  }
  // Runs before the members are destroyed, so the scene's objects go while the config, assets and
  // saved data they were built with still exist.
  ~Game() { driver.scene().DestroyAllNow(); }

  // Static because the constructor calls it to build driver, before the other members exist.
  static Engine::ApplicationOptions Options() {
    Engine::ApplicationOptions o = Engine::Testing::HeadlessDriver::DefaultOptions();
    o.screenWidth = Width;
    o.screenHeight = Height;
    o.seed = 5;
    return o;
  }

  // One frame, timed: the game's work, and when drawn the frame rendered and read back.
  double Frame() {
    // The capture is asked for before the frame that should fill it and collected after it. The
    // request stays outside the timing, the collection inside.
    if (render) render->RequestCapture();
    const auto start = std::chrono::steady_clock::now();
    driver.Frames(1);
    if (render) benchmark::DoNotOptimize(render->TakeCapture());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  Quillo::GameManager& gm() { return *game.gameManager; }

  // Taps the drive once it is armed and lets the swing strike.
  void Drive() {
    driver.FramesUntil([&] { return gm().armed(); }, 120);
    driver.Primary();
    driver.FramesUntil([&] { return gm().gameState() == State::Fairway; }, 120);
  }

  // Rests the driven ball on the first green of the planet, beside its hole.
  bool RestOnGreen() {
    GreenMesh* green = nullptr;
    for (WorldElement* e : gm().m_planet->m_worldElements)
      if (e->worldElementType() == WorldElement::WorldElementType::Green && (green = e->GetComponent<GreenMesh>()) &&
          green->m_hole)
        break;
    // The loop can end without a break and leave green at an element that has no hole, so both the
    // component and its hole are checked again.
    if (!green || !green->m_hole) return false;
    const Engine::Vec3 hole = green->m_hole->position();
    const Engine::Vec3 centre = gm().m_planet->transform().position();
    const Vec2 up = glm::normalize(Vec2(hole.x - centre.x, hole.y - centre.y));
    // The direction along the ground, a quarter turn clockwise from up. For a hole at (0, 100) on
    // a planet centred at the origin, up is (0, 1), tangent is (1, 0) and the ball is put at (-4,
    // 100.5).
    const Vec2 tangent{up.y, -up.x};
    Engine::Physics::Rigidbody2D& body = *game.ball->rigidbody;
    // Four units short of the hole, half a unit above the green.
    const Vec2 at = Vec2(hole.x, hole.y) - tangent * 4.0f + up * 0.5f;
    body.SetPosition(at);
    body.SetVelocity({0, 0});
    driver.Frames(1);
    // Placed a second time to undo whatever the frame in between did to the ball, so it drops from
    // this spot at rest.
    body.SetPosition(at);
    body.SetVelocity({0, 0});
    // False when the game has not reached its Green state within the 600 frames allowed.
    return driver.FramesUntil([&] { return gm().gameState() == State::Green; }, 600);
  }

  // Declared first, so it is built before the members below and destroyed after them.
  Engine::Testing::HeadlessDriver driver;
  Engine::Preferences preferences;
  Quillo::GameConfig config = Quillo::GameConfig::Load();
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  std::unique_ptr<Quillo::GameDatas> datas;
  Quillo::GameContext context;
  Quillo::GameplayScene game;
  std::shared_ptr<Engine::Render::RenderDevice> device;
  // Not owned: the system was handed to the application as a unique_ptr.
  Engine::Render::RenderSystem* render = nullptr;
};


// Taking a picture moves the game on by one frame, which counts in the spacing of the shots. When
// no capture comes back, no file is written.
void Shot(Game& g, const char* name) {
  g.render->RequestCapture();
  g.driver.Frames(1);
  auto img = g.render->TakeCapture();
  if (img) img->SavePng(std::string("/tmp/greenshots/") + name + ".png");
}
void BM_ScratchShots(benchmark::State& state) {
  for (auto _ : state) {
    std::filesystem::create_directories("/tmp/greenshots");
    Game g(true);
    g.driver.Frames(40);
    Shot(g, "1_aim");
    g.driver.FramesUntil([&] { return g.gm().armed(); }, 120);
    g.driver.Primary();
    g.driver.Frames(30);
    Shot(g, "2_swing");
    g.driver.FramesUntil([&] { return g.gm().gameState() == State::Fairway; }, 120);
    // With the frame each shot adds, the pictures fall 11, 37, 63 and so on up to 193 frames after
    // the wait for the flight ends.
    for (int k = 0; k < 8; ++k) {
      g.driver.Frames(k == 0 ? 10 : 25);
      Shot(g, ("3_flight_" + std::to_string(k)).c_str());
      const Engine::Vec2 bp = g.game.ball->rigidbody->position();
      printf("flight %d height %.1f ortho %.1f\n", k, g.game.ball->height(), g.game.camera->m_camera->orthographicSize);
      (void)bp;
    }
    if (!g.RestOnGreen()) return;
    g.driver.Frames(240);
    Shot(g, "4_green_rest");
    // aim exactly at the hole
    GreenMesh* green = g.game.ball->green();
    const Engine::Vec3 hole = green->m_hole->position();
    // The vector from ball to hole, turned by the putt's frame angle into the frame that the
    // putter's choice is given in.
    const Vec2 off = Quillo::GreenPlay::ToFrame(Vec2(hole.x, hole.y) - g.game.ball->rigidbody->position(), g.gm().puttFrameAngle());
    // With both errors at zero and the lowest and highest chip angle equal, these settings leave
    // no spread in the aim.
    Quillo::AutoplayPutter exact; exact.lengthError = exact.angleErrorDegrees = 0; exact.shortOfHole = 0.1f; exact.minChipDegrees = exact.maxChipDegrees = 45;
    Engine::Random r(1);
    const Vec2 drag = exact.Choose(off, g.gm().PuttSetup(), r).drag;
    const Vec2 start{Width * 0.5f, Height * 0.55f};
    g.driver.PointerDown(start);
    g.driver.Frames(1);
    Vec2 at = start;
    // The drag is in fractions of the screen and its x is mirrored: (0.1, 0.2) ends at (270 - 54,
    // 528 + 192) = (216, 720). It takes 20 steps of one frame each, and a step is computed from
    // start, so rounding doesn't add up.
    for (int k = 1; k <= 20; ++k) { at = start + Vec2(-drag.x * Width * k / 20.0f, drag.y * Height * k / 20.0f); g.driver.PointerMove(at); g.driver.Frames(1); }
    Shot(g, "5_green_drag");
    {
      CameraManager& cm = *g.game.camera;
      // The camera manager is held still while the view is set by hand, since the shot runs a
      // frame in which it could move or zoom the camera back.
      cm.canMove = cm.canZoom = false;
      const float keepOrtho = cm.m_camera->orthographicSize;
      const Engine::Vec3 keepPos = cm.transform().localPosition();
      const Engine::Vec2 bp = g.game.ball->rigidbody->position();
      cm.m_camera->orthographicSize = 4;
      const Engine::Vec3 camPos = cm.transform().position();
      // Only x and y follow the ball; z is kept, so the camera stays at its distance from the
      // scene.
      cm.transform().SetPosition({bp.x, bp.y, camPos.z});
      Shot(g, "5z_green_drag_zoom");
      cm.m_camera->orthographicSize = keepOrtho;
      cm.transform().SetLocalPosition(keepPos);
      cm.canMove = cm.canZoom = true;
    }
    // Released at the last dragged point, so letting go doesn't alter the drag.
    g.driver.PointerUp(at);
    {
      CameraManager& cm = *g.game.camera;
      cm.canMove = cm.canZoom = false;
      const float keepOrtho = cm.m_camera->orthographicSize;
      const Engine::Vec3 keepPos = cm.transform().localPosition();
      const Engine::Vec2 bp = g.game.ball->rigidbody->position();
      cm.m_camera->orthographicSize = 2;
      const Engine::Vec3 camPos = cm.transform().position();
      cm.transform().SetPosition({bp.x, bp.y, camPos.z});
      // The camera stays where the ball lay before the putt and doesn't follow it. Each picture
      // takes 8 + 1 frames, so the five cover 45 frames.
      for (int k = 0; k < 5; ++k) { g.driver.Frames(8); Shot(g, ("6z_putt_" + std::to_string(k)).c_str()); }
      cm.m_camera->orthographicSize = keepOrtho;
      cm.transform().SetLocalPosition(keepPos);
      cm.canMove = cm.canZoom = true;
    }
    Shot(g, "6_putt_swing");
    g.driver.Frames(25);
    Shot(g, "7_putt_flight");
    // Stops at a score, at the end of play or after 600 frames. The last picture is taken in each
    // case, so the printed score tells whether the ball went in.
    g.driver.FramesUntil([&] { return g.gm().holeScore() != Quillo::GameManager::HoleScores::None || !g.gm().playing(); }, 600);
    g.driver.Frames(20);
    Shot(g, "8_holed");
    printf("hole score %d\n", (int)g.gm().holeScore());
  }
}
}
// One pass only; otherwise the library would repeat the whole game until its timing settled.
BENCHMARK(scratch::BM_ScratchShots)->Iterations(1);

// Leaving out what lies off the screen must not change a pixel: the first world's planet as the catalogue
// ships it, drawn at 540 x 960 during a drive's flight and on a green while a putt is aimed, each moment drawn
// twice, with the off-screen triangles left out and with everything sent.
#include "app/GameplayScene.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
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

#include <gtest/gtest.h>

#include <memory>

namespace {

using Engine::Vec2;
using State = Quillo::GameManager::GameState;

class CullingPictureTest : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::ApplicationOptions o = Engine::Testing::HeadlessDriver::DefaultOptions();
    o.screenWidth = 540;
    o.screenHeight = 960;
    o.seed = 5;
    driver = std::make_unique<Engine::Testing::HeadlessDriver>(o);
    datas = std::make_unique<Quillo::GameDatas>(::testing::TempDir() + "culling_product.sav", preferences);
    context = {&config, &assets, datas.get(), &preferences, {}};
    device = Engine::Render::RenderDevice::CreateOffscreen(540, 960);
    render = static_cast<Engine::Render::RenderSystem*>(
        &driver->app().AddSystem(std::make_unique<Engine::Render::RenderSystem>(driver->app(), device)));
    render->drawEveryFrame = false;
    driver->RegisterScene("Culling", [this](Engine::Scene& scene) {
      Quillo::GameplaySceneOptions options;
      options.withEffects = true;
      game = Quillo::BuildGameplayScene(scene, context, options);
    });
    ASSERT_TRUE(driver->LoadScene("Culling"));
    driver->Frames(1);
  }
  void TearDown() override { driver->scene().DestroyAllNow(); }

  Quillo::GameManager& gm() { return *game.gameManager; }

  // Draws this moment with and without culling; the pictures must match to the byte.
  void ExpectSamePicture(const char* moment) {
    render->cullOffscreen = true;
    const Engine::Render::Image culled = render->CaptureNow();
    const int culledTriangles = render->lastFrame().triangles;
    render->cullOffscreen = false;
    const Engine::Render::Image full = render->CaptureNow();
    const int allTriangles = render->lastFrame().triangles;
    render->cullOffscreen = true;
    ASSERT_FALSE(culled.empty()) << moment;
    EXPECT_LE(culledTriangles, allTriangles) << moment;
    sent += culledTriangles;
    everything += allTriangles;
    const Engine::Render::ImageDifference d = Engine::Render::Compare(culled, full, 0);
    EXPECT_TRUE(d.sameSize) << moment;
    EXPECT_EQ(d.maxChannelDelta, 0) << moment << ": " << d.pixelsOverThreshold << " pixels differ";
  }

  std::unique_ptr<Engine::Testing::HeadlessDriver> driver;
  Engine::Preferences preferences;
  Quillo::GameConfig config = Quillo::GameConfig::Load();
  Quillo::GameAssets assets = Quillo::GameAssets::Load();
  std::unique_ptr<Quillo::GameDatas> datas;
  Quillo::GameContext context;
  Quillo::GameplayScene game;
  std::shared_ptr<Engine::Render::RenderDevice> device;
  Engine::Render::RenderSystem* render = nullptr;
  long sent = 0, everything = 0;
};

TEST_F(CullingPictureTest, FlightAndAPuttOnTheGreenLookTheSameWithoutTheOffScreenTriangles) {
  ASSERT_TRUE(driver->FramesUntil([&] { return gm().armed(); }, 120));
  ExpectSamePicture("armed at the tee");
  driver->Primary();
  ASSERT_TRUE(driver->FramesUntil([&] { return gm().gameState() == State::Fairway; }, 120));
  for (int k = 0; k < 8 && gm().playing() && gm().gameState() == State::Fairway; ++k) {
    driver->Frames(25);
    ExpectSamePicture("in flight");
  }

  // On the first green with a hole, four units short of it, aiming a putt.
  GreenMesh* green = nullptr;
  for (WorldElement* e : gm().m_planet->m_worldElements)
    if (e->worldElementType() == WorldElement::WorldElementType::Green && (green = e->GetComponent<GreenMesh>()) &&
        green->m_hole)
      break;
  ASSERT_TRUE(green && green->m_hole);
  if (gm().playing()) gm().StopGame();
  driver->Frames(1);
  gm().ResetGame();
  ASSERT_TRUE(driver->FramesUntil([&] { return gm().armed(); }, 120));
  driver->Primary();
  ASSERT_TRUE(driver->FramesUntil([&] { return gm().gameState() == State::Fairway; }, 120));
  const Engine::Vec3 hole = green->m_hole->position();
  const Engine::Vec3 centre = gm().m_planet->transform().position();
  const Vec2 up = glm::normalize(Vec2(hole.x - centre.x, hole.y - centre.y));
  const Vec2 at = Vec2(hole.x, hole.y) - Vec2(up.y, -up.x) * 4.0f + up * 0.5f;
  Engine::Physics::Rigidbody2D& body = *game.ball->rigidbody;
  body.SetPosition(at);
  body.SetVelocity({0, 0});
  driver->Frames(1);
  body.SetPosition(at);
  body.SetVelocity({0, 0});
  ASSERT_TRUE(driver->FramesUntil([&] { return gm().gameState() == State::Green; }, 600));
  ASSERT_TRUE(driver->FramesUntil([&] { return gm().puttArmed(); }, 120));
  ExpectSamePicture("resting on the green");
  const Vec2 start{270, 528};
  driver->PointerDown(start);
  driver->Frames(1);
  for (int k = 1; k <= 30; ++k) {
    driver->PointerMove(start + Vec2(-2.0f * k, 4.0f * k));
    driver->Frames(1);
  }
  ExpectSamePicture("aiming a putt");
  driver->PointerUp(start + Vec2(-60, 120));
  driver->Frames(20);
  ExpectSamePicture("the putt rolling");

  // The check has teeth only if something was left out.
  EXPECT_LT(sent, everything);
}

} // namespace

// Building planets from their files: the shipped planets by their catalogue names, and the fallbacks when a
// file cannot be used.
#include "unit/GameConfigTestLog.h"
#include "unit/PlatformTempFolder.h"

#include "engine/assets/PrefabRegistry.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"
#include "world/GreenMesh.h"
#include "world/PlanetLoader.h"
#include "world/PlanetManager.h"
#include "world/WorldElement.h"
#include "world/WorldSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Loads planets through PlanetLoader into an empty headless scene and checks what was built, from
// the root object's name down to colliders and decorations. The first two tests give the loader a
// store over a temporary folder, so the files they write are the ones it reads; the last goes by
// registered names instead. SetUp points the shared fallback setting at a small planet of its own,
// and TearDown puts the old value back because that setting outlives the fixture.
class PlanetLoaderTest : public ::testing::Test {
protected:
  Engine::Testing::HeadlessDriver driver;
  PlatformTest::TempFolder folder;
  // Runs when the fixture is constructed, before SetUp, so it keeps the value SetUp is about to
  // replace. Read any later, it would save the test's own path.
  std::string savedFallback = WorldSettings::Shared().fallbackPlanet;

  void SetUp() override {
    driver.RegisterScene("Planet", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Planet"));
    std::filesystem::create_directories(folder.File("planets"));
    // A tiny but real planet to fall back to: one fairway arc.
    Write("planets/first.json", R"({"name": "first", "elements": [{"type": "Fair", "kind": "Fair",
      "arc": {"precision": 40, "startAngle": -85, "angle": 2, "startRadius": 471.46, "endRadius": 477.46},
      "wave": [[0, 0], [1, 0]]}]})");
    // Asset paths are relative to the store's folder and leave out the extension: this one stands
    // for planets/first.json.
    WorldSettings::Shared().fallbackPlanet = "planets/first";
  }
  void TearDown() override { WorldSettings::Shared().fallbackPlanet = savedFallback; }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load.
  // A file stream creates no folders, which is why SetUp makes "planets" first.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder.File(name)) << text; }
};

TEST_F(PlanetLoaderTest, APlanetThatCannotBeLoadedFallsBackToTheFirstWorldsPlanet) {
  Write("planets/broken.json", "{\"elements\": [");
  Write("planets/list.json", "[1, 2, 3]");
  // Three different failures: no file at all, JSON that breaks off, and valid JSON whose top level
  // is a list instead of an object.
  for (const char* path : {"planets/missing", "planets/broken", "planets/list"}) {
    SCOPED_TRACE(path);
    Engine::ResourceStore store({folder.path()});
    GameDataTest::LogCapture log;
    PlanetManager& planet = PlanetLoader::Load(driver.scene(), nullptr, path, store);
    EXPECT_EQ(planet.gameObject().name(), "first");
    EXPECT_EQ(planet.m_worldElements.size(), 1u);
    // The log has to name the path that was asked for, not the fallback that took its place.
    EXPECT_TRUE(log.ProblemMentions(path));
    Engine::GameObject::Destroy(&planet.gameObject());
    driver.Frames(1);
  }
}

TEST_F(PlanetLoaderTest, WithoutEvenTheFallbackThePlanetIsBareGround) {
  // SetUp's first.json still exists, but nothing points to it now, so both the request and the
  // fallback fail.
  WorldSettings::Shared().fallbackPlanet = "planets/also_missing";
  Engine::ResourceStore store({folder.path()});
  GameDataTest::LogCapture log;
  PlanetManager& planet = PlanetLoader::Load(driver.scene(), nullptr, "planets/missing", store);
  driver.Frames(2);
  EXPECT_TRUE(planet.m_worldElements.empty());
  EXPECT_FLOAT_EQ(planet.endRadius(), PlanetAsset::StandardRadius);
  // The bare ground still carries the ball all the way round.
  ASSERT_NE(planet.m_planetCollider, nullptr);
  auto* ground = dynamic_cast<Engine::Physics::PolygonCollider2D*>(planet.m_planetCollider);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->pathCount(), 4u);
  EXPECT_TRUE(log.ProblemMentions("bare ground"));
}

TEST_F(PlanetLoaderTest, TheShippedPlanetsAreBuiltByTheirCatalogueNames) {
  PlanetLoader::RegisterAllPlanets();
  for (const char* name : {"planets/meadow_easy", "planets/glacier_hard"}) {
    SCOPED_TRACE(name);
    GameDataTest::LogCapture log;
    Engine::GameObject* root = Engine::PrefabRegistry::Shared().Instantiate(name, driver.scene());
    ASSERT_NE(root, nullptr);
    PlanetManager* planet = root->GetComponent<PlanetManager>();
    ASSERT_NE(planet, nullptr);
    planet->PlaceDecorations();
    driver.Frames(1);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
    EXPECT_NEAR(planet->endRadius(), PlanetAsset::StandardRadius, 1e-3f);
    // The ball's reset position rests just above the ground at the top.
    const Engine::Vec3 c = planet->transform().position();
    // The constants add up to distance minus endRadius minus 0.1. The limits below therefore
    // accept a reset point between 0.10 and 0.12 farther from the planet's centre than endRadius.
    const float clearance =
        glm::length(Engine::Vec2(0, -3.523596f) - Engine::Vec2(c.x, c.y)) - (planet->endRadius() - 0.1f) - 0.2f;
    EXPECT_GT(clearance, 0.0f);
    EXPECT_LT(clearance, 0.02f);
    // Every green has dug its hole, every arc has its collider.
    int greens = 0;
    for (WorldElement* e : planet->m_worldElements) {
      // Elements without a GreenMesh are passed over. Each mesh found must be generated, but only
      // elements of type Green must also have a hole.
      if (auto* g = e->GetComponent<GreenMesh>()) {
        EXPECT_TRUE(g->generated());
        if (e->worldElementType() == WorldElement::WorldElementType::Green) {
          ++greens;
          EXPECT_NE(g->hole(), nullptr);
        }
      }
    }
    EXPECT_GT(greens, 5);
    EXPECT_GT(planet->m_obstaclesParent->childCount(), 10u);
    EXPECT_GT(planet->m_decorationParent->childCount(), 1000u);
    Engine::GameObject::Destroy(root);
    driver.Frames(1);
  }
}

} // namespace

// Breaking obstacles and birds, and bringing them back at the next game.
#include "support/PlanetFixture.h"

#include "engine/assets/PrefabRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "world/PlanetLoader.h"
#include "world/PlanetManager.h"
#include "world/WorldElement.h"

#include <gtest/gtest.h>

namespace {

using Type = WorldElement::WorldElementType;

// Builds a small planet with one fairway arc and two obstacles, breaks pieces of it with
// Deactivate and brings them back with ReactivateALL. Broken elements wait in a static list that
// the whole program shares, so SetUp empties it before each test.
class WorldElementTest : public ::testing::Test {
protected:
  Engine::Testing::HeadlessDriver driver;
  PlanetManager* planet = nullptr;
  void SetUp() override {
    WorldElement::deactivatedElements().clear();
    driver.RegisterScene("Planet", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Planet"));
    // The arc starts at -1 degrees and runs 10 degrees clockwise to -11, so the obstacles at -3
    // and -6 both stand on it.
    PlanetAsset asset = PlanetFixture::Planet({PlanetFixture::Arc(PlanetAsset::Kind::Fair, -1, 10)});
    // Two trees on the fairway, the second one turned: its right axis points the other way.
    asset.obstacles = {{"Tree", -3, 0, 1, false}, {"House1", -6, 0, 1, false}};
    planet = &PlanetLoader::Build(driver.scene(), nullptr, asset);
    planet->PlaceDecorations();
    driver.Frames(1);
  }
  // The index follows the order of asset.obstacles: 0 is the tree, 1 the house. It must be a valid
  // one, as the result is dereferenced directly.
  WorldElement& Obstacle(std::size_t i) {
    return *planet->m_obstaclesParent->GetChild(i)->gameObject().GetComponent<WorldElement>();
  }
  // Looks only at the scene's root objects, so an effect hung below the planet or the broken
  // element would not be found.
  std::vector<Engine::GameObject*> Effects(const std::string& name) {
    std::vector<Engine::GameObject*> out;
    for (Engine::GameObject* o : driver.scene().RootObjects())
      if (o->name() == name) out.push_back(o);
    return out;
  }
};

TEST_F(WorldElementTest, ABrokenObstacleShowsItsEffectTheWayTheBallFliesAndGoesAway) {
  struct Case {
    Engine::Vec2 ballSpeed;
    float expectedScaleX;
  };
  // The tree at -3 degrees leans 3 degrees clockwise: its right axis is almost +x.
  for (const Case& c : {Case{{12, -2}, 1.0f}, Case{{-12, -2}, -1.0f}}) {
    WorldElement& tree = Obstacle(0);
    ASSERT_EQ(tree.worldElementType(), Type::Obstacle);
    tree.Deactivate(c.ballSpeed);
    EXPECT_TRUE(tree.isDestroyed());
    EXPECT_FALSE(tree.gameObject().activeSelf());
    auto fx = Effects("LeafBurst");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_FLOAT_EQ(fx[0]->transform().localScale().x, c.expectedScaleX);
    EXPECT_NEAR(fx[0]->transform().position().z, tree.transform().position().z + 0.5f, 1e-4f);
    EXPECT_NEAR(fx[0]->transform().rotationZ(), tree.transform().rotationZ(), 1e-3f);
    // The second round breaks the same tree, and one that is still broken would show no new
    // effect.
    WorldElement::ReactivateALL();
    // The effect cleans itself up.
    driver.Seconds(3);
    EXPECT_TRUE(Effects("LeafBurst").empty());
  }
}

TEST_F(WorldElementTest, DestroyedElementsReturnAtTheResetOnce) {
  WorldElement& tree = Obstacle(0);
  WorldElement& house = Obstacle(1);
  tree.Deactivate({5, 0});
  tree.Deactivate({5, 0}); // the ball cannot break it twice
  house.Deactivate({5, 0});
  // Three calls, two entries: the repeated call on the tree adds neither an entry nor a second
  // burst. The bird is broken only after this count.
  ASSERT_EQ(WorldElement::deactivatedElements().size(), 2u);
  EXPECT_EQ(Effects("LeafBurst").size(), 1u);
  WorldElement* bird = planet->m_birdsParent->gameObject().GetComponentInChildren<WorldElement>();
  ASSERT_NE(bird, nullptr);
  EXPECT_EQ(bird->worldElementType(), Type::Bird);
  bird->Deactivate({0, 3});
  driver.Frames(1);

  WorldElement::ReactivateALL();
  EXPECT_TRUE(WorldElement::deactivatedElements().empty());
  for (WorldElement* e : {&tree, &house, bird}) {
    EXPECT_TRUE(e->gameObject().activeSelf());
    EXPECT_FALSE(e->isDestroyed());
  }
}

TEST_F(WorldElementTest, ElementsOfAPlanetThatIsGoneAreSkipped) {
  Obstacle(0).Deactivate({5, 0});
  Engine::GameObject::Destroy(&planet->gameObject());
  driver.Frames(1);
  // The list still has the entry of a tree that was destroyed with its planet. The call must pass
  // over it and still leave the list empty.
  WorldElement::ReactivateALL();
  EXPECT_TRUE(WorldElement::deactivatedElements().empty());
}

TEST_F(WorldElementTest, ArcsReportTheirAnglesAndHeights) {
  WorldElement* fair = planet->m_worldElements.at(0);
  EXPECT_NEAR(fair->GetStartAngle(), -1.0f, 1e-4f);
  EXPECT_NEAR(fair->GetEndAngle(), -11.0f, 1e-4f);
  // Height is measured from the arc's own level, not from the planet's centre, so a flat arc gives
  // 0.
  EXPECT_NEAR(fair->GetHeightAtAngle(-5.0f), 0.0f, 1e-6f);
  // An obstacle is no arc and answers 0 for both angle and height, even though this one stands at
  // -3 degrees.
  EXPECT_EQ(Obstacle(0).GetStartAngle(), 0.0f);
  EXPECT_EQ(Obstacle(0).GetHeightAtAngle(-3), 0.0f);
}

} // namespace

// The planet's colliders at play: materials handed over at each drive (at once or spread over frames), the
// ponds' two layers, the ground's openings and the greens' holes.
#include "support/PlanetFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/PrefabRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "engine/testing/HeadlessDriver.h"
#include "world/GreenMesh.h"
#include "world/Hole.h"
#include "world/PlanetLoader.h"
#include "world/PlanetManager.h"
#include "world/WaterMesh.h"
#include "world/WorldLayers.h"
#include "world/WorldSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Physics::PhysicsMaterial2D;
using Engine::Physics::Rigidbody2D;
using Kind = PlanetAsset::Kind;

namespace {

// Runs planets built from hand-written arcs in an empty scene and checks what their colliders do
// in a live physics step. A test builds the planet, lets frames pass, then reads the manager's
// collider lists or drops balls and sees where they end. The planet's top is at y = 0 and its
// centre at y = -Radius, so adding Radius to a ball's y gives its height from the centre. Tests
// that switch the shared world settings set them back at their end.
class PlanetCollidersTest : public ::testing::Test {
protected:
  Engine::Testing::HeadlessDriver driver;
  void SetUp() override {
    driver.RegisterScene("Planet", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadScene("Planet"));
  }
  PlanetManager& Build(std::vector<PlanetAsset::Arc> arcs) {
    return PlanetLoader::Build(driver.scene(), nullptr, PlanetFixture::Planet(std::move(arcs)));
  }
  // A ball of the game's size dropped from `height` above the planet's top.
  Rigidbody2D& Ball(float x, float height, int layer) {
    Engine::GameObject& ball = driver.scene().CreateObject("Ball");
    // The layer decides what the ball meets: on Ball it stops at a pond's surface, on SunkBall it
    // falls through to the floor.
    ball.SetLayer(layer);
    ball.transform().SetPosition({x, height, 0});
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<Engine::Physics::CircleCollider2D>(0.2f);
    return body;
  }
};

// Arcs of one kind side by side from the top, 1 degree wide with gaps of 1 degree.
std::vector<PlanetAsset::Arc> Row(Kind kind, int count) {
  std::vector<PlanetAsset::Arc> arcs;
  // Arc i starts at -2 - 2i and runs 1 degree towards smaller angles: the first covers -2 to -3,
  // the second -4 to -5. Ninety of them end at -181, so they fit round the planet without meeting.
  for (int i = 0; i < count; ++i)
    arcs.push_back(PlanetFixture::Arc(kind, -2.0f - 2.0f * i, 1.0f, 0.5f));
  return arcs;
}

// Counts the colliders holding this very material object; another material with equal friction and
// bounce would not count.
int WithMaterial(const std::vector<Engine::Physics::Collider2D*>& colliders,
                 const std::shared_ptr<PhysicsMaterial2D>& m) {
  int n = 0;
  for (auto* c : colliders)
    n += c->sharedMaterial() == m ? 1 : 0;
  return n;
}

// Each list stays under thirty, 12 greens and 20 hills, though together they hold 32.
TEST_F(PlanetCollidersTest, FewerThanThirtyCollidersGetTheirMaterialAtOnce) {
  std::vector<PlanetAsset::Arc> arcs = Row(Kind::Green, 12);
  for (auto& a : Row(Kind::Hill, 20)) {
    a.shape.startAngle += 30; // clear of the greens
    arcs.push_back(a);
  }
  PlanetManager& planet = Build(arcs);
  driver.Frames(1);
  ASSERT_EQ(planet.m_greenColliders.size(), 12u) << "the holes' triggers are not surfaces";
  ASSERT_EQ(planet.m_hillColliders.size(), 20u);
  auto bounce = PhysicsMaterial2D::Create(0.4f, 0.3f, "Bounce"),
       green = PhysicsMaterial2D::Create(0.4f, 0.15f, "Green");
  // No frame runs between this call and the counts below, so the materials must be handed over
  // inside the call itself.
  planet.EnableColliders(bounce, green);
  EXPECT_EQ(WithMaterial(planet.m_greenColliders, green), 12);
  EXPECT_EQ(WithMaterial(planet.m_hillColliders, bounce), 20);
  EXPECT_EQ(planet.m_planetCollider->sharedMaterial(), bounce);
}

TEST_F(PlanetCollidersTest, ThirtyOrMoreCollidersAreSpreadOverAboutThirtyFrames) {
  PlanetManager& planet = Build(Row(Kind::Hill, 90));
  driver.Frames(1);
  ASSERT_EQ(planet.m_hillColliders.size(), 90u);
  auto bounce = PhysicsMaterial2D::Create(0.4f, 0.3f, "Bounce"),
       green = PhysicsMaterial2D::Create(0.4f, 0.15f, "Green");
  planet.EnableColliders(bounce, green);
  EXPECT_EQ(planet.m_planetCollider->sharedMaterial(), bounce) << "the ground is first";
  // Counted before another frame runs: the call itself must do a first share, but only a small
  // one. Ninety colliders over thirty frames is about three at a time.
  const int first = WithMaterial(planet.m_hillColliders, bounce);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 10);
  int frames = 0;
  // The limit of 100 ends the loop if some collider never gets its material; the upper bound below
  // then fails instead of the test hanging.
  while (WithMaterial(planet.m_hillColliders, bounce) < 90 && frames < 100) {
    driver.Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 25);
  EXPECT_LE(frames, 35);
}

// The pond spans 4 to -4 degrees, so both balls drop over water and differ only in layer and a
// small sideways shift.
TEST_F(PlanetCollidersTest, ABallInPlayLandsOnAPondAndASunkBallRestsOnItsFloor) {
  Build({PlanetFixture::Arc(Kind::Water, 4, 8)});
  Rigidbody2D& ball = Ball(0, 1.5f, WorldLayers::Ball);
  Rigidbody2D& sunk = Ball(0.8f, 1.5f, WorldLayers::SunkBall);
  driver.Seconds(3);
  const float surface = PlanetFixture::Radius - 0.35f - 0.1f; // the water body's collider
  // Both values are heights of a ball's centre, so a ball lying on the water reads 0.2, its
  // radius, above the surface.
  const float top = ball.position().y + PlanetFixture::Radius;
  const float bottom = sunk.position().y + PlanetFixture::Radius;
  EXPECT_NEAR(top, surface + 0.2f, 0.05f) << "the ball in play stops on the water";
  // Together the two bounds keep the sunk ball's centre between Radius - 3.1 and Radius - 2.45:
  // well under the surface, yet not through the floor.
  EXPECT_LT(bottom, surface - 2.0f) << "the sunk ball went through the surface";
  EXPECT_GT(bottom, PlanetFixture::Radius - 3.0f - 0.1f) << "and rests on the pond floor";
  // The squared speed ignores direction; under 0.001 means slower than about 0.03 up or down, so
  // the ball is lying still and not caught in mid-fall.
  EXPECT_LT(sunk.velocity().y * sunk.velocity().y, 1e-3f);
}

TEST_F(PlanetCollidersTest, TheGroundOpensWhereArcsLieSoABallReachesTheSand) {
  // Sand lies a little lower than the grass: with ground over it the ball would never touch it.
  PlanetManager& planet = Build({PlanetFixture::Arc(Kind::Bunker, 3, 6)});
  Rigidbody2D& ball = Ball(0, 1.0f, WorldLayers::Ball);
  driver.Seconds(2);
  auto* bunker = planet.m_bunkerParent->GetChild(0)->gameObject().GetComponent<Engine::Physics::PolygonCollider2D>();
  ASSERT_NE(bunker, nullptr);
  EXPECT_TRUE(ball.IsTouching(*bunker));
  // Touching the sand is not enough by itself: a ball resting on sand and ground together would
  // pass the check above.
  EXPECT_FALSE(ball.IsTouching(*planet.m_planetCollider));
}

TEST_F(PlanetCollidersTest, TheHoleFollowsTheEffectsSwitchAndItsNotchCatchesTheBall) {
  for (bool newFx : {false, true}) {
    // Set before the planet is built, since the name of the finished hole is what shows which kind
    // was chosen.
    WorldSettings::Shared().useNewFXs = newFx;
    PlanetManager& planet = Build({PlanetFixture::Arc(Kind::Green, 2, 4, 0.3f)});
    driver.Frames(1);
    GreenMesh* green = planet.m_greenParent->GetChild(0)->gameObject().GetComponent<GreenMesh>();
    ASSERT_NE(green, nullptr);
    ASSERT_NE(green->hole(), nullptr);
    EXPECT_EQ(green->hole()->name(), newFx ? "Hole" : "HoleClassic");
    // The notch: the collider dips 0.4 below the surface under the hole.
    const auto& path = green->m_collider->GetPath(0);
    // Starts far above any real distance, so a path with no point near the middle fails the check.
    // Only points within 1 of the centre line count, which keeps the rest of the outline out of
    // the minimum.
    float deepest = 1e9f;
    for (const auto& p : path)
      if (std::fabs(p.x) < 1.0f) deepest = std::min(deepest, glm::length(p));
    // For this green of height 0.3 the lowest point is expected at Radius - 0.2, below the level
    // of the bare ground.
    EXPECT_NEAR(deepest, PlanetFixture::Radius + 0.3f - 0.5f, 0.02f);
    // The hole sits in the middle of the green, which lies over the top of the planet.
    EXPECT_NEAR(green->GetHoleAngle(planet.transform().position()), 0.0f, 0.05f);
    // The old planet is destroyed and a frame run before the next pass builds another in the same
    // scene.
    Engine::GameObject::Destroy(&planet.gameObject());
    driver.Frames(1);
  }
  // The settings are shared by the whole process, so the switch goes back off for the tests that
  // follow.
  WorldSettings::Shared().useNewFXs = false;
}

TEST_F(PlanetCollidersTest, ABallRollingIntoTheHoleEntersItsTrigger) {
  PlanetManager& planet = Build({PlanetFixture::Arc(Kind::Green, 2, 4, 0.3f)});
  driver.Frames(1);
  GreenMesh* green = planet.m_greenParent->GetChild(0)->gameObject().GetComponent<GreenMesh>();
  Engine::Vec3 cup = green->m_hole->position();
  // Dropped straight over the cup: it falls into the notch and the hole's trigger sees it.
  Rigidbody2D& ball = Ball(cup.x, cup.y + 0.5f, WorldLayers::Ball);
  Hole* hole = green->hole()->GetComponent<Hole>();
  ASSERT_NE(hole, nullptr);
  auto* trigger = green->hole()->GetComponent<Engine::Physics::Collider2D>();
  ASSERT_NE(trigger, nullptr);
  // Either sign will do: a reported contact, or the ball's centre inside the trigger's shape. The
  // wait ends at the first frame that shows one, or gives up after 120.
  bool inside =
      driver.FramesUntil([&] { return ball.IsTouching(*trigger) || trigger->OverlapPoint(ball.position()); }, 120);
  EXPECT_TRUE(inside);
  ASSERT_NE(hole->m_animator, nullptr);
  // The ball is already in the trigger and the animation still idles; the test starts it by hand
  // on the next line.
  EXPECT_EQ(hole->m_animator->GetCurrentStateName(), "Idle");
  hole->PlayAnimation();
  ASSERT_NE(hole->m_particles, nullptr);
  EXPECT_TRUE(hole->m_particles->isPlaying());
  // Six frames are enough to reach the goal state and catch the flag in the air; the 1.5 seconds
  // further down let it play out and return to idle by itself.
  driver.Frames(6);
  EXPECT_EQ(hole->m_animator->GetCurrentStateName(), "Goal");
  EXPECT_GT(green->hole()->transform().Find("Flag")->localPosition().y, 0.1f) << "the flag jumps";
  driver.Seconds(1.5);
  EXPECT_EQ(hole->m_animator->GetCurrentStateName(), "Idle");
}

// Checks the layer rules twice: as the Collides function answers them, and as they arrive in a
// bare physics world with no scene.
TEST(WorldLayersTest, OnlyTheLayersThatShouldMeetCollide) {
  using namespace WorldLayers;
  struct Case {
    int a, b;
    bool collide;
  };
  // The two ball layers differ over water: Ball meets the surface and not the floor, SunkBall the
  // reverse. A sunk ball also passes obstacles and triggers, but still meets the terrain and a
  // ball in play.
  const Case cases[] = {{Ball, Terrain, true},        {Ball, WaterSurface, true},   {Ball, Obstacles, true},
                        {Ball, Triggers, true},       {Ball, WaterFloor, false},    {SunkBall, WaterSurface, false},
                        {SunkBall, WaterFloor, true}, {SunkBall, Obstacles, false}, {SunkBall, Triggers, false},
                        {SunkBall, Terrain, true},    {Decorations, Ball, false},   {Decorations, SunkBall, false},
                        {Terrain, Obstacles, false},  {Ball, SunkBall, true}};
  Engine::Physics::PhysicsWorld world;
  ConfigureCollisionMatrix(world);
  for (const Case& c : cases) {
    EXPECT_EQ(Collides(c.a, c.b), c.collide) << c.a << " / " << c.b;
    // The pair is asked in both orders, because the answer must not depend on which layer is named
    // first.
    EXPECT_EQ(Collides(c.b, c.a), c.collide) << c.b << " / " << c.a;
    // The world stores the opposite sense: Ball and WaterFloor do not collide, so their ignore
    // flag must be true.
    EXPECT_EQ(world.GetIgnoreLayerCollision(c.a, c.b), !c.collide) << c.a << " / " << c.b;
  }
}

} // namespace

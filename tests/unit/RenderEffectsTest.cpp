// Particles and trails: seeded determinism, bursts, rates, lifetimes, simulation spaces, trail ageing.
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Render;

namespace {

// Particle systems and trails are stepped through headless frames, then checked for counts,
// positions and play state. Each test builds a Fixture, which loads an empty scene, and System
// adds particle systems with a fixed seed and ranges to draw from. Settings are overridden before
// the frames that depend on them. The expected counts rest on sixty frames making one second.
struct Fixture {
  Fixture() {
    driver.RegisterScene("S", [](Scene&) {});
    driver.LoadScene("S");
  }
  ParticleSystem& System(const char* name, std::uint32_t seed) {
    GameObject& go = driver.scene().CreateObject(name);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.useAutoRandomSeed = false;
    ps.randomSeed = seed;
    ps.main.startLifetime = {1.0f, 2.0f};
    ps.main.startSpeed = {1.0f, 3.0f};
    ps.main.startSize = {0.1f, 0.5f};
    ps.main.gravityModifier = 0.5f;
    ps.shape.shape = ParticleSystem::ShapeType::Circle;
    return ps;
  }
  Testing::HeadlessDriver driver;
};

TEST(RenderParticles, SameSeedSameEffectOtherSeedOtherEffect) {
  Fixture f;
  auto& a = f.System("A", 5);
  auto& b = f.System("B", 5);
  auto& c = f.System("C", 6);
  f.driver.Frames(30);
  // Without a live particle the loop below would compare nothing and allSame would pass untested.
  ASSERT_GT(a.particleCount(), 0);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  bool allSame = true, anyDifferent = false;
  for (int i = 0; i < a.particleCount(); ++i) {
    allSame = allSame && a.particles()[i].position == b.particles()[i].position &&
              a.particles()[i].size == b.particles()[i].size;
    // Nothing requires c to hold as many particles as a, so the index is checked before c is read.
    if (i < c.particleCount()) anyDifferent = anyDifferent || a.particles()[i].position != c.particles()[i].position;
  }
  EXPECT_TRUE(allSame);
  EXPECT_TRUE(anyDifferent);
  // A restart replays the same seed.
  const Vec3 first = a.particles().front().position;
  // Clearing removes the old particles, so the front one after the replay is newly emitted and,
  // after another 30 frames, has the same age as the one saved in first.
  a.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  a.Play();
  f.driver.Frames(30);
  EXPECT_EQ(a.particles().front().position, first);
}

TEST(RenderParticles, RateOverTimeAndBurstsEmitTheirCounts) {
  Fixture f;
  auto& ps = f.System("P", 1);
  // Far longer than the test runs, so no particle dies and the live count equals the number
  // emitted.
  ps.main.startLifetime = 100.0f;
  ps.emission.rateOverTime = 30;
  ps.emission.bursts = {{0.0f, 12, 1, 0.01f, 1.0f}, {0.5f, 5, 2, 0.25f, 1.0f}};
  f.driver.Frames(60); // one second
  // 30 over the second, 12 at the start, 5 at 0.5 s and 5 at 0.75 s.
  EXPECT_NEAR(ps.particleCount(), 30 + 12 + 10, 1);
}

TEST(RenderParticles, NonLoopingSystemStopsAfterItsLastParticle) {
  Fixture f;
  auto& ps = f.System("P", 1);
  ps.main.loop = false;
  // At 60 frames a second, emission lasts 6 frames and a particle 30. After 21 frames emission is
  // over but the burst still lives; after 41 it has died and the system has stopped.
  ps.main.duration = 0.1f;
  ps.main.startLifetime = 0.5f;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0.0f, 8, 1, 0.01f, 1.0f}};
  f.driver.Frames(1);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 8);
  f.driver.Frames(20);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying()) << "still playing while particles live";
  f.driver.Frames(20);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  ps.Play();
  f.driver.Frames(1);
  EXPECT_EQ(ps.particleCount(), 8) << "plays again from the start";
}

TEST(RenderParticles, WorldSpaceParticlesStayLocalOnesFollow) {
  Fixture f;
  auto& world = f.System("World", 1);
  auto& local = f.System("Local", 1);
  for (ParticleSystem* ps : {&world, &local}) {
    // The systems must not start by themselves, so that Emit(1) is the only source of particles.
    // With no speed, gravity or shape, moving the emitter is all that could shift them.
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0.0f;
    ps->main.gravityModifier = 0;
    ps->shape.enabled = false;
    ps->main.startLifetime = 10.0f;
  }
  world.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  world.Emit(1);
  local.Emit(1);
  // The move has to follow Emit, so that both particles are born with their emitter at the origin.
  world.transform().SetPosition({5, 0, 0});
  local.transform().SetPosition({5, 0, 0});
  f.driver.Frames(2);
  EXPECT_EQ(world.particles()[0].position, Vec3(0, 0, 0)) << "world space: left where emitted";
  EXPECT_EQ(local.particles()[0].position, Vec3(0, 0, 0)) << "local space: at the emitter's origin";
  EXPECT_EQ(local.transform().TransformPoint(local.particles()[0].position), Vec3(5, 0, 0));
}

TEST(RenderParticles, RateOverDistanceFollowsMovementAndGravityPullsDown) {
  Fixture f;
  auto& ps = f.System("P", 1);
  ps.emission.rateOverTime = 0;
  ps.emission.rateOverDistance = 4;
  ps.main.startSpeed = 0.0f;
  ps.main.gravityModifier = 1;
  ps.main.startLifetime = 10.0f;
  ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  ps.shape.enabled = false;
  f.driver.Frames(1);
  EXPECT_EQ(ps.particleCount(), 0) << "standing still emits nothing";
  for (int i = 1; i <= 10; ++i) {
    // Each step covers 0.25 units, which at 4 a unit is one particle per frame.
    ps.transform().SetPosition({0.25f * i, 0, 0});
    f.driver.Frames(1);
  }
  EXPECT_EQ(ps.particleCount(), 10) << "2.5 units at 4 a unit";
  const float y = ps.particles().front().position.y;
  EXPECT_LT(y, -0.05f) << "falls";
}

TEST(RenderTrail, PointsAgeOutAndClearForgetsThem) {
  Fixture f;
  GameObject& go = f.driver.scene().CreateObject("Ball");
  auto& trail = go.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.minVertexDistance = 0.1f;
  for (int i = 0; i < 10; ++i) {
    // Steps of 0.5 exceed minVertexDistance, so each frame adds a point, and ten frames take about
    // 0.17 s, too short for the first to age out.
    go.transform().SetPosition({i * 0.5f, 0, 0});
    f.driver.Frames(1);
  }
  EXPECT_EQ(trail.positionCount(), 10);
  go.transform().SetPosition({4.55f, 0, 0}); // closer than minVertexDistance to the last point
  f.driver.Frames(1);
  EXPECT_EQ(trail.positionCount(), 10);
  f.driver.Frames(40); // standing still: the points older than half a second go
  EXPECT_LE(trail.positionCount(), 1);
  // This jump lays a new point, so Clear has something to remove.
  go.transform().SetPosition({9, 0, 0});
  f.driver.Frames(1);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
  trail.emitting = false;
  // A move this long would add a point if the trail were emitting, so the zero count comes from
  // the flag.
  go.transform().SetPosition({10, 0, 0});
  f.driver.Frames(1);
  EXPECT_EQ(trail.positionCount(), 0) << "not emitting";
}

} // namespace

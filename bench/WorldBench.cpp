// The planet world's two costs that the player feels.
//
// planet_load: applying a world. Reading the planet file (with a resource store of its own, so the parse is
// timed every time), building its objects, meshes and colliders, scattering the decorations, and the first
// frame with its first physics step (the broad-phase pairs every edge of the terrain then).
//
// world_step_vs_box2d: a physics step of a full game world (the hard meadow planet with all its colliders,
// its obstacles, holes and turning bird ring, and a ball flying and rolling round it under the pull towards
// the centre) against plain Box2D stepping the same bodies and fixtures, copied one by one from the built
// world into a b2World of its own, with the same forces, the same bird moves, a listener that records
// contacts as the layer's does and the same check that the ball has not crossed into the ground.
#include "BenchReport.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Application.h"
#include "world/PlanetLoader.h"
#include "world/PlanetManager.h"
#include "world/WorldElement.h"
#include "world/WorldLayers.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr const char* Planet = "planets/meadow_hard";
constexpr float Dt = 1.0f / 60.0f;
constexpr int Steps = 3000;
constexpr float BirdRingSpeed = 0.1f; // degrees a second, as the planets turn their bird rings
constexpr int KickEvery = 240;        // steps between drives, so the ball keeps flying, bouncing and rolling

std::unique_ptr<Engine::Application> NewApp() {
  Engine::ApplicationOptions options;
  options.headless = true;
  auto app = std::make_unique<Engine::Application>(options);
  app->scenes().RegisterScene("World", [](Engine::Scene&) {});
  app->scenes().LoadSceneNow("World");
  return app;
}

std::vector<double> g_loadMs, g_unloadMs;

void BM_PlanetLoad(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto app = NewApp();
    Engine::ResourceStore store; // nothing cached: the file is read and parsed every time
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    PlanetManager& planet = PlanetLoader::Load(app->scenes().activeScene(), nullptr, Planet, store);
    planet.PlaceDecorations();
    app->RunFrame(Dt);
    g_loadMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    // Applying the next world destroys this planet first: that wait belongs to the switch too.
    const auto gone = std::chrono::steady_clock::now();
    Engine::GameObject::Destroy(&planet.gameObject());
    app->RunFrame(Dt);
    g_unloadMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gone).count());
    app.reset();
    state.ResumeTiming();
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  Bench::ReportFigure("planet_load", median(g_loadMs), "ms");
  Bench::ReportFigure("planet_unload", median(g_unloadMs), "ms");
}

// The pull the ball feels: towards the centre, growing with height above 10 units.
Engine::Vec2 Pull(Engine::Vec2 p, Engine::Vec2 centre, float radius, float mass) {
  Engine::Vec2 d = p - centre;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 1e-5f) return {0, 0};
  float height = len - radius;
  return -d / len * (9.81f * mass * std::max(1.0f, height / 10.0f));
}

// A drive from wherever the ball is: along the surface clockwise and up.
Engine::Vec2 Kick(Engine::Vec2 p, Engine::Vec2 centre) {
  Engine::Vec2 up = glm::normalize(p - centre);
  Engine::Vec2 along{up.y, -up.x};
  return along * 11.0f + up * 6.0f;
}

struct GameWorld {
  std::unique_ptr<Engine::Application> app;
  PlanetManager* planet = nullptr;
  Engine::Physics::Rigidbody2D* ball = nullptr;
  Engine::Vec2 centre{0, 0};
};

GameWorld BuildGameWorld() {
  GameWorld w;
  w.app = NewApp();
  Engine::Scene& scene = w.app->scenes().activeScene();
  w.planet = &PlanetLoader::Load(scene, nullptr, Planet);
  w.planet->PlaceDecorations();
  const Engine::Vec3 c = w.planet->transform().position();
  w.centre = {c.x, c.y};
  Engine::GameObject& ball = scene.CreateObject("Ball");
  ball.SetLayer(WorldLayers::Ball);
  ball.transform().SetPosition({0, -3.523596f, 0});
  w.ball = &ball.AddComponent<Engine::Physics::Rigidbody2D>();
  w.ball->SetGravityScale(0);
  w.ball->SetTunnellingGuard(true); // as the game's ball
  ball.AddComponent<Engine::Physics::CircleCollider2D>(0.2f);
  w.app->RunFrame(Dt); // builds everything and pairs the broad-phase
  w.ball->SetVelocity(Kick(w.ball->position(), w.centre));
  return w;
}

Engine::Vec2 g_layerEnd{0, 0}, g_rawEnd{0, 0};

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// One run of the game world: the steps are timed, building and tearing down are not.
double LayerRun(float ringSpeed) {
  {
    GameWorld w = BuildGameWorld();
    Engine::Physics::PhysicsWorld& physics = w.app->physics();
    const float radius = w.planet->endRadius();
    const auto start = Clock::now();
    for (int step = 1; step <= Steps; ++step) {
      if (ringSpeed != 0) w.planet->m_birdsParent->RotateZ(ringSpeed * Dt);
      if (step % KickEvery == 0) w.ball->SetVelocity(Kick(w.ball->position(), w.centre));
      w.ball->AddForce(Pull(w.ball->position(), w.centre, radius, w.ball->mass()));
      physics.Step(Dt);
      physics.DeliverContacts();
    }
    const double ms = Ms(start);
    g_layerEnd = w.ball->position();
    return ms;
  }
}

// Records contacts the way the layer's listener does: nothing is touched inside the step.
class RecordingListener final : public b2ContactListener {
public:
  std::vector<std::pair<b2Fixture*, b2Fixture*>> begun, ended;
  void BeginContact(b2Contact* c) override { begun.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
  void EndContact(b2Contact* c) override { ended.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
};

struct RawWorld {
  std::unique_ptr<b2World> world;
  RecordingListener listener;
  b2Body* ball = nullptr;
  std::vector<b2Body*> birds;
  b2Vec2 centre{0, 0};
  float radius = 0;
};

// Copies every body and fixture of the game's Box2D world, oldest first (so the lists come out in the same
// order), with their poses, velocities, damping, mass and contact filters.
void CopyWorld(const GameWorld& from, RawWorld& to) {
  b2World& src = from.app->physics().native();
  to.world = std::make_unique<b2World>(src.GetGravity());
  to.world->SetContactListener(&to.listener);
  to.centre.Set(from.centre.x, from.centre.y);
  to.radius = from.planet->endRadius();
  std::vector<b2Body*> bodies;
  for (b2Body* b = src.GetBodyList(); b; b = b->GetNext())
    bodies.push_back(b);
  std::reverse(bodies.begin(), bodies.end());
  for (b2Body* b : bodies) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    b2Body* copy = to.world->CreateBody(&def);
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      fixtures.push_back(f);
    std::reverse(fixtures.begin(), fixtures.end());
    bool bird = false, ball = false;
    for (b2Fixture* f : fixtures) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
      auto* collider = reinterpret_cast<Engine::Physics::Collider2D*>(f->GetUserData().pointer);
      if (auto* e = collider ? collider->gameObject().GetComponent<WorldElement>() : nullptr)
        bird = bird || e->worldElementType() == WorldElement::WorldElementType::Bird;
      if (collider && &collider->gameObject() == &from.ball->gameObject()) ball = true;
    }
    if (b->GetType() == b2_dynamicBody) {
      b2MassData md;
      b->GetMassData(&md);
      copy->SetMassData(&md);
    }
    if (bird) to.birds.push_back(copy);
    if (ball) to.ball = copy;
  }
}

// The game's ball keeps out of the ground's loops (Rigidbody2D::SetTunnellingGuard): after each step the world
// casts a ray from the ball's old centre to its new one against the loops and puts it back against one it
// crossed. Plain Box2D does the same here, so both sides do the same work.
struct LoopCrossing final {
  const b2BroadPhase* broadPhase = nullptr;
  const b2Body* self = nullptr;
  bool hit = false;
  b2Vec2 point{0, 0}, normal{0, 0};
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    const b2Fixture* f = proxy->fixture;
    if (f->GetBody() == self || f->IsSensor() || f->GetType() != b2Shape::e_chain) return input.maxFraction;
    b2EdgeShape edge;
    static_cast<const b2ChainShape*>(f->GetShape())->GetChildEdge(&edge, proxy->childIndex);
    b2RayCastOutput out;
    if (!edge.RayCast(&out, input, f->GetBody()->GetTransform(), 0)) return input.maxFraction;
    hit = true;
    point = input.p1 + out.fraction * (input.p2 - input.p1);
    normal = out.normal;
    return out.fraction;
  }
};

void KeepOutOfLoops(b2World& world, b2Body& ball, b2Vec2 from, float ballRadius) {
  const b2Vec2 to = ball.GetWorldCenter();
  if (b2DistanceSquared(from, to) < b2_epsilon * b2_epsilon) return;
  LoopCrossing crossing;
  crossing.broadPhase = &world.GetContactManager().m_broadPhase;
  crossing.self = &ball;
  b2RayCastInput input;
  input.p1 = from;
  input.p2 = to;
  input.maxFraction = 1.0f;
  crossing.broadPhase->RayCast(&crossing, input);
  if (crossing.hit)
    ball.SetTransform(crossing.point + (ballRadius + b2_polygonRadius - b2_linearSlop) * crossing.normal,
                      ball.GetAngle());
}

// One run of the same world in plain Box2D.
double RawRun(float ringSpeed) {
  {
    GameWorld game = BuildGameWorld();
    RawWorld raw;
    CopyWorld(game, raw);
    game.app.reset();
    raw.world->Step(Dt, 8, 3); // pairs the broad-phase, as the game world's first frame did
    raw.listener.begun.clear();
    raw.listener.ended.clear();
    const float turn = ringSpeed * Dt * 0.017453292f;
    const b2Rot rot(turn);
    const auto start = Clock::now();
    for (int step = 1; step <= Steps; ++step) {
      if (ringSpeed != 0)
        for (b2Body* bird : raw.birds) {
          b2Vec2 d = bird->GetPosition() - raw.centre;
          bird->SetTransform(raw.centre + b2Mul(rot, d), bird->GetAngle() + turn);
        }
      const b2Vec2 p = raw.ball->GetPosition();
      if (step % KickEvery == 0) {
        Engine::Vec2 v = Kick({p.x, p.y}, {raw.centre.x, raw.centre.y});
        raw.ball->SetLinearVelocity(b2Vec2(v.x, v.y));
      }
      Engine::Vec2 f = Pull({p.x, p.y}, {raw.centre.x, raw.centre.y}, raw.radius, raw.ball->GetMass());
      raw.ball->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
      const b2Vec2 from = raw.ball->GetWorldCenter();
      raw.world->Step(Dt, 8, 3);
      KeepOutOfLoops(*raw.world, *raw.ball, from, 0.2f);
      benchmark::DoNotOptimize(raw.listener.begun.data());
      raw.listener.begun.clear();
      raw.listener.ended.clear();
    }
    const double ms = Ms(start);
    g_rawEnd = {raw.ball->GetPosition().x, raw.ball->GetPosition().y};
    return ms;
  }
}

// The machine is shared and its speed wanders: the two sides take turns, and each keeps its best run.
void CompareSteps(benchmark::State& state, float ringSpeed, const char* ratio) {
  constexpr int Rounds = 3;
  double layer = 1e30, raw = 1e30;
  for (auto _ : state)
    for (int round = 0; round < Rounds; ++round) {
      layer = std::min(layer, LayerRun(ringSpeed));
      raw = std::min(raw, RawRun(ringSpeed));
    }
  state.counters["layer_ms"] = layer;
  state.counters["box2d_ms"] = raw;
  Bench::ReportRatio(ratio, layer / raw);
  if (ringSpeed != 0) Bench::ReportFigure("world_step_ball_end_gap", glm::length(g_layerEnd - g_rawEnd), "units");
}

void BM_WorldStepVsBox2D(benchmark::State& state) { CompareSteps(state, BirdRingSpeed, "world_step_vs_box2d"); }
// The same with the bird ring standing still: what the layer costs when nothing but the ball moves.
void BM_WorldStepVsBox2DStillRing(benchmark::State& state) { CompareSteps(state, 0, "world_step_vs_box2d_still_ring"); }

} // namespace

BENCHMARK(BM_PlanetLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorldStepVsBox2D)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WorldStepVsBox2DStillRing)->Unit(benchmark::kMillisecond)->Iterations(1);

// The cost of the physics layer over plain Box2D, on the scene the game lives in: a planet whose ground is one
// closed loop of 36,000 vertices (radius 477.5, a perimeter of 3,000 units), a ball rolling around it under a
// pull towards the centre (no uniform gravity: a force every step), and 50 small bodies resting on the ground
// under the same pull. Both variants build the same scene and take one step outside the timed region (the
// first step pairs the loop's 36,000 edge proxies in the broad-phase); then 10,000 steps are timed.
#include "BenchReport.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Application.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int LoopVertices = 36000;
constexpr float PlanetRadius = 477.5f;
constexpr int SmallBodies = 50;
constexpr int Steps = 10000;
constexpr float Dt = 1.0f / 60.0f;
constexpr float Pull = 9.81f;
constexpr float BallRadius = 0.25f;
constexpr float SmallRadius = 0.2f;
constexpr float SmallBox = 0.4f;

std::vector<Engine::Vec2> PlanetOutline() {
  std::vector<Engine::Vec2> p(LoopVertices);
  for (int i = 0; i < LoopVertices; ++i) {
    double a = 2.0 * 3.14159265358979 * i / LoopVertices;
    p[static_cast<std::size_t>(i)] = {static_cast<float>(PlanetRadius * std::cos(a)),
                                      static_cast<float>(PlanetRadius * std::sin(a))};
  }
  return p;
}

// Where body i of the 50 starts: spread over the half of the planet behind the ball (which rolls clockwise
// from the top and covers about a third of the way round in 10,000 steps), just above the ground.
Engine::Vec2 SmallStart(int i, float halfHeight) {
  float a = (100.0f + 160.0f * (static_cast<float>(i) + 0.5f) / SmallBodies) * 0.017453292f;
  float r = PlanetRadius + halfHeight + 0.05f;
  return {r * std::cos(a), r * std::sin(a)};
}

// Where the ball ended, in each variant: the two must agree to the bit, or they did not do the same work.
Engine::Vec2 g_layerFinal{0, 0};
b2Vec2 g_rawFinal{0, 0};
bool g_layerRan = false;

Engine::Vec2 PullOn(Engine::Vec2 p, float mass) {
  float len = std::sqrt(p.x * p.x + p.y * p.y);
  return len > 1e-5f ? -p / len * (Pull * mass) : Engine::Vec2{0, 0};
}

void BM_PhysicsLayerPlanet(benchmark::State& state) {
  using namespace Engine;
  using namespace Engine::Physics;
  for (auto _ : state) {
    state.PauseTiming();
    ApplicationOptions options;
    options.headless = true;
    auto app = std::make_unique<Application>(options);
    std::vector<Rigidbody2D*> bodies;
    app->scenes().RegisterScene("Planet", [&](Scene& scene) {
      GameObject& planet = scene.CreateObject("Planet");
      planet.AddComponent<PolygonCollider2D>().SetPath(0, PlanetOutline());
      GameObject& ball = scene.CreateObject("Ball");
      ball.transform().SetPosition({0, PlanetRadius + BallRadius + 0.05f, 0});
      auto& rb = ball.AddComponent<Rigidbody2D>();
      rb.SetGravityScale(0);
      rb.SetVelocity({10, 0});
      ball.AddComponent<CircleCollider2D>(BallRadius);
      bodies.push_back(&rb);
      for (int i = 0; i < SmallBodies; ++i) {
        bool round = i % 2 == 0;
        Vec2 at = SmallStart(i, round ? SmallRadius : SmallBox / 2);
        GameObject& go = scene.CreateObject("Small");
        go.transform().SetPosition({at.x, at.y, 0});
        auto& body = go.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0);
        if (round)
          go.AddComponent<CircleCollider2D>(SmallRadius);
        else
          go.AddComponent<BoxCollider2D>(Vec2{SmallBox, SmallBox});
        bodies.push_back(&body);
      }
    });
    app->scenes().LoadSceneNow("Planet");
    PhysicsWorld& world = app->physics();
    world.Step(Dt);
    world.DeliverContacts();
    state.ResumeTiming();

    for (int step = 0; step < Steps; ++step) {
      for (Rigidbody2D* rb : bodies)
        rb->AddForce(PullOn(rb->position(), rb->mass()));
      world.Step(Dt);
      world.DeliverContacts();
    }

    state.PauseTiming();
    g_layerFinal = bodies.front()->position();
    g_layerRan = true;
    app.reset();
    state.ResumeTiming();
  }
}

// What the layer does to give a body the mass it was asked for (1 by default) whatever its shape's area.
void SetMass(b2Body* body, float mass) {
  b2MassData shapes;
  body->GetMassData(&shapes);
  b2MassData md;
  md.mass = mass;
  md.center = shapes.center;
  md.I = 0;
  float c2 = b2Dot(shapes.center, shapes.center);
  double aboutCentre = static_cast<double>(shapes.I) - static_cast<double>(shapes.mass) * c2;
  if (shapes.mass > 0 && aboutCentre > 0) {
    md.I = static_cast<float>(aboutCentre * (mass / static_cast<double>(shapes.mass)) + mass * static_cast<double>(c2));
    if (!(md.I - md.mass * c2 > 1e-7f * md.I)) md.I = 0;
  }
  body->SetMassData(&md);
}

// The same scene by hand, created in the same order as the layer creates it (bodies as their components are
// added, the ground's body and every fixture when the colliders are first built), so that both variants
// simulate exactly the same thing.
void BM_RawBox2DPlanet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    std::vector<b2Body*> bodies;
    std::vector<std::unique_ptr<b2Shape>> shapes;
    auto addBody = [&](b2Vec2 at, b2Vec2 velocity, std::unique_ptr<b2Shape> shape) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = at;
      def.linearVelocity = velocity;
      def.gravityScale = 0;
      def.angularDamping = 0.05f;
      bodies.push_back(world->CreateBody(&def));
      shapes.push_back(std::move(shape));
    };
    auto ball = std::make_unique<b2CircleShape>();
    ball->m_radius = BallRadius;
    addBody(b2Vec2(0, PlanetRadius + BallRadius + 0.05f), b2Vec2(10, 0), std::move(ball));
    for (int i = 0; i < SmallBodies; ++i) {
      bool round = i % 2 == 0;
      Engine::Vec2 at = SmallStart(i, round ? SmallRadius : SmallBox / 2);
      if (round) {
        auto c = std::make_unique<b2CircleShape>();
        c->m_radius = SmallRadius;
        addBody(b2Vec2(at.x, at.y), b2Vec2(0, 0), std::move(c));
      } else {
        auto box = std::make_unique<b2PolygonShape>();
        box->SetAsBox(SmallBox / 2, SmallBox / 2);
        addBody(b2Vec2(at.x, at.y), b2Vec2(0, 0), std::move(box));
      }
    }
    {
      std::vector<Engine::Vec2> outline = PlanetOutline();
      std::vector<b2Vec2> v(outline.size());
      for (std::size_t i = 0; i < v.size(); ++i)
        v[i].Set(outline[i].x, outline[i].y);
      b2BodyDef def;
      b2Body* ground = world->CreateBody(&def);
      b2ChainShape chain;
      chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
      b2FixtureDef fd;
      fd.shape = &chain;
      fd.friction = 0.4f;
      fd.density = 1;
      ground->CreateFixture(&fd);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      b2FixtureDef fd;
      fd.shape = shapes[i].get();
      fd.friction = 0.4f;
      fd.density = 1;
      bodies[i]->CreateFixture(&fd);
      SetMass(bodies[i], 1.0f);
    }
    world->Step(Dt, 8, 3);
    state.ResumeTiming();

    for (int step = 0; step < Steps; ++step) {
      for (b2Body* body : bodies) {
        const b2Vec2& p = body->GetPosition();
        Engine::Vec2 f = PullOn({p.x, p.y}, body->GetMass());
        body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
      }
      world->Step(Dt, 8, 3);
    }

    state.PauseTiming();
    g_rawFinal = bodies.front()->GetPosition();
    world.reset();
    state.ResumeTiming();
  }
  if (g_layerRan) {
    float dx = g_layerFinal.x - g_rawFinal.x, dy = g_layerFinal.y - g_rawFinal.y;
    Bench::ReportFigure("physics_bench_ball_end_gap", std::sqrt(dx * dx + dy * dy), "units");
  }
}

} // namespace

BENCHMARK(BM_PhysicsLayerPlanet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawBox2DPlanet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCH_RATIO("physics_layer_vs_box2d", "BM_PhysicsLayerPlanet", "BM_RawBox2DPlanet");

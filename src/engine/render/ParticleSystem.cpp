#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/runtime/Application.h"

#include <algorithm>
#include <cmath>

namespace Engine::Render {
namespace {

constexpr float Gravity = 9.81f;

// Counter-clockwise with y up: (0, 1) turned by 90 degrees becomes (-1, 0).
Vec2 Rotate(Vec2 v, float degrees) {
  const float r = degrees * Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// One factor for sizes and speeds from the x and y scale, mirroring ignored: (2, -4) gives 3.
float UniformScale(const Vec3& s) { return 0.5f * (std::fabs(s.x) + std::fabs(s.y)); }

} // namespace

Color ColorRange::Pick(Random& random) const {
  switch (mode) {
  case Mode::Constant:
    return a;
  case Mode::TwoColors:
    // Any blend of the two colours can come out, not just one or the other.
    return Lerp(a, b, random.Value());
  case Mode::RandomInGradient:
    return gradient.Evaluate(random.Value());
  }
  return a;
}

void ParticleSystem::EmissionModule::SetBurst(int index, const Burst& burst) {
  if (index < 0) return;
  // Entries made to fill a gap are default bursts: setting index 2 on an empty list also creates 0
  // and 1.
  if (index >= static_cast<int>(bursts.size())) bursts.resize(static_cast<std::size_t>(index) + 1);
  bursts[static_cast<std::size_t>(index)] = burst;
}

std::size_t ParticleSystem::ExpectedPeak() const {
  float n = std::max(0.0f, emission.rateOverTime) * std::max(0.0f, main.startLifetime.max);
  for (const Burst& b : emission.bursts)
    n += static_cast<float>(std::max(0, b.count) * std::max(1, b.cycles));
  const std::size_t expected = std::max<std::size_t>(64, static_cast<std::size_t>(std::ceil(n)) + 1);
  return std::min(expected, static_cast<std::size_t>(std::max(0, main.maxParticles)));
}

void ParticleSystem::Start() {
  // The lists have their room before the first burst, which comes in the middle of play.
  m_particles.reserve(ExpectedPeak());
  emission.bursts.reserve(std::max<std::size_t>(emission.bursts.size(), 4));
  m_burstFired.reserve(std::max<std::size_t>(emission.bursts.size(), 4));
  m_started = true;
  if (main.playOnAwake && !m_playing) PlaySelf();
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // The first enable happens while the effect is still being set up; Start decides then.
  if (m_started && main.playOnAwake && !m_playing) PlaySelf();
}

namespace {

// Every live particle system on `go` and below it among active objects, parents first (as
// GetComponentsInChildren lists them), without gathering them into a list.
template <typename F> void EachActiveSystem(GameObject& go, F&& call) {
  if (!go.activeInHierarchy()) return;
  for (const auto& c : go.components())
    if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && !c->destroyed()) call(*p);
  for (Transform* child : go.transform().children())
    EachActiveSystem(child->gameObject(), call);
}

} // namespace

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) return PlaySelf();
  EachActiveSystem(gameObject(), [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  if (!withChildren) return StopSelf(behavior);
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    p->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) {
    m_particles.clear();
    return;
  }
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    p->m_particles.clear();
}

void ParticleSystem::PlaySelf() {
  // A call while emitting changes nothing, but a non-looping system that has finished emitting and
  // still has live particles does restart, keeping those particles.
  if (m_playing && m_emitting) return;
  // An automatic seed is taken once and later restarts continue its sequence; a fixed seed is set
  // again at each restart so the effect repeats.
  if (!m_seeded || !useAutoRandomSeed) {
    m_random.Seed(useAutoRandomSeed ? app().random().NextU32() : randomSeed);
    m_seeded = true;
  }
  m_playing = true;
  m_emitting = true;
  m_time = 0;
  m_delayLeft = std::max(0.0f, main.startDelay);
  m_rateCarry = 0;
  m_distanceCarry = 0;
  // Distance is measured from here, so a move made before playing emits nothing.
  m_lastPosition = transform().position();
  m_burstFired.assign(emission.bursts.size(), 0);
}

// Unless cleared, live particles still age and move after this, because Step handles them before
// it looks at m_playing.
void ParticleSystem::StopSelf(StopBehavior behavior) {
  m_playing = false;
  m_emitting = false;
  if (behavior == StopBehavior::StopEmittingAndClear) m_particles.clear();
}

void ParticleSystem::Emit(int count) {
  // Emit may run before the first play, so it has to seed the generator itself.
  if (!m_seeded) {
    m_random.Seed(useAutoRandomSeed ? app().random().NextU32() : randomSeed);
    m_seeded = true;
  }
  const Mat4& m = transform().localToWorldMatrix();
  const float scale = UniformScale(transform().lossyScale());
  for (int i = 0; i < count && static_cast<int>(m_particles.size()) < std::max(0, main.maxParticles); ++i)
    EmitOne(m, scale);
}

// Builds the particle in the emitter's space first and converts it at the end; scale is used only
// for world-space particles, since local ones get the emitter's scale when drawn.
void ParticleSystem::EmitOne(const Mat4& localToWorld, float scale) {
  Vec2 pos{0, 0}, dir{0, 1};
  if (shape.enabled) {
    const float thickness = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
    switch (shape.shape) {
    case ShapeType::Circle: {
      const float a = m_random.Range(0.0f, std::max(0.0f, shape.arc)) * Deg2Rad;
      const float inner = 1.0f - thickness;
      // Area grows with the square of the radius, so the square root spreads particles evenly
      // instead of crowding the centre. Radius 2 with thickness 0.5 gives distances from 1 to 2.
      const float r = shape.radius * std::sqrt(Lerp(inner * inner, 1.0f, m_random.Value()));
      dir = {std::cos(a), std::sin(a)};
      pos = dir * r;
      break;
    }
    case ShapeType::Cone: {
      // Across the base from -1 to 1; particles nearer the rim leave at a wider angle.
      float s = m_random.Range(-1.0f, 1.0f);
      // Pushes the position out of the hollow middle but keeps its side: thickness 0.25 turns -0.5
      // into -0.875.
      if (thickness < 1.0f) s = (s < 0 ? -1.0f : 1.0f) * Lerp(1.0f - thickness, 1.0f, std::fabs(s));
      pos = {s * shape.radius, 0};
      // With no radius there is no position across the base to tie the angle to, so it is drawn on
      // its own over the full opening.
      const float spread = shape.radius > 0 ? s * shape.angle : m_random.Range(-shape.angle, shape.angle);
      // Rotate turns counter-clockwise, so the minus sign makes particles on the right lean right.
      dir = Rotate({0, 1}, -spread);
      break;
    }
    case ShapeType::Edge:
      pos = {m_random.Range(-shape.radius, shape.radius), 0};
      dir = {0, 1};
      break;
    }
    pos = Rotate(pos, shape.rotation);
    dir = Rotate(dir, shape.rotation);
  }
  Particle p;
  const Vec3 local{pos.x + shape.position.x, pos.y + shape.position.y, shape.position.z};
  const float speed = main.startSpeed.Pick(m_random) * main.startSpeedMultiplier;
  // The floor keeps Draw's division by lifetime valid.
  p.lifetime = std::max(1e-3f, main.startLifetime.Pick(m_random));
  p.remaining = p.lifetime;
  p.size = main.startSize.Pick(m_random);
  p.color = main.startColor.Pick(m_random);
  p.rotation = main.startRotation.Pick(m_random);
  p.angularVelocity = rotationOverLifetime.enabled ? rotationOverLifetime.angularVelocity.Pick(m_random) : 0.0f;
  if (main.simulationSpace == SimulationSpace::World) {
    // Carry the emitter's placement into the particle now: it no longer follows the emitter.
    p.position = Vec3(localToWorld * Vec4(local, 1.0f));
    // A w of 0 leaves out the translation. The result is normalised so that uneven scaling bends
    // the direction but does not alter the speed, which takes the averaged scale instead.
    Vec3 d = Vec3(localToWorld * Vec4(dir.x, dir.y, 0.0f, 0.0f));
    const float len = glm::length(d);
    // A scale that flattens the direction to nothing falls back to straight up.
    d = len > 1e-6f ? d / len : Vec3(0, 1, 0);
    p.velocity = d * speed * scale;
    p.size *= scale;
  } else {
    p.position = local;
    p.velocity = Vec3(dir, 0.0f) * speed;
  }
  m_particles.push_back(p);
}

void ParticleSystem::Update() {
  const Time& t = app().time();
  // A zero or negative simulation speed gives a zero step, which freezes the system.
  Step((main.useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime()) * std::max(0.0f, main.simulationSpeed));
}

void ParticleSystem::Simulate(float seconds) { Step(seconds); }

void ParticleSystem::Step(float dt) {
  if (dt <= 0) return;
  // Age and move what is alive.
  for (Particle& p : m_particles)
    p.remaining -= dt;
  // Dead particles go before emission, which frees room under maxParticles, and before drawing,
  // which keeps every age below 1.
  m_particles.erase(
      std::remove_if(m_particles.begin(), m_particles.end(), [](const Particle& p) { return p.remaining <= 0; }),
      m_particles.end());
  if (!m_particles.empty()) {
    Vec3 gravity{0, -Gravity * main.gravityModifier, 0};
    // Gravity points down in the world whatever the emitter's turn.
    if (main.simulationSpace == SimulationSpace::Local && main.gravityModifier != 0)
      gravity = transform().InverseTransformDirection({0, -1, 0}) * (Gravity * main.gravityModifier);
    for (Particle& p : m_particles) {
      // Velocity changes before position, so a particle at rest already falls in its first step:
      // 0.1 s at full gravity gives -0.981 units/s and a move of -0.0981.
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
      p.rotation += p.angularVelocity * dt;
    }
  }

  if (!m_playing) return;
  const Vec3 here = transform().position();
  const float moved = glm::distance(Vec2(here), Vec2(m_lastPosition));
  // Updated before the delay check, so distance covered in steps that the start delay uses up is
  // not emitted later.
  m_lastPosition = here;
  if (!m_emitting) {
    if (m_particles.empty()) m_playing = false;
    return;
  }
  float remaining = dt;
  if (m_delayLeft > 0) {
    // Only the rest of the step emits: a delay of 0.3 in a step of 0.5 leaves 0.2.
    const float used = std::min(m_delayLeft, remaining);
    m_delayLeft -= used;
    remaining -= used;
    if (remaining <= 0) return;
  }
  const Mat4& m = transform().localToWorldMatrix();
  const float scale = UniformScale(transform().lossyScale());
  const int cap = std::max(0, main.maxParticles);
  auto emit = [&](int n) {
    for (int i = 0; i < n && static_cast<int>(m_particles.size()) < cap; ++i)
      EmitOne(m, scale);
  };
  const float duration = std::max(1e-3f, main.duration);
  // A step is cut at the end of the cycle so that a loop starts its bursts afresh: with duration
  // 1, time 0.9 and a step of 0.3, the pieces are 0.9 to 1.0 and 0 to 0.2.
  while (remaining > 0 && m_emitting) {
    const float t0 = m_time;
    const float t1 = std::min(duration, t0 + remaining);
    const float step = t1 - t0;
    remaining -= step;
    if (emission.enabled) {
      // Bursts may be added or removed during play; the counters of those that remain are kept.
      if (m_burstFired.size() != emission.bursts.size()) m_burstFired.resize(emission.bursts.size(), 0);
      for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
        const Burst& burst = emission.bursts[b];
        // Catches up on every repeat due in this piece: three cycles 0.01 apart from time 0 all
        // fire in a step of 0.05. The minimum interval makes the moment advance, so unlimited
        // cycles end at t1.
        for (;;) {
          const int k = m_burstFired[b];
          if (burst.cycles > 0 && k >= burst.cycles) break;
          const float at = burst.time + k * std::max(1e-3f, burst.interval);
          // A burst at the very start fires on the first step; later ones once their moment is reached.
          if (at > t1 || at >= duration) break;
          // Counted before the probability roll, so a failed roll uses up the cycle and is not
          // tried again.
          ++m_burstFired[b];
          if (burst.probability >= 1.0f || m_random.Value() < burst.probability) emit(std::max(0, burst.count));
        }
      }
      // Fractions carry over between steps: a rate of 10 with steps of 0.016 adds 0.16 each time,
      // and the seventh step emits one particle and keeps 0.12. Particles refused by the cap are
      // not owed later.
      m_rateCarry += std::max(0.0f, emission.rateOverTime) * step;
      const int byTime = static_cast<int>(m_rateCarry);
      m_rateCarry -= static_cast<float>(byTime);
      emit(byTime);
    }
    m_time = t1;
    if (m_time >= duration) {
      if (main.loop) {
        m_time = 0;
        std::fill(m_burstFired.begin(), m_burstFired.end(), 0);
      } else {
        m_emitting = false;
      }
    }
    // A remainder too small to change t0 in float arithmetic gives a zero step, which would
    // otherwise repeat forever.
    if (step <= 0) break;
  }
  if (emission.enabled && emission.rateOverDistance > 0 && m_emitting) {
    // Works like the time carry: 2 per unit over 0.75 units gives 1.5, so one particle now and 0.5
    // kept. They all appear at the emitter's present place, not along its path.
    m_distanceCarry += emission.rateOverDistance * moved;
    const int byDistance = static_cast<int>(m_distanceCarry);
    m_distanceCarry -= static_cast<float>(byDistance);
    emit(byDistance);
  }
  if (!m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::Draw(RenderContext& context) {
  if (m_particles.empty()) return;
  const bool local = main.simulationSpace == SimulationSpace::Local;
  const Mat4 toScreen = local ? context.worldToScreen() * transform().localToWorldMatrix() : context.worldToScreen();
  // Pixels per unit along the view's vertical, and how much the view is turned on screen.
  const Vec2 o = context.ToScreen(toScreen, {0, 0, 0});
  const Vec2 up = context.ToScreen(toScreen, {0, 1, 0}) - o;
  const float pixelsPerUnit = std::sqrt(up.x * up.x + up.y * up.y);
  const Texture* texture =
      sharedMaterial && sharedMaterial->mainTexture ? sharedMaterial->mainTexture.get() : Texture::SoftDot().get();
  const Color mc = MaterialColor();
  const bool grey = MaterialGrey();
  DrawList::Reservation r = context.list().Reserve(texture, particleCount() * 4, particleCount() * 6, grey);
  int n = 0;
  for (const Particle& p : m_particles) {
    const float age = 1.0f - p.remaining / p.lifetime;
    float size = p.size * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(age) : 1.0f);
    Color c = p.color;
    if (colorOverLifetime.enabled) {
      const Color k = colorOverLifetime.color.Evaluate(age);
      c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    c = {c.r * mc.r, c.g * mc.g, c.b * mc.b, c.a * mc.a};
    const Vec2 centre = context.ToScreen(toScreen, p.position);
    const float half = 0.5f * size * pixelsPerUnit;
    // Faces the camera; screen y points down, so a counter-clockwise turn is a negative screen angle.
    const float a = -p.rotation * Deg2Rad, cs = std::cos(a) * half, sn = std::sin(a) * half;
    const Vec2 ex{cs, sn}, ey{-sn, cs};
    const Vec2 corners[4] = {centre - ex - ey, centre + ex - ey, centre + ex + ey, centre - ex + ey};
    const float reach = std::fabs(cs) + std::fabs(sn);
    if (context.list().Outside(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach)) continue;
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const SDL_Color sc = ToSdl(c);
    for (int k = 0; k < 4; ++k)
      r.vertices[n * 4 + k] = Vertex{{corners[k].x, corners[k].y}, sc, {uvs[k].x, uvs[k].y}};
    const int base = r.baseIndex + n * 4;
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
      r.indices[n * 6 + k] = base + idx[k];
    ++n;
  }
  const int unused = particleCount() - n;
  if (unused > 0) context.list().ShrinkLast(unused * 4, unused * 6);
}

} // namespace Engine::Render

#pragma once
// Particles for the game's effects: dust at the strike, splashes, sparkles, coin showers, feathers. A system
// emits from a shape (circle, cone, edge) at a rate over time and over distance moved, and in timed bursts;
// each particle gets a start lifetime, speed, size, colour and rotation from a range, falls with a share of
// gravity and changes size and colour over its life. Particles live in world space (they stay where they
// were emitted when the emitter moves) or in the emitter's local space (they move with it). The random
// numbers come from the system's own seeded generator, so the same seed plays the same effect.
#include "engine/core/Random.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace Engine::Render {

// A value picked uniformly between min and max (equal for a constant).
struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float constant) : min(constant), max(constant) {}
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A colour that is constant, picked between two colours, or picked at random along a gradient.
struct ColorRange {
  enum class Mode { Constant, TwoColors, RandomInGradient };
  Mode mode = Mode::Constant;
  Color a = Color::White(), b = Color::White();
  Gradient gradient;
  ColorRange() = default;
  ColorRange(const Color& c) : a(c), b(c) {}
  ColorRange(const Color& lo, const Color& hi) : mode(Mode::TwoColors), a(lo), b(hi) {}
  static ColorRange FromGradient(Gradient g) {
    ColorRange r;
    r.mode = Mode::RandomInGradient;
    r.gradient = std::move(g);
    return r;
  }
  Color Pick(Random& random) const;
};

class ParticleSystem final : public Renderer {
public:
  enum class SimulationSpace { Local, World };
  enum class ShapeType { Circle, Cone, Edge };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  struct Burst {
    float time = 0; // seconds into each cycle of the system
    int count = 10;
    int cycles = 1; // 0 repeats for as long as the system emits
    float interval = 0.01f;
    float probability = 1;
  };

  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    float startSpeedMultiplier = 1;
    FloatRange startSize{1};
    FloatRange startRotation{0}; // degrees, counter-clockwise
    ColorRange startColor;
    float gravityModifier = 0; // share of the world's downward gravity (9.81 units/s²)
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
  };

  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;    // particles a second
    float rateOverDistance = 0; // particles per world unit the emitter moves
    std::vector<Burst> bursts;
    Burst GetBurst(int index) const { return index >= 0 && index < int(bursts.size()) ? bursts[index] : Burst{}; }
    void SetBurst(int index, const Burst& burst);
  };

  struct ShapeModule {
    bool enabled = true;
    ShapeType shape = ShapeType::Cone;
    float radius = 1;          // circle and cone radius; half the length of an edge
    float angle = 25;          // cone: half the opening, degrees, around the local up axis
    float arc = 360;           // circle: degrees of the circle used, from the local right axis
    float radiusThickness = 1; // 0 emits from the rim only, 1 from the whole area
    float rotation = 0;        // degrees about z applied to the shape
    Vec3 position{0, 0, 0};    // offset of the shape in the emitter's space
  };

  struct SizeOverLifetimeModule {
    bool enabled = false;
    FloatCurve size{1.0f};
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  };
  struct RotationOverLifetimeModule {
    bool enabled = false;
    FloatRange angularVelocity{0}; // degrees a second
  };

  struct Particle {
    Vec3 position; // in the simulation space
    Vec3 velocity;
    float lifetime;
    float remaining;
    float size;
    Color color;
    float rotation;
    float angularVelocity;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  RotationOverLifetimeModule rotationOverLifetime;
  bool useAutoRandomSeed = true; // false: every restart replays randomSeed
  std::uint32_t randomSeed = 0;

  // Plays from the start (or keeps playing). With children: every particle system below as well.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);

  // Playing from Play until Stop, or until a non-looping system has emitted for its duration and its last
  // particle has died.
  bool isPlaying() const { return m_playing; }
  bool isStopped() const { return !m_playing; }
  bool isEmitting() const { return m_playing && m_emitting; }
  int particleCount() const { return static_cast<int>(m_particles.size()); }
  float time() const { return m_time; }
  const std::vector<Particle>& particles() const { return m_particles; }

  // Advances the simulation by `seconds` as a frame would.
  void Simulate(float seconds);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void Draw(RenderContext& context) override;

private:
  void PlaySelf();
  // Particles alive at once as the effect is set up (its rate over its lifetime and its bursts), within the cap.
  std::size_t ExpectedPeak() const;
  void StopSelf(StopBehavior behavior);
  void EmitOne(const Mat4& localToWorld, float scale);
  void Step(float dt);

  std::vector<Particle> m_particles;
  Random m_random{1};
  bool m_seeded = false;
  bool m_playing = false;
  bool m_emitting = false;
  bool m_started = false;
  float m_time = 0;
  float m_delayLeft = 0;
  float m_rateCarry = 0;
  float m_distanceCarry = 0;
  Vec3 m_lastPosition{0, 0, 0};
  std::vector<int> m_burstFired; // cycles fired per burst, this loop
};

} // namespace Engine::Render

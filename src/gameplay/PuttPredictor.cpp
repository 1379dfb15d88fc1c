#include "gameplay/PuttPredictor.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

using Engine::Vec2;

namespace Quillo {

Vec2 PuttPredictor::ClampDrag(Vec2 drag) {
  const float sqr = drag.x * drag.x + drag.y * drag.y;
  const float length = std::sqrt(sqr);
  if (length > MaxDrag && sqr > MaxDrag * MaxDrag) return drag / length * MaxDrag;
  return drag;
}

void PuttPredictor::TrajectoryDots(Vec2 velocity, Vec2 gravity, float dt, int framesPerDot, bool thumbDown,
                                   std::span<Dot> dots) {
  Setup setup;
  setup.gravity = gravity;
  setup.fixedDeltaTime = dt;
  setup.framesPerDot = framesPerDot;
  PathDots(setup, velocity, thumbDown, dots);
}

Vec2 PuttPredictor::PullAt(const Setup& setup, Vec2 p) {
  // Without a planet the pull is the same everywhere, and planetCentre is not used.
  if (setup.planetRadius <= 0) return setup.gravity;
  // The ball pulls itself to the centre: plain weight up to a height of 10, growing with height above that.
  const Vec2 d = p - setup.planetCentre;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y);
  // At the centre there is no direction to pull in, and the division below would be by nearly
  // zero.
  if (distance < 1e-5f) return {0, 0};
  const float weight = std::sqrt(setup.gravity.x * setup.gravity.x + setup.gravity.y * setup.gravity.y);
  // With radius 100 and weight 10, a ball 130 from the centre is 30 up and is pulled at 3 times
  // its weight, 30; at 105 the factor stays 1.
  return d / distance * (-weight * std::max(1.0f, (distance - setup.planetRadius) / 10.0f));
}

int PuttPredictor::PathDots(const Setup& setup, Vec2 velocity, bool thumbDown, std::span<Dot> dots) {
  const int n = static_cast<int>(dots.size());
  const int perDot = std::max(1, setup.framesPerDot);
  // Three or more steps per dot mark the third step of each group; with one step per dot the
  // marker is 0 and every step places a dot.
  const int marker = std::min(perDot - 1, 2);
  const float dt = setup.fixedDeltaTime;
  Vec2 p{0, 0};
  Vec2 u = velocity;
  int i = 0;
  bool landed = false;
  for (int j = 0; j < perDot * n && i < n && !landed; ++j) {
    // As the physics steps a body: the velocity takes the pull at the step's start, then carries the body.
    u += PullAt(setup, p) * dt;
    p += u * dt;
    landed = setup.touchesGround && setup.touchesGround(p);
    // A landing places its dot at once, even between markers, so the preview ends at the touch.
    if (j % perDot == marker || landed) {
      dots[static_cast<std::size_t>(i)].position = p;
      dots[static_cast<std::size_t>(i)].alpha = thumbDown ? static_cast<float>(n - i) / static_cast<float>(n) : 0.0f;
      ++i;
    }
  }
  const int onPath = i;
  // Where the ball lands the preview ends: the rest wait there, unseen.
  for (; i < n; ++i)
    dots[static_cast<std::size_t>(i)] = {p, 0.0f};
  return onPath;
}

void PuttPredictor::PowerAlphas(float dragLength, bool thumbDown, std::span<float> alphas) {
  const int n = static_cast<int>(alphas.size());
  // Ten dots and a drag of 0.15 give k = 5, which lights dots 0 to 5. A drag beyond MaxDrag gives
  // k of at least n, lighting the whole row.
  const int k = static_cast<int>(dragLength / MaxDrag * static_cast<float>(n));
  for (int i = 0; i < n; ++i)
    alphas[static_cast<std::size_t>(i)] = !thumbDown ? 0.0f : (i > k ? UnlitAlpha : 1.0f);
}

float PuttPredictor::PointerAngle(Vec2 aim) {
  const float length = std::sqrt(aim.x * aim.x + aim.y * aim.y);
  if (length < 1e-15f) return 0;
  // The clamp keeps a rounding error just past 1 from making acos return NaN.
  return std::acos(std::clamp(aim.x / length, -1.0f, 1.0f)) * Engine::Rad2Deg;
}

namespace {

// Aiming runs on every frame of a drag: a green's row of dots is worked out on the stack, and only an unusually
// long one on the heap.
constexpr std::size_t StackDots = 64;
template <typename T> std::span<T> WorkSpace(std::span<T> stack, std::vector<T>& heap, std::size_t n) {
  if (n <= stack.size()) return stack.first(n);
  heap.resize(n);
  return heap;
}

} // namespace

Vec2 PuttPredictor::Aim(const Setup& setup, Vec2 drag, bool thumbDown, Engine::Transform* localPivot,
                        std::span<Engine::Render::SpriteRenderer* const> dots) {
  const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
  const Vec2 aim = ClampDrag(drag);
  auto paint = [](Engine::Render::SpriteRenderer* dot, float alpha) {
    if (dot) dot->color = Engine::Color(1, 1, 1, alpha);
  };

  if (setup.preview == Preview::Power) {
    if (localPivot) localPivot->SetLocalRotationZ(PointerAngle(aim));
    float stackAlphas[StackDots] = {};
    std::vector<float> heapAlphas;
    const std::span<float> alphas = WorkSpace<float>(stackAlphas, heapAlphas, dots.size());
    PowerAlphas(length, thumbDown, alphas);
    for (std::size_t i = 0; i < dots.size(); ++i)
      paint(dots[i], alphas[i]);
    return aim * setup.greenShotPower;
  }

  // A wider framing (a longer green) gives a stronger putt for the same drag.
  const Vec2 velocity = aim * (setup.greenShotPower * setup.targetOrthographicSize / 5.0f);
  Dot stackPath[StackDots];
  std::vector<Dot> heapPath;
  const std::span<Dot> path = WorkSpace<Dot>(stackPath, heapPath, dots.size());
  PathDots(setup, velocity, thumbDown, path);
  if (!setup.touchesGround) {
    bool underground = false;
    for (Dot& d : path) {
      underground = underground || d.position.y < -BelowGround;
      if (underground) d.alpha = 0;
    }
  }
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (!dots[i]) continue;
    dots[i]->transform().SetLocalPosition({path[i].position.x, path[i].position.y, 0});
    paint(dots[i], path[i].alpha);
  }
  return velocity;
}

} // namespace Quillo

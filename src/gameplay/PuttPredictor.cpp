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
  const int n = static_cast<int>(dots.size());
  const int perDot = std::max(1, framesPerDot);
  const int marker = std::min(perDot - 1, 2);
  Vec2 p{0, 0};
  Vec2 u = velocity;
  int i = 0;
  for (int j = 0; j < perDot * n && i < n; ++j) {
    u += gravity * dt;
    p += u * dt;
    if (j % perDot == marker) {
      dots[static_cast<std::size_t>(i)].position = p;
      dots[static_cast<std::size_t>(i)].alpha = thumbDown ? static_cast<float>(n - i) / static_cast<float>(n) : 0.0f;
      ++i;
    }
  }
}

void PuttPredictor::PowerAlphas(float dragLength, bool thumbDown, std::span<float> alphas) {
  const int n = static_cast<int>(alphas.size());
  const int k = static_cast<int>(dragLength / MaxDrag * static_cast<float>(n));
  for (int i = 0; i < n; ++i) alphas[static_cast<std::size_t>(i)] = !thumbDown ? 0.0f : (i > k ? UnlitAlpha : 1.0f);
}

float PuttPredictor::PointerAngle(Vec2 aim) {
  const float length = std::sqrt(aim.x * aim.x + aim.y * aim.y);
  if (length < 1e-15f) return 0;
  return std::acos(std::clamp(aim.x / length, -1.0f, 1.0f)) * Engine::Rad2Deg;
}

Vec2 PuttPredictor::Aim(const Setup& setup, Vec2 drag, bool thumbDown, Engine::Transform* localPivot,
                        std::span<Engine::Render::SpriteRenderer* const> dots) {
  const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
  const Vec2 aim = ClampDrag(drag);
  auto paint = [](Engine::Render::SpriteRenderer* dot, float alpha) {
    if (dot) dot->color = Engine::Color(1, 1, 1, alpha);
  };

  if (setup.preview == Preview::Power) {
    if (localPivot) localPivot->SetLocalRotationZ(PointerAngle(aim));
    std::vector<float> alphas(dots.size());
    PowerAlphas(length, thumbDown, alphas);
    for (std::size_t i = 0; i < dots.size(); ++i) paint(dots[i], alphas[i]);
    return aim * setup.greenShotPower;
  }

  // A wider framing (a longer green) gives a stronger putt for the same drag.
  const Vec2 velocity = aim * (setup.greenShotPower * setup.targetOrthographicSize / 5.0f);
  std::vector<Dot> path(dots.size());
  TrajectoryDots(velocity, setup.gravity, setup.fixedDeltaTime, setup.framesPerDot, thumbDown, path);
  bool underground = false;
  for (Dot& d : path) {
    underground = underground || d.position.y < -BelowGround;
    if (underground) d.alpha = 0;
  }
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (!dots[i]) continue;
    dots[i]->transform().SetLocalPosition({path[i].position.x, path[i].position.y, 0});
    paint(dots[i], path[i].alpha);
  }
  return velocity;
}

} // namespace Quillo

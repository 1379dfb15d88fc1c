#include "world/WorldLayers.h"

#include "engine/physics/PhysicsWorld.h"

#include <initializer_list>

namespace WorldLayers {
namespace {

bool IsWorldLayer(int layer) {
  for (int l : {Ball, WaterSurface, SunkBall, Terrain, WaterFloor, Obstacles, Triggers, Decorations})
    if (l == layer) return true;
  return false;
}

// Who each of the planet's layers meets (symmetric; the ball's rows follow from the others).
bool PlanetLayerMeets(int planetLayer, int other) {
  switch (planetLayer) {
  case WaterSurface:
  case Obstacles:
  case Triggers:
    return other == Ball;
  case Terrain:
    return other == Ball || other == SunkBall;
  case WaterFloor:
    return other == SunkBall;
  case Decorations:
    return false;
  default:
    return true;
  }
}

} // namespace

bool Collides(int a, int b) {
  if (a == Decorations || b == Decorations) return false;
  const bool planetA = a == WaterSurface || a == Terrain || a == WaterFloor || a == Obstacles || a == Triggers;
  const bool planetB = b == WaterSurface || b == Terrain || b == WaterFloor || b == Obstacles || b == Triggers;
  if (planetA) return PlanetLayerMeets(a, b);
  if (planetB) return PlanetLayerMeets(b, a);
  return true; // ball, sunk ball and the game's other layers among themselves
}

void ConfigureCollisionMatrix(Engine::Physics::PhysicsWorld& world) {
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b)
      if (IsWorldLayer(a) || IsWorldLayer(b)) world.IgnoreLayerCollision(a, b, !Collides(a, b));
}

} // namespace WorldLayers

/*
 * Turns a few numbers into planet data. Arc lays out each piece against the fixture's Radius of
 * 50, and Planet then moves the pieces to the radius it is given, so arcs passed to it must not
 * have been shifted already. GameAngle goes the other way, from a point to the angle that Arc
 * takes.
 */
#include "support/PlanetFixture.h"

#include <cmath>

namespace PlanetFixture {

PlanetAsset::Arc Arc(PlanetAsset::Kind kind, float from, float width, float height) {
  using T = WorldElement::WorldElementType;
  PlanetAsset::Arc a;
  a.kind = kind;
  switch (kind) {
  case PlanetAsset::Kind::Bunker:
    a.type = T::Bunker;
    break;
  case PlanetAsset::Kind::Water:
    a.type = T::Water;
    break;
  case PlanetAsset::Kind::Green:
    a.type = T::Green;
    break;
  default:
    a.type = T::Fair;
    break;
  }
  // Game angle 0 becomes -90 in the shape, and -30 becomes -60.
  a.shape.startAngle = -90.0f - from;
  a.shape.angle = width;
  // Twenty steps per degree, at least 4: a width of 10 gives 200.
  a.shape.precision = std::max(4, static_cast<int>(width * 20));
  // Ponds lie 0.35 and sand 0.12 under the grass, as on the game's planets.
  a.shape.endRadius = kind == PlanetAsset::Kind::Water    ? Radius - 0.35f
                      : kind == PlanetAsset::Kind::Bunker ? Radius - 0.12f
                                                          : Radius;
  // Water spans radii 47 to 49.65, a green 44 to 50.
  a.shape.startRadius = kind == PlanetAsset::Kind::Water ? Radius - 3.0f : Radius - 6.0f;
  if (kind == PlanetAsset::Kind::Water) a.shape.angleDiff = width * 0.3f;
  a.wave = Engine::AnimationCurve::Constant(height);
  if (kind == PlanetAsset::Kind::Green) {
    a.hasHole = true;
    a.holePos = 0.5f;
    a.holeRadius = 0.6f;
  }
  return a;
}

PlanetAsset Planet(std::vector<PlanetAsset::Arc> arcs, float radius) {
  PlanetAsset p = PlanetAsset::Bare();
  p.name = "fixture";
  p.radius = radius;
  p.center = {0, -radius};
  p.ground.endRadius = radius;
  p.ground.precision = 360;
  for (auto& a : arcs) {
    // Arcs were laid for the fixture's radius: move them with it.
    const float shift = radius - Radius;
    // Both radii move alike, so thickness is kept: for radius 30 a green's 44 to 50 becomes 24 to
    // 30.
    a.shape.startRadius += shift;
    a.shape.endRadius += shift;
  }
  p.arcs = std::move(arcs);
  p.decorations = PlanetAsset::Decorations{};
  p.birds = {"Bird"};
  return p;
}

float GameAngle(float x, float y, float cx, float cy) {
  const float dx = x - cx, dy = y - cy;
  // The swapped, negated arguments put 0 at +y: a point straight to the right gives -90.
  return std::atan2(-dx, dy) * 57.29578f;
}

} // namespace PlanetFixture

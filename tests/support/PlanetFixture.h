#pragma once
// Small planets built in code for the world's tests: a handful of arcs placed by game angle on a small disc
// centred under the origin, so its top is near (0, 0) and world gravity points at its centre there.
#include "world/PlanetAsset.h"

#include <vector>

namespace PlanetFixture {

constexpr float Radius = 50.0f;

// An arc of `kind` from game angle `from` (0 on top, negative clockwise) running `width` degrees clockwise, its
// surface wave a constant `height` (not for water).
PlanetAsset::Arc Arc(PlanetAsset::Kind kind, float from, float width, float height = 0.0f);

// A planet with these arcs, the world's usual decoration prefabs and no obstacles or background layers.
PlanetAsset Planet(std::vector<PlanetAsset::Arc> arcs, float radius = Radius);

// The game angle (degrees, counter-clockwise from +y) of a point seen from `center`.
float GameAngle(float x, float y, float cx, float cy);

} // namespace PlanetFixture

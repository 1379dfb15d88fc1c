#pragma once
// Lays out one planet from its recipe (layout parameters, mix of elements and obstacles, palette, seed) and
// writes it as the JSON the game reads. The game never generates a planet: it only reads these files.
#include <nlohmann/json.hpp>

#include <string>

namespace PlanetGen {

// All planets share one centre and radius: the ball's reset position (0, -3.523596) rests just above the top.
constexpr float Radius = 477.464829f; // perimeter 3000
constexpr float BallRadius = 0.2f;
constexpr float CenterY = -3.523596f - 0.005f - BallRadius - (Radius - 0.1f);

// Builds the planet asset from one recipe object; throws std::runtime_error on a malformed recipe.
nlohmann::ordered_json Generate(const nlohmann::json& recipe);

} // namespace PlanetGen

#pragma once
// The physics layers of the planet and the ball, and which of them meet. One place, so the planet, the ball
// and the tests agree.
namespace Engine::Physics {
class PhysicsWorld;
}

namespace WorldLayers {

constexpr int Ball = 0;         // the ball in play
constexpr int WaterSurface = 4; // pond surfaces: the ball lands on them, then sinks through
constexpr int SunkBall = 8;     // a ball that fell in water: passes the surface, rests on the pond floor
constexpr int Terrain = 10;     // ground, fairway, bunkers, greens, hills
constexpr int WaterFloor = 11;  // the basin under each pond
constexpr int Obstacles = 12;   // trees, houses, rocks, boats
constexpr int Triggers = 13;    // holes and birds
constexpr int Decorations = 14; // grass, clouds: never collide

// Whether two of the world's layers meet. The ball in play meets the surfaces, obstacles and triggers but
// not the pond floors (their rims would catch it); a sunk ball meets only the ground and the pond floors, so
// it sinks through the surface and any boat above it; decorations meet nothing.
bool Collides(int layerA, int layerB);

// Writes the rule above into the world's collision matrix for every pair that involves one of the world's
// layers (pairs of other layers are left as they are). Safe to call again.
void ConfigureCollisionMatrix(Engine::Physics::PhysicsWorld& world);

} // namespace WorldLayers

#pragma once
// The planet's prefabs in the shared registry: obstacles (Tree, PineTree, House1, House2, Rock1..3, Boat),
// birds (Bird, BirdPair, BirdFlock), decorations (InnerGrass, OuterGrass1..2, TopGrass1..2, CloudNear,
// CloudFar), the two holes (Hole, HoleClassic) and the effects of breaking things (LeafBurst, WoodBurst,
// RockBurst, FeatherBurst). All drawn from the SVG art under assets/art/world/planet.
//
// Decoration templates follow one shape: the root sits at the planet centre and is turned to the decoration's
// angle; its first child, which carries the picture, is moved out to the decoration's radius. Roots are named
// "<prefab>(Clone)", the names the day-time looks recognise grass by.
#include <string>
#include <vector>

namespace WorldPrefabs {

// Registers everything above (again is harmless).
void Register();

const std::vector<std::string>& ObstacleNames();
const std::vector<std::string>& BirdNames();
const std::vector<std::string>& DecorationNames();

} // namespace WorldPrefabs

#pragma once
// What a recorded game names its world and planet by: the world's short name ("meadow", from its planet
// files planets/meadow_*) and a hash of the planet file it was played on.
#include <string>

namespace Quillo {

class GameAssets;

std::string WorldName(const GameAssets& assets, int worldId);
// "md5:..." of the planet file (planets/NAME.json under the resource roots); empty when it cannot be read.
std::string PlanetHashOf(const std::string& planetPrefab);

} // namespace Quillo

#pragma once
// What the planet needs to know from the game's catalogue and tuning before it is built: which hole the
// greens dig (the newer or the classic one, by the `useNewFXs` switch) and which planet stands in for one
// that cannot be loaded. The game fills it in from its configuration at start-up; the defaults match the
// shipped catalogue, so tools and tests can build planets without it.
#include <string>

namespace Quillo {
class GameAssets;
class GameConfig;
} // namespace Quillo

struct WorldSettings {
  std::string holePrefab = "Hole";           // with the newer effects
  std::string oldHolePrefab = "HoleClassic"; // otherwise
  bool useNewFXs = false;
  // The first world's planet at the current difficulty: built instead of a planet that cannot be loaded.
  std::string fallbackPlanet = "planets/meadow_hard";

  const std::string& HolePrefab() const { return useNewFXs ? holePrefab : oldHolePrefab; }
  // Takes the hole prefabs and the first world's planet from the catalogue and the effects switch and the
  // planet difficulty from the tuning (empty catalogue names keep the defaults).
  void Apply(const Quillo::GameConfig& config, const Quillo::GameAssets& assets);

  static WorldSettings& Shared();
};

/*
 * Copies the effects switch on every call but a name only when it is not empty, so a catalogue
 * with gaps or without planets leaves the values already set in place.
 */
#include "world/WorldSettings.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"

void WorldSettings::Apply(const Quillo::GameConfig& config, const Quillo::GameAssets& assets) {
  useNewFXs = config.game.useNewFXs;
  if (!assets.holePrefab.empty()) holePrefab = assets.holePrefab;
  if (!assets.oldHolePrefab.empty()) oldHolePrefab = assets.oldHolePrefab;
  if (!assets.planets.empty()) {
    const std::string& first = assets.planets.front().Prefab(config.game.planetDifficulty);
    if (!first.empty()) fallbackPlanet = first;
  }
}

WorldSettings& WorldSettings::Shared() {
  static WorldSettings settings;
  return settings;
}

// The planet takes its hole and its stand-in planet from the catalogue and the effects switch from the tuning.
#include "world/WorldSettings.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"

#include <gtest/gtest.h>

TEST(WorldSettingsTest, CatalogueAndTuningChooseTheHoleAndTheStandInPlanet) {
  Quillo::GameConfig config;
  Quillo::GameAssets assets;
  config.game.useNewFXs = true;
  config.game.planetDifficulty = 0;
  assets.holePrefab = "FancyHole";
  assets.oldHolePrefab.clear(); // a name the catalogue leaves out keeps the default
  assets.planets.resize(2);
  assets.planets[0].prefabs = {"planets/first_easy", "planets/first_hard"};
  assets.planets[1].prefabs = {"planets/second_easy"};
  WorldSettings settings;
  settings.Apply(config, assets);
  EXPECT_EQ(settings.HolePrefab(), "FancyHole");
  EXPECT_EQ(settings.oldHolePrefab, "HoleClassic");
  EXPECT_EQ(settings.fallbackPlanet, "planets/first_easy");
  config.game.useNewFXs = false;
  config.game.planetDifficulty = 1;
  settings.Apply(config, assets);
  EXPECT_EQ(settings.HolePrefab(), "HoleClassic");
  EXPECT_EQ(settings.fallbackPlanet, "planets/first_hard");
}

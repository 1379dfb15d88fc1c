#pragma once
// The content catalogue: the golfers, the worlds (each a planet in two difficulties with its looks and music),
// the balls, the coin packs, the audio mixer and the hole visuals. Loaded once with the application and read
// by id everywhere. A fresh catalogue already holds a small playable set (one golfer of each kind, one world,
// the six balls, one pack), so a missing or broken file still gives a game.
#include "data/GameAssetsRecords.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ResourceStore;
}

namespace Quillo {

class GameAssets final {
public:
  // One world: its planet layouts by difficulty and everything that dresses it.
  struct WorldData {
    // The landing-dust gradients, by surface.
    enum LandParticles : int { GreenDust = 0, SandDust = 1, WaterSplash = 2, FairwayDust = 3, LandParticlesCount = 4 };

    std::string name; // localisation term
    std::string shopPreview;
    std::string shopButtonPreview;
    std::vector<std::string> prefabs; // planet layouts, indexed by the planet difficulty
    std::string orbitButtonSprite;
    std::string orbitImage;
    std::string dayTimeController;
    std::vector<ColorGradient> landParticlesColor;
    ColorGradient birdsColor;
    std::string backgroundMusic;
    std::string waterName; // localisation term

    // The layout for a difficulty; the hardest one there is when the world has fewer, empty when none.
    const std::string& Prefab(int difficulty) const;

    bool operator==(const WorldData&) const = default;
  };

  std::string audioMixer;                 // exposes "Master", "Music" and "Sfx" in decibels
  std::vector<GolferData> golfers;        // character type 0; index = character id
  std::vector<GolferData> premiumGolfers; // character type 1
  GolferData instagramGolfer;             // character type 2, the only one of its kind
  std::vector<WorldData> planets;         // index = world id; the last is the last world
  std::vector<BallData> balls;            // index = ball id
  std::vector<ShopItemAsset> shopItems;
  std::string holePrefab;    // with the newer effects
  std::string oldHolePrefab; // otherwise

  GameAssets();
  bool operator==(const GameAssets&) const = default;

  // "config/GameAssets.json" of the assets; missing or broken parts keep the built-in catalogue (logged).
  static GameAssets Load();
  static GameAssets Load(Engine::ResourceStore& store); // from that store's asset folders
  static GameAssets LoadFile(const std::string& path);
  static GameAssets FromText(std::string_view text, const std::string& source);
  static GameAssets FromJson(const nlohmann::json& root, const std::string& source);

  // The golfer of a character type (0 golfers, 1 premium, 2 the special one) and id; the starting golfer
  // when there is no such entry, so a stale selection still dresses someone.
  const GolferData& GetGolfer(int type, int id) const;
};

} // namespace Quillo

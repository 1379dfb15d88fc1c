#pragma once
// The records of the content catalogue: who can play (golfers), what they hit (balls), what the shop sells.
// Pictures, visual templates and clips are named by resource path or prefab name; the systems that draw or
// play them resolve the names.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Quillo {

// A colour that varies over 0..1, for particle start colours.
struct ColorGradient {
  struct Key {
    float time = 0;
    Engine::Color color;

    bool operator==(const Key&) const = default;
  };
  std::vector<Key> keys; // ascending time

  // The colour at t (clamped to the ends); white when there are no keys.
  Engine::Color Evaluate(float t) const;

  bool operator==(const ColorGradient&) const = default;
};

// How a golfer is dressed: the golfer visual builds its figure from these.
struct GolferLook {
  Engine::Color skin = Engine::Color::FromHex("#f1c27d");
  Engine::Color hair = Engine::Color::FromHex("#4a3222");
  Engine::Color shirt = Engine::Color::FromHex("#ffffff");
  Engine::Color trousers = Engine::Color::FromHex("#2f3e5c");
  Engine::Color shoes = Engine::Color::FromHex("#f4f4f4");
  Engine::Color hat = Engine::Color::FromHex("#d33f3f");
  std::string hatStyle = "cap";   // cap, visor, beanie, bucket, headband, crown, helmet, none
  std::string accessory = "none"; // glasses, moustache, scarf, camera, antenna, none

  bool operator==(const GolferLook&) const = default;
};

struct GolferData {
  std::string name;
  bool enabled = true; // the club house and the unlock strip skip disabled golfers
  std::string shopPreview;
  std::string prefab;
  std::string shopHead;
  GolferLook look;

  bool operator==(const GolferData&) const = default;
};

struct BallData {
  std::string name;
  Engine::Color ballColor = Engine::Color::White();
  std::string ballSprite;
  std::string ballTooltip; // localisation term
  int cost = 0;
  // What the ball does to a game: factors on shot power, on speed-upgrade power and on the coins, and the
  // whole-number factor on the bounce level.
  float powerMultiplier = 1;
  float speedMultiplier = 1;
  float earningMultiplier = 1;
  int bounceMultiplier = 1;

  bool operator==(const BallData&) const = default;
};

// A coin pack sold for diamonds.
struct ShopItemAsset {
  enum class Id : int { ChestOfGold = 0 }; // index into the catalogue's shop items

  std::string name;        // localisation term
  std::string description; // localisation term
  int hardCurrencyPrice = 0;
  int softCurrencyAmount = 0;

  bool operator==(const ShopItemAsset&) const = default;
};

} // namespace Quillo

#include "data/GameAssets.h"

#include "data/GameConfigJson.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quillo {

namespace {
constexpr const char* Tag = "assets";
using Engine::Color;
} // namespace

// Needs the keys in ascending time, which both AsGradient and the built-in gradients provide. A
// time before the first key or after the last gets that end's colour, and a gradient without keys
// is white.
Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const float span = b.time - a.time;
      // t is above a.time here, or an earlier check would have returned. With keys at 0.2 and 0.6,
      // t = 0.3 lies a quarter of the way from a to b. Two keys at the same time make a hard step:
      // t on it gets the first colour, t above it goes on from the second.
      return span > 0 ? Engine::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys.back().color;
}

const std::string& GameAssets::WorldData::Prefab(int difficulty) const {
  // The result is a reference, so the empty answer must outlive the call.
  static const std::string none;
  if (prefabs.empty()) return none;
  const int last = static_cast<int>(prefabs.size()) - 1;
  // With two layouts, difficulty -1 or 0 gives the first and 1 or 5 the second. std::clamp needs
  // its upper bound to be no lower than 0, which is why an empty list returns earlier.
  return prefabs[static_cast<std::size_t>(std::clamp(difficulty, 0, last))];
}

// Type 0 picks from golfers, type 1 from premiumGolfers, and type 2 is a single golfer whatever
// the id. Any other type, or an id outside its list, gives the first ordinary golfer, so an
// unknown premium id does not stay among the premium ones. The reference points into the catalogue
// and is valid only as long as that list is unchanged.
const GolferData& GameAssets::GetGolfer(int type, int id) const {
  static const GolferData nobody;
  if (type == 2) return instagramGolfer;
  const std::vector<GolferData>& list = type == 1 ? premiumGolfers : golfers;
  if (type >= 0 && type <= 1 && id >= 0 && static_cast<std::size_t>(id) < list.size()) {
    return list[static_cast<std::size_t>(id)];
  }
  return golfers.empty() ? nobody : golfers.front();
}

// ---- the built-in catalogue -------------------------------------------------------------------------------

namespace {

// The key is the stem of three asset names: "rookie" gives sprites/golfers/rookie_preview,
// Golfer_rookie and sprites/golfers/rookie_head. The look and the enabled flag keep the defaults
// of GolferData.
GolferData MakeGolfer(const std::string& name, const std::string& key) {
  GolferData g;
  g.name = name;
  g.shopPreview = "sprites/golfers/" + key + "_preview";
  g.prefab = "Golfer_" + key;
  g.shopHead = "sprites/golfers/" + key + "_head";
  return g;
}

ColorGradient Gradient(const char* from, const char* to) {
  return ColorGradient{{{0, Color::FromHex(from)}, {1, Color::FromHex(to)}}};
}

BallData MakeBall(const char* name, const char* color, const char* key, float power, float speed, float earning,
                  int bounce) {
  BallData b;
  b.name = name;
  b.ballColor = Color::FromHex(color);
  b.ballSprite = std::string("art/balls/") + key;
  b.ballTooltip = std::string("ball_tooltip_") + key;
  b.powerMultiplier = power;
  b.speedMultiplier = speed;
  b.earningMultiplier = earning;
  b.bounceMultiplier = bounce;
  return b;
}

} // namespace

GameAssets::GameAssets()
    : audioMixer("audio/MainMixer"), golfers{MakeGolfer("Rookie", "rookie")}, premiumGolfers{MakeGolfer("Astro Ace",
                                                                                                        "astro")},
      instagramGolfer(MakeGolfer("Shutterbug Sam", "shutterbug")), holePrefab("Hole"), oldHolePrefab("HoleClassic") {
  WorldData meadow;
  meadow.name = "planet_meadow";
  meadow.shopPreview = "sprites/worlds/meadow_preview";
  meadow.shopButtonPreview = "sprites/worlds/meadow_button";
  meadow.prefabs = {"planets/meadow_easy", "planets/meadow_hard"};
  meadow.orbitButtonSprite = "sprites/worlds/meadow_orbit_button";
  meadow.orbitImage = "sprites/worlds/meadow_orbit";
  meadow.dayTimeController = "DaytimeMeadow";
  meadow.landParticlesColor = {Gradient("#a4e070", "#7cc95a"), Gradient("#f2d59a", "#d9b877"),
                               Gradient("#4fb3e8", "#ffffff"), Gradient("#7cc95a", "#5aa845")};
  meadow.birdsColor = Gradient("#ffffff", "#f2d59a");
  meadow.backgroundMusic = "music/meadow";
  meadow.waterName = "water_pond";
  planets.push_back(std::move(meadow));

  balls = {
      MakeBall("Starting ball", "#ffffff", "starting", 1, 1, 1, 1),
      MakeBall("Golden ball", "#ffc928", "golden", 1, 1, 3, 1),
      MakeBall("Red ball", "#e8433a", "red", 2, 1, 1, 1),
      MakeBall("Violet ball", "#9b5de5", "violet", 3, 1, 3, 1),
      MakeBall("Blue ball", "#3a86ff", "blue", 1, 2, 1, 1),
      MakeBall("Orange ball", "#ff8c1a", "orange", 1, 1, 1, 2),
  };
  shopItems = {ShopItemAsset{"shop_chest_of_gold", "shop_chest_of_gold_description", 50, 20000}};
}

// ---- reading the asset ------------------------------------------------------------------------------------

namespace {

using AssetJson::Fields;

// A gradient is written as colours spread evenly over 0..1 (["#a4e070", "#7cc95a"]) or as keys
// ([{"time": 0, "color": "#a4e070"}, ...]).
std::optional<ColorGradient> AsGradient(const nlohmann::json& v) {
  // One bad element refuses the whole gradient, so the caller never gets part of one.
  if (!v.is_array() || v.empty()) return std::nullopt;
  ColorGradient gradient;
  // The first element decides the form for the whole list; a plain colour after a keyed one is
  // refused.
  const bool keyed = v.front().is_object();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const nlohmann::json& element = v[i];
    ColorGradient::Key key;
    if (keyed) {
      if (!element.is_object() || !element.contains("time") || !element.contains("color")) return std::nullopt;
      std::optional<float> time = AssetJson::AsFloat(element["time"]);
      std::optional<Color> color = AssetJson::AsColor(element["color"]);
      if (!time || !color || *time < 0 || *time > 1) return std::nullopt;
      key = {*time, *color};
    } else {
      std::optional<Color> color = AssetJson::AsColor(element);
      if (!color) return std::nullopt;
      // Three colours land at 0, 0.5 and 1. A single colour is put at 0, since size - 1 would make
      // it a division by zero.
      key = {v.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(v.size() - 1), *color};
    }
    gradient.keys.push_back(key);
  }
  // Evaluate relies on ascending times. The sort is stable so that two keys at the same time keep
  // their written order, and with it the direction of a hard step.
  std::stable_sort(gradient.keys.begin(), gradient.keys.end(),
                   [](const ColorGradient::Key& a, const ColorGradient::Key& b) { return a.time < b.time; });
  return gradient;
}

void ReadGradient(Fields& f, const char* key, ColorGradient& field) {
  const nlohmann::json* v = f.Raw(key);
  // Without a value for the key the field keeps what it had, as it also does after a rejected one.
  if (!v) return;
  if (std::optional<ColorGradient> g = AsGradient(*v)) {
    field = std::move(*g);
  } else {
    f.Reject(key, "is not a gradient (a list of colours, or of {time, color} keys)");
  }
}

void ReadGradients(Fields& f, const char* key, std::vector<ColorGradient>& field) {
  const nlohmann::json* v = f.Raw(key);
  if (!v) return;
  // Collected aside and moved in only when every element is good: a bad third gradient must not
  // leave the field with two new ones. An empty array counts as good and empties the field.
  std::vector<ColorGradient> gradients;
  bool ok = v->is_array();
  for (std::size_t i = 0; ok && i < v->size(); ++i) {
    std::optional<ColorGradient> g = AsGradient((*v)[i]);
    ok = g.has_value();
    if (ok) gradients.push_back(std::move(*g));
  }
  if (ok) {
    field = std::move(gradients);
  } else {
    f.Reject(key, "is not a list of gradients");
  }
}

void ReadLook(Fields& f, GolferLook& look) {
  f.Read("skin", look.skin);
  f.Read("hair", look.hair);
  f.Read("shirt", look.shirt);
  f.Read("trousers", look.trousers);
  f.Read("shoes", look.shoes);
  f.Read("hat", look.hat);
  f.Read("hatStyle", look.hatStyle);
  f.Read("accessory", look.accessory);
}

void ReadGolfer(Fields& f, GolferData& golfer) {
  f.Read("name", golfer.name);
  f.Read("enabled", golfer.enabled);
  f.Read("shopPreview", golfer.shopPreview);
  f.Read("prefab", golfer.prefab);
  f.Read("shopHead", golfer.shopHead);
  f.ReadRecord("look", golfer.look, ReadLook);
}

void ReadWorld(Fields& f, GameAssets::WorldData& world) {
  f.Read("name", world.name);
  f.Read("shopPreview", world.shopPreview);
  f.Read("shopButtonPreview", world.shopButtonPreview);
  f.Read("prefabs", world.prefabs);
  f.Read("orbitButtonSprite", world.orbitButtonSprite);
  f.Read("orbitImage", world.orbitImage);
  f.Read("dayTimeController", world.dayTimeController);
  ReadGradients(f, "landParticlesColor", world.landParticlesColor);
  ReadGradient(f, "birdsColor", world.birdsColor);
  f.Read("backgroundMusic", world.backgroundMusic);
  f.Read("waterName", world.waterName);
  // A world without a layout still loads (the planet loader shows its placeholder); the designer must know.
  if (world.prefabs.empty()) Engine::Log::Error(Tag, "{}: the world '{}' has no planet layout", f.where(), world.name);
  // A short list only warns and is not filled up, so the world keeps fewer than four gradients.
  if (world.landParticlesColor.size() < GameAssets::WorldData::LandParticlesCount) {
    Engine::Log::Warn(Tag,
                      "{}: the world '{}' has {} landing gradients, the effects use 4 (green, sand, water, fairway)",
                      f.where(), world.name, world.landParticlesColor.size());
  }
}

void ReadBall(Fields& f, BallData& ball) {
  f.Read("name", ball.name);
  f.Read("ballColor", ball.ballColor);
  f.Read("ballSprite", ball.ballSprite);
  f.Read("ballTooltip", ball.ballTooltip);
  f.Read("cost", ball.cost);
  f.Read("powerMultiplier", ball.powerMultiplier);
  f.Read("speedMultiplier", ball.speedMultiplier);
  f.Read("earningMultiplier", ball.earningMultiplier);
  f.Read("bounceMultiplier", ball.bounceMultiplier);
}

void ReadShopItem(Fields& f, ShopItemAsset& item) {
  f.Read("name", item.name);
  f.Read("description", item.description);
  f.Read("hardCurrencyPrice", item.hardCurrencyPrice);
  f.Read("softCurrencyAmount", item.softCurrencyAmount);
}

// Lists the game indexes without looking: an unusable list keeps the built-in one.
template <typename T, typename ReadOne>
void ReadList(Fields& f, const char* key, std::vector<T>& field, ReadOne readOne, std::size_t minimum,
              const char* rule) {
  if (!f.Has(key)) return;
  // Reading works on a copy that starts as the current list, so a result that falls short leaves
  // the field untouched.
  std::vector<T> candidate = field;
  f.ReadRecords(key, candidate, readOne);
  // The minimum is checked on the result: five balls against a minimum of 6 are rejected, and the
  // six built-in ones stay.
  if (candidate.size() >= minimum) {
    field = std::move(candidate);
  } else {
    f.Reject(key, rule);
  }
}

} // namespace

GameAssets GameAssets::FromJson(const nlohmann::json& root, const std::string& source) {
  // Starts as the full built-in set, so an asset needs to hold only what differs from it.
  GameAssets assets;
  if (!root.is_object()) {
    Engine::Log::Error(Tag, "'{}' is not an object; using the built-in catalogue", source);
    return assets;
  }
  Fields f(root, Tag, source);
  f.Read("audioMixer", assets.audioMixer);
  ReadList(f, "golfers", assets.golfers, ReadGolfer, 1, "needs at least the starting golfer");
  // No size is below 0, so the premium list may be empty and this rule text is never used.
  ReadList(f, "premiumGolfers", assets.premiumGolfers, ReadGolfer, 0, "");
  f.ReadRecord("instagramGolfer", assets.instagramGolfer, ReadGolfer);
  ReadList(f, "planets", assets.planets, ReadWorld, 1, "needs at least one world");
  ReadList(f, "balls", assets.balls, ReadBall, 6, "needs the six balls (ids 0 to 5)");
  ReadList(f, "shopItems", assets.shopItems, ReadShopItem, 1, "needs at least the pack the shop sells");
  f.Read("holePrefab", assets.holePrefab);
  f.Read("oldHolePrefab", assets.oldHolePrefab);
  f.Finish();
  return assets;
}

GameAssets GameAssets::FromText(std::string_view text, const std::string& source) {
  std::optional<nlohmann::json> root = AssetJson::ParseObject(text, Tag, source);
  // Text that does not parse to an object gives the built-in catalogue, so callers get a usable
  // result either way.
  if (!root) return GameAssets();
  return FromJson(*root, source);
}

GameAssets GameAssets::LoadFile(const std::string& path) {
  std::optional<nlohmann::json> root = AssetJson::ReadFileObject(path, Tag, "the built-in catalogue");
  return root ? FromJson(*root, path) : GameAssets();
}

GameAssets GameAssets::Load() { return Load(Engine::ResourceStore::Shared()); }

GameAssets GameAssets::Load(Engine::ResourceStore& store) {
  const std::string path = "config/GameAssets";
  // The shared pointer keeps the parsed JSON alive while FromJson reads from it.
  std::shared_ptr<const nlohmann::json> root = AssetJson::ReadResource(store, path, Tag, "the built-in catalogue");
  return root ? FromJson(*root, path) : GameAssets();
}

} // namespace Quillo

/*
 * Turns a recipe into planet JSON in two passes that share one seeded random stream. The first
 * walks a distance s around the perimeter and lays fairways, greens, hills, bunkers and ponds,
 * each with an arc and a height curve; the second visits those elements in order and places
 * obstacles on them. Adding, removing or reordering a draw can therefore change everything laid
 * after it for an existing seed. Obstacle settings cannot move the elements, because their draws
 * come after the whole layout.
 */
#include "PlanetGenerator.h"

#include "engine/core/Random.h"
#include "world/TerrainGeometry.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

using nlohmann::json;
using nlohmann::ordered_json;

namespace PlanetGen {
namespace {

constexpr float Perimeter = 2.0f * 3.1415927f * Radius;

// A full lap of 3000 units is -360 degrees, so game angles fall as s grows: s = 750 gives -90.
// Mesh angles rise instead, from -90 at s = 0 to 0 at s = 750. Obstacles are written with the
// first and element arcs with the second, so the two must not be mixed.
float ArcToGameAngle(float s) { return s / Perimeter * -360.0f; }
float ArcToMeshAngle(float s) { return -90.0f - ArcToGameAngle(s); }
float Rounded(float v) { return std::round(v * 1e5f) / 1e5f; }

// Distances are units along the surface, and the values here stand in for keys a recipe leaves
// out. Generate scales the element lengths by a random factor, so they are base sizes rather than
// exact ones.
struct Layout {
  float startDist = 30, firstGreenOffset = 30, greenPercentage = 0.2f;
  float greenLength = 5, bunkerLength = 5, hillLength = 5, waterLength = 5, minDist = 5;
  bool easy = false;
};

// The wave's time runs from 0 at s0 to 1 at s1, and its value is a height added to the arc's outer
// radius. Hills and borders have type Fair, so only kind tells them from open fairway. A negative
// holePos means there is no hole.
struct Element {
  std::string type; // the element type the ball reacts to
  std::string kind; // what was laid: Fair, Hill, Border, Green, Bunker, Water
  float s0 = 0, s1 = 0;
  ArcShape arc;
  Engine::AnimationCurve wave;
  float holePos = -1;
  float holeRadius = 0;
};

// A missing key falls back quietly, but a present key of the wrong type throws, so a mistyped
// value cannot pass as a default.
float Num(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw std::runtime_error(std::string("'") + key + "' must be a number");
  return it->get<float>();
}

// Picks a key of `weights` with probability proportional to its weight.
std::string Pick(const std::map<std::string, float>& weights, Engine::Random& rnd) {
  // Negative weights count as zero. With Fair 3 and Hill 1, a draw of 3.5 leaves 0.5 after Fair
  // and -0.5 after Hill, so Hill is picked. When nothing has a positive weight the first key is
  // returned without using a draw.
  float total = 0;
  for (const auto& [k, w] : weights)
    total += std::max(0.0f, w);
  if (total <= 0) return weights.empty() ? std::string() : weights.begin()->first;
  float r = rnd.Range(0.0f, total);
  for (const auto& [k, w] : weights) {
    r -= std::max(0.0f, w);
    if (r <= 0) return k;
  }
  // Reached only if rounding leaves a sliver of r after the last subtraction.
  return weights.rbegin()->first;
}

// Unlike Num, this skips entries that are not numbers and gives an empty map for anything but an
// object.
std::map<std::string, float> Weights(const json& j) {
  std::map<std::string, float> out;
  if (!j.is_object()) return out;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it->is_number()) out[it.key()] = it->get<float>();
  return out;
}

// The sweep is 0.12 degrees per unit, so 5 units span 0.6 degrees and get a precision of about 60.
// The floor of 8 matters only for arcs shorter than about 0.7 units.
ArcShape ArcFor(float s0, float s1, float startRadius, float endRadius) {
  ArcShape a;
  a.startAngle = ArcToMeshAngle(s0);
  a.angle = (s1 - s0) / Perimeter * 360.0f;
  a.startRadius = startRadius;
  a.endRadius = endRadius;
  a.precision = std::max(8, static_cast<int>(a.angle * 100.0f));
  return a;
}

Element Surface(const std::string& type, const std::string& kind, float s0, float s1, float depth) {
  Element e;
  e.type = type;
  e.kind = kind;
  e.s0 = s0;
  e.s1 = s1;
  e.arc = ArcFor(s0, s1, Radius - depth, Radius);
  return e;
}

// A gentle rolling fairway: a few low bumps with flat ends so it meets the plain ground smoothly.
Engine::AnimationCurve FairwayWave(float length, float amplitude, Engine::Random& rnd) {
  std::vector<Engine::CurveKey> keys{{0, 0}, {1, 0}};
  // Each bump gets its own equal slot and stays near the slot's middle, so bumps keep their order
  // and never meet. A length of 55 gives 3 bumps; anything under 36 gives one.
  int bumps = std::max(1, static_cast<int>(length / 18.0f));
  for (int i = 0; i < bumps; ++i) {
    float t = (static_cast<float>(i) + rnd.Range(0.35f, 0.65f)) / static_cast<float>(bumps);
    keys.push_back({t, amplitude * rnd.Range(0.3f, 1.0f)});
  }
  return Engine::AnimationCurve(keys);
}

ordered_json ArcJson(const ArcShape& a) {
  return ordered_json{{"precision", a.precision},
                      {"startAngle", Rounded(a.startAngle)},
                      {"angle", Rounded(a.angle)},
                      {"angleDiff", Rounded(a.angleDiff)},
                      {"startRadius", Rounded(a.startRadius)},
                      {"endRadius", Rounded(a.endRadius)}};
}

ordered_json WaveJson(const Engine::AnimationCurve& c) {
  ordered_json keys = ordered_json::array();
  // Each key becomes a [time, value] pair.
  for (const auto& k : c.keys())
    keys.push_back({Rounded(k.time), Rounded(k.value)});
  return keys;
}

} // namespace

ordered_json Generate(const json& recipe) {
  if (!recipe.is_object()) throw std::runtime_error("a recipe must be an object");
  const std::string name = recipe.value("name", "");
  if (name.empty()) throw std::runtime_error("a recipe needs a name");
  Engine::Random rnd(recipe.value("seed", 1u));
  const json layoutJson = recipe.value("layout", json::object());
  Layout L;
  L.startDist = Num(layoutJson, "startDist", L.startDist);
  L.firstGreenOffset = Num(layoutJson, "firstGreenOffset", L.firstGreenOffset);
  L.greenPercentage = Num(layoutJson, "greenPercentage", L.greenPercentage);
  L.greenLength = Num(layoutJson, "greenLength", L.greenLength);
  L.bunkerLength = Num(layoutJson, "bunkerLength", L.bunkerLength);
  L.hillLength = Num(layoutJson, "hillLength", L.hillLength);
  L.waterLength = Num(layoutJson, "waterLength", L.waterLength);
  L.minDist = Num(layoutJson, "minDistBetweenElements", L.minDist);
  L.easy = recipe.value("easyPlanet", false);

  std::map<std::string, float> mix = Weights(recipe.value("mix", json::object()));
  // A recipe without usable weights becomes all fairway between its greens.
  if (mix.empty()) mix = {{"Fair", 1}};
  const json obstacleJson = recipe.value("obstacles", json::object());
  const float obstacleDensity = Num(obstacleJson, "density", 0.5f);
  std::map<std::string, float> obstacleKinds = Weights(obstacleJson.value("kinds", json::object()));
  const float fairAmplitude = Num(recipe, "fairwayAmplitude", 0.4f);
  const float greenAmplitude = L.easy ? 0.5f : 0.8f;
  const float holeRadius = L.easy ? 0.75f : 0.6f;

  std::vector<Element> elements;
  const float endMargin = 12.0f; // the last element stops short of the tee
  float s = L.startDist;
  // A fairway leads to the first green.
  if (L.firstGreenOffset > 10) {
    Element f = Surface("Fair", "Fair", s, s + L.firstGreenOffset, 6);
    f.wave = FairwayWave(L.firstGreenOffset, fairAmplitude, rnd);
    elements.push_back(f);
    s += L.firstGreenOffset;
  }
  bool lastWasGreen = false;
  bool forceGreen = true;
  // The extra 10 guarantees that more than 10 units of room remain whenever an element is chosen.
  while (s < Perimeter - endMargin - 10) {
    std::string kind;
    // The first pass always lays a green. After that greenPercentage is a chance per element, not
    // a share of the ground, and it is not rolled straight after a green. A Green key in the mix
    // can still pick one there.
    if (forceGreen || (!lastWasGreen && rnd.Value() < L.greenPercentage)) {
      kind = "Green";
    } else {
      kind = Pick(mix, rnd);
    }
    forceGreen = false;
    float room = Perimeter - endMargin - s;
    if (kind == "Green") {
      float len = L.greenLength * rnd.Range(0.85f, 1.15f);
      float border = std::max(2.0f, L.greenLength * 0.12f);
      // Running out of room ends the whole layout; no smaller element is tried in its place.
      if (len + 2 * border > room) break;
      Element left = Surface("Fair", "Border", s, s + border, 6);
      TerrainGeometry::ConfigureBorder(left.arc, left.wave, greenAmplitude, false);
      Element green = Surface("Green", "Green", s + border, s + border + len, 6);
      TerrainGeometry::GreenConfig cfg;
      cfg.amplitude = greenAmplitude;
      cfg.waveCount = std::max(2, static_cast<int>(len / 12.0f));
      cfg.holeWavePosition = rnd.Range(0, cfg.waveCount);
      cfg.haveStart = true;
      green.wave = Engine::AnimationCurve({{0, 0}, {1, 0}});
      // The green's curve starts as two flat end keys, and ConfigureGreen returns the hole
      // position that is kept for the output.
      green.holePos = TerrainGeometry::ConfigureGreen(green.arc, green.wave, cfg, rnd);
      green.holeRadius = holeRadius;
      Element right = Surface("Fair", "Border", s + border + len, s + 2 * border + len, 6);
      TerrainGeometry::ConfigureBorder(right.arc, right.wave, greenAmplitude, true);
      elements.push_back(left);
      elements.push_back(green);
      elements.push_back(right);
      s += len + 2 * border;
      lastWasGreen = true;
    } else if (kind == "Water") {
      float len = L.waterLength * rnd.Range(0.7f, 1.3f);
      if (len > room) break;
      Element w;
      w.type = "Water";
      w.kind = "Water";
      w.s0 = s;
      w.s1 = s + len;
      w.arc = ArcFor(s, s + len, Radius - rnd.Range(2.5f, 4.0f), Radius - 0.35f);
      w.arc.angleDiff = w.arc.angle * 0.35f; // sloped banks
      TerrainGeometry::ConfigureWater(w.arc);
      w.wave = Engine::AnimationCurve::Constant(0);
      elements.push_back(w);
      s += len;
      lastWasGreen = false;
    } else if (kind == "Bunker") {
      float len = L.bunkerLength * rnd.Range(0.7f, 1.3f);
      if (len > room) break;
      Element b = Surface("Bunker", "Bunker", s, s + len, 6);
      // The wave adds 0.1 at both ends and nothing in the middle, so the sand lies 0.02 below the
      // grass at its edges and 0.12 below at its centre.
      b.arc.endRadius = Radius - 0.12f; // sand sits a little lower than the grass
      b.arc.angleDiff = 0;
      b.wave = Engine::AnimationCurve({{0, 0.1f}, {0.5f, 0.0f}, {1, 0.1f}});
      elements.push_back(b);
      s += len;
      lastWasGreen = false;
    } else if (kind == "Hill") {
      float len = L.hillLength * rnd.Range(0.8f, 1.3f);
      if (len > room) break;
      // Type Fair makes the ball treat a hill as fairway, while kind Hill keeps obstacles off it.
      Element h = Surface("Fair", "Hill", s, s + len, 8);
      float top = rnd.Range(2.5f, L.easy ? 4.5f : 7.5f);
      float peak = rnd.Range(0.4f, 0.6f);
      h.wave = Engine::AnimationCurve({{0, 0}, {peak, top}, {1, 0}});
      elements.push_back(h);
      s += len;
      lastWasGreen = false;
    } else {
      // Any kind not matched above, including an unknown name in the mix, is laid as fairway. It
      // is the one element cut to fit: a draw of 50 with 30 units of room becomes 30.
      float len = rnd.Range(25.0f, L.easy ? 80.0f : 55.0f);
      len = std::min(len, room);
      if (len < 8) break;
      Element f = Surface("Fair", "Fair", s, s + len, 6);
      f.wave = FairwayWave(len, fairAmplitude, rnd);
      elements.push_back(f);
      s += len;
      lastWasGreen = false;
    }
    // The gap stays plain ground; a minDist of 5 leaves 5 to 8 units.
    s += L.minDist * rnd.Range(1.0f, 1.6f);
  }

  // Obstacles stand on fairway (not on hills, greens or their borders) and boats float on ponds.
  ordered_json obstacles = ordered_json::array();
  for (const Element& e : elements) {
    float len = e.s1 - e.s0;
    if (e.kind == "Water") {
      auto boat = obstacleKinds.find("Boat");
      // A pond holds at most one boat, at its middle, and must be longer than 12 units. The
      // density roll comes last, so ponds that cannot have a boat use no draw.
      if (boat != obstacleKinds.end() && boat->second > 0 && len > 12 && rnd.Value() < obstacleDensity) {
        float sm = (e.s0 + e.s1) / 2;
        obstacles.push_back(ordered_json{{"prefab", "Boat"},
                                         {"angle", Rounded(ArcToGameAngle(sm))},
                                         {"height", Rounded(e.arc.endRadius - Radius)},
                                         {"scale", Rounded(rnd.Range(0.9f, 1.1f))},
                                         {"flip", rnd.Value() < 0.5f}});
      }
      continue;
    }
    // Testing kind rather than type keeps obstacles off hills and borders. The limit of 60 also
    // leaves the default opening fairway, which starts at 30, clear.
    if (e.kind != "Fair" || len < 14 || e.s0 < 60) continue;
    std::map<std::string, float> land = obstacleKinds;
    land.erase("Boat");
    if (land.empty()) continue;
    // The random part rounds the expected count up or down by chance: 45 units at density 0.5
    // expect 0.75, giving one obstacle three times in four and otherwise none.
    int count = static_cast<int>(len / 30.0f * obstacleDensity + rnd.Value());
    for (int i = 0; i < count; ++i) {
      float t = rnd.Range(0.15f, 0.85f);
      float sm = e.s0 + t * len;
      std::string prefab = Pick(land, rnd);
      // Houses and Rocks are group names in the recipe; a drawn number turns them into one
      // variant's prefab name.
      if (prefab == "Houses") prefab = "House" + std::to_string(rnd.Range(1, 3));
      if (prefab == "Rocks") prefab = "Rock" + std::to_string(rnd.Range(1, 4));
      // Height is measured from Radius, so the obstacle follows the bump at its own spot.
      float h = e.wave.Evaluate(t) + (e.arc.endRadius - Radius);
      obstacles.push_back(ordered_json{{"prefab", prefab},
                                       {"angle", Rounded(ArcToGameAngle(sm))},
                                       {"height", Rounded(h)},
                                       {"scale", Rounded(rnd.Range(0.85f, 1.2f))},
                                       {"flip", rnd.Value() < 0.5f}});
    }
  }

  ordered_json out;
  out["name"] = name;
  out["center"] = {0.0f, Rounded(CenterY)};
  out["radius"] = Radius;
  // These are the values in force after defaults. Some keys are spelled differently from the
  // recipe's: minDistBetweenElements is read, minDistBeweenElements is written.
  out["layout"] = ordered_json{{"startDist", L.startDist},
                               {"firstGreenOffset", L.firstGreenOffset},
                               {"greenPercentage", L.greenPercentage},
                               {"greenLenght", L.greenLength},
                               {"bunkerLenght", L.bunkerLength},
                               {"hillLenght", L.hillLength},
                               {"waterLenght", L.waterLength},
                               {"minDistBeweenElements", L.minDist},
                               {"easyPlanet", L.easy},
                               {"seed", recipe.value("seed", 1u)}};
  out["palette"] = recipe.value("palette", json::object());
  out["ground"] = ordered_json{{"precision", 720}, {"startRadius", 0.0f}, {"endRadius", Radius}};
  ordered_json els = ordered_json::array();
  for (const Element& e : elements) {
    ordered_json j{{"type", e.type}, {"kind", e.kind}, {"arc", ArcJson(e.arc)}};
    if (e.kind != "Water") j["wave"] = WaveJson(e.wave);
    if (e.holePos >= 0) {
      j["holePos"] = Rounded(e.holePos);
      j["holeRadius"] = Rounded(e.holeRadius);
    }
    els.push_back(j);
  }
  out["elements"] = els;
  out["obstacles"] = obstacles;
  // Like the palette, these sections are copied from the recipe unchecked, with a fallback when
  // absent.
  out["decorations"] = recipe.value("decorations", json::object());
  out["birds"] = recipe.value("birds", json::array({"Bird"}));
  out["paralax"] = recipe.value("paralax", json::array());
  return out;
}

} // namespace PlanetGen

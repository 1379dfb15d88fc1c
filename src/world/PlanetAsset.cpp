/*
 * Turns a JSON description into a PlanetAsset, repairing or leaving out bad entries and logging
 * most of those repairs. FromJson reads the radius first, because the defaults of the ground and
 * of the arcs derive from it, and then goes through the sections one by one. The Reader supplies
 * the field helpers: ReadArc judges an element on its own, and Untangle afterwards settles the
 * arcs against each other. Bare builds a planet with plain ground and no decoration prefabs,
 * without any JSON.
 */
#include "world/PlanetAsset.h"

#include "engine/assets/PrefabRegistry.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {

constexpr const char* Tag = "World";
constexpr float MaxPrecisionPerDegree = 200; // finer than any planet needs; stops a typo from eating memory
// In degrees: Untangle leaves out an arc that is narrower than this once it has been shortened.
constexpr float MinArcAngle = 0.01f;
constexpr float OverlapTolerance = 1e-3f; // what is left of an arc after clamping must be at least this wide

// Serves twice: as the starting palette of a planet and as the second lookup in Colour. The role
// names here are the keys a palette can override.
const std::map<std::string, Engine::Color>& DefaultPalette() {
  static const std::map<std::string, Engine::Color> palette{
      {"fairway", Engine::Color::FromHex("#7bc950")},    {"fairwayDark", Engine::Color::FromHex("#5aa845")},
      {"green", Engine::Color::FromHex("#a6e07a")},      {"ground", Engine::Color::FromHex("#c97b4a")},
      {"groundDeep", Engine::Color::FromHex("#8c4f2b")}, {"hill", Engine::Color::FromHex("#6bb854")},
      {"sand", Engine::Color::FromHex("#f4d58d")},       {"trees", Engine::Color::FromHex("#4e9a3a")},
      {"water", Engine::Color::FromHex("#4fc3e8")},      {"waterDeep", Engine::Color::FromHex("#2a8fc1")}};
  return palette;
}

// Reads a planet file field by field, logging every repair with the file and the element it concerns.
class Reader {
public:
  Reader(const std::string& source, const PlanetAsset::PrefabCheck& known) : m_source(source), m_known(known) {}

  template <typename... A> void Problem(fmt::format_string<A...> f, A&&... a) {
    Engine::Log::Warn(Tag, "{}: {}", m_source, fmt::format(f, std::forward<A>(a)...));
  }

  // A finite number at `key`: nullopt when missing; logged and nullopt when it is something else.
  std::optional<float> Number(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    // The type is tested first because get<double> throws on a string, list or object.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
      Problem("{}: '{}' is not a number", where, key);
      return std::nullopt;
    }
    return it->get<float>();
  }

  // Covers three cases: a good value is returned, a missing one becomes the fallback and is logged
  // on request, and a value of the wrong type becomes the fallback too. The last was already
  // logged by Number, so the contains test prevents a second, misleading message.
  float NumberOr(const json& j, const char* key, float fallback, const std::string& where, bool reportMissing) {
    std::optional<float> v = Number(j, key, where);
    if (!v && reportMissing && !j.contains(key)) Problem("{}: '{}' is missing, using {}", where, key, fallback);
    return v.value_or(fallback);
  }

  bool Known(const std::string& prefab) const {
    // A check passed by the caller replaces the registry completely; the registry is asked only
    // when no check was given.
    return m_known ? m_known(prefab) : Engine::PrefabRegistry::Shared().Has(prefab);
  }

  // A prefab name that can be built, or nullopt (logged).
  std::optional<std::string> Prefab(const json& j, const std::string& where) {
    if (!j.is_string() || j.get<std::string>().empty()) {
      Problem("{}: a prefab name must be a non-empty string", where);
      return std::nullopt;
    }
    std::string name = j.get<std::string>();
    if (!Known(name)) {
      Problem("{}: unknown prefab '{}' left out", where, name);
      return std::nullopt;
    }
    return name;
  }

  // Defaults apply only when the key is absent or not a list. A list in the file is taken at its
  // word, so an empty one, or one whose names are all unknown, means no prefabs at all.
  std::vector<std::string> PrefabList(const json& root, const char* key, std::vector<std::string> fallback,
                                      const std::string& where) {
    auto it = root.find(key);
    // Default names are filtered as well, so the result holds only names that passed the check.
    if (it == root.end()) return KnownOnly(std::move(fallback), where);
    if (!it->is_array()) {
      Problem("{}: '{}' must be a list of prefab names", where, key);
      return KnownOnly(std::move(fallback), where);
    }
    std::vector<std::string> out;
    for (const json& e : *it)
      if (auto p = Prefab(e, where + "." + key)) out.push_back(*p);
    return out;
  }

  // A missing key gives the default if that prefab is known. A key with an unusable value gives an
  // empty name and not the default. An unknown default is dropped here without a message, unlike
  // in PrefabList.
  std::string PrefabOr(const json& root, const char* key, const std::string& fallback, const std::string& where) {
    auto it = root.find(key);
    if (it == root.end()) return Known(fallback) ? fallback : std::string();
    return Prefab(*it, where + "." + key).value_or(std::string());
  }

  std::vector<std::string> KnownOnly(std::vector<std::string> names, const std::string& where) {
    std::vector<std::string> out;
    for (auto& n : names)
      if (Known(n))
        out.push_back(std::move(n));
      else
        Problem("{}: default prefab '{}' is unknown", where, n);
    return out;
  }

  Engine::AnimationCurve Wave(const json& j, const std::string& where) {
    auto it = j.find("wave");
    if (it == j.end() || !it->is_array()) {
      Problem("{}: 'wave' is {}, the surface is flat", where, it == j.end() ? "missing" : "not a list of keys");
      return Engine::AnimationCurve::Constant(0);
    }
    std::vector<Engine::CurveKey> keys;
    for (const json& k : *it) {
      // The size is tested before the entries are indexed. Entries after the second are ignored.
      bool ok = k.is_array() && k.size() >= 2 && k[0].is_number() && k[1].is_number() &&
                std::isfinite(k[0].get<double>()) && std::isfinite(k[1].get<double>());
      if (!ok) {
        Problem("{}: a wave key is not [time, height], left out", where);
        continue;
      }
      // Time runs from 0 to 1 along the arc, so a key at -0.2 moves to 0 and one at 1.3 moves to
      // 1. Heights are not limited.
      float t = std::clamp(k[0].get<float>(), 0.0f, 1.0f);
      keys.push_back({t, k[1].get<float>()});
    }
    // An empty list, or one with no usable key, is a flat surface.
    if (keys.empty()) return Engine::AnimationCurve::Constant(0);
    Engine::AnimationCurve curve;
    for (const auto& key : keys)
      curve.AddKey(key);
    return curve;
  }

  // Faults in the type, the angles or the order of the radii drop the element, since there would
  // be no sensible arc to lay. Other faults are clamped or replaced by a default. The index serves
  // only to name the element in messages.
  std::optional<PlanetAsset::Arc> ReadArc(const json& e, std::size_t index, float radius) {
    const std::string where = fmt::format("element {}", index);
    if (!e.is_object()) {
      Problem("{} is not an object, left out", where);
      return std::nullopt;
    }
    PlanetAsset::Arc arc;
    auto type = e.find("type");
    // ParseType writes arc.type as it succeeds, so the code below can rely on the type once this
    // test is passed.
    if (type == e.end() || !type->is_string() || !WorldElement::ParseType(type->get<std::string>(), arc.type)) {
      Problem("{}: missing or unknown 'type', left out", where);
      return std::nullopt;
    }
    using T = WorldElement::WorldElementType;
    if (arc.type != T::Fair && arc.type != T::Bunker && arc.type != T::Water && arc.type != T::Green) {
      Problem("{}: a '{}' is not a surface arc, left out", where, WorldElement::TypeName(arc.type));
      return std::nullopt;
    }
    // Set before the key is looked up, so an element without a 'kind' is laid as its type
    // suggests, without a message.
    arc.kind = DefaultKind(arc.type);
    if (auto kind = e.find("kind"); kind != e.end()) {
      if (!kind->is_string() || !ParseKind(kind->get<std::string>(), arc.kind) || !KindFits(arc.kind, arc.type)) {
        Problem("{}: 'kind' does not fit type '{}', laid as {}", where, WorldElement::TypeName(arc.type),
                KindName(DefaultKind(arc.type)));
        // ParseKind may already have stored a valid kind that does not fit the type, such as
        // "Water" on a Fair element, so the default has to be put back.
        arc.kind = DefaultKind(arc.type);
      }
    }
    auto shape = e.find("arc");
    if (shape == e.end() || !shape->is_object()) {
      Problem("{}: 'arc' is missing, left out", where);
      return std::nullopt;
    }
    std::optional<float> start = Number(*shape, "startAngle", where);
    // Both angles are read before either is tested, so one pass logs the problems of both.
    std::optional<float> width = Number(*shape, "angle", where);
    if (!start || !width) {
      Problem("{}: the arc needs 'startAngle' and 'angle', left out", where);
      return std::nullopt;
    }
    if (*width <= 0) {
      Problem("{}: width {} is not positive, left out", where, *width);
      return std::nullopt;
    }
    ArcShape& s = arc.shape;
    s.startAngle = *start;
    s.angle = *width;
    const bool water = arc.type == T::Water;
    // The outer radius comes first because the default inner radius hangs on it. On a planet of
    // radius 20, water runs by default from 16.65 to 19.65 and land from 14 to 20.
    s.endRadius = NumberOr(*shape, "endRadius", water ? radius - 0.35f : radius, where, true);
    s.startRadius = NumberOr(*shape, "startRadius", s.endRadius - (water ? 3.0f : 6.0f), where, true);
    // Clamping comes before the comparison of the radii. On a planet of radius 5 a land arc would
    // start at -1 by default; it becomes 0 and the arc is kept.
    if (s.startRadius < 0) {
      Problem("{}: negative inner radius clamped to 0", where);
      s.startRadius = 0;
    }
    if (s.endRadius <= s.startRadius) {
      Problem("{}: outer radius {} is not above inner radius {}, left out", where, s.endRadius, s.startRadius);
      return std::nullopt;
    }
    s.angleDiff = NumberOr(*shape, "angleDiff", 0, where, false);
    if (s.angleDiff < 0 || s.angleDiff >= s.angle) {
      Problem("{}: angleDiff {} clamped into [0, {})", where, s.angleDiff, s.angle);
      // Clamping to 90 percent keeps the value strictly below the width: 12 on an arc of 10
      // degrees becomes 9.
      s.angleDiff = std::clamp(s.angleDiff, 0.0f, s.angle * 0.9f);
    }
    const float perDegree = water ? 40.0f : 100.0f;
    std::optional<float> precision = Number(*shape, "precision", where);
    if (!precision) Problem("{}: 'precision' is missing, using {} segments a degree", where, perDegree);
    // By default a fairway of 5 degrees gets 500 segments and water of the same width 200. The
    // same limits apply to a default as to a value from the file.
    SetPrecision(s, precision.value_or(s.angle * perDegree), where);
    // Water takes no wave, and a 'wave' key on it is not looked at.
    if (!water) arc.wave = Wave(e, where);
    // The hole fields are read for greens alone; on another type they are ignored without a
    // message.
    if (arc.type == T::Green) {
      arc.hasHole = true;
      arc.holePos = NumberOr(e, "holePos", 0.5f, where, true);
      if (arc.holePos < 0 || arc.holePos > 1) {
        Problem("{}: holePos {} clamped into [0, 1]", where, arc.holePos);
        arc.holePos = std::clamp(arc.holePos, 0.0f, 1.0f);
      }
      arc.holeRadius = NumberOr(e, "holeRadius", 0.2f, where, true);
      if (arc.holeRadius < 0.05f || arc.holeRadius > 5.0f) {
        Problem("{}: holeRadius {} clamped into [0.05, 5]", where, arc.holeRadius);
        arc.holeRadius = std::clamp(arc.holeRadius, 0.05f, 5.0f);
      }
    }
    return arc;
  }

  void SetPrecision(ArcShape& s, float precision, const std::string& where) {
    // An arc of 0.5 degrees may have up to 100 segments. The outer max keeps the limit at 1 for a
    // very narrow arc, where the floor gives 0 and std::clamp would otherwise get a reversed
    // range.
    const float most = std::max(1.0f, std::floor(s.angle * MaxPrecisionPerDegree));
    if (precision < 1 || precision > most) {
      Problem("{}: precision {} clamped into [1, {}]", where, precision, most);
      precision = std::clamp(precision, 1.0f, most);
    }
    // The fraction is cut off after clamping, so the result is still at least 1.
    s.precision = static_cast<int>(precision);
  }

  // The walk over the elements needs them clockwise, each after the last and all within one turn. An arc that
  // overlaps the one before it is shortened to start where that one ends; one that is left with nothing, or
  // starts before the one before it starts, is left out.
  void Untangle(std::vector<PlanetAsset::Arc>& arcs) {
    std::vector<PlanetAsset::Arc> kept;
    // Mesh angles: the turn starts at the top (-90) and ends there again (270).
    float previousEnd = -90.0f;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
      PlanetAsset::Arc a = arcs[i];
      ArcShape& s = a.shape;
      // Built from the values as read, so messages show the arc before any shortening.
      const std::string where =
          fmt::format("'{}' arc {} (mesh angle {} + {})", KindName(a.kind), i, s.startAngle, s.angle);
      float start = s.startAngle, end = s.startAngle + s.angle;
      // Arcs are not sorted: the order of the list counts. The comparison is with the last arc
      // that was kept, so one that was left out does not affect those after it.
      if (!kept.empty() && start < kept.back().shape.startAngle) {
        Problem("{} lies before the arc before it, left out", where);
        continue;
      }
      // After an arc covering 0 to 30, one that starts at 20 with a width of 25 is cut to 30 to
      // 45. The first arc is held to the top of the planet in the same way: a start of -95 becomes
      // -90.
      if (start < previousEnd) {
        // Angles written with five decimals may overlap by a hair: that is touching, not overlapping.
        if (previousEnd - start > OverlapTolerance)
          Problem("{} overlaps the one before it by {} degrees, shortened", where, previousEnd - start);
        start = previousEnd;
      }
      if (end > 270.0f) {
        Problem("{} runs past the full turn, shortened", where);
        // An arc at 260 with a width of 20 keeps 10 degrees. It does not wrap round to the
        // beginning.
        end = 270.0f;
      }
      // Also catches an arc that lies wholly inside the one before it, whose end is now before its
      // start.
      if (end - start < MinArcAngle) {
        Problem("{} has nothing left after shortening, left out", where);
        continue;
      }
      if (start != s.startAngle || end != s.startAngle + s.angle) {
        // The density is taken before the width changes, so a shortened arc keeps its level of
        // detail: 2500 segments over 25 degrees become 1500 over 15.
        const float perDegree = static_cast<float>(s.precision) / s.angle;
        s.startAngle = start;
        s.angle = end - start;
        // A narrower arc can fall below its old angleDiff, so the 90 percent limit from ReadArc is
        // applied again.
        s.angleDiff = std::min(s.angleDiff, s.angle * 0.9f);
        s.precision = std::max(1, static_cast<int>(s.angle * perDegree));
      }
      // The next arc is measured against the shortened end. Gaps between arcs are allowed and stay
      // open.
      previousEnd = end;
      kept.push_back(std::move(a));
    }
    arcs = std::move(kept);
  }

  static PlanetAsset::Kind DefaultKind(WorldElement::WorldElementType type) {
    switch (type) {
    case WorldElement::WorldElementType::Bunker:
      return PlanetAsset::Kind::Bunker;
    case WorldElement::WorldElementType::Water:
      return PlanetAsset::Kind::Water;
    case WorldElement::WorldElementType::Green:
      return PlanetAsset::Kind::Green;
    default:
      return PlanetAsset::Kind::Fair;
    }
  }
  static bool KindFits(PlanetAsset::Kind kind, WorldElement::WorldElementType type) {
    using K = PlanetAsset::Kind;
    // Fair is the one type with a choice of kinds; the others must have the kind that DefaultKind
    // gives them.
    if (type == WorldElement::WorldElementType::Fair) return kind == K::Fair || kind == K::Hill || kind == K::Border;
    return kind == DefaultKind(type);
  }
  static bool ParseKind(const std::string& name, PlanetAsset::Kind& out) {
    using K = PlanetAsset::Kind;
    static const std::pair<const char*, K> kinds[] = {{"Fair", K::Fair},   {"Hill", K::Hill},     {"Border", K::Border},
                                                      {"Green", K::Green}, {"Bunker", K::Bunker}, {"Water", K::Water}};
    // The match is case-sensitive, and on failure the output keeps its earlier value.
    for (const auto& [n, k] : kinds)
      if (name == n) {
        out = k;
        return true;
      }
    return false;
  }
  static const char* KindName(PlanetAsset::Kind kind) {
    static const char* names[] = {"Fair", "Hill", "Border", "Green", "Bunker", "Water"};
    // Indexed by the enum's number, so the names above must stay in its order and a new kind needs
    // an entry there.
    return names[static_cast<int>(kind)];
  }

private:
  // Both members are references, so the source name and the check must outlive the reader. In
  // FromJson they are its own parameters.
  const std::string& m_source;
  const PlanetAsset::PrefabCheck& m_known;
};

} // namespace

// The planet's own entry wins over the default, and a role found in neither gives white, so
// callers always get a colour.
Engine::Color PlanetAsset::Colour(const std::string& role) const {
  if (auto it = palette.find(role); it != palette.end()) return it->second;
  if (auto it = DefaultPalette().find(role); it != DefaultPalette().end()) return it->second;
  return Engine::Color::White();
}

PlanetAsset PlanetAsset::Bare() {
  PlanetAsset p;
  p.name = "bare";
  p.palette = DefaultPalette();
  p.sky = {Engine::Color::FromHex("#ffd6a5"), Engine::Color::FromHex("#7ec8e3")};
  // 720 segments over a full circle is one every half degree. FromJson starts from the same ground
  // values, so the two should be changed together.
  p.ground.precision = 720;
  p.ground.startAngle = 0;
  p.ground.angle = 360;
  p.ground.startRadius = 0;
  p.ground.endRadius = p.radius;
  p.birds.clear();
  // The distances and speeds go back to their defaults and only the prefab names are cleared,
  // which is enough to leave nothing to place.
  p.decorations = Decorations{};
  p.decorations.innerGrass.clear();
  p.decorations.outerGrass.clear();
  p.decorations.topGrass.clear();
  p.decorations.cloud1.clear();
  p.decorations.cloud2.clear();
  return p;
}

std::optional<PlanetAsset> PlanetAsset::FromJson(const json& j, const std::string& source, const PrefabCheck& known) {
  Reader r(source, known);
  if (!j.is_object()) {
    r.Problem("not a planet (the file must hold one JSON object)");
    return std::nullopt;
  }
  PlanetAsset p;
  // A planet without a name takes that of its source.
  p.name = j.value("name", source);
  std::optional<float> radius = r.Number(j, "radius", "planet");
  // The limit is 1 and not 0: a radius of exactly 1 or less is replaced as well.
  if (!radius || *radius <= 1.0f) {
    r.Problem("planet: 'radius' is missing or not a positive number, using {}", StandardRadius);
    radius = StandardRadius;
  }
  p.radius = *radius;
  // The two coordinates are accepted together or not at all. When they are refused, p.center keeps
  // the default it was created with.
  auto center = j.find("center");
  if (center != j.end() && center->is_array() && center->size() == 2 && (*center)[0].is_number() &&
      (*center)[1].is_number() && std::isfinite((*center)[0].get<double>()) &&
      std::isfinite((*center)[1].get<double>())) {
    p.center = {(*center)[0].get<float>(), (*center)[1].get<float>()};
  } else {
    r.Problem("planet: 'center' is missing or not [x, y], using (0, {})", StandardCenterY);
  }

  if (auto layout = j.find("layout"); layout != j.end() && layout->is_object()) {
    Layout& L = p.layout;
    const std::string w = "layout";
    // The member's own default is passed in as the fallback, so a file needs to list just the
    // values it changes, and missing ones are not logged.
    L.startDist = r.NumberOr(*layout, "startDist", L.startDist, w, false);
    L.firstGreenOffset = r.NumberOr(*layout, "firstGreenOffset", L.firstGreenOffset, w, false);
    L.greenPercentage = r.NumberOr(*layout, "greenPercentage", L.greenPercentage, w, false);
    // The key must be spelled in the file exactly as it is here. Any other spelling is not found,
    // and the default is then used without a message.
    L.greenLenght = r.NumberOr(*layout, "greenLenght", L.greenLenght, w, false);
    L.bunkerLenght = r.NumberOr(*layout, "bunkerLenght", L.bunkerLenght, w, false);
    L.hillLenght = r.NumberOr(*layout, "hillLenght", L.hillLenght, w, false);
    L.waterLenght = r.NumberOr(*layout, "waterLenght", L.waterLenght, w, false);
    L.minDistBeweenElements = r.NumberOr(*layout, "minDistBeweenElements", L.minDistBeweenElements, w, false);
    if (auto e = layout->find("easyPlanet"); e != layout->end() && e->is_boolean()) L.easyPlanet = e->get<bool>();
  }

  p.palette = DefaultPalette();
  if (auto palette = j.find("palette"); palette != j.end() && palette->is_object()) {
    for (auto it = palette->begin(); it != palette->end(); ++it) {
      // The sky is a list of colours and not a single one, so it would fail the string test below;
      // it is read after the loop.
      if (it.key() == "sky") continue;
      if (!it->is_string()) {
        r.Problem("palette: '{}' is not a colour", it.key());
        continue;
      }
      const std::string hex = it->get<std::string>();
      // A parsed hex colour cannot have negative parts, so this fallback marks a failed parse
      // without ruling out any real colour.
      const Engine::Color invalid{-1, -1, -1, -1};
      Engine::Color c = Engine::Color::FromHex(hex.c_str(), invalid);
      if (c == invalid)
        r.Problem("palette: '{}' = '{}' is not #rrggbb", it.key(), hex);
      else
        p.palette[it.key()] = c;
    }
    // Sky colours are kept in the order of the file. Entries that are not strings are skipped, and
    // a string that cannot be parsed becomes the first default sky colour, so it still holds its
    // place.
    if (auto sky = palette->find("sky"); sky != palette->end() && sky->is_array())
      for (const json& c : *sky)
        if (c.is_string())
          p.sky.push_back(Engine::Color::FromHex(c.get<std::string>().c_str(), Engine::Color::FromHex("#ffd6a5")));
  }
  if (p.sky.empty()) p.sky = {Engine::Color::FromHex("#ffd6a5"), Engine::Color::FromHex("#7ec8e3")};

  // The whole ground is set before the optional section is read, so a file without one still gets
  // a full disc out to the planet's radius.
  p.ground.precision = 720;
  p.ground.startAngle = 0;
  p.ground.angle = 360;
  p.ground.startRadius = 0;
  p.ground.endRadius = p.radius;
  if (auto ground = j.find("ground"); ground != j.end() && ground->is_object()) {
    float precision = r.NumberOr(*ground, "precision", 720, "ground", false);
    // Between one segment every 15 degrees and one every 0.05 degrees. Clamping as a float first
    // keeps the conversion to int in range.
    p.ground.precision = static_cast<int>(std::clamp(precision, 24.0f, 7200.0f));
    // The inner edge stays at or below 99 percent of the radius, so the ground cannot lose its
    // thickness: at radius 20 the limit is 19.8.
    p.ground.startRadius = std::clamp(r.NumberOr(*ground, "startRadius", 0, "ground", false), 0.0f, p.radius * 0.99f);
    // Read only to report a mismatch; the value is not stored.
    float end = r.NumberOr(*ground, "endRadius", p.radius, "ground", false);
    if (std::fabs(end - p.radius) > 1e-3f)
      r.Problem("ground: endRadius {} differs from the radius {}; the radius wins", end, p.radius);
  }

  if (auto elements = j.find("elements"); elements != j.end() && elements->is_array()) {
    // The index is the place in the file, counting elements that are left out.
    for (std::size_t i = 0; i < elements->size(); ++i)
      if (auto arc = r.ReadArc((*elements)[i], i, p.radius)) p.arcs.push_back(std::move(*arc));
    // Runs once the list is complete, because an arc is judged by the one kept before it. Its
    // messages count the arcs that ReadArc accepted: if element 0 was left out, element 1 is arc 0
    // there.
    r.Untangle(p.arcs);
  } else {
    r.Problem("planet: 'elements' is {}; only the bare ground is laid", elements == j.end() ? "missing" : "not a list");
  }

  if (auto obstacles = j.find("obstacles"); obstacles != j.end() && obstacles->is_array()) {
    for (std::size_t i = 0; i < obstacles->size(); ++i) {
      const json& o = (*obstacles)[i];
      const std::string where = fmt::format("obstacle {}", i);
      // The contains test also guards the lookup below: operator[] on a const JSON object requires
      // the key to exist.
      if (!o.is_object() || !o.contains("prefab")) {
        r.Problem("{} is not an object with a 'prefab', left out", where);
        continue;
      }
      std::optional<std::string> prefab = r.Prefab(o["prefab"], where);
      if (!prefab) continue;
      std::optional<float> angle = r.Number(o, "angle", where);
      if (!angle) {
        r.Problem("{}: 'angle' is missing, left out", where);
        continue;
      }
      Obstacle ob;
      ob.prefab = *prefab;
      // Neither the angle nor the height is limited to a range; of the obstacle's numbers only the
      // scale is.
      ob.angle = *angle;
      ob.height = r.NumberOr(o, "height", 0, where, true);
      ob.scale = r.NumberOr(o, "scale", 1, where, false);
      if (ob.scale < 0.1f || ob.scale > 10.0f) {
        r.Problem("{}: scale {} clamped into [0.1, 10]", where, ob.scale);
        ob.scale = std::clamp(ob.scale, 0.1f, 10.0f);
      }
      if (auto flip = o.find("flip"); flip != o.end() && flip->is_boolean()) ob.flip = flip->get<bool>();
      p.obstacles.push_back(std::move(ob));
    }
  }

  Decorations& d = p.decorations;
  // A missing or malformed section is replaced by an empty object, so the reads below find nothing
  // and fall back to the defaults without a test of their own.
  const json decor = j.contains("decorations") && j["decorations"].is_object() ? j["decorations"] : json::object();
  const std::string w = "decorations";
  d.minDist = r.NumberOr(decor, "minDist", d.minDist, w, false);
  d.maxDist = r.NumberOr(decor, "maxDist", d.maxDist, w, false);
  // The tuft spacing drives the walk around the planet: it has to move on.
  if (d.minDist < 0.1f || d.maxDist < d.minDist) {
    r.Problem("decorations: tuft spacing [{}, {}] clamped", d.minDist, d.maxDist);
    // The minimum is raised first because the maximum is then measured against it: a spacing of
    // [0.05, 0.02] becomes [0.1, 0.1].
    d.minDist = std::max(d.minDist, 0.1f);
    d.maxDist = std::max(d.maxDist, d.minDist);
  }
  d.innerGrassDist = r.NumberOr(decor, "innerGrassDist", d.innerGrassDist, w, false);
  d.innerGrassDist2 = r.NumberOr(decor, "innerGrassDist2", d.innerGrassDist2, w, false);
  d.outerGrassDist = r.NumberOr(decor, "outerGrassDist", d.outerGrassDist, w, false);
  d.topGrassDist = r.NumberOr(decor, "topGrassDist", d.topGrassDist, w, false);
  d.cloudDist1 = r.NumberOr(decor, "cloudDist1", d.cloudDist1, w, false);
  d.cloudDist2 = r.NumberOr(decor, "cloudDist2", d.cloudDist2, w, false);
  d.birdsHeight = r.NumberOr(decor, "birdsHeight", d.birdsHeight, w, false);
  d.cloudsRotationSpeed = r.NumberOr(decor, "cloudsRotationSpeed", d.cloudsRotationSpeed, w, false);
  d.birdsRotationSpeed = r.NumberOr(decor, "birdsRotationSpeed", d.birdsRotationSpeed, w, false);
  d.innerGrass = r.PrefabOr(decor, "innerGrass", d.innerGrass, w);
  d.outerGrass = r.PrefabList(decor, "outerGrass", d.outerGrass, w);
  d.topGrass = r.PrefabList(decor, "topGrass", d.topGrass, w);
  d.cloud1 = r.PrefabOr(decor, "cloud1", d.cloud1, w);
  d.cloud2 = r.PrefabOr(decor, "cloud2", d.cloud2, w);
  // The birds are read from the root of the file and not from its decorations, so the messages
  // name the planet.
  p.birds = r.PrefabList(j, "birds", p.birds, "planet");

  if (auto paralax = j.find("paralax"); paralax != j.end() && paralax->is_array()) {
    for (std::size_t i = 0; i < paralax->size(); ++i) {
      const json& l = (*paralax)[i];
      const std::string where = fmt::format("paralax {}", i);
      if (!l.is_object() || !l.contains("layer") || !l["layer"].is_string()) {
        r.Problem("{} needs a 'layer' name, left out", where);
        continue;
      }
      // A layer without a speed is kept at 0 and logged. Layers stay in the order of the file.
      p.paralax.push_back({l["layer"].get<std::string>(), r.NumberOr(l, "speed", 0, where, true)});
    }
  }
  return p;
}

#pragma once
// A planet as its asset file describes it (assets/planets/*.json, written by the planet generator): the
// surface arcs in clockwise order, the obstacles standing on them, the decoration rings, the birds, the
// background layers and the world's colours. Reading checks everything: a bad field is logged and defaulted
// or clamped, a bad element is logged and left out, and only a file that is not a planet at all is refused.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "world/TerrainGeometry.h"
#include "world/WorldElement.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct PlanetAsset {
  // What was laid on an arc; the ball only cares about the element type.
  enum class Kind { Fair, Hill, Border, Green, Bunker, Water };

  struct Arc {
    WorldElement::WorldElementType type = WorldElement::WorldElementType::Fair;
    Kind kind = Kind::Fair;
    ArcShape shape;
    Engine::AnimationCurve wave = Engine::AnimationCurve::Constant(0);
    bool hasHole = false; // greens
    float holePos = 0.5f;
    float holeRadius = 0.2f;
  };

  struct Obstacle {
    std::string prefab;
    float angle = 0;  // game angle of its foot
    float height = 0; // of its foot above the planet radius
    float scale = 1;
    bool flip = false;
  };

  struct Decorations {
    float minDist = 1, maxDist = 2;
    float innerGrassDist = -0.35f, innerGrassDist2 = -2.5f, outerGrassDist = -0.05f, topGrassDist = 0.05f;
    float cloudDist1 = 14, cloudDist2 = 40, birdsHeight = 22;
    float cloudsRotationSpeed = 0.1f, birdsRotationSpeed = 0.1f;
    std::string innerGrass = "InnerGrass";
    std::vector<std::string> outerGrass{"OuterGrass1", "OuterGrass2"};
    std::vector<std::string> topGrass{"TopGrass1", "TopGrass2"};
    std::string cloud1 = "CloudNear", cloud2 = "CloudFar";
  };

  struct Layout {
    float startDist = 30, firstGreenOffset = 30, greenPercentage = 0.2f;
    float greenLenght = 5, bunkerLenght = 5, hillLenght = 5, waterLenght = 5, minDistBeweenElements = 5;
    bool easyPlanet = false;
  };

  struct Paralax {
    std::string layer;
    float speed = 0;
  };

  // Every planet shares this centre and radius: the ball's reset position (0, -3.523596) rests on the top.
  static constexpr float StandardRadius = 477.464829f;
  static constexpr float StandardCenterY = -481.093445f;

  std::string name;
  Engine::Vec2 center{0, StandardCenterY};
  float radius = StandardRadius;
  Layout layout;
  std::map<std::string, Engine::Color> palette; // filled with the defaults for every role it lacks
  std::vector<Engine::Color> sky;               // horizon to high sky
  ArcShape ground;
  std::vector<Arc> arcs;
  std::vector<Obstacle> obstacles;
  Decorations decorations;
  std::vector<std::string> birds{"Bird"};
  std::vector<Paralax> paralax;

  Engine::Color Colour(const std::string& role) const;

  // Whether a prefab name can be built (the shared prefab registry, unless a test says otherwise).
  using PrefabCheck = std::function<bool(const std::string&)>;
  // A planet from its JSON; nullopt (logged) only when `json` is not a planet object at all.
  static std::optional<PlanetAsset> FromJson(const nlohmann::json& json, const std::string& source,
                                             const PrefabCheck& known = {});
  // The ground alone: what is built when not even the fallback planet can be read.
  static PlanetAsset Bare();
};

/*
 * Turns a planet's asset into a tree of scene objects under one root that carries the
 * PlanetManager. Load reads the asset through a resource store, falls back to another planet or
 * bare ground when that fails, and hands the result to Build. Build makes the materials first,
 * since the background, ground and arc steps all draw with them, then adds those parts in turn and
 * leaves pointers to what it made in the manager. Positions are polar around the root, which sits
 * at the planet's centre. The Register functions wrap Load as prefabs, so a planet can also be
 * instantiated by its resource path.
 */
#include "world/PlanetLoader.h"

#include "engine/assets/PrefabRegistry.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "world/GreenMesh.h"
#include "world/PlanetLooks.h"
#include "world/PlanetManager.h"
#include "world/PlanetMesh.h"
#include "world/WaterMesh.h"
#include "world/WorldDrawOrder.h"
#include "world/WorldLayers.h"
#include "world/WorldPrefabs.h"
#include "world/WorldSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

using Engine::GameObject;
using Engine::Scene;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;
using Engine::Render::MeshFilter;
using Engine::Render::MeshRenderer;
using Kind = PlanetAsset::Kind;
using Type = WorldElement::WorldElementType;

namespace {

constexpr const char* Tag = "World";
constexpr float GroundDepth = 6.0f;    // the ground collider's and the gap turf's depth under the surface
constexpr float GroundStepDeg = 0.25f; // along the ground's surface: the chord sags 0.001 units at most
constexpr float LongestStretchDeg = 90;
constexpr float CoreDepth = 0.5f; // the deep earth's disc stops this far under the surface  // a stretch of ground is
                                  // one closed outline at most this wide

GameObject& Child(Scene& scene, const char* name, Transform& parent, int layer = 0) {
  // The scene creates the object; callers hold references and raw pointers to it, so nothing here
  // deletes one.
  GameObject& o = scene.CreateObject(name, &parent);
  o.SetLayer(layer);
  return o;
}

// Gives an object its filter and renderer. Without a mesh it gets a new empty one of its own,
// which the caller passes on through the MeshFilter to a component such as GreenMesh or WaterMesh.
// Callers that fetch the MeshFilter with GetComponent must therefore call this first.
MeshRenderer& Drawn(GameObject& o, Engine::Render::MaterialPtr material, int order,
                    Engine::Render::MeshPtr mesh = nullptr) {
  auto& filter = o.AddComponent<MeshFilter>();
  filter.sharedMesh = mesh ? std::move(mesh) : std::make_shared<Engine::Render::Mesh>(o.name());
  auto& renderer = o.AddComponent<MeshRenderer>();
  renderer.sharedMaterial = std::move(material);
  renderer.sortingOrder = order;
  return renderer;
}

// Stretches of the turn (mesh angles, start < end) that no arc covers: there the ground itself is the surface.
std::vector<std::pair<float, float>> Gaps(const PlanetAsset& asset) {
  // Relies on the arcs being sorted by start angle and measures from each arc's end to the next
  // one's start. Arcs at 0 to 100 and 130 to 200 give the gaps 100 to 130 and 200 to 360. Touching
  // or overlapping arcs differ by no more than the 1e-4 tolerance, so rounding leaves no sliver of
  // ground between them.
  std::vector<std::pair<float, float>> gaps;
  const auto end = [](const PlanetAsset::Arc& a) { return a.shape.startAngle + a.shape.angle; };
  if (asset.arcs.empty()) {
    // With no arcs the whole turn is one gap, which the cutting below splits into four pieces of
    // 90 degrees.
    gaps.push_back({-90.0f, 270.0f});
  } else {
    for (std::size_t i = 1; i < asset.arcs.size(); ++i)
      if (asset.arcs[i].shape.startAngle - end(asset.arcs[i - 1]) > 1e-4f)
        gaps.push_back({end(asset.arcs[i - 1]), asset.arcs[i].shape.startAngle});
    // The stretch after the last arc runs over the top into the one before the first.
    const float wrapEnd = asset.arcs.front().shape.startAngle + 360.0f;
    // Adding 360 to the first start keeps start below end across the seam. A single arc also comes
    // through here, its gap being the rest of the turn.
    if (wrapEnd - end(asset.arcs.back()) > 1e-4f) gaps.push_back({end(asset.arcs.back()), wrapEnd});
  }
  // Long stretches are cut so no outline closes on itself around the planet.
  std::vector<std::pair<float, float>> out;
  // A gap of 160 degrees gives ceil(160 / 90) = 2 pieces of 80, so 200 to 360 becomes 200 to 280
  // and 280 to 360. Both ends of a piece use the same formula, so neighbours meet without a step.
  for (auto [a, b] : gaps) {
    const int pieces = std::max(1, static_cast<int>(std::ceil((b - a) / LongestStretchDeg)));
    for (int i = 0; i < pieces; ++i)
      out.push_back({a + (b - a) * static_cast<float>(i) / pieces, a + (b - a) * static_cast<float>(i + 1) / pieces});
  }
  return out;
}

// The ground's outline over one stretch: its surface 0.1 under the planet radius, as the arcs' colliders run
// 0.1 under their drawn surface, closed GroundDepth further down.
std::vector<Vec2> GroundOutline(float radius, float from, float to) {
  std::vector<Vec2> path;
  // At least one step, so the division by top below holds even for a tiny stretch. A full 90
  // degree piece takes 360 steps, which is 361 points.
  const int top = std::max(1, static_cast<int>(std::ceil((to - from) / GroundStepDeg)));
  for (int i = 0; i <= top; ++i)
    path.push_back(TerrainGeometry::PointAt(radius - 0.1f, from + (to - from) * i / top));
  // The underside is no playing surface, so it takes steps of about 2 degrees: 45 for a 90 degree
  // piece. It is walked backwards, from `to` to `from`, so the outline runs round the band instead
  // of crossing itself.
  const int bottom = std::max(1, static_cast<int>(std::ceil((to - from) / 2.0f)));
  for (int i = bottom; i >= 0; --i)
    path.push_back(TerrainGeometry::PointAt(radius - GroundDepth, from + (to - from) * i / bottom));
  return path;
}

// A flat band between two radii over a stretch of the turn, with the arcs' texture coordinates.
Engine::Render::MeshPtr FlatArc(const char* name, float from, float width, float inner, float outer) {
  // Borrows the green's mesh builder with a flat wave and no hole, which is what gives the band
  // the same texture coordinates as the arcs. The collider path it also produces is dropped,
  // because GroundOutline supplies the ground's collision.
  ArcShape shape;
  shape.startAngle = from;
  shape.angle = width;
  shape.startRadius = inner;
  shape.endRadius = outer;
  shape.precision = std::max(1, static_cast<int>(std::ceil(shape.angle / GroundStepDeg)));
  TerrainMeshData data;
  std::vector<Vec2> unused;
  TerrainGeometry::BuildGreen(shape, Engine::AnimationCurve::Constant(0), nullptr, 0, data, unused);
  auto mesh = std::make_shared<Engine::Render::Mesh>(name);
  mesh->vertices = std::move(data.vertices);
  mesh->triangles = std::move(data.triangles);
  mesh->uv = std::move(data.uvs);
  mesh->RecalculateBounds();
  return mesh;
}

// Builds one arc as an object with a WorldElement, a mesh component, a renderer and a collider.
// The branch goes by the arc's type, while Build picks the holder by its kind. The index is the
// arc's place in the asset and only serves to make the object's name distinct.
void BuildArc(Scene& scene, PlanetManager& pm, const PlanetAsset::Arc& arc, std::size_t index, Transform& holder) {
  const PlanetManager::Materials& looks = pm.m_materials;
  if (arc.type == Type::Water) {
    GameObject& o = Child(scene, "Water", holder, WorldLayers::WaterSurface);
    o.SetName("Water " + std::to_string(index));
    auto& element = o.AddComponent<WorldElement>(Type::Water);
    auto& water = o.AddComponent<WaterMesh>();
    water.SetShape(arc.shape);
    MeshRenderer& r = Drawn(o, looks.water, WorldDrawOrder::Water);
    // Drawn has just added this filter with an empty mesh. The water component gets pointers to it
    // and to both colliders instead of looking them up.
    water.m_meshFilter = o.GetComponent<MeshFilter>();
    water.m_collider = &o.AddComponent<Engine::Physics::PolygonCollider2D>();
    // The floor has a collider and a layer of its own, apart from the surface's, so collisions
    // with the two can be told apart by layer.
    GameObject& floor = Child(scene, "Floor", o.transform(), WorldLayers::WaterFloor);
    water.m_floorCollider = &floor.AddComponent<Engine::Physics::PolygonCollider2D>();
    // Earth behind the pond, so its sloped banks show the ground the grass stands on.
    GameObject& bank = Child(scene, "Bank", o.transform(), WorldLayers::Decorations);
    Drawn(bank, looks.bank, WorldDrawOrder::Turf,
          FlatArc("Bank", arc.shape.startAngle, arc.shape.angle, pm.endRadius() - GroundDepth, arc.shape.endRadius));
    // The sparkles draw the pond's own mesh again with the scrolling sparkle texture.
    GameObject& sparkles = Child(scene, "Sparkles", o.transform(), WorldLayers::Decorations);
    // This passes the same mesh object, not a copy, so vertices written into the pond's mesh show
    // in both. It has to come after the pond's own Drawn call, which creates that mesh.
    Drawn(sparkles, looks.sparkles, WorldDrawOrder::Sparkles, water.m_meshFilter->sharedMesh);
    (void)r;
    pm.m_worldElements.push_back(&element);
    return;
  }
  // Indexed by the value of Kind, so the order must match the enum: Fair is 0 and Water is 5. A
  // new kind needs its name at the same position here.
  static const char* names[] = {"Fair", "Hill", "Border", "Green", "Bunker", "Water"};
  GameObject& o = Child(scene, names[static_cast<int>(arc.kind)], holder, WorldLayers::Terrain);
  o.SetName(std::string(names[static_cast<int>(arc.kind)]) + " " + std::to_string(index));
  auto& element = o.AddComponent<WorldElement>(arc.type);
  element.m_bare = arc.kind == Kind::Hill;
  auto& green = o.AddComponent<GreenMesh>();
  green.SetShape(arc.shape);
  green.m_wave = arc.wave;
  green.holePos = arc.holePos;
  green.holeRadius = arc.holeRadius;
  // Greens and bunkers have their own sorting orders; fair, hill and border arcs share Surface.
  const int order = arc.kind == Kind::Green    ? WorldDrawOrder::Green
                    : arc.kind == Kind::Bunker ? WorldDrawOrder::Bunker
                                               : WorldDrawOrder::Surface;
  Drawn(o, PlanetLooks::ForKind(looks, arc.kind), order);
  green.m_meshFilter = o.GetComponent<MeshFilter>();
  green.m_collider = &o.AddComponent<Engine::Physics::PolygonCollider2D>();
  // Arcs without a hole leave m_hole as the component set it, so this object exists just for arcs
  // that have one.
  if (arc.hasHole) {
    GameObject& holeParent = Child(scene, "HoleParent", o.transform(), WorldLayers::Triggers);
    green.m_hole = &holeParent.transform();
  }
  // Elements are appended in the order of asset.arcs, ponds included, so the list follows the
  // surface around the planet.
  pm.m_worldElements.push_back(&element);
}

void BuildGround(Scene& scene, PlanetManager& pm, const PlanetAsset& asset, Transform& root) {
  // The ground disc gives the planet its radius; the deep earth under everything is drawn by a core disc that
  // stops under the ponds' surface, so a pond sits in a dip instead of in front of the ground's edge.
  GameObject& ground = Child(scene, "Ground", root);
  // This disc gets no filter or renderer, so it is not drawn; it carries the planet's measures for
  // the manager. Build calls BuildGround before laying the arcs, and BuildArc then asks the
  // manager for endRadius() to place a pond's bank.
  auto& disc = ground.AddComponent<PlanetMesh>();
  disc.precision = asset.ground.precision;
  disc.startAngle = 0;
  disc.angle = 360;
  disc.startRadius = asset.ground.startRadius;
  disc.endRadius = asset.radius;
  pm.m_planet = &disc;
  GameObject& core = Child(scene, "Core", ground.transform(), WorldLayers::Decorations);
  auto& coreDisc = core.AddComponent<PlanetMesh>();
  coreDisc.precision = asset.ground.precision;
  coreDisc.startAngle = 0;
  coreDisc.angle = 360;
  coreDisc.startRadius = asset.ground.startRadius;
  coreDisc.endRadius = asset.radius - CoreDepth;
  Drawn(core, pm.m_materials.ground, WorldDrawOrder::Ground);
  coreDisc.m_meshFilter = core.GetComponent<MeshFilter>();

  GameObject& shade = Child(scene, "Shade", ground.transform(), WorldLayers::Decorations);
  Drawn(shade, Engine::Render::Material::Create("Shade"), WorldDrawOrder::Shade, PlanetLooks::ShadeMesh(asset));

  // The same stretches feed the collider and the turf, so what is drawn and what is solid cover
  // the same angles.
  const auto gaps = Gaps(asset);
  GameObject& collider = Child(scene, "GroundCollider", root, WorldLayers::Terrain);
  // Ground between arcs counts as fairway for whatever touches it. This element is not added to
  // m_worldElements, which holds the arcs' elements.
  collider.AddComponent<WorldElement>(Type::Fair);
  auto& polygon = collider.AddComponent<Engine::Physics::PolygonCollider2D>();
  // One path per stretch, all in one collider. When the arcs cover the whole turn there are no
  // paths, but the collider still exists and m_planetCollider is still set.
  polygon.SetPathCount(gaps.size());
  for (std::size_t i = 0; i < gaps.size(); ++i)
    polygon.SetPath(i, GroundOutline(asset.radius, gaps[i].first, gaps[i].second));
  pm.m_planetCollider = &polygon;

  // The gaps between arcs are drawn as flat turf with the fairway's look.
  GameObject& turfs = Child(scene, "Turf", root, WorldLayers::Decorations);
  // The turf's top lies at the full radius, 0.1 above the collider's surface, the same offset the
  // arcs use.
  for (const auto& [from, to] : gaps) {
    GameObject& piece = Child(scene, "Turf", turfs.transform(), WorldLayers::Decorations);
    Drawn(piece, pm.m_materials.fair, WorldDrawOrder::Turf,
          FlatArc("Turf", from, to - from, asset.radius - GroundDepth, asset.radius));
  }
}

// Places each obstacle by its polar coordinates, with its foot at the planet radius plus its
// height. Angle 0 is the top and positive angles go left: 90 gives the local position (-r, 0).
void BuildObstacles(Scene& scene, const PlanetAsset& asset, Transform& holder) {
  const Engine::PrefabRegistry& prefabs = Engine::PrefabRegistry::Shared();
  for (const PlanetAsset::Obstacle& ob : asset.obstacles) {
    GameObject* o = prefabs.Instantiate(ob.prefab, scene, &holder);
    // A prefab that yields no object is passed over and the remaining obstacles are still placed.
    if (!o) continue;
    const float a = ob.angle * Engine::Deg2Rad;
    const float r = asset.radius + ob.height;
    o->transform().SetLocalPosition({-std::sin(a) * r, std::cos(a) * r, 0});
    // Turning by the same angle points the obstacle's local up away from the centre, so it stands
    // upright on the surface.
    o->transform().SetLocalRotationZ(ob.angle);
    // A negative x scale mirrors the obstacle left to right without changing its size.
    o->transform().SetLocalScale({ob.flip ? -ob.scale : ob.scale, ob.scale, 1});
  }
}

void BuildBackground(Scene& scene, PlanetManager& pm, const PlanetAsset& asset, Transform& root) {
  GameObject& sky = Child(scene, "Sky", root, WorldLayers::Decorations);
  Drawn(sky, pm.m_materials.sky, WorldDrawOrder::Sky, PlanetLooks::SkyMesh(asset));

  // The sky list must hold at least one colour, since front() on an empty vector is undefined. Its
  // first entry is the horizon, which the layers below are blended towards: 0.38 for near hills,
  // 0.62 for far hills and 0.68 for mountains, so farther layers look hazier.
  const Engine::Color horizon = asset.sky.front();
  const Engine::Color hill = asset.Colour("hill"), fair = asset.Colour("fairway");
  // Seeding from the name gives a planet the same hills each time it is built in one run;
  // std::hash does not promise equal values between runs. The layers add 0, 1 and 2 so that their
  // outlines differ.
  unsigned seed = static_cast<unsigned>(std::hash<std::string>{}(asset.name));
  GameObject& layers = Child(scene, "Paralax", root, WorldLayers::Decorations);
  for (const PlanetAsset::Paralax& p : asset.paralax) {
    Engine::Render::MeshPtr mesh;
    int order = 0;
    if (p.layer == "FarHills") {
      mesh = PlanetLooks::HillsMesh(asset, p.layer, 5, 1.8f, 90, Engine::Lerp(hill, horizon, 0.62f),
                                    Engine::Lerp(fair, horizon, 0.55f), seed);
      order = WorldDrawOrder::FarHills;
    } else if (p.layer == "NearHills") {
      mesh = PlanetLooks::HillsMesh(asset, p.layer, 2.4f, 0.9f, 200, Engine::Lerp(hill, horizon, 0.38f),
                                    Engine::Lerp(fair, horizon, 0.3f), seed + 1);
      order = WorldDrawOrder::NearHills;
    } else if (p.layer == "Mountains") {
      mesh = PlanetLooks::HillsMesh(asset, p.layer, 10, 4, 40, Engine::Lerp(asset.Colour("groundDeep"), horizon, 0.68f),
                                    Engine::Lerp(asset.Colour("ground"), horizon, 0.6f), seed + 2);
      order = WorldDrawOrder::Mountains;
    } else if (p.layer == "Sun") {
      // Turning with the camera, the sun stays in the same place in the sky wherever the ball goes.
      GameObject& layer = Child(scene, "Sun", layers.transform(), WorldLayers::Decorations);
      // The disc hangs off an empty layer object at the planet's centre, so turning the layer
      // swings the sun around the planet instead of spinning it in place.
      GameObject& sun = Child(scene, "Disc", layer.transform(), WorldLayers::Decorations);
      // With the standard radius r is about 491.46, which puts the sun some 4.29 units right of
      // the top and 14 above the surface.
      const float a = -0.5f * Engine::Deg2Rad, r = asset.radius + 14.0f;
      sun.transform().SetLocalPosition({-std::sin(a) * r, std::cos(a) * r, 0});
      sun.transform().SetLocalScale({2.2f, 2.2f, 1});
      auto& sprite = sun.AddComponent<Engine::Render::SpriteRenderer>(Engine::Render::Sprite::Load("art/world/sun"));
      sprite.sortingOrder = WorldDrawOrder::Sun;
      pm.m_paralax.push_back({&layer.transform(), p.speed});
      continue;
    } else {
      // Skipping here leaves neither an object nor an entry in m_paralax, and keeps a null mesh
      // from reaching Drawn, which would turn it into an empty one.
      Engine::Log::Warn(Tag, "{}: unknown background layer '{}' left out", asset.name, p.layer);
      continue;
    }
    GameObject& layer = Child(scene, p.layer.c_str(), layers.transform(), WorldLayers::Decorations);
    Drawn(layer, pm.m_materials.backgroundHills, order, mesh);
    // The manager gets the layer's transform together with its speed; nothing is turned here.
    pm.m_paralax.push_back({&layer.transform(), p.speed});
  }
}

} // namespace

namespace PlanetLoader {

std::optional<PlanetAsset> Read(const std::string& resourcePath) {
  return Read(resourcePath, Engine::ResourceStore::Shared());
}

std::optional<PlanetAsset> Read(const std::string& resourcePath, Engine::ResourceStore& store) {
  // Must come before FromJson, which checks obstacle prefab names against the shared registry when
  // it is given no check of its own.
  WorldPrefabs::Register();
  std::shared_ptr<const nlohmann::json> json = store.Json(resourcePath);
  if (!json) return std::nullopt; // logged by the store
  return PlanetAsset::FromJson(*json, resourcePath);
}

PlanetManager& Build(Scene& scene, Transform* parent, const PlanetAsset& asset) {
  // Repeated here because Build can be called with an asset that did not come through Read, such
  // as the bare one.
  WorldPrefabs::Register();
  WorldLayers::ConfigureCollisionMatrix(scene.app().physics());

  GameObject& root = scene.CreateObject(asset.name, parent);
  // With the root at the planet's centre, everything below it can use angles and radii around (0,
  // 0).
  root.transform().SetPosition({asset.center.x, asset.center.y, 0});
  Transform& t = root.transform();
  auto& pm = root.AddComponent<PlanetManager>();
  // BuildBackground, BuildGround and BuildArc take their materials from the manager, so this has
  // to run before any of them.
  pm.m_materials = PlanetLooks::MakeMaterials(asset);
  pm.m_seaSparklesMaterial = pm.m_materials.sparkles;

  const PlanetAsset::Layout& L = asset.layout;
  pm.m_startDist = L.startDist;
  pm.m_firstGreenOffset = L.firstGreenOffset;
  pm.m_greenPercentage = L.greenPercentage;
  pm.m_greenLenght = L.greenLenght;
  pm.m_bunkerLenght = L.bunkerLenght;
  pm.m_hillLenght = L.hillLenght;
  pm.m_waterLenght = L.waterLenght;
  pm.m_minDistBeweenElements = L.minDistBeweenElements;
  pm.easyPlanet = L.easyPlanet;
  // These prefab names are fixed for every planet, unlike the grass, cloud and bird names further
  // down, which come from the asset.
  pm.m_treePrefab = "Tree";
  pm.m_pineTreePrefab = "PineTree";
  pm.m_boatPrefab = "Boat";
  pm.m_rocksPrefabs = {"Rock1", "Rock2", "Rock3"};
  pm.m_housesPrefabs = {"House1", "House2"};

  BuildBackground(scene, pm, asset, t);
  pm.m_cloudsParent = &Child(scene, "Clouds", t, WorldLayers::Decorations).transform();
  pm.m_birdsParent = &Child(scene, "Birds", t).transform();
  BuildGround(scene, pm, asset, t);

  GameObject& surface = Child(scene, "Surface", t);
  pm.m_hillColliderParent = &surface;
  Transform& fairways = Child(scene, "Fairways", surface.transform()).transform();
  pm.m_hillParent = &Child(scene, "Hills", surface.transform()).transform();
  pm.m_bunkerParent = &Child(scene, "Bunkers", surface.transform()).transform();
  // Greens and water hang directly under the root, while fairways, hills and bunkers share the
  // Surface object. For greens the mesh parent and the collider parent are the same object.
  GameObject& greens = Child(scene, "Greens", t);
  pm.m_greenParent = &greens.transform();
  pm.m_greenColliderParent = &greens;
  pm.m_waterParent = &Child(scene, "Water", t).transform();
  for (std::size_t i = 0; i < asset.arcs.size(); ++i) {
    const PlanetAsset::Arc& arc = asset.arcs[i];
    // Fair and Border arcs match no case and stay under Fairways.
    Transform* holder = &fairways;
    switch (arc.kind) {
    case Kind::Hill:
      holder = pm.m_hillParent;
      break;
    case Kind::Bunker:
      holder = pm.m_bunkerParent;
      break;
    case Kind::Green:
      holder = pm.m_greenParent;
      break;
    case Kind::Water:
      holder = pm.m_waterParent;
      break;
    default:
      break;
    }
    BuildArc(scene, pm, arc, i, *holder);
  }

  pm.m_obstaclesParent = &Child(scene, "Obstacles", t).transform();
  BuildObstacles(scene, asset, *pm.m_obstaclesParent);
  // Stays empty here. The distances, speeds, prefab names and colours copied below give the
  // manager its settings for the decorations.
  pm.m_decorationParent = &Child(scene, "Decorations", t, WorldLayers::Decorations).transform();

  const PlanetAsset::Decorations& d = asset.decorations;
  pm.m_minDist = d.minDist;
  pm.m_maxDist = d.maxDist;
  pm.m_innerGrassDist = d.innerGrassDist;
  pm.m_innerGrassDist2 = d.innerGrassDist2;
  pm.m_outerGrassDist = d.outerGrassDist;
  pm.m_topGrassDist = d.topGrassDist;
  pm.m_cloudDist1 = d.cloudDist1;
  pm.m_cloudDist2 = d.cloudDist2;
  pm.m_birdsHeight = d.birdsHeight;
  pm.m_cloudsRotationSpeed = d.cloudsRotationSpeed;
  pm.m_birdsRotationSpeed = d.birdsRotationSpeed;
  pm.m_innerGrassPrefab = d.innerGrass;
  pm.m_outerGrassPrefabs = d.outerGrass;
  pm.m_topGrassPrefabs = d.topGrass;
  pm.m_CloudPrefab1 = d.cloud1;
  pm.m_CloudPrefab2 = d.cloud2;
  pm.m_birdsPrefabs = asset.birds;
  pm.m_innerGrassColor = asset.Colour("fairwayDark");
  // The outer grass is blended seven tenths of the way from the fairway colour to the dark one, so
  // it stays a little lighter than the inner grass.
  pm.m_outerGrassColor = Engine::Lerp(asset.Colour("fairway"), asset.Colour("fairwayDark"), 0.7f);
  return pm;
}

PlanetManager& Load(Scene& scene, Transform* parent, const std::string& resourcePath) {
  return Load(scene, parent, resourcePath, Engine::ResourceStore::Shared());
}

// Tries the requested planet, then the fallback from the world settings, then bare ground. Each
// path ends in Build, so the caller gets a planet even if no file can be read.
PlanetManager& Load(Scene& scene, Transform* parent, const std::string& resourcePath, Engine::ResourceStore& store) {
  if (std::optional<PlanetAsset> asset = Read(resourcePath, store)) return Build(scene, parent, *asset);
  const std::string& fallback = WorldSettings::Shared().fallbackPlanet;
  // When the requested planet is itself the fallback, reading it a second time is skipped and bare
  // ground is built at once.
  if (fallback != resourcePath) {
    Engine::Log::Warn(Tag, "planet '{}' cannot be loaded; building '{}' instead", resourcePath, fallback);
    if (std::optional<PlanetAsset> asset = Read(fallback, store)) return Build(scene, parent, *asset);
  }
  Engine::Log::Error(Tag, "planet '{}' and its fallback cannot be loaded; building bare ground", resourcePath);
  return Build(scene, parent, PlanetAsset::Bare());
}

// Registers the planet under its resource path. The file is read when the prefab is instantiated,
// not now, so a broken file shows up as Load's fallback at that point. The path is captured by
// value because the callback outlives this call.
void RegisterPlanet(const std::string& resourcePath) {
  Engine::PrefabRegistry::Shared().Register(resourcePath,
                                            [resourcePath](Scene& scene, Transform* parent) -> GameObject& {
                                              return Load(scene, parent, resourcePath).gameObject();
                                            });
}

std::vector<std::string> RegisterAllPlanets() {
  // The set merges planets that occur under several roots, so each is registered once, and it
  // returns the names in sorted order.
  std::set<std::string> names;
  for (const std::string& root : Engine::ResourceStore::Shared().roots()) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(root) / "planets";
    // Passing the error code makes a root without a planets folder an empty loop instead of an
    // exception. Subfolders are not searched. A file planets/Example.json becomes
    // "planets/Example", with the root and the extension left off.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        names.insert("planets/" + entry.path().stem().string());
  }
  for (const std::string& name : names)
    RegisterPlanet(name);
  return {names.begin(), names.end()};
}

} // namespace PlanetLoader

/*
 * Builds the planet's obstacles, birds, decorations, holes and one-shot effects in code and
 * registers them as named factories. Register has to run before these names can be instantiated;
 * each factory then calls one Make function, which creates the objects, sets their layers and draw
 * orders and returns the root. Names tie the parts together: an obstacle or bird stores the name
 * of its burst prefab, which WorldElement::Deactivate uses when it breaks. The sprite cache and
 * the obstacle list are static and shared by the factories.
 */
#include "world/WorldPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/assets/PrefabRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "world/Bird.h"
#include "world/Hole.h"
#include "world/TimedDestroy.h"
#include "world/WorldDrawOrder.h"
#include "world/WorldElement.h"
#include "world/WorldLayers.h"

#include <cmath>
#include <map>

using Engine::GameObject;
using Engine::Scene;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;
using Engine::Render::Sprite;
using Engine::Render::SpriteRenderer;
using Type = WorldElement::WorldElementType;

namespace {

constexpr float PixelsPerUnit = 100.0f;

// Sprites are loaded once and shared by every copy.
const Sprite& Art(const std::string& name, Vec2 pivot = {0.5f, 0.0f}) {
  // Keyed by name alone: the pivot given at the first call stays for later calls, so a picture
  // needs the same pivot wherever it is used. Map entries keep their address as others are added,
  // so the returned references stay valid.
  static std::map<std::string, Sprite> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, Sprite::Load("art/world/planet/" + name, PixelsPerUnit, pivot)).first;
  return it->second;
}

SpriteRenderer& Picture(GameObject& o, const std::string& art, int order, Vec2 pivot = {0.5f, 0.0f}) {
  auto& r = o.AddComponent<SpriteRenderer>(Art(art, pivot));
  r.sortingOrder = order;
  return r;
}

// Points on a circle from `from` to `to` degrees (counter-clockwise from +x).
void Arc(std::vector<Vec2>& out, Vec2 c, float r, float from, float to, int steps) {
  // Both ends are included, so steps + 1 points come out, and steps must not be 0. The tree
  // crown's 12 steps from -50 to 230 degrees give 13 points, 23.3 degrees apart.
  for (int i = 0; i <= steps; ++i) {
    float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * Engine::Deg2Rad;
    out.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
}

// One row per obstacle prefab. The name serves both the prefab and its object, and fx must be the
// name of a burst made in Register. The outline is measured from the pivot, so moving one means
// moving the other.
struct ObstacleArt {
  const char* name;
  const char* art;
  const char* fx;
  std::vector<Vec2> outline; // collider, in units from the foot
  Vec2 pivot{0.5f, 0.0f};    // where the foot is in the picture
};

const std::vector<ObstacleArt>& Obstacles() {
  // Built on the first call and kept until the program ends, which the factories in Register rely
  // on: they hold references to these elements.
  static const std::vector<ObstacleArt> list = [] {
    std::vector<ObstacleArt> l;
    {
      // Up the right side of the trunk, round the crown from its lower right (0.55, 1.07) over the
      // top at 2.57 to its lower left, then down the trunk again.
      std::vector<Vec2> tree{{0.14f, 0.0f}, {0.14f, 0.95f}};
      Arc(tree, {0.0f, 1.72f}, 0.85f, -50, 230, 12);
      tree.push_back({-0.14f, 0.95f});
      tree.push_back({-0.14f, 0.0f});
      l.push_back({"Tree", "tree", "LeafBurst", tree});
    }
    l.push_back(
        {"PineTree",
         "pine_tree",
         "LeafBurst",
         {{0.13f, 0}, {0.13f, 0.35f}, {0.72f, 0.35f}, {0.0f, 2.92f}, {-0.72f, 0.35f}, {-0.13f, 0.35f}, {-0.13f, 0}}});
    l.push_back({"House1",
                 "house_cottage",
                 "WoodBurst",
                 {{1.0f, 0}, {1.0f, 1.3f}, {1.22f, 1.3f}, {0.0f, 2.3f}, {-1.22f, 1.3f}, {-1.0f, 1.3f}, {-1.0f, 0}}});
    l.push_back({"House2",
                 "house_barn",
                 "WoodBurst",
                 {{1.3f, 0}, {1.3f, 1.45f}, {1.0f, 2.1f}, {0.0f, 2.5f}, {-1.0f, 2.1f}, {-1.3f, 1.45f}, {-1.3f, 0}}});
    l.push_back({"Rock1",
                 "rock_1",
                 "RockBurst",
                 {{0.55f, 0}, {0.5f, 0.42f}, {0.18f, 0.74f}, {-0.25f, 0.66f}, {-0.55f, 0.3f}, {-0.55f, 0}}});
    l.push_back(
        {"Rock2", "rock_2", "RockBurst", {{0.42f, 0}, {0.36f, 0.34f}, {0.0f, 0.55f}, {-0.4f, 0.3f}, {-0.42f, 0}}});
    l.push_back({"Rock3",
                 "rock_3",
                 "RockBurst",
                 {{0.76f, 0}, {0.7f, 0.55f}, {0.3f, 1.0f}, {-0.2f, 1.02f}, {-0.66f, 0.62f}, {-0.76f, 0}}});
    // A boat floats: its foot is the waterline, a quarter of a unit above the keel.
    l.push_back({"Boat",
                 "boat",
                 "WoodBurst",
                 {{1.12f, 0.37f},
                  {0.75f, -0.22f},
                  {-0.75f, -0.22f},
                  {-1.12f, 0.37f},
                  {-0.62f, 0.37f},
                  {-0.05f, 1.85f},
                  {0.05f, 1.85f},
                  {0.84f, 0.37f}},
                 {0.5f, 25.0f / 230.0f}});
    return l;
  }();
  return list;
}

GameObject& MakeObstacle(Scene& scene, Transform* parent, const ObstacleArt& art) {
  GameObject& o = scene.CreateObject(art.name, parent);
  o.SetLayer(WorldLayers::Obstacles);
  auto& element = o.AddComponent<WorldElement>(Type::Obstacle);
  element.m_destructionFxPrefab = art.fx;
  Picture(o, art.art, WorldDrawOrder::Obstacles, art.pivot);
  // Left as a solid collider, unlike the triggers of birds and holes. The points share the
  // picture's origin because the pivot is the foot.
  o.AddComponent<Engine::Physics::PolygonCollider2D>().SetPoints(art.outline);
  return o;
}

// A decoration: the root at the planet centre, its first child carrying the picture.
GameObject& MakeDecoration(Scene& scene, Transform* parent, const std::string& name, const std::string& art, int order,
                           Vec2 pivot) {
  // Nothing here moves the child off the root's origin; a caller that places it at a radius can
  // then swing it round the planet by turning the root.
  GameObject& root = scene.CreateObject(name + "(Clone)", parent);
  root.SetLayer(WorldLayers::Decorations);
  GameObject& picture = scene.CreateObject(name, &root.transform());
  picture.SetLayer(WorldLayers::Decorations);
  Picture(picture, art, order, pivot);
  return root;
}

// One bird: its element and trigger on the object the ring carries, the flapping picture on a child (so the
// wing beats and the bob never move the trigger).
GameObject& MakeBird(Scene& scene, Transform* parent, Vec2 offset, float phase, float size) {
  GameObject& o = scene.CreateObject("Bird", parent);
  o.SetLayer(WorldLayers::Triggers);
  o.transform().SetLocalPosition({offset.x, offset.y, 0});
  o.transform().SetLocalScale({size, size, 1});
  auto& element = o.AddComponent<WorldElement>(Type::Bird);
  element.m_destructionFxPrefab = "FeatherBurst";
  auto& trigger = o.AddComponent<Engine::Physics::CircleCollider2D>(0.36f);
  trigger.SetTrigger(true);
  GameObject& picture = scene.CreateObject("Picture", &o.transform());
  // The child leaves the trigger layer of its parent, so the picture takes no part in collisions.
  picture.SetLayer(WorldLayers::Decorations);
  auto& renderer = Picture(picture, "bird_up", WorldDrawOrder::Birds, {0.5f, 0.5f});
  auto& bird = picture.AddComponent<Bird>();
  bird.m_renderer = &renderer;
  // Both wing pictures pivot at the centre, so swapping them does not shift the bird, and bird_up
  // is already cached with that pivot.
  bird.m_wingsUp = Art("bird_up", {0.5f, 0.5f});
  bird.m_wingsDown = Art("bird_down", {0.5f, 0.5f});
  bird.m_phase = phase;
  return o;
}

// The x and y of each entry are the bird's offset in the flight, z is its size: {-1.5, -0.4, 0.7}
// is a bird at 70 percent, low on the left.
GameObject& MakeFlock(Scene& scene, Transform* parent, const std::string& name, const std::vector<Vec3>& birds) {
  GameObject& root = scene.CreateObject(name + "(Clone)", parent);
  root.SetLayer(WorldLayers::Decorations);
  GameObject& flight = scene.CreateObject("Flight", &root.transform());
  flight.SetLayer(WorldLayers::Triggers);
  // The ring moves every flight every frame: one static body per flight carries its birds' triggers, so the
  // physics follows a few bodies instead of every bird.
  flight.AddComponent<Engine::Physics::Rigidbody2D>(Engine::Physics::Rigidbody2D::BodyType::Static);
  float phase = 0;
  for (const Vec3& b : birds) {
    MakeBird(scene, &flight.transform(), {b.x, b.y}, phase, b.z);
    phase += 0.11f;
  }
  return root;
}

// A one-shot burst of bits (leaves, splinters, pebbles, feathers) that flies off and falls.
GameObject& MakeBurst(Scene& scene, Transform* parent, const char* name, const char* art, Engine::Color a,
                      Engine::Color b, int count, float speed) {
  GameObject& o = scene.CreateObject(name, parent);
  o.SetLayer(WorldLayers::Decorations);
  auto& ps = o.AddComponent<Engine::Render::ParticleSystem>();
  // -180 + 10 = -170: in front of the flag and of the hole's confetti at -175, still behind what
  // draws above 0.
  ps.sortingOrder = WorldDrawOrder::Flag + 10;
  ps.sharedMaterial = Engine::Render::Material::Create(name, Art(art, {0.5f, 0.5f}).texture);
  ps.main.duration = 1.0f;
  ps.main.loop = false;
  ps.main.startLifetime = {0.7f, 1.4f};
  ps.main.startSpeed = {speed * 0.4f, speed};
  ps.main.startSize = {0.18f, 0.38f};
  ps.main.startRotation = {0.0f, 360.0f};
  ps.main.startColor = Engine::Render::ColorRange(a, b);
  ps.main.gravityModifier = 0.6f;
  // In world space the bits fly on by themselves and do not follow the object once they are out.
  ps.main.simulationSpace = Engine::Render::ParticleSystem::SimulationSpace::World;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0.0f, count, 1, 0.01f, 1.0f}};
  ps.shape.shape = Engine::Render::ParticleSystem::ShapeType::Cone;
  ps.shape.angle = 55;
  ps.shape.radius = 0.5f;
  ps.shape.position = {0, 0.8f, 0};
  ps.rotationOverLifetime.enabled = true;
  ps.rotationOverLifetime.angularVelocity = {-360.0f, 360.0f};
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.size = Engine::Render::FloatCurve::Linear(1.0f, 0.3f);
  // The bits live at most 1.4 seconds, so 2.5 leaves them time to finish before the object goes. A
  // longer startLifetime needs a longer wait here.
  o.AddComponent<TimedDestroy>(2.5f);
  return o;
}

GameObject& MakeHole(Scene& scene, Transform* parent, bool fancy) {
  GameObject& o = scene.CreateObject(fancy ? "Hole" : "HoleClassic", parent);
  o.SetLayer(WorldLayers::Triggers);
  o.AddComponent<WorldElement>(Type::Hole);
  auto& hole = o.AddComponent<Hole>();
  // The cup: the ball that has dropped 0.1 into the notch is in.
  auto& trigger = o.AddComponent<Engine::Physics::BoxCollider2D>(Vec2{0.5f, 0.3f});
  // The box is 0.3 high around y = -0.25, so it covers -0.4 to -0.1: from the notch floor that
  // BuildGreen cuts up to the notch's upper corners. Changing the notch depth means changing this
  // box.
  trigger.SetOffset({0, -0.25f});
  trigger.SetTrigger(true);
  GameObject& cup = scene.CreateObject("Cup", &o.transform());
  cup.SetLayer(WorldLayers::Decorations);
  // PlaceHole puts the hole 0.1 under the drawn surface, so raising the picture by 0.1 brings its
  // top edge, where the pivot is, level with the grass.
  cup.transform().SetLocalPosition({0, 0.1f, 0});
  Picture(cup, fancy ? "hole_cup" : "hole_cup_classic", WorldDrawOrder::Cup, {0.5f, 1.0f});
  GameObject& flag = scene.CreateObject("Flag", &o.transform());
  flag.SetLayer(WorldLayers::Decorations);
  flag.transform().SetLocalPosition({0, 0.02f, 0});
  flag.transform().SetLocalScale({1.25f, 1.25f, 1});
  // The pole's foot is the picture's pivot: 14 px in from the left of a 130 px wide flag.
  Picture(flag, fancy ? "flag" : "flag_classic", WorldDrawOrder::Flag, {fancy ? 14.0f / 130.0f : 12.0f / 110.0f, 0.0f});
  auto& animator = o.AddComponent<Engine::Anim::Animator>();
  animator.LoadController("anim/hole.controller");
  hole.m_animator = &animator;
  GameObject& confetti = scene.CreateObject("Confetti", &o.transform());
  confetti.SetLayer(WorldLayers::Decorations);
  confetti.transform().SetLocalPosition({0, 0.1f, 0});
  auto& ps = confetti.AddComponent<Engine::Render::ParticleSystem>();
  ps.sortingOrder = WorldDrawOrder::Flag + 5;
  ps.sharedMaterial = Engine::Render::Material::Create("Confetti", Art("confetti", {0.5f, 0.5f}).texture);
  // The confetti must not go off when the hole is created; it waits to be started.
  ps.main.playOnAwake = false;
  ps.main.loop = false;
  ps.main.duration = 1.2f;
  ps.main.startLifetime = {0.9f, 1.6f};
  ps.main.startSpeed = {3.0f, 6.5f};
  ps.main.startSize = {0.12f, 0.24f};
  ps.main.startRotation = {0.0f, 360.0f};
  ps.main.startColor =
      fancy ? Engine::Render::ColorRange(Engine::Color::FromHex("#ffc83d"), Engine::Color::FromHex("#ff8c6b"))
            : Engine::Render::ColorRange(Engine::Color::FromHex("#fff6e5"));
  ps.main.gravityModifier = 0.5f;
  ps.main.simulationSpace = Engine::Render::ParticleSystem::SimulationSpace::World;
  ps.emission.rateOverTime = 0;
  // The classic hole gets the quieter show: 18 bits of one colour against 40 in a two-colour
  // range.
  ps.emission.bursts = {{0.0f, fancy ? 40 : 18, 1, 0.01f, 1.0f}};
  ps.shape.shape = Engine::Render::ParticleSystem::ShapeType::Cone;
  ps.shape.angle = 30;
  ps.shape.radius = 0.15f;
  ps.rotationOverLifetime.enabled = true;
  ps.rotationOverLifetime.angularVelocity = {-540.0f, 540.0f};
  hole.m_particles = &ps;
  return o;
}

std::vector<std::string> NamesOf(const std::vector<ObstacleArt>& list) {
  std::vector<std::string> out;
  for (const auto& o : list)
    out.push_back(o.name);
  return out;
}

} // namespace

namespace WorldPrefabs {

const std::vector<std::string>& ObstacleNames() {
  // Taken from the obstacle list, so a new entry there shows up here by itself, in the same order.
  static const std::vector<std::string> names = NamesOf(Obstacles());
  return names;
}
const std::vector<std::string>& BirdNames() {
  // Typed by hand, here and in DecorationNames, so a name added or changed in Register has to be
  // changed here too.
  static const std::vector<std::string> names{"Bird", "BirdPair", "BirdFlock"};
  return names;
}
const std::vector<std::string>& DecorationNames() {
  static const std::vector<std::string> names{"InnerGrass", "OuterGrass1", "OuterGrass2", "TopGrass1",
                                              "TopGrass2",  "CloudNear",   "CloudFar"};
  return names;
}

// Adds a prefab unless one of that name is already there (so registering again changes nothing).
class Registrar {
public:
  explicit Registrar(Engine::PrefabRegistry& registry) : m_registry(registry) {}
  void Register(const std::string& name, Engine::PrefabRegistry::Factory factory) {
    // The first registration of a name wins, so a prefab registered beforehand under one of these
    // names is kept.
    if (!m_registry.Has(name)) m_registry.Register(name, std::move(factory));
  }

private:
  Engine::PrefabRegistry& m_registry;
};

void Register() {
  Registrar r(Engine::PrefabRegistry::Shared());
  // The factories run after this loop has ended. Capturing art by reference works because it
  // refers to an element of the static list, not to a copy.
  for (const ObstacleArt& art : Obstacles())
    r.Register(art.name, [&art](Scene& s, Transform* p) -> GameObject& { return MakeObstacle(s, p, art); });

  r.Register("Bird", [](Scene& s, Transform* p) -> GameObject& { return MakeFlock(s, p, "Bird", {{0, 0, 1.0f}}); });
  r.Register("BirdPair", [](Scene& s, Transform* p) -> GameObject& {
    return MakeFlock(s, p, "BirdPair", {{-0.55f, 0.15f, 1.0f}, {0.6f, -0.2f, 0.85f}});
  });
  r.Register("BirdFlock", [](Scene& s, Transform* p) -> GameObject& {
    return MakeFlock(
        s, p, "BirdFlock",
        {{0, 0.5f, 1.0f}, {0.9f, 0.1f, 0.85f}, {1.7f, -0.35f, 0.75f}, {-0.8f, 0.05f, 0.9f}, {-1.5f, -0.4f, 0.7f}});
  });

  struct Decor {
    const char* name;
    const char* art;
    int order;
  };
  // Static for the same reason: the factories below keep a reference to their row after Register
  // has returned.
  static const Decor decorations[] = {{"InnerGrass", "grass_inner", WorldDrawOrder::InnerGrass},
                                      {"OuterGrass1", "grass_outer_1", WorldDrawOrder::OuterGrass},
                                      {"OuterGrass2", "grass_outer_2", WorldDrawOrder::OuterGrass},
                                      {"TopGrass1", "grass_top_1", WorldDrawOrder::TopGrass},
                                      {"TopGrass2", "grass_top_2", WorldDrawOrder::TopGrass},
                                      {"CloudNear", "cloud_near", WorldDrawOrder::NearClouds},
                                      {"CloudFar", "cloud_far", WorldDrawOrder::FarClouds}};
  for (const Decor& d : decorations) {
    // With position 0, rfind looks only at the start, so this is a prefix test: CloudNear gives 0,
    // InnerGrass gives npos. Clouds then pivot at their centre, grass at its foot.
    const bool cloud = std::string(d.name).rfind("Cloud", 0) == 0;
    r.Register(d.name, [&d, cloud](Scene& s, Transform* p) -> GameObject& {
      return MakeDecoration(s, p, d.name, d.art, d.order, cloud ? Vec2{0.5f, 0.5f} : Vec2{0.5f, 0.0f});
    });
  }

  r.Register("Hole", [](Scene& s, Transform* p) -> GameObject& { return MakeHole(s, p, true); });
  r.Register("HoleClassic", [](Scene& s, Transform* p) -> GameObject& { return MakeHole(s, p, false); });

  using C = Engine::Color;
  // The names of these four bursts must stay equal to the fx strings in Obstacles() and the one
  // set in MakeBird, since Deactivate asks for them by name.
  r.Register("LeafBurst", [](Scene& s, Transform* p) -> GameObject& {
    return MakeBurst(s, p, "LeafBurst", "leaf", C::FromHex("#8fd85f"), C::FromHex("#4e9a3a"), 22, 7.0f);
  });
  r.Register("WoodBurst", [](Scene& s, Transform* p) -> GameObject& {
    return MakeBurst(s, p, "WoodBurst", "splinter", C::FromHex("#d99a5e"), C::FromHex("#8c4f2b"), 20, 8.0f);
  });
  r.Register("RockBurst", [](Scene& s, Transform* p) -> GameObject& {
    return MakeBurst(s, p, "RockBurst", "pebble", C::FromHex("#c9c3bd"), C::FromHex("#7d746f"), 16, 6.5f);
  });
  r.Register("FeatherBurst", [](Scene& s, Transform* p) -> GameObject& {
    return MakeBurst(s, p, "FeatherBurst", "feather", C::FromHex("#ffffff"), C::FromHex("#ffe3cc"), 14, 3.5f);
  });
}

} // namespace WorldPrefabs

#pragma once
// The root of a planet: it knows the planet's radius, keeps the surface arcs in clockwise order, scatters the
// grass, clouds and birds around the planet when the world is applied, turns the cloud and bird rings,
// scrolls the sea sparkles, turns the background layers with the camera, and hands the surface materials of
// the current drive to the planet's colliders.
//
// The decorations come from a generator of their own that the game never seeds, so they differ every time a
// world is applied and never take numbers from the seeded generator that drives play (a replay of a seed
// plays the same games whatever the grass looked like).
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

class PlanetMesh;
class WorldElement;

namespace Engine {
class GameObject;
class Transform;
namespace Physics {
class Collider2D;
class PhysicsMaterial2D;
} // namespace Physics
} // namespace Engine

class PlanetManager final : public Engine::Component {
public:
  struct Paralax {
    Engine::Transform* transform = nullptr;
    float speed = 0; // rotation per degree of camera angle
  };

  enum class ObstacleType : std::int32_t { None = 0, Bunker, Hill, Water, Houses, Rocks, PineTree, Tree, Boat };

  // The shared looks of the planet, by role, for whoever changes them (the day-time looks).
  struct Materials {
    Engine::Render::MaterialPtr ground, bank, fair, hills, green, sand, water, sparkles, sky, backgroundHills;
  };

  // How the layout was made (kept with the planet; the game does not lay planets out itself).
  float m_startDist = 30;
  float m_firstGreenOffset = 30;
  float m_greenPercentage = 0.2f;
  float m_greenLenght = 5, m_bunkerLenght = 5, m_hillLenght = 5, m_waterLenght = 5;
  float m_minDistBeweenElements = 5;
  bool easyPlanet = false;

  PlanetMesh* m_planet = nullptr;
  Engine::Transform* m_greenParent = nullptr;
  Engine::Transform* m_waterParent = nullptr;
  Engine::Transform* m_bunkerParent = nullptr;
  Engine::Transform* m_hillParent = nullptr;
  Engine::Transform* m_obstaclesParent = nullptr;
  std::string m_treePrefab, m_pineTreePrefab, m_boatPrefab;
  std::vector<std::string> m_rocksPrefabs, m_housesPrefabs;

  float m_minDist = 1, m_maxDist = 2;
  float m_innerGrassDist = 0, m_innerGrassDist2 = 0, m_outerGrassDist = 0, m_topGrassDist = 0;
  float m_cloudDist1 = 0, m_cloudDist2 = 0;
  float m_birdsHeight = 0;
  Engine::Transform* m_decorationParent = nullptr;
  Engine::Transform* m_cloudsParent = nullptr;
  Engine::Transform* m_birdsParent = nullptr;
  std::string m_innerGrassPrefab;
  std::vector<std::string> m_outerGrassPrefabs, m_topGrassPrefabs;
  std::string m_CloudPrefab1, m_CloudPrefab2;
  std::vector<std::string> m_birdsPrefabs;
  float m_cloudsRotationSpeed = 0.1f, m_birdsRotationSpeed = 0.1f;
  // Tints of the grass tufts in this world's colours (white keeps the picture's own).
  Engine::Color m_innerGrassColor = Engine::Color::White(), m_outerGrassColor = Engine::Color::White(),
                m_topGrassColor = Engine::Color::White();

  std::vector<WorldElement*> m_worldElements; // surface arcs, clockwise from the top
  Engine::Render::MaterialPtr m_seaSparklesMaterial;
  Engine::GameObject* m_greenColliderParent = nullptr;
  Engine::GameObject* m_hillColliderParent = nullptr;
  Engine::Physics::Collider2D* m_planetCollider = nullptr;
  Engine::Physics::Collider2D* m_hillCollider = nullptr;
  std::vector<Engine::Physics::Collider2D*> m_greenColliders, m_hillColliders;
  std::vector<Paralax> m_paralax;
  Materials m_materials;

  // R: the planet's radius.
  float endRadius() const;
  Engine::Transform* decorationParent() const { return m_decorationParent; }

  void Start() override;
  void Update() override;

  void PlaceDecorations();
  // Gives the planet's colliders the drive's materials: the ground and hills bounce, the greens take the green
  // material. Fewer than 30 colliders of a kind are done at once; more are spread over about 30 frames. Runs
  // as a routine of the planet (it stops if the planet goes) and returns its handle.
  Engine::RoutineHandle EnableColliders(std::shared_ptr<Engine::Physics::PhysicsMaterial2D> bounceMaterial,
                                        std::shared_ptr<Engine::Physics::PhysicsMaterial2D> greenMaterial);
  void UpdateParalax(float angle);
  void CleanHoles();

  // The generator the decorations draw from. Seeded once from the machine; tests may seed it.
  static Engine::Random& DecorationRandom();

private:
  Engine::Routine EnableCollidersRoutine(std::shared_ptr<Engine::Physics::PhysicsMaterial2D> bounceMaterial,
                                         std::shared_ptr<Engine::Physics::PhysicsMaterial2D> greenMaterial);
  void CollectColliders();
  bool m_collected = false;
};

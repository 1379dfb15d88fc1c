#pragma once
// Builds a planet's whole object tree from its asset: the ground and its collider, the surface arcs with
// their meshes and colliders, the ponds, the obstacles, the holders of the decorations, clouds and birds, the
// sky and the background layers, and the PlanetManager at the root. Planets are prefabs named by their
// resource path ("planets/meadow_easy"), as the catalogue names them. A planet that cannot be read at all is
// replaced by the first world's planet (WorldSettings::fallbackPlanet), and if even that fails, by bare
// ground, so a broken file never stops the game.
#include "world/PlanetAsset.h"

#include <optional>
#include <string>

namespace Engine {
class GameObject;
class ResourceStore;
class Scene;
class Transform;
} // namespace Engine

class PlanetManager;

namespace PlanetLoader {

// Reads and checks a planet asset by resource path (from the shared resource store unless told otherwise);
// nullopt (logged) when it is missing or not a planet.
std::optional<PlanetAsset> Read(const std::string& resourcePath);
std::optional<PlanetAsset> Read(const std::string& resourcePath, Engine::ResourceStore& store);

// Builds the planet under `parent` (a root object when null) at the asset's own world position.
PlanetManager& Build(Engine::Scene& scene, Engine::Transform* parent, const PlanetAsset& asset);

// Read + Build with the fallbacks above; never fails.
PlanetManager& Load(Engine::Scene& scene, Engine::Transform* parent, const std::string& resourcePath);
PlanetManager& Load(Engine::Scene& scene, Engine::Transform* parent, const std::string& resourcePath,
                    Engine::ResourceStore& store);

// Registers a planet prefab under its resource path (building it runs Load).
void RegisterPlanet(const std::string& resourcePath);
// Registers every planets/*.json found in the asset folders; returns the names registered.
std::vector<std::string> RegisterAllPlanets();

} // namespace PlanetLoader

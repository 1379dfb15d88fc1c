#pragma once
// The planet's colours made into the shared materials its meshes draw with. The terrain's textures are colour
// ramps computed from the world's palette (surface colour on top, a darker lip, then earth down to the deep
// ground), mapped across each arc's depth, so every world keeps the same shapes in its own colours. The sky and
// the background hills are drawn with vertex colours.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "world/PlanetAsset.h"
#include "world/PlanetManager.h"

namespace PlanetLooks {

// Materials for the ground disc, the turf of the gaps, each kind of arc, the water and its sparkles.
PlanetManager::Materials MakeMaterials(const PlanetAsset& asset);
Engine::Render::MaterialPtr SparklesMaterial();

// The material an arc of `kind` draws with.
Engine::Render::MaterialPtr ForKind(const PlanetManager::Materials& m, PlanetAsset::Kind kind);

// Darkens the earth with depth under every arc alike: clear 2 units down, the deep ground's colour from 6.
Engine::Render::MeshPtr ShadeMesh(const PlanetAsset& asset);
// A sky ring around the planet: the horizon colour near the ground turning into the high sky.
Engine::Render::MeshPtr SkyMesh(const PlanetAsset& asset);
// Rolling background hills: a ring whose top rises `height` (± `amplitude`) above the planet radius, in
// `color` fading towards the sky at the top.
Engine::Render::MeshPtr HillsMesh(const PlanetAsset& asset, const std::string& name, float height, float amplitude,
                                  int bumps, Engine::Color top, Engine::Color bottom, unsigned seed);

} // namespace PlanetLooks

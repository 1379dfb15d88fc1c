/*
 * Builds the drawn mesh and the collider outline of a surface arc from one shape and wave, leaving
 * the geometry to TerrainGeometry. The order of steps matters: PlaceHole moves the hole holder
 * onto the surface, GenerateMesh reads the holder's pose back to cut the notch, and in Start the
 * hole object is created last. Configure and ConfigureBorder store new arc values first and then
 * rebuild from them.
 */
#include "world/GreenMesh.h"

#include "engine/assets/PrefabRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Application.h"
#include "world/WorldSettings.h"

#include <cmath>

using Engine::Vec2;
using Engine::Vec3;

namespace {

void FillMesh(Engine::Render::MeshFilter& filter, const std::string& name, TerrainMeshData& data) {
  // An existing mesh is refilled in place, so anything else that shares it changes too; NewMesh is
  // the way to break that sharing.
  if (!filter.sharedMesh) filter.sharedMesh = std::make_shared<Engine::Render::Mesh>(name);
  TerrainGeometry::Upload(data, *filter.sharedMesh);
}

void NewMesh(Engine::Render::MeshFilter* filter, const std::string& name) {
  if (filter) filter->sharedMesh = std::make_shared<Engine::Render::Mesh>(name);
}

} // namespace

// Returns a copy of just the ArcShape base of this component, so callers can alter it without
// touching the green.
ArcShape GreenMesh::shape() const { return *this; }

// Changes the numbers only; the mesh and the collider keep the old outline until GenerateMesh
// runs.
void GreenMesh::SetShape(const ArcShape& a) { static_cast<ArcShape&>(*this) = a; }

void GreenMesh::Start() {
  PlaceHole();
  GenerateMesh();
  if (m_hole) CreateHoleObject();
}

void GreenMesh::CreateHoleObject() {
  const std::string& prefab = WorldSettings::Shared().HolePrefab();
  // An unknown prefab costs the green its hole object only: the notch has already been cut, and
  // hole() returns null.
  if (!Engine::PrefabRegistry::Shared().Instantiate(prefab, gameObject().scene(), m_hole))
    Engine::Log::Warn("World", "green '{}': hole prefab '{}' is unknown, the green has no hole", gameObject().name(),
                      prefab);
}

Engine::GameObject* GreenMesh::hole() const {
  if (!m_hole || m_hole->childCount() == 0) return nullptr;
  return &m_hole->GetChild(0)->gameObject();
}

// Moves the holder without rebuilding the surface, so GenerateMesh has to follow for the notch to
// move with it.
void GreenMesh::PlaceHole() {
  if (!m_hole) return;
  HoleFrame f = TerrainGeometry::PlaceHole(shape(), m_wave, holePos);
  m_hole->SetLocalPosition(f.position);
  m_hole->SetLocalRotationZ(f.rotationZ);
}

void GreenMesh::GenerateMesh() {
  // With neither a filter nor a collider there is nothing to fill, and generated() stays as it
  // was.
  if (!m_meshFilter && !m_collider) return;
  HoleFrame frame;
  if (m_hole) {
    // The pose is taken from the holder and not computed again from holePos, so a holder that was
    // moved by other means still gets its notch where it stands.
    frame.position = m_hole->localPosition();
    frame.rotationZ = m_hole->localRotationZ();
  }
  TerrainMeshData data;
  std::vector<Vec2> path;
  TerrainGeometry::BuildGreen(shape(), m_wave, m_hole ? &frame : nullptr, holeRadius, data, path);
  if (m_collider) {
    m_collider->SetPathCount(1);
    m_collider->SetPath(0, std::move(path));
  }
  if (m_meshFilter) FillMesh(*m_meshFilter, gameObject().name(), data);
  m_generated = true;
}

float GreenMesh::GetHeight(float meshAngle) const { return TerrainGeometry::GetHeight(shape(), m_wave, meshAngle); }

Vec2 GreenMesh::GetLimits(float& outAngle, float& outWidth) const {
  TerrainGeometry::ArcLimits l = TerrainGeometry::GetLimits(shape());
  outAngle = l.angle;
  outWidth = l.width;
  // The middle of the chord is in the arc's own space and needs this object's transform to become
  // a world point.
  Vec3 world = transform().TransformPoint({l.middle.x, l.middle.y, 0});
  return {world.x, world.y};
}

float GreenMesh::GetHoleAngle(const Vec3& planetCenter) const {
  if (!m_hole) return 0;
  Vec3 d = m_hole->position() - planetCenter;
  return TerrainGeometry::SignedAngleFromUp({d.x, d.y});
}

void GreenMesh::Configure(float start, float width, float radius, float amplitude, int waveCount, int holeWavePosition,
                          bool haveStart) {
  startAngle = start;
  angle = width;
  endRadius = radius;
  // A fresh mesh keeps the rebuild from writing into one that another object may share.
  NewMesh(m_meshFilter, gameObject().name());
  ArcShape arc = shape();
  TerrainGeometry::GreenConfig config;
  config.amplitude = amplitude;
  config.waveCount = waveCount;
  config.holeWavePosition = holeWavePosition;
  config.haveStart = haveStart;
  // The wave is drawn from the application's random source, so the same arguments give the same
  // green only from the same random state.
  holePos = TerrainGeometry::ConfigureGreen(arc, m_wave, config, app().random());
  // The precision is the one value copied back from the local arc; any other change made to that
  // copy is dropped.
  precision = arc.precision;
  PlaceHole();
  GenerateMesh();
}

void GreenMesh::ConfigureBorder(float start, float radius, float width, float amplitude, bool right) {
  startAngle = start;
  endRadius = radius;
  angle = width;
  ArcShape arc = shape();
  TerrainGeometry::ConfigureBorder(arc, m_wave, amplitude, right);
  precision = arc.precision;
  NewMesh(m_meshFilter, gameObject().name());
  GenerateMesh();
}

void GreenMesh::CleanHole() {
  if (!m_hole || m_hole->childCount() == 0) return;
  Engine::GameObject& old = m_hole->gameObject();
  Engine::Transform* under = transform().GetChild(0);
  // The new holder must not hang under the one about to be destroyed, so when the first child is
  // that holder the green itself becomes the parent.
  if (under == m_hole) under = &transform();
  Engine::GameObject& holder = gameObject().scene().CreateObject("HoleParent", under);
  holder.transform().SetLocalPosition(m_hole->localPosition());
  holder.transform().SetLocalRotationZ(m_hole->localRotationZ());
  // Repointed before the old holder is destroyed, so m_hole does not keep pointing at it.
  m_hole = &holder.transform();
  Engine::GameObject::Destroy(&old);
}

// Leaves an empty mesh; the shape, the wave, the hole and the collider outline are not touched.
void GreenMesh::Reset() { NewMesh(m_meshFilter, gameObject().name()); }

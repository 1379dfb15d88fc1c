#include "world/PlanetManager.h"

#include "engine/assets/PrefabRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "world/GreenMesh.h"
#include "world/PlanetMesh.h"
#include "world/WorldElement.h"

#include <cmath>
#include <random>

using Engine::GameObject;
using Engine::Transform;
using Engine::Vec3;
using Type = WorldElement::WorldElementType;

namespace {

// Follows the surface arcs clockwise while a ring of decorations goes round: at each new angle it moves on to
// the next arc once the angle has passed the current one's end (at most one arc per step).
class ElementWalk {
public:
  explicit ElementWalk(const std::vector<WorldElement*>& elements) : m_elements(elements) { Read(); }

  // The arc the game angle `a` lies on, or null when it falls in a gap.
  WorldElement* At(float a) {
    if (m_elements.empty()) return nullptr;
    if (a < m_end && m_index + 1 < m_elements.size()) {
      ++m_index;
      Read();
    }
    return m_end < a && a < m_start ? m_elements[m_index] : nullptr;
  }

private:
  void Read() {
    if (m_index >= m_elements.size()) return;
    m_start = m_elements[m_index]->GetStartAngle();
    m_end = m_elements[m_index]->GetEndAngle();
  }
  const std::vector<WorldElement*>& m_elements;
  std::size_t m_index = 0;
  float m_start = 0, m_end = 0;
};

bool GrassGrowsOn(const WorldElement& e, bool inner) {
  if (e.m_bare) return false;
  return e.worldElementType() == Type::Fair || (inner && e.worldElementType() == Type::Green);
}

} // namespace

Engine::Random& PlanetManager::DecorationRandom() {
  static Engine::Random random([] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }());
  return random;
}

float PlanetManager::endRadius() const { return m_planet ? m_planet->endRadius : 0.0f; }

void PlanetManager::Start() { CollectColliders(); }

void PlanetManager::CollectColliders() {
  // Only solid colliders carry a surface material; the holes' triggers under the greens do not need one.
  auto solids = [](GameObject* parent) {
    std::vector<Engine::Physics::Collider2D*> out;
    if (!parent) return out;
    for (auto* c : parent->GetComponentsInChildren<Engine::Physics::Collider2D>(true))
      if (!c->isTrigger()) out.push_back(c);
    return out;
  };
  m_greenColliders = solids(m_greenColliderParent);
  m_hillColliders = solids(m_hillColliderParent);
  m_collected = true;
}

void PlanetManager::Update() {
  const float dt = app().time().deltaTime();
  if (m_cloudsParent) m_cloudsParent->RotateZ(m_cloudsRotationSpeed * dt);
  if (m_birdsParent) m_birdsParent->RotateZ(m_birdsRotationSpeed * dt);
  if (m_seaSparklesMaterial) {
    // The texture repeats, so keeping the offset within one tile changes nothing on screen.
    Engine::Vec2& offset = m_seaSparklesMaterial->mainTextureOffset;
    offset.y += 0.1f * dt;
    offset.y -= std::floor(offset.y);
  }
}

void PlanetManager::UpdateParalax(float angle) {
  for (const Paralax& p : m_paralax)
    if (p.transform) p.transform->SetRotationZ(p.speed * angle);
}

void PlanetManager::CleanHoles() {
  for (WorldElement* e : m_worldElements)
    if (e && e->worldElementType() == Type::Green)
      if (auto* g = e->GetComponent<GreenMesh>()) g->CleanHole();
}

Engine::RoutineHandle
PlanetManager::EnableColliders(std::shared_ptr<Engine::Physics::PhysicsMaterial2D> bounceMaterial,
                               std::shared_ptr<Engine::Physics::PhysicsMaterial2D> greenMaterial) {
  if (!m_collected) CollectColliders();
  return StartRoutine(EnableCollidersRoutine(std::move(bounceMaterial), std::move(greenMaterial)));
}

Engine::Routine PlanetManager::EnableCollidersRoutine(std::shared_ptr<Engine::Physics::PhysicsMaterial2D> bounce,
                                                      std::shared_ptr<Engine::Physics::PhysicsMaterial2D> green) {
  if (m_planetCollider) m_planetCollider->SetSharedMaterial(bounce);
  if (m_hillCollider) m_hillCollider->SetSharedMaterial(bounce);
  // Handing a material to a collider rebuilds its fixtures; spreading the work keeps the drive's first frames
  // smooth on a planet with many arcs.
  auto spread = [](std::size_t count) { return static_cast<int>(count / 30); };
  const int greenStep = spread(m_greenColliders.size());
  for (std::size_t j = 1; j <= m_greenColliders.size(); ++j) {
    m_greenColliders[j - 1]->SetSharedMaterial(green);
    if (greenStep > 0 && static_cast<int>(j % greenStep) == greenStep - 1) co_await Engine::NextFrame();
  }
  const int hillStep = spread(m_hillColliders.size());
  for (std::size_t j = 1; j <= m_hillColliders.size(); ++j) {
    m_hillColliders[j - 1]->SetSharedMaterial(bounce);
    if (hillStep > 0 && static_cast<int>(j % hillStep) == hillStep - 1) co_await Engine::NextFrame();
  }
  co_await Engine::NextFrame();
}

void PlanetManager::PlaceDecorations() {
  Engine::Random& rnd = DecorationRandom();
  Engine::Scene& scene = gameObject().scene();
  const Engine::PrefabRegistry& prefabs = Engine::PrefabRegistry::Shared();
  const float R = endRadius();
  const float P = 2 * 3.1415927f * R;
  auto angleOf = [P](float s) { return s / P * -360.0f; };
  // The template sits at the planet centre turned to the decoration's angle; its first child goes out to the
  // decoration's radius. Returns that child.
  auto place = [&](const std::string& prefab, Transform* parent, float angle, float radius, float z,
                   const Engine::Color& tint = Engine::Color::White()) -> Transform* {
    if (prefab.empty() || !parent) return nullptr;
    GameObject* root = prefabs.Instantiate(prefab, scene, parent);
    if (!root) return nullptr;
    Transform& t = root->transform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotationZ(angle);
    Transform* child = t.GetChild(0);
    if (child) {
      child->SetLocalPosition({0, radius, z});
      if (!(tint == Engine::Color::White()))
        if (auto* sprite = child->gameObject().GetComponent<Engine::Render::SpriteRenderer>()) sprite->color = tint;
    }
    return child;
  };
  auto pick = [&](const std::vector<std::string>& list) -> const std::string& {
    static const std::string none;
    if (list.empty()) return none;
    return list[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(list.size())))];
  };
  const float lo = m_minDist, hi = std::max(m_minDist, m_maxDist);
  // The walk only moves on when a step is taken: a planet without spacing would never finish.
  if (!(lo > 0) || P <= 0) return;

  // 1. Inner grass along the surface: on fairway and greens, lifted by the surface wave.
  float s = rnd.Range(lo, hi);
  float d = rnd.Range(lo, hi);
  {
    ElementWalk walk(m_worldElements);
    while (s < P) {
      s += d;
      const float a = angleOf(s);
      WorldElement* on = walk.At(a);
      if (!on || GrassGrowsOn(*on, true)) {
        const float h = on ? on->GetHeightAtAngle(a) : 0.0f;
        place(m_innerGrassPrefab, m_decorationParent, a, R + m_innerGrassDist + h + rnd.Range(-0.1f, 1.0f), -0.1f,
              m_innerGrassColor);
      }
      d = rnd.Range(lo, hi);
    }
  }
  // 2. Inner grass, a second ring deeper in the ground.
  s = d;
  while (s < P) {
    d = rnd.Range(lo, hi);
    s += d;
    place(m_innerGrassPrefab, m_decorationParent, angleOf(s), R + m_innerGrassDist2 + rnd.Range(-1.0f, 1.0f), -0.1f,
          m_innerGrassColor);
  }
  // 3 and 4. Near and far clouds close the circle.
  auto clouds = [&](const std::string& prefab, float dist, float dMin, float dMax) {
    float cs = 0;
    do {
      const float step = rnd.Range(dMin, dMax);
      cs += step;
      Transform* child = place(prefab, m_cloudsParent, angleOf(cs), R + dist + rnd.Range(-1.0f, 1.0f), -0.1f);
      const float k = rnd.Range(1.0f, 2.0f);
      if (child) child->SetLocalScale({k, k, k});
    } while (cs < P);
  };
  clouds(m_CloudPrefab1, m_cloudDist1, 5, 20);
  clouds(m_CloudPrefab2, m_cloudDist2, 50, 100);
  // 5 and 6. Outer and top grass: fairway only, stopping 8 units short of the turn.
  auto tufts = [&](const std::vector<std::string>& kinds, float dist, const Engine::Color& tint) {
    ElementWalk walk(m_worldElements);
    float ts = rnd.Range(lo, hi);
    while (ts < P - 8) {
      ts += rnd.Range(lo, hi);
      const float a = angleOf(ts);
      WorldElement* on = walk.At(a);
      if (on && !GrassGrowsOn(*on, false)) continue;
      const float h = on ? on->GetHeightAtAngle(a) : 0.0f;
      place(pick(kinds), m_decorationParent, a, R + dist + h, -0.1f, tint);
    }
  };
  tufts(m_outerGrassPrefabs, m_outerGrassDist, m_outerGrassColor);
  tufts(m_topGrassPrefabs, m_topGrassDist, m_topGrassColor);
  // 7. Birds close the circle too.
  s = 0;
  while (s < P) {
    d = rnd.Range(40.0f, 50.0f);
    const std::string& kind = pick(m_birdsPrefabs);
    s += d;
    Transform* child = place(kind, m_birdsParent, angleOf(s), R + m_birdsHeight + rnd.Range(-5.0f, 5.0f), 0.0f);
    const float k = rnd.Range(0.9f, 1.1f);
    if (child) child->SetLocalScale(child->localScale() * k);
  }
}

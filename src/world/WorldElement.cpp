/*
 * Tells what kind of planet piece an object is and where its arc lies, by reading the GreenMesh or
 * WaterMesh on the same object. Deactivate spawns the effect, switches the object off and adds it
 * to a static list; ReactivateALL empties that list and switches the surviving objects back on.
 * m_isDestroyed links the two: it blocks a second break until it is cleared.
 */
#include "world/WorldElement.h"

#include "engine/assets/PrefabRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "world/GreenMesh.h"
#include "world/WaterMesh.h"

#include <array>

namespace {
constexpr std::array<const char*, 7> TypeNames{"Fair", "Bunker", "Water", "Obstacle", "Green", "Hole", "Bird"};
}

std::vector<Engine::Ref<WorldElement>>& WorldElement::deactivatedElements() {
  static std::vector<Engine::Ref<WorldElement>> list;
  return list;
}

const char* WorldElement::TypeName(WorldElementType type) {
  auto i = static_cast<std::size_t>(type);
  // A negative value turns into a huge size_t, so this one comparison catches both ends of the
  // range.
  return i < TypeNames.size() ? TypeNames[i] : "?";
}

bool WorldElement::ParseType(const std::string& name, WorldElementType& out) {
  for (std::size_t i = 0; i < TypeNames.size(); ++i)
    if (name == TypeNames[i]) {
      out = static_cast<WorldElementType>(i);
      return true;
    }
  return false;
}

void WorldElement::Awake() { m_isDestroyed = false; }

const GreenMesh* WorldElement::Green() const {
  switch (m_worldElementType) {
  case WorldElementType::Fair:
  case WorldElementType::Bunker:
  case WorldElementType::Green:
    return GetComponent<GreenMesh>();
  default:
    return nullptr;
  }
}

const WaterMesh* WorldElement::Water() const {
  return m_worldElementType == WorldElementType::Water ? GetComponent<WaterMesh>() : nullptr;
}

float WorldElement::GetStartAngle() const {
  // Turns mesh angles into game angles: startAngle -95 and angle 10 give a start of 5 here and an
  // end of -5 in GetEndAngle.
  if (const GreenMesh* g = Green()) return -90.0f - g->startAngle;
  if (const WaterMesh* w = Water()) return -90.0f - w->startAngle;
  return 0;
}

float WorldElement::GetEndAngle() const {
  if (const GreenMesh* g = Green()) return -90.0f - g->startAngle - g->angle;
  if (const WaterMesh* w = Water()) return -90.0f - w->startAngle - w->angle;
  return 0;
}

float WorldElement::GetHeightAtAngle(float angle) const {
  if (const GreenMesh* g = Green()) return g->GetHeight(-90.0f - angle);
  return 0;
}

void WorldElement::Deactivate(Engine::Vec2 ballSpeed) {
  // A broken element is switched off until the reset, so it cannot break twice in one game.
  if (m_isDestroyed) return;
  // Set before the effect is created, so a nested call during Instantiate or SetActive returns at
  // once.
  m_isDestroyed = true;
  if (!m_destructionFxPrefab.empty()) {
    Engine::GameObject* fx = Engine::PrefabRegistry::Shared().Instantiate(m_destructionFxPrefab, gameObject().scene());
    if (fx) {
      Engine::Transform& t = fx->transform();
      t.SetPosition(transform().position() + Engine::Vec3(0, 0, 0.5f));
      t.SetRotationZ(transform().rotationZ());
      const Engine::Vec3 right = transform().right();
      // A negative dot product means the ball flies towards the element's left, so the effect is
      // mirrored in x.
      if (ballSpeed.x * right.x + ballSpeed.y * right.y < 0) t.SetLocalScale({-1, 1, 1});
    }
  }
  gameObject().SetActive(false);
  deactivatedElements().emplace_back(this);
}

void WorldElement::ReactivateALL() {
  // Take the list first: activating an element may run code that breaks another one.
  std::vector<Engine::Ref<WorldElement>> list;
  list.swap(deactivatedElements());
  for (const Engine::Ref<WorldElement>& ref : list) {
    WorldElement* e = ref.Get();
    if (!e || e->destroyed() || e->gameObject().destroyed()) continue;
    e->gameObject().SetActive(true);
    e->m_isDestroyed = false;
  }
}

#pragma once
// Gives every piece of the planet the ball can meet its type: the surface arcs (fairway, sand, water,
// greens), the obstacles standing on them, the holes and the birds. Obstacles and birds the ball breaks are
// switched off and remembered in one shared list, so the next game brings them all back at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class GreenMesh;
class WaterMesh;

class WorldElement final : public Engine::Component {
public:
  enum class WorldElementType : std::int32_t {
    Fair = 0,
    Bunker = 1,
    Water = 2,
    Obstacle = 3,
    Green = 4,
    Hole = 5,
    Bird = 6
  };

  explicit WorldElement(WorldElementType type = WorldElementType::Fair) : m_worldElementType(type) {}

  // Elements destroyed since the last reset, shared by every element of every planet.
  static std::vector<Engine::Ref<WorldElement>>& deactivatedElements();

  // Prefab of the effect played where the element breaks; empty for none.
  std::string m_destructionFxPrefab;
  // A surface where no grass grows although its type would allow it (hills are fairway to the ball but bare).
  bool m_bare = false;

  WorldElementType worldElementType() const { return m_worldElementType; }
  void SetWorldElementType(WorldElementType type) { m_worldElementType = type; }
  bool isDestroyed() const { return m_isDestroyed; }

  // Angles (degrees, counter-clockwise from the top) of the arc's start and end, B < A; 0 for elements that
  // are not arcs.
  float GetStartAngle() const;
  float GetEndAngle() const;
  // Height of the arc's surface wave above its radius at a game angle; 0 where there is no wave.
  float GetHeightAtAngle(float angle) const;

  // Breaks the element: the destruction effect (turned to play the way the ball flies), then the element
  // switches off until ReactivateALL.
  void Deactivate(Engine::Vec2 ballSpeed);
  // Brings back every element destroyed since the last call (those whose planet is gone are skipped).
  static void ReactivateALL();

  void Awake() override;

  static const char* TypeName(WorldElementType type);
  // "Fair", "Bunker", ... ; false for anything else.
  static bool ParseType(const std::string& name, WorldElementType& out);

private:
  const GreenMesh* Green() const;
  const WaterMesh* Water() const;

  WorldElementType m_worldElementType;
  bool m_isDestroyed = false;
};

#pragma once
// The ghost of the world's best drive: from the moment a drive leaves the club, a see-through ball with a faint
// trail flies beside the real one along the flight of the best drive, one recorded point per physics step, so
// the player sees whether the drive is ahead. It has no body and no collider and makes no sound: it touches
// nothing, and nothing counts it. It waits at the end of its flight until the next game starts.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace Engine {
class GameObject;
class Scene;
namespace Render {
class TrailRenderer;
}
} // namespace Engine

namespace Quillo {

class GameManager;

class GhostBall final : public Engine::Component {
public:
  Engine::Event<>* m_launch = nullptr;     // raised when a drive leaves the club (the game's onStartGame)
  std::function<bool()> m_launchAlive;     // false once the launch event's owner is gone (null: it outlives us)
  std::function<bool()> m_atTee;           // true once the game is back at the tee
  std::function<bool()> m_enabled;         // the player's choice, read every frame (null: always shown)
  Engine::GameObject* m_picture = nullptr; // shown only in flight
  Engine::Render::TrailRenderer* m_trail = nullptr; // may stay null

  // The flight to follow; a new one (a new best drive) takes over from the next launch.
  void SetPath(std::vector<Engine::Vec2> path);
  const std::vector<Engine::Vec2>& path() const { return m_path; }
  bool flying() const { return m_flying; }
  // Seen right now (in flight and not turned off).
  bool shown() const { return m_shown; }
  // Steps of the ghost's flight done in this drive.
  std::size_t step() const { return m_step; }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  // The "ghost.enabled" preference (on unless turned off).
  static constexpr const char* EnabledKey = "ghost.enabled";

private:
  void Show(bool shown);
  bool Enabled() const { return !m_enabled || m_enabled(); }

  std::vector<Engine::Vec2> m_path;
  std::vector<Engine::Vec2> m_nextPath;
  bool m_hasNextPath = false;
  std::size_t m_step = 0;
  bool m_flying = false;
  bool m_shown = true;
  Engine::EventHandle m_startHandle = 0;
};

// A ghost in `scene` following `path`; with `withPicture` it is drawn (a see-through ball and a trail).
// `enabled` (may be null) is the player's choice to see it.
GhostBall& AddGhostBall(Engine::Scene& scene, GameManager& gameManager, std::vector<Engine::Vec2> path,
                        bool withPicture, std::function<bool()> enabled = {});

} // namespace Quillo

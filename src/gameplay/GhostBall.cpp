#include "gameplay/GhostBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "gameplay/GameManager.h"

#include <algorithm>
namespace Quillo {

void GhostBall::SetPath(std::vector<Engine::Vec2> path) {
  if (m_flying) {
    // The drive under way keeps the flight it started beside.
    m_nextPath = std::move(path);
    m_hasNextPath = true;
    return;
  }
  m_path = std::move(path);
}

void GhostBall::Start() {
  Show(false);
  if (m_launch)
    m_startHandle = m_launch->Subscribe([this] {
      if (m_hasNextPath) {
        m_path = std::move(m_nextPath);
        m_hasNextPath = false;
      }
      m_step = 0;
      m_flying = !m_path.empty();
      if (m_trail) m_trail->Clear();
    });
}

void GhostBall::OnDestroy() {
  // Once the event's owner is gone m_launch dangles, so the liveness test comes before the call.
  if (m_launch && (!m_launchAlive || m_launchAlive())) m_launch->Unsubscribe(m_startHandle);
}

void GhostBall::Show(bool shown) {
  // FixedUpdate asks for this on every step of a flight; only a change does any work.
  if (shown == m_shown) return;
  m_shown = shown;
  if (m_picture) m_picture->SetActive(shown);
  if (m_trail) {
    m_trail->emitting = shown;
    if (!shown) m_trail->Clear();
  }
}

void GhostBall::FixedUpdate() {
  if (!m_flying) return;
  // Point i is where the best drive's ball was at the start of its i-th step in flight, as the real ball now.
  const Engine::Vec2 p = m_path[std::min(m_step, m_path.size() - 1)];
  transform().SetPosition({p.x, p.y, -0.05f});
  if (m_step < m_path.size()) ++m_step;
  Show(Enabled());
}

void GhostBall::Update() {
  // Back at the tee: the ghost waits, unseen, for the next drive.
  if (m_flying && m_atTee && m_atTee()) {
    m_flying = false;
    Show(false);
    if (m_hasNextPath) {
      m_path = std::move(m_nextPath);
      m_hasNextPath = false;
    }
  }
  // Turned off (or on again) in the settings: at once, even in the middle of a flight.
  if (m_flying && m_step > 0) Show(Enabled());
}

GhostBall& AddGhostBall(Engine::Scene& scene, GameManager& gameManager, std::vector<Engine::Vec2> path,
                        bool withPicture, std::function<bool()> enabled) {
  Engine::GameObject& root = scene.CreateObject("GhostBall");
  auto& ghost = root.AddComponent<GhostBall>();
  ghost.m_enabled = std::move(enabled);
  ghost.m_launch = &gameManager.onStartGame;
  ghost.m_launchAlive = [ref = Engine::Ref<GameManager>(&gameManager)] { return ref.Get() != nullptr; };
  ghost.m_atTee = [gm = &gameManager] { return gm->gameState() == GameManager::GameState::None && !gm->playing(); };
  ghost.SetPath(std::move(path));
  if (withPicture) {
    Engine::GameObject& picture = scene.CreateObject("GhostPicture", &root.transform());
    auto& sprite =
        picture.AddComponent<Engine::Render::SpriteRenderer>(Engine::Render::Sprite::Load("art/world/ball", 640.0f));
    sprite.color = Engine::Color(0.85f, 0.95f, 1.0f, 0.45f);
    sprite.sortingOrder = 49; // just under the real ball
    ghost.m_picture = &picture;
    auto& trail = root.AddComponent<Engine::Render::TrailRenderer>();
    trail.time = 0.6f;
    trail.widthMultiplier = 0.1f;
    trail.colorGradient =
        Engine::Render::Gradient(Engine::Color(0.85f, 0.95f, 1.0f, 0.3f), Engine::Color(0.85f, 0.95f, 1.0f, 0.0f));
    ghost.m_trail = &trail;
  }
  return ghost;
}

} // namespace Quillo

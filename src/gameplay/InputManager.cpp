/*
 * Offers the drag tracked by the ShotArea to the whole game through static calls. Awake claims the
 * singleton, and the position and axis readers go through Active, then MobileInputs, then the shot
 * area, some of them applying the canvas scale on the way. With no active manager they answer
 * zero, so callers need no check of their own. Update keeps a smoothed position that trails the
 * drag.
 */
#include "gameplay/InputManager.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "gameplay/ShotArea.h"

#include <algorithm>

namespace MobileJoyPad {

// These readers all tolerate a missing shot area: no movement and zero vectors.
bool MobileInputs::IsMoving() const { return _shotArea && _shotArea->Moved(); }
Engine::Vec2 MobileInputs::Axis() const { return _shotArea ? _shotArea->axis() : Engine::Vec2{0, 0}; }
Engine::Vec2 MobileInputs::AxisScreen() const { return _shotArea ? _shotArea->axisScreen() : Engine::Vec2{0, 0}; }
Engine::Vec2 MobileInputs::StartPos() const { return _shotArea ? _shotArea->StartPos() : Engine::Vec2{0, 0}; }
Engine::Vec2 MobileInputs::LastPos() const { return _shotArea ? _shotArea->LastPos() : Engine::Vec2{0, 0}; }
Engine::Vec2 MobileInputs::StartPosScreen() const {
  return _shotArea ? _shotArea->StartPosScreen() : Engine::Vec2{0, 0};
}
Engine::Vec2 MobileInputs::LastPosScreen() const { return _shotArea ? _shotArea->LastPosScreen() : Engine::Vec2{0, 0}; }

void InputManager::Awake() {
  // The first manager keeps the role; a later one removes itself and leaves the singleton alone.
  if (s_singleton && s_singleton != this) {
    Engine::GameObject::Destroy(this);
    return;
  }
  s_singleton = this;
}

void InputManager::OnDestroy() {
  // A discarded duplicate also ends up here, and must not clear the manager still in use.
  if (s_singleton == this) s_singleton = nullptr;
}

const InputManager* InputManager::Active() { return s_singleton && s_singleton->m_active ? s_singleton : nullptr; }

float InputManager::CanvasScale() const {
  const float s = m_canvas ? m_canvas->scaleFactor() : 1.0f;
  // The result is used as a divisor, so zero or a negative scale falls back to 1.
  return s > 0 ? s : 1.0f;
}

void InputManager::SetActive(bool isActive) {
  if (!s_singleton) return;
  s_singleton->m_active = isActive;
  // The flag silences the readers, and the shot area's object is switched along with it.
  if (ShotArea* area = s_singleton->m_mobileInputs._shotArea) area->gameObject().SetActive(isActive);
}

// Reads the singleton directly, so the setting can be read even while input is inactive.
bool InputManager::InvertShootDirection() { return s_singleton && s_singleton->m_invertShootDirection; }
void InputManager::SetInvertShootDirection(bool invert) {
  if (s_singleton) s_singleton->m_invertShootDirection = invert;
}

bool InputManager::IsMoving() { return Active() && s_singleton->m_mobileInputs.IsMoving(); }

Engine::Vec2 InputManager::Axis() {
  const InputManager* m = Active();
  return m ? m->m_mobileInputs.Axis() * m->CanvasScale() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::AxisRaw() {
  const InputManager* m = Active();
  return m ? m->m_mobileInputs.Axis() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::AxisScreen() {
  const InputManager* m = Active();
  return m ? m->m_mobileInputs.AxisScreen() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::StartPos() {
  const InputManager* m = Active();
  // At a canvas scale of 2 a raw position of (300, 80) reads as (150, 40); StartPosRaw skips the
  // division.
  return m ? m->m_mobileInputs.StartPos() / m->CanvasScale() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::LastPos() {
  const InputManager* m = Active();
  return m ? m->m_mobileInputs.LastPos() / m->CanvasScale() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::StartPosRaw() {
  const InputManager* m = Active();
  return m ? m->m_mobileInputs.StartPos() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::StartPosScreen() {
  const InputManager* m = Active();
  return m ? m->m_mobileInputs.StartPosScreen() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::LastPosRaw() {
  const InputManager* m = Active();
  return m ? m->m_mobileInputs.LastPos() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::LastPosScreen() {
  const InputManager* m = Active();
  return m ? m->m_mobileInputs.LastPosScreen() : Engine::Vec2{0, 0};
}
Engine::Vec2 InputManager::LerpedPos() {
  const InputManager* m = Active();
  return m ? m->m_lerpedPos : Engine::Vec2{0, 0};
}

void InputManager::Update() {
  // When the drag is not moving or input is inactive, the smoothed position stays where it is.
  if (s_singleton != this || !IsMoving()) return;
  // At a speed of 10 and a frame of 0.02 s, t is 0.2 and a fifth of the remaining distance is
  // covered. The clamp makes a long frame land on the target instead of passing it.
  const float t = std::clamp(app().time().deltaTime() * m_lerpSpeed, 0.0f, 1.0f);
  m_lerpedPos += (LastPos() - m_lerpedPos) * t;
}

} // namespace MobileJoyPad

/*
 * Turns the trigger's enter and exit callbacks into two events without arguments, so listeners
 * learn of the change but not which object caused it.
 */
#include "gameplay/CamerProximity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

void CamerProximity::OnTriggerEnter2D(Engine::Physics::Collider2D& other) {
  Engine::Log::Debug("camera", "Camera is in proximity {}", other.gameObject().name());
  onProximity.Raise();
}

void CamerProximity::OnTriggerExit2D(Engine::Physics::Collider2D& other) {
  Engine::Log::Debug("camera", "Camera is not in proximity {}", other.gameObject().name());
  onProximityExit.Raise();
}

/*
 * Starts a routine that waits m_seconds and then destroys the owning object.
 */
#include "world/TimedDestroy.h"

#include "engine/core/GameObject.h"

void TimedDestroy::Start() { StartRoutine(Run()); }

Engine::Routine TimedDestroy::Run() {
  co_await Engine::WaitForSeconds(m_seconds);
  Engine::GameObject::Destroy(&gameObject());
}

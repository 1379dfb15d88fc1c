/*
 * Gives a component its way to the scene and application through its game object, and decides when
 * switching it on or off reaches the OnEnable and OnDisable hooks. Routines are started in the
 * application's shared runner with the component as owner, so they can be stopped together.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }

Application& Component::app() const { return m_gameObject->scene().app(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  // The flag is kept even when no hook runs; GameObject::RefreshActivation delivers OnEnable once
  // the object becomes active.
  if (!m_gameObject || m_destroyPending || !m_gameObject->activeInHierarchy()) return;
  if (enabled && !m_enabledDelivered) {
    // Noted before the hook runs, so a hook that changes the enabled state finds the record up to
    // date.
    m_enabledDelivered = true;
    OnEnable();
  } else if (!enabled && m_enabledDelivered) {
    m_enabledDelivered = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return m_enabled && !m_destroyPending && m_gameObject && m_gameObject->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!m_gameObject || m_destroyPending || !m_gameObject->activeInHierarchy()) return {};
  return app().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { app().routines().Stop(handle); }

void Component::StopAllRoutines() {
  if (m_gameObject) app().routines().StopAllOwnedBy(this);
}

} // namespace Engine

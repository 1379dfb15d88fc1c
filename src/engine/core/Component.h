#pragma once
// Behaviour attached to a game object. The engine calls the lifecycle hooks in the usual order: Awake once when
// the object first becomes active, OnEnable/OnDisable as it is shown and hidden, Start before the first update,
// FixedUpdate per physics step, Update and LateUpdate per frame, OnDestroy at the end of the frame it is
// destroyed in. Routines started by a component stop when its object is deactivated or destroyed.
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Application;
namespace Physics {
struct Collision2D;
class Collider2D;
} // namespace Physics

class Component : public Object {
public:
  ~Component() override;

  GameObject& gameObject() const { return *m_gameObject; }
  Transform& transform() const;
  Application& app() const;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return m_destroyPending; }

  template <typename T> T* GetComponent() const;

  // Starts a routine now: it runs up to its first wait before this call returns.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contact hooks, delivered after the physics step that produced them.
  virtual void OnCollisionEnter2D(const Physics::Collision2D&) {}
  virtual void OnCollisionExit2D(const Physics::Collision2D&) {}
  virtual void OnTriggerEnter2D(Physics::Collider2D&) {}
  virtual void OnTriggerExit2D(Physics::Collider2D&) {}

private:
  friend class GameObject;
  friend class Scene;
  GameObject* m_gameObject = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enabledDelivered = false; // OnEnable has been called and OnDisable not since
  bool m_destroyPending = false;
  std::size_t m_sceneIndex = static_cast<std::size_t>(-1); // where the scene lists it, so leaving is cheap
};

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <typename T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
} // namespace Engine

#pragma once
// Behaviour attached to a game object. The engine calls the lifecycle hooks in the usual order: Awake once when
// the object first becomes active, OnEnable/OnDisable as it is shown and hidden, Start before the first update,
// FixedUpdate per physics step, Update and LateUpdate per frame, OnDestroy at the end of the frame it is
// destroyed in. Routines started by a component stop when its object is deactivated or destroyed.
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <cstddef>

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
  // Overrides need not (and must not) call these: the base versions tell the scene there is nothing to call.
  virtual void FixedUpdate() { m_hooks &= static_cast<unsigned char>(~1u); }
  virtual void Update() { m_hooks &= static_cast<unsigned char>(~2u); }
  virtual void LateUpdate() { m_hooks &= static_cast<unsigned char>(~4u); }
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
  // Which of FixedUpdate, Update and LateUpdate the scene still calls (bits 0, 1, 2). The base hooks clear
  // their bit when they run: a class that does not override one is called once and then left out, so
  // thousands of pictures that never tick cost nothing per frame.
  unsigned char m_hooks = 0x7;
  std::size_t m_tickIndex[3] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                                static_cast<std::size_t>(-1)};
  std::size_t m_unstartedIndex = static_cast<std::size_t>(-1);
};

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <typename T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
} // namespace Engine

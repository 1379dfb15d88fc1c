#pragma once
// A Box2D body driven by the physics world on behalf of a game object. The colliders on the object and its
// children hang their fixtures on it. The body follows the Transform when code moves the Transform, and after
// every step writes its simulated position and rotation back to the Transform (z is left alone); the two never
// fight because the world only reads the Transform when its version changed since the last write.
//
// Units: positions in world units, rotation in degrees counter-clockwise, angular velocity in degrees per
// second, mass in the game's mass unit (the colliders' shapes only place the centre of mass).
// `drag` and `angularDrag` are Box2D's damping: each step v *= 1 / (1 + dt * drag), so drag 0 keeps the
// speed and drag 10 stops a body within a few tenths of a second.
#include "engine/core/Component.h"
#include "engine/physics/Affine2D.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class b2Body;

namespace Engine::Physics {

class Collider2D;
class PhysicsWorld;

class Rigidbody2D final : public Component {
public:
  enum class BodyType { Dynamic, Kinematic, Static };
  enum class ForceMode { Force, Impulse };

  Rigidbody2D();
  explicit Rigidbody2D(BodyType type);
  ~Rigidbody2D() override;

  BodyType bodyType() const { return m_bodyType; }
  void SetBodyType(BodyType type);
  bool isKinematic() const { return m_bodyType == BodyType::Kinematic; }
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }
  // Off: the body and its colliders leave the simulation and the queries, keeping their state.
  bool simulated() const { return m_simulated; }
  void SetSimulated(bool simulated);

  // Pose. Setting it moves the body and its Transform at once (a teleport: no sweep, no contact response).
  Vec2 position() const;
  void SetPosition(Vec2 position);
  float rotation() const;
  void SetRotation(float degrees);
  // Moves the body to `position` over the next step, with the velocity that takes it there (for kinematic
  // bodies: they push dynamic ones aside). The body's own velocity is restored after the step.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  float mass() const { return m_mass; }
  void SetMass(float mass);
  float drag() const { return m_drag; }
  void SetDrag(float drag);
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float angularDrag);
  float gravityScale() const { return m_gravityScale; }
  void SetGravityScale(float scale);
  bool freezeRotation() const { return m_freezeRotation; }
  void SetFreezeRotation(bool freeze);
  // Keeps a fast dynamic body out of closed loops (the solid outlines of static and kinematic colliders).
  // Box2D's sweep against a loop hands a hit near a vertex from one edge to its neighbour; when the ball is
  // larger than the edges and comes in fast and flat, each edge can take the hit for its neighbour at a
  // slightly different moment of the sweep, no edge holds it and the body ends the step behind the surface,
  // where the one-sided loop no longer sees it. With the guard on, the world follows the body's centre over
  // every sub-step and, when it crossed the front of a loop it collides with, puts it back against the
  // surface it crossed, its velocity kept, so the next step lands it there as any other contact. Off by
  // default: it costs a ray cast per step for each body that has it.
  bool tunnellingGuard() const { return m_tunnellingGuard; }
  void SetTunnellingGuard(bool guard) { m_tunnellingGuard = guard; }
  Vec2 worldCenterOfMass() const;

  // Force: applied over the next step (accumulates until then). Impulse: changes the velocity now.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(std::uint32_t layerMask = AllLayers) const;
  // Current solid contact points of the body (triggers excluded); returns how many were written.
  int GetContacts(std::span<ContactPoint2D> out) const;
  int GetContacts(std::vector<ContactPoint2D>& out) const;

  const std::vector<Collider2D*>& attachedColliders() const { return m_attached; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  friend class PhysicsWorld;
  friend class Collider2D;

  void CreateBody();
  void DestroyBody();
  void ApplyMass();
  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);
  void MarkCollidersDirty();
  static bool Finite(Vec2 v);
  bool Refuse(Vec2 v, const char* what) const;
  bool Refuse(float v, const char* what) const;

  PhysicsWorld* m_world = nullptr;
  b2Body* m_body = nullptr;
  std::vector<Collider2D*> m_attached;

  BodyType m_bodyType = BodyType::Dynamic;
  bool m_simulated = true;
  float m_mass = 1;
  float m_drag = 0;
  float m_angularDrag = 0.05f;
  float m_gravityScale = 1;
  bool m_freezeRotation = false;
  bool m_tunnellingGuard = false;
  // Kept while there is no body (object inactive), handed to the body when it is made.
  Vec2 m_velocity{0, 0};
  float m_angularVelocityRad = 0;

  // Step bookkeeping, owned by the world.
  std::uint64_t m_seenVersion = 0;
  std::uint64_t m_registration = 0; // when it joined the world: the world's lists run in this order
  std::uint64_t m_serial = 0;       // when it first joined: a rebuilt world runs in this order
  Vec2 m_lastBodyPosition{0, 0};    // body pose last written to the Transform
  float m_lastBodyAngle = 0;
  Vec2 m_transformPosition{0, 0}; // ... and what the Transform reported right after
  float m_transformRotation = 0;
  Vec2 m_preStepVelocity{0, 0};
  // The frame of the body's own object in the body's pose, and an epoch that moves on whenever that frame is
  // found to have changed (a scale, or an ancestor's skew): colliders below the body whose own path did not
  // change keep their frame in the body as long as the epoch stays. Checked at most once per Transform
  // version and body pose.
  Affine2D m_frameRef;
  std::uint64_t m_frameEpoch = 1;
  std::uint64_t m_frameVersion = 0;
  b2Body* m_frameBody = nullptr;
  Vec2 m_framePosition{0, 0};
  float m_frameAngle = 0;
  // The colliders riding on the body (attached ones), as the physics world last found them: their versions taken
  // at this Transform version, and all of them checked against frame epoch m_ridersEpoch with no path of
  // theirs changed since (so while the epoch holds, a move of the body leaves them all as they are).
  std::uint64_t m_ridersSeenVersion = 0;
  std::uint64_t m_ridersEpoch = 0;
  std::uint64_t m_ridersBodiesVersion = 0;
  bool m_ridersClean = false;
  std::uint64_t m_syncMark = 0;
  std::optional<Vec2> m_movePosition;
  std::optional<float> m_moveRotation;
  Vec2 m_savedVelocity{0, 0};
  float m_savedAngular = 0;
  bool m_moving = false;
  bool m_registered = false;
};

} // namespace Engine::Physics

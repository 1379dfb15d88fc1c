#pragma once
// A surface's friction and bounciness, shared by every collider that names it. Colliders hold it through a
// shared_ptr; changing a value here updates every collider that uses it at once, contacts already touching
// included (the game retunes the bounce of its ground at every drive).
//
// When two colliders touch, their values combine as Box2D mixes them:
//   friction   = sqrt(frictionA * frictionB)   (either side frictionless -> the contact slides)
//   bounciness = max(bouncinessA, bouncinessB) (a bouncy ground bounces any ball)
// A collider without a material uses friction 0.4 and bounciness 0. Contacts slower than the world's
// bounceThreshold (along the normal) do not bounce, so resting bodies settle.
#include <memory>
#include <string>
#include <vector>

namespace Engine::Physics {

class Collider2D;

class PhysicsMaterial2D final {
public:
  static constexpr float DefaultFriction = 0.4f;
  static constexpr float DefaultBounciness = 0.0f;

  explicit PhysicsMaterial2D(float friction = DefaultFriction, float bounciness = DefaultBounciness,
                             std::string name = {});
  ~PhysicsMaterial2D();
  PhysicsMaterial2D(const PhysicsMaterial2D&) = delete;
  PhysicsMaterial2D& operator=(const PhysicsMaterial2D&) = delete;

  static std::shared_ptr<PhysicsMaterial2D> Create(float friction = DefaultFriction,
                                                   float bounciness = DefaultBounciness, std::string name = {});

  const std::string& name() const { return m_name; }
  float friction() const { return m_friction; }
  // Negative or non-finite values are refused (logged); the old value stays.
  void SetFriction(float friction);
  float bounciness() const { return m_bounciness; }
  void SetBounciness(float bounciness);

  std::size_t userCount() const { return m_users.size(); }

private:
  friend class Collider2D;
  void AddUser(Collider2D& collider);
  void RemoveUser(Collider2D& collider);
  void NotifyUsers();

  std::string m_name;
  float m_friction;
  float m_bounciness;
  std::vector<Collider2D*> m_users; // colliders whose fixtures carry these values
};

} // namespace Engine::Physics

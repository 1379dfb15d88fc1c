#pragma once
// The 2D physics world of one application (a layer over Box2D). Placeholder until the physics layer lands:
// the frame loop only needs Step and DeliverContacts.
namespace Engine::Physics {

class PhysicsWorld final {
public:
  PhysicsWorld();
  ~PhysicsWorld();
  void Step(float dt);
  void DeliverContacts();
};

} // namespace Engine::Physics

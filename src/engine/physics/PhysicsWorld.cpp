#include "engine/physics/PhysicsWorld.h"

namespace Engine::Physics {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DeliverContacts() {}
} // namespace Engine::Physics

#pragma once
// Base of everything that lives in a scene (game objects and components). Each object holds a slot in a
// process-wide table so that a Ref<T> can tell, by generation, whether its target is still alive.
#include <cstdint>
#include <string>

namespace Engine {

class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t SlotIndex() const { return m_slot; }
  std::uint32_t SlotGeneration() const { return m_generation; }

  // Looks up a live object by slot; nullptr when the slot was freed or reused since `generation`.
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
  static std::size_t LiveCount();
  // How many objects have ever been destroyed. While it stands still, every reference that resolved before
  // still does, so loops over thousands of references (tweens) can skip re-checking them.
  static std::uint64_t DestroyedCount();

private:
  std::uint32_t m_slot = 0;
  std::uint32_t m_generation = 0;
};

} // namespace Engine

#pragma once
// Base of everything that lives in a scene (game objects and components). Each object holds a slot in a
// process-wide table so that a Ref<T> can tell, by generation, whether its target is still alive.
#include <cstddef>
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

  // The table Resolve looks in, for a loop over thousands of references that makes no object while it runs
  // (a new object may move the table): the same answers as Resolve, without a call for each.
  struct TableEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  struct TableView {
    const TableEntry* entries = nullptr;
    std::size_t count = 0;
    Object* Resolve(std::uint32_t slot, std::uint32_t generation) const {
      if (slot == 0 || slot >= count) return nullptr;
      const TableEntry& e = entries[slot];
      return e.generation == generation ? e.object : nullptr;
    }
  };
  static TableView View();

private:
  std::uint32_t m_slot = 0;
  std::uint32_t m_generation = 0;
};

} // namespace Engine

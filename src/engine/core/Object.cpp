#include "engine/core/Object.h"

#include <vector>

namespace Engine {
namespace {

using Slot = Object::TableEntry;

struct SlotTable {
  std::vector<Slot> slots{Slot{}}; // slot 0 is never used, so a default Ref is always empty
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
  std::uint64_t destroyed = 0;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

} // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.freeList.empty()) {
    m_slot = t.freeList.back();
    t.freeList.pop_back();
  } else {
    m_slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[m_slot].object = this;
  m_generation = t.slots[m_slot].generation;
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[m_slot];
  s.object = nullptr;
  // A handle taken at generation 1 stops matching once this makes it 2, even after another object
  // moves into the slot.
  ++s.generation;
  t.freeList.push_back(m_slot);
  --t.live;
  ++t.destroyed;
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) { return View().Resolve(slot, generation); }

Object::TableView Object::View() {
  const SlotTable& t = Table();
  return {t.slots.data(), t.slots.size()};
}

std::size_t Object::LiveCount() { return Table().live; }

std::uint64_t Object::DestroyedCount() { return Table().destroyed; }

} // namespace Engine

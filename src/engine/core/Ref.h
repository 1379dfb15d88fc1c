#pragma once
// A reference that may outlive its target: it reads as empty once the object is destroyed, even if the
// memory is reused by another object.
#include "engine/core/Object.h"

#include <cstdint>

namespace Engine {

template <typename T> class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      m_slot = target->SlotIndex();
      m_generation = target->SlotGeneration();
    }
  }

  T* Get() const { return static_cast<T*>(Object::Resolve(m_slot, m_generation)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return m_slot == other.m_slot && m_generation == other.m_generation; }
  void Reset() {
    m_slot = 0;
    m_generation = 0;
  }

private:
  std::uint32_t m_slot = 0;
  std::uint32_t m_generation = 0;
};

} // namespace Engine

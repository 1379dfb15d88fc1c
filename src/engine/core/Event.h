#pragma once
// A multicast callback. Handlers may subscribe, unsubscribe or clear while the event is being raised:
// a handler removed during a raise is not called afterwards, one added during a raise waits for the next.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using EventHandle = std::uint64_t;

template <typename... Args> class Event {
public:
  using Handler = std::function<void(Args...)>;

  EventHandle Subscribe(Handler handler) {
    EventHandle id = ++m_nextId;
    m_entries.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
    Snapshot::Fit(m_entries.size());
    return id;
  }
  EventHandle operator+=(Handler handler) { return Subscribe(std::move(handler)); }

  bool Unsubscribe(EventHandle id) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->alive = false;
        m_entries.erase(it);
        return true;
      }
    }
    return false;
  }
  bool operator-=(EventHandle id) { return Unsubscribe(id); }

  void Clear() {
    for (auto& e : m_entries)
      e->alive = false;
    m_entries.clear();
  }

  std::size_t Count() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }

  void Raise(Args... args) const {
    if (m_entries.empty()) return;
    // A snapshot keeps iteration valid whatever the handlers do to the list (or to the event itself). The
    // snapshots of the outermost raises live in buffers kept from raise to raise, so raising allocates nothing.
    Snapshot snapshot(m_entries);
    for (std::size_t i = 0; i < snapshot.entries.size(); ++i) {
      const Entry& e = *snapshot.entries[i];
      if (e.alive) e.handler(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

private:
  struct Entry {
    EventHandle id;
    Handler handler;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> m_entries;
  EventHandle m_nextId = 0;

  // Borrows a buffer for its depth of nested raises (a fresh one beyond the pool) and empties it when done, so
  // no handler outlives its subscription because of a kept snapshot.
  struct Snapshot {
    static constexpr int Pooled = 8;
    explicit Snapshot(const std::vector<std::shared_ptr<Entry>>& from)
        : entries(s_depth < Pooled ? s_pool[s_depth] : own) {
      ++s_depth;
      entries.assign(from.begin(), from.end());
    }
    ~Snapshot() {
      entries.clear();
      --s_depth;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    // Room for `count` handlers at every pooled depth, made when handlers subscribe (not when they are raised).
    static void Fit(std::size_t count) {
      for (auto& buffer : s_pool)
        if (buffer.capacity() < count) buffer.reserve(std::max(count, buffer.capacity() * 2));
    }
    std::vector<std::shared_ptr<Entry>> own;
    std::vector<std::shared_ptr<Entry>>& entries;
    static inline thread_local int s_depth = 0;
    static inline thread_local std::vector<std::shared_ptr<Entry>> s_pool[Pooled];
  };
};

// Unsubscribes when it goes out of scope; for handlers owned by an object that dies before the event.
template <typename... Args> class ScopedSubscription {
public:
  ScopedSubscription() = default;
  ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
      : m_event(&event), m_handle(event.Subscribe(std::move(handler))) {}
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;
  ScopedSubscription(ScopedSubscription&& o) noexcept : m_event(o.m_event), m_handle(o.m_handle) {
    o.m_event = nullptr;
  }
  ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
    if (this != &o) {
      Reset();
      m_event = o.m_event;
      m_handle = o.m_handle;
      o.m_event = nullptr;
    }
    return *this;
  }
  ~ScopedSubscription() { Reset(); }
  void Reset() {
    if (m_event) m_event->Unsubscribe(m_handle);
    m_event = nullptr;
  }

private:
  Event<Args...>* m_event = nullptr;
  EventHandle m_handle = 0;
};

} // namespace Engine

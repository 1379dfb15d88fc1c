#pragma once
// Routines: timed sequences written as C++20 coroutines and resumed by the frame loop on the main thread.
//
//   Engine::Routine Blink() {
//     co_await Engine::WaitForSeconds(0.5f);      // game clock (stretched by timeScale)
//     co_await Engine::WaitForSecondsRealtime(1); // real clock
//     co_await Engine::NextFrame();
//     co_await Engine::WaitUntil([&] { return ready; });
//     co_await OtherRoutine();                    // runs it to its end, then carries on
//   }
//   StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Component;
class Time;

class Routine {
public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
    std::exception_ptr exception;
    // Frames come from lists of freed frames of their size, so starting a routine in the middle of play
    // allocates nothing once as many of its size have run at once before.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_handle) m_handle.destroy();
      m_handle = o.m_handle;
      o.m_handle = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }

  Handle Release() {
    Handle h = m_handle;
    m_handle = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(m_handle); }

  // co_await on a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}

private:
  Handle m_handle;
};

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, FixedUpdate, Predicate, Nested };

// Awaitables. Each records its wait on the routine being resumed.
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};
inline WaitUntil WaitWhile(std::function<bool()> p) {
  return WaitUntil([p = std::move(p)] { return !p(); });
}

// Runs every routine of one application. Resumed by the frame loop: time, frame and predicate waits after
// the components' Update; fixed-step waits after each physics step; end-of-frame waits last.
class RoutineScheduler final {
public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // `owner` may be null for routines that belong to no component.
  RoutineHandle Start(Routine routine, Component* owner = nullptr);
  void Stop(RoutineHandle handle);
  void StopAllOwnedBy(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t runningCount() const;

  void ResumeUpdate();
  void ResumeFixedUpdate();
  void ResumeEndOfFrame();

  // Used by the awaitables: the routine currently being resumed.
  struct Entry;
  static Entry* Current();
  static void SetWait(WaitKind kind, double seconds, std::function<bool()> predicate);
  static void PushNested(Routine::Handle child);

private:
  void Resume(Entry& e);
  void Destroy(Entry& e);
  void Collect();
  void ResumeWhere(bool (*ready)(const Entry&, const RoutineScheduler&));

  const Time& m_time;
  std::vector<std::unique_ptr<Entry>> m_entries;
  std::vector<std::unique_ptr<Entry>> m_spare; // finished entries, ready for the next routine
  std::uint64_t m_nextId = 0;
  int m_resumeDepth = 0;

public:
  const Time& time() const { return m_time; }
};

} // namespace Engine

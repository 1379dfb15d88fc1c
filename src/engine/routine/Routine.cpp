#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

struct RoutineScheduler::Entry {
  std::uint64_t id = 0;
  const Component* owner = nullptr;
  std::vector<Routine::Handle> stack; // the outermost routine first, nested ones above it
  WaitKind wait = WaitKind::None;
  std::int64_t targetNs = 0;
  std::int64_t waitFrame = 0; // frame in which the wait began; frame-based waits resume on a later frame
  std::function<bool()> predicate;
  bool stopped = false;
  bool running = false;
  RoutineScheduler* scheduler = nullptr;
};

namespace {
thread_local RoutineScheduler::Entry* g_current = nullptr;

// Freed coroutine frames by size, in steps of FrameStep bytes up to MaxPooledFrame; each free frame holds the
// next one's address. Larger frames go straight to the heap.
constexpr std::size_t FrameStep = 64, MaxPooledFrame = 2048;
struct FreeFrame {
  FreeFrame* next;
};
thread_local FreeFrame* g_freeFrames[MaxPooledFrame / FrameStep] = {};

std::size_t FrameClass(std::size_t size) { return (size + FrameStep - 1) / FrameStep - 1; }

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (size == 0 || size > MaxPooledFrame) return ::operator new(size);
  const std::size_t c = FrameClass(size);
  if (FreeFrame* f = g_freeFrames[c]) {
    g_freeFrames[c] = f->next;
    return f;
  }
  return ::operator new((c + 1) * FrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  if (size == 0 || size > MaxPooledFrame) return ::operator delete(frame);
  const std::size_t c = FrameClass(size);
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = g_freeFrames[c];
  g_freeFrames[c] = f;
}

// Release passes ownership of the coroutine to the entry's stack, so the awaited Routine's
// destructor will not destroy it as well.
void Routine::await_suspend(std::coroutine_handle<>) noexcept { RoutineScheduler::PushNested(Release()); }
void WaitForSeconds::await_suspend(std::coroutine_handle<>) const noexcept {
  RoutineScheduler::SetWait(WaitKind::GameTime, seconds, nullptr);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const noexcept {
  RoutineScheduler::SetWait(WaitKind::RealTime, seconds, nullptr);
}
void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept {
  RoutineScheduler::SetWait(WaitKind::NextFrame, 0, nullptr);
}
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<>) const noexcept {
  RoutineScheduler::SetWait(WaitKind::EndOfFrame, 0, nullptr);
}
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<>) const noexcept {
  RoutineScheduler::SetWait(WaitKind::FixedUpdate, 0, nullptr);
}
void WaitUntil::await_suspend(std::coroutine_handle<>) const {
  RoutineScheduler::SetWait(WaitKind::Predicate, 0, predicate);
}

RoutineScheduler::RoutineScheduler(const Time& time) : m_time(time) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : m_entries)
    Destroy(*e);
}

RoutineScheduler::Entry* RoutineScheduler::Current() { return g_current; }

void RoutineScheduler::SetWait(WaitKind kind, double seconds, std::function<bool()> predicate) {
  Entry* e = g_current;
  if (!e) return; // awaited outside the scheduler: the coroutine simply stays suspended
  const Time& t = e->scheduler->m_time;
  e->wait = kind;
  e->waitFrame = t.frameCount();
  e->predicate = std::move(predicate);
  // The target is fixed on the matching clock when the wait begins, so only later progress of that
  // clock counts.
  if (kind == WaitKind::GameTime) e->targetNs = t.timeNs() + Time::ToNs(seconds);
  if (kind == WaitKind::RealTime) e->targetNs = t.unscaledTimeNs() + Time::ToNs(seconds);
}

void RoutineScheduler::PushNested(Routine::Handle child) {
  Entry* e = g_current;
  if (!e) {
    // Ownership was already released to this call, so with no entry to take the child it has to be
    // destroyed here.
    if (child) child.destroy();
    return;
  }
  e->stack.push_back(child);
  e->wait = WaitKind::Nested;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine.valid()) return {};
  std::unique_ptr<Entry> entry;
  if (m_spare.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(m_spare.back());
    m_spare.pop_back();
  }
  entry->id = ++m_nextId;
  entry->owner = owner;
  entry->scheduler = this;
  entry->stack.push_back(routine.Release());
  Entry& e = *entry;
  m_entries.push_back(std::move(entry));
  RoutineHandle handle{e.id};
  Resume(e); // runs to its first wait now
  return handle;
}

void RoutineScheduler::Resume(Entry& e) {
  if (e.stopped || e.running) return;
  // A routine may start another one, which resumes inside this call. Restoring the previous entry
  // afterwards lets the outer routine's next co_await reach its own entry.
  Entry* previous = g_current;
  g_current = &e;
  e.running = true;
  ++m_resumeDepth;
  // Resume the innermost routine; when it ends, carry straight on with the one that awaited it.
  while (!e.stopped && !e.stack.empty()) {
    // Cleared first, so that after resume() the value Nested can only mean that this step pushed a
    // child.
    e.wait = WaitKind::None;
    Routine::Handle top = e.stack.back();
    top.resume();
    if (top.promise().exception) {
      try {
        std::rethrow_exception(top.promise().exception);
      } catch (const std::exception& ex) {
        Log::Error("routine", "a routine threw and was stopped: {}", ex.what());
      } catch (...) {
        Log::Error("routine", "a routine threw and was stopped");
      }
      // The whole stack stops: a routine awaiting a failed child is not resumed and doesn't see
      // the exception. The frames are destroyed by a later Collect.
      e.stopped = true;
      break;
    }
    if (e.wait == WaitKind::Nested) continue; // a child was pushed: run it now
    if (!top.done()) break;                   // waiting on something
    // A finished coroutine stays suspended at its final point, so its frame has to be destroyed by
    // hand. The loop then resumes the routine that awaited it.
    top.destroy();
    e.stack.pop_back();
  }
  if (e.stack.empty()) e.stopped = true;
  --m_resumeDepth;
  e.running = false;
  g_current = previous;
}

void RoutineScheduler::Destroy(Entry& e) {
  // Innermost first, so a nested routine goes before the one that awaited it. Clearing the stack
  // makes a second Destroy harmless.
  for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it)
    it->destroy();
  e.stack.clear();
  e.stopped = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  // Ids start at 1, so a default handle matches nothing.
  for (auto& e : m_entries)
    if (e->id == handle.id) e->stopped = true;
  Collect();
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
  if (!owner) return;
  for (auto& e : m_entries)
    if (e->owner == owner) e->stopped = true;
  Collect();
}

void RoutineScheduler::StopAll() {
  for (auto& e : m_entries)
    e->stopped = true;
  Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& e : m_entries)
    if (e->id == handle.id) return !e->stopped;
  return false;
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineScheduler::Collect() {
  // A routine that is running (it stopped itself or its owner) is freed once it has suspended.
  if (m_resumeDepth > 0) {
    for (auto& e : m_entries)
      if (e->stopped && !e->running) Destroy(*e);
    return;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    std::unique_ptr<Entry>& e = m_entries[i];
    if (!e->stopped) {
      if (kept != i) m_entries[kept] = std::move(e);
      ++kept;
      continue;
    }
    Destroy(*e);
    // What the routine held goes now; the entry (and its stack's memory) waits for the next routine.
    e->id = 0;
    e->owner = nullptr;
    e->wait = WaitKind::None;
    e->targetNs = 0;
    e->waitFrame = 0;
    e->predicate = nullptr;
    e->stopped = false;
    e->running = false;
    m_spare.push_back(std::move(e));
  }
  m_entries.resize(kept);
}

void RoutineScheduler::ResumeWhere(bool (*ready)(const Entry&, const RoutineScheduler&)) {
  // Routines started while resuming are not resumed again in the same pass.
  std::size_t n = m_entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *m_entries[i];
    // The running check passes over an entry that is already being resumed further up the call
    // stack.
    if (!e.stopped && !e.running && ready(e, *this)) Resume(e);
  }
  Collect();
}

void RoutineScheduler::ResumeUpdate() {
  ResumeWhere([](const Entry& e, const RoutineScheduler& s) {
    const Time& t = s.m_time;
    // A wait begun in frame 10 is first looked at in frame 11, even WaitForSeconds(0).
    if (e.waitFrame >= t.frameCount()) return false; // never in the frame the wait began
    switch (e.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameTime:
      return t.timeNs() + Time::WaitToleranceNs >= e.targetNs;
    case WaitKind::RealTime:
      return t.unscaledTimeNs() + Time::WaitToleranceNs >= e.targetNs;
    case WaitKind::Predicate:
      // An empty predicate counts as met, so the routine goes on in the next frame instead of
      // hanging.
      return !e.predicate || e.predicate();
    default:
      return false;
    }
  });
}

void RoutineScheduler::ResumeFixedUpdate() {
  // No frame check, so a routine can resume in several physics steps of one frame. A pass visits
  // each entry once, so a renewed wait holds until the next step.
  ResumeWhere([](const Entry& e, const RoutineScheduler&) { return e.wait == WaitKind::FixedUpdate; });
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Also without a frame check: a wait begun during Update ends in the same frame.
  ResumeWhere([](const Entry& e, const RoutineScheduler&) { return e.wait == WaitKind::EndOfFrame; });
}

} // namespace Engine

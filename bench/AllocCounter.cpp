#include "AllocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One core and no threads of ours in the frame: a plain counter would do, but audio or a logger's thread may
// allocate too, and a torn count is worse than a slower one.
std::uint64_t g_allocations = 0;

// The stacks of traced allocations, in fixed storage: the tracer itself must not allocate through new.
constexpr int MaxFrames = 40;
constexpr int MaxTraces = 4096;
struct Trace {
  void* frames[MaxFrames];
  int depth;
  std::size_t size;
};
Trace g_traces[MaxTraces];
int g_traceCount = 0;
std::uint64_t g_tracesDropped = 0;
bool g_tracing = false;
thread_local bool t_inTracer = false;

void Record(std::size_t size) {
  if (!__atomic_load_n(&g_tracing, __ATOMIC_RELAXED) || t_inTracer) return;
  t_inTracer = true;
  if (g_traceCount < MaxTraces) {
    Trace& t = g_traces[g_traceCount++];
    t.depth = backtrace(t.frames, MaxFrames);
    t.size = size;
  } else {
    ++g_tracesDropped;
  }
  t_inTracer = false;
}

void* Allocate(std::size_t size) {
  __atomic_add_fetch(&g_allocations, 1, __ATOMIC_RELAXED);
  Record(size);
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  __atomic_add_fetch(&g_allocations, 1, __ATOMIC_RELAXED);
  Record(size);
  const std::size_t a = static_cast<std::size_t>(align);
  if (size == 0) size = a;
  size = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, size)) return p;
  throw std::bad_alloc();
}

const char* TracePath() {
  const char* path = std::getenv("QUILLO_ALLOC_TRACE");
  return path && *path ? path : nullptr;
}

bool SameStack(const Trace& a, const Trace& b) {
  return a.depth == b.depth && std::memcmp(a.frames, b.frames, sizeof(void*) * static_cast<std::size_t>(a.depth)) == 0;
}

} // namespace

namespace Bench {

std::uint64_t AllocationCount() { return __atomic_load_n(&g_allocations, __ATOMIC_RELAXED); }

void TraceAllocations(bool on) {
  static const bool wanted = TracePath() != nullptr;
  if (!wanted) return;
  if (on) {
    // backtrace() loads its unwinder on first use; do it outside the traced stretch.
    void* warm[2];
    backtrace(warm, 2);
  }
  __atomic_store_n(&g_tracing, on, __ATOMIC_RELAXED);
}

void WriteAllocationTraces(const char* title) {
  const char* path = TracePath();
  if (!path) return;
  const bool wasTracing = g_tracing;
  g_tracing = false;
  FILE* out = std::strcmp(path, "1") == 0 ? stderr : std::fopen(path, "a");
  if (!out) out = stderr;
  // Group equal stacks (quadratic, on a few thousand at most): a first-seen index and a count for each.
  static int s_first[MaxTraces], s_count[MaxTraces];
  int groups = 0;
  for (int i = 0; i < g_traceCount; ++i) {
    int g = 0;
    while (g < groups && !SameStack(g_traces[s_first[g]], g_traces[i]))
      ++g;
    if (g == groups) {
      s_first[groups] = i;
      s_count[groups++] = 0;
    }
    ++s_count[g];
  }
  static int s_order[MaxTraces];
  for (int g = 0; g < groups; ++g)
    s_order[g] = g;
  std::sort(s_order, s_order + groups, [](int a, int b) { return s_count[a] > s_count[b]; });
  std::fprintf(out, "== allocations traced in %s: %d (%llu more not kept), %d distinct stacks\n", title, g_traceCount,
               static_cast<unsigned long long>(g_tracesDropped), groups);
  for (int k = 0; k < groups; ++k) {
    const Trace& t = g_traces[s_first[s_order[k]]];
    std::fprintf(out, "-- %d allocations of %zu bytes (first)\n", s_count[s_order[k]], t.size);
    for (int f = 2; f < t.depth; ++f) { // past Record and Allocate
      Dl_info info;
      if (dladdr(t.frames[f], &info) && info.dli_fname) {
        // Return addresses point after the call: one byte back lands inside it.
        const auto offset =
            reinterpret_cast<std::uintptr_t>(t.frames[f]) - 1 - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        std::fprintf(out, "   %s(+0x%llx)\n", info.dli_fname, static_cast<unsigned long long>(offset));
      } else {
        std::fprintf(out, "   ?(%p)\n", t.frames[f]);
      }
    }
  }
  if (out != stderr) std::fclose(out);
  g_traceCount = 0;
  g_tracesDropped = 0;
  g_tracing = wasTracing;
}

} // namespace Bench

// GCC inlines these replacements into its own allocations and then reports free() on new's memory; they are
// one pair by construction here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

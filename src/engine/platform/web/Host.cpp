// A browser page: the page's animation frames drive the game, the data folder lives in IndexedDB (mounted
// and read in by the page before main runs, see web/quillo-pre.js), and leaving the tab saves at once.
#include "engine/platform/Host.h"

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>

namespace Engine::Host {
namespace {

struct State {
  Application* app = nullptr;
  int framesLeft = -1;
  std::chrono::steady_clock::time_point last;
  bool dirty = false; // a file changed since the last copy to IndexedDB
  bool firstFrame = false;
  long long frameCount = 0;
  std::function<void()> suspend;
  std::function<std::string()> progress;
  std::string progressText; // keeps the text handed to the page alive
};

State& S() {
  static State s;
  return s;
}

void Flush() {
  State& s = S();
  if (!s.dirty) return;
  // The page serialises the copies: one runs at a time, a request during one runs after it.
  s.dirty = false;
  EM_ASM({
    if (Module.quilloSync) Module.quilloSync();
  });
}

void Frame(void*) {
  State& s = S();
  if (!s.app) return;
  if (s.app->quitRequested() || s.framesLeft == 0) {
    if (s.suspend) s.suspend();
    Flush();
    emscripten_cancel_main_loop();
    return;
  }
  auto now = std::chrono::steady_clock::now();
  double dt = std::chrono::duration<double>(now - s.last).count();
  s.last = now;
  // A tab that comes back from the background must not make up for minutes in one step.
  if (dt > 0.25) dt = 1.0 / 60.0;
  s.app->RunFrame(dt);
  if (s.framesLeft > 0) --s.framesLeft;
  // Saving on change: the savers write only when something changed since their last write.
  if (++s.frameCount % 30 == 0 && s.suspend) s.suspend();
  if (!s.firstFrame) NoteFirstFrame();
  Flush();
}

} // namespace

int RunFrames(Application& app, int frames) {
  State& s = S();
  s.app = &app;
  s.framesLeft = frames;
  s.last = std::chrono::steady_clock::now();
  // 0 fps: the browser's animation frames. Never returns: main's locals stay where they are.
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, 1);
  return 0;
}

void AdjustWindowSize(int& width, int& height) {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  if (w >= 1 && h >= 1) {
    width = static_cast<int>(w);
    height = static_cast<int>(h);
  }
}

void FileWritten(const std::string&) { S().dirty = true; }

void OnSuspend(std::function<void()> save) { S().suspend = std::move(save); }

void SetProgressReport(std::function<std::string()> report) { S().progress = std::move(report); }

void NoteFirstFrame() {
  if (S().firstFrame) return;
  S().firstFrame = true;
  Log::Info("web", "first frame drawn");
  EM_ASM({
    if (Module.quilloFirstFrame) Module.quilloFirstFrame();
  });
}

} // namespace Engine::Host

// Called by the page (web/quillo-pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void quillo_web_suspend() {
  auto& s = Engine::Host::S();
  if (s.suspend) s.suspend();
  s.dirty = true;
  Engine::Host::Flush();
}

EMSCRIPTEN_KEEPALIVE const char* quillo_web_progress() {
  auto& s = Engine::Host::S();
  s.progressText = s.progress ? s.progress() : std::string("{}");
  return s.progressText.c_str();
}
}

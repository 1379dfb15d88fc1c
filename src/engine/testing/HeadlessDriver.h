#pragma once
// Boots scenes in-process without a display for end-to-end tests: advance frames or seconds on the fixed
// 1/60 s clock, press, move and release pointers, press back, lose and regain focus, and look at objects.
#include "engine/runtime/Application.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine::Testing {

class HeadlessDriver final {
public:
  explicit HeadlessDriver(ApplicationOptions options = DefaultOptions());
  ~HeadlessDriver();

  static ApplicationOptions DefaultOptions();

  Application& app() { return *m_app; }
  Scene& scene() { return m_app->scenes().activeScene(); }

  void RegisterScene(const std::string& name, SceneManager::Builder builder);
  bool LoadScene(const std::string& name);

  void Frames(int count);
  void Seconds(double seconds); // whole frames at 1/60 s, rounded up
  // Advances frame by frame until `done` or `maxFrames`; returns whether `done` held.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames);

  // Pointer input in screen pixels; each call takes effect at the next frame.
  void PointerDown(Vec2 position, int finger = 0);
  void PointerMove(Vec2 position, int finger = 0);
  void PointerUp(Vec2 position, int finger = 0);
  // Down, one frame, up at the same place, one frame.
  void Tap(Vec2 position, int finger = 0);
  void Back();
  void Primary();
  // A focus key (Tab, arrows, D-pad), taking effect at the next frame.
  void Nav(NavKey key);
  void Pause() { m_app->input().QueueFocus(false); }
  void Resume() { m_app->input().QueueFocus(true); }

  GameObject* Find(const std::string& path) { return scene().Find(path); }

private:
  std::unique_ptr<Application> m_app;
};

} // namespace Engine::Testing

#pragma once
// One running game: its clocks, scenes, routines, tweens, physics, input and the systems that draw and
// listen. RunFrame performs one frame in a fixed order, the same in a window and headless:
//   1 platform events  2 clocks  3 fixed steps (FixedUpdate, fixed-step routines, physics, contacts)
//   4 input delivery   5 Update, routines, tweens  6 LateUpdate  7 render  8 end of frame (destroys, loads)
#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace Physics {
class PhysicsWorld;
}
namespace Tweening {
class TweenManager;
}

struct ApplicationOptions {
  bool headless = false;
  std::uint64_t seed = 1;
  int screenWidth = 540; // pixels of the drawable surface
  int screenHeight = 960;
  // Headless but on the wall clock, one frame every 1/60 s as a window paces it (idle measurements).
  bool realTimeClock = false;
  // Eco frames: while nothing on screen changes, a real-time run stops drawing 60 frames a second and waits
  // for the platform's events (at most `ecoFrameSeconds` between frames, so timed waits still come due).
  bool ecoFrames = false;
  double ecoFrameSeconds = 0.1;
  double ecoAfterSeconds = 0.25; // quiet time before the frames slow down
};

class Application final {
public:
  explicit Application(const ApplicationOptions& options = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application being run (the last one constructed and not yet destroyed).
  static Application* Current();

  const ApplicationOptions& options() const { return m_options; }
  bool headless() const { return m_options.headless; }
  Time& time() { return m_time; }
  Random& random() { return m_random; }
  SceneManager& scenes() { return *m_scenes; }
  RoutineScheduler& routines() { return *m_routines; }
  Tweening::TweenManager& tweens() { return *m_tweens; }
  Physics::PhysicsWorld& physics() { return *m_physics; }
  Input& input() { return m_input; }

  int screenWidth() const { return m_screenWidth; }
  int screenHeight() const { return m_screenHeight; }
  void SetScreenSize(int w, int h) {
    m_screenWidth = w;
    m_screenHeight = h;
  }

  EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
  template <typename T> T* GetSystem() const {
    for (const auto& s : m_systems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // One frame of `realSeconds` wall-clock time (clamped to the maximum delta).
  void RunFrame(double realSeconds);
  // Headless: `frames` frames at a fixed 1/60 s. Windowed: until quit (frames < 0) or `frames`.
  int Run(int frames);
  void RequestQuit() { m_quit = true; }
  bool quitRequested() const { return m_quit || m_input.quitRequested(); }

  // Raised once per frame at the named points, for tools and tests that observe the loop.
  Event<> onFrameEnd;

  // Eco frames. A probe names what it knows of that moves on screen (a particle system, an animator, an awake
  // body, the swinging arrow: its object's path) or answers "" while all of it is still; tweens and the
  // player's input are always looked at. What keeps a real-time run from settling for long is logged.
  void AddActivityProbe(std::string name, std::function<std::string()> probe) {
    m_activityProbes.push_back({std::move(name), std::move(probe)});
  }
  bool SomethingChanging() const { return !WhatIsChanging().empty(); }
  // What was found moving first: "input", "tweens", "<probe name> <what it named>" or, when the frame's
  // picture changed, "picture"; "" when all is still.
  std::string WhatIsChanging() const;
  // The player did something this frame (a pointer, a finger, a key).
  bool PlayerActed() const;
  // The path of an object that a running tween moves ("" when none is found): named in the log line.
  std::string TweenedObject() const;
  // How a real-time run waits when idle: the window waits for its events (wakes at once on one); without it
  // the loop sleeps.
  void SetIdleWait(std::function<void(double seconds)> wait) { m_idleWait = std::move(wait); }
  long long ecoFrameCount() const { return m_ecoFrames; }
  // This frame comes after a quiet spell (an eco frame): the renderer leaves the screen as it is unless the
  // picture has changed or the platform asks for it to be drawn again.
  bool ecoQuiet() const { return m_ecoQuiet; }
  // The renderer's word on this frame: it looks exactly like the one before, and a full-screen opaque
  // picture (a menu over the game) hid part of what was drawn. Whatever moves only under it changes nothing
  // on screen, so the frames may settle all the same.
  void NoteStillUnderCover() { m_stillUnderCover = true; }
  // The renderer's word on this frame: its picture differs from the one on screen, so the screen is not
  // idle, whatever the probes say (after an eco frame: something moved that no probe knows of, or a text
  // changed); the frames wake until the screen is still again.
  void NotePictureChanged() { m_pictureChanged = true; }

private:
  ApplicationOptions m_options;
  Time m_time;
  Random m_random;
  Input m_input;
  std::unique_ptr<RoutineScheduler> m_routines;
  std::unique_ptr<Tweening::TweenManager> m_tweens;
  std::unique_ptr<Physics::PhysicsWorld> m_physics;
  std::unique_ptr<SceneManager> m_scenes;
  std::vector<std::unique_ptr<EngineSystem>> m_systems;
  Application* m_previous = nullptr;
  int m_screenWidth;
  int m_screenHeight;
  bool m_quit = false;
  struct ActivityProbe {
    std::string name;
    std::function<std::string()> answer;
  };
  std::vector<ActivityProbe> m_activityProbes;
  std::function<void(double)> m_idleWait;
  long long m_ecoFrames = 0;
  bool m_ecoQuiet = false;
  bool m_stillUnderCover = false, m_pictureChanged = false; // this frame's, from the renderer
  double m_quietSeconds = 0, m_awakeSeconds = 0;            // kept across Run calls
};

} // namespace Engine

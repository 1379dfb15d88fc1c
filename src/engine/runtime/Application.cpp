#include "engine/runtime/Application.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"

#include <chrono>
#include <thread>

namespace Engine {
namespace {
Application* g_current = nullptr;

std::string PathOf(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}
} // namespace

Application::Application(const ApplicationOptions& options)
    : m_options(options), m_random(options.seed), m_screenWidth(options.screenWidth),
      m_screenHeight(options.screenHeight) {
  // Current() already answers with this object while the parts below are built.
  m_previous = g_current;
  g_current = this;
  m_routines = std::make_unique<RoutineScheduler>(m_time);
  m_tweens = std::make_unique<Tweening::TweenManager>(&m_random);
  m_physics = std::make_unique<Physics::PhysicsWorld>();
  // Made last because it receives the whole application, whose other parts exist by now.
  m_scenes = std::make_unique<SceneManager>(*this);
}

Application::~Application() {
  // Scenes go first: their components may still talk to physics, tweens and routines while being destroyed.
  m_scenes.reset();
  m_systems.clear();
  m_routines->StopAll();
  m_tweens.reset();
  m_physics.reset();
  m_routines.reset();
  if (g_current == this) g_current = m_previous;
}

Application* Application::Current() { return g_current; }

EngineSystem& Application::AddSystem(std::unique_ptr<EngineSystem> system) {
  m_systems.push_back(std::move(system));
  return *m_systems.back();
}

void Application::RunFrame(double realSeconds) {
  m_stillUnderCover = m_pictureChanged = false;
  // 1. Platform events.
  for (auto& s : m_systems)
    s->PollEvents();
  m_input.BeginFrame();

  // 2. Clocks.
  m_time.BeginFrame(realSeconds);

  const std::array<Scene*, 2> scenes = m_scenes->scenes();
  for (Scene* s : scenes)
    s->RunStarts();

  // 3. Fixed steps.
  int steps = m_time.TakeFixedSteps();
  for (int i = 0; i < steps; ++i) {
    m_time.BeginFixedStep();
    for (Scene* s : scenes)
      s->RunFixedUpdate();
    m_routines->ResumeFixedUpdate();
    m_physics->Step(m_time.fixedDeltaTime);
    m_physics->DeliverContacts();
    m_time.EndFixedStep();
  }

  // 4. Input delivery.
  for (auto& s : m_systems)
    s->DeliverInput();

  // 5. Update, routines, tweens.
  for (Scene* s : scenes)
    s->RunStarts();
  for (Scene* s : scenes)
    s->RunUpdate();
  m_routines->ResumeUpdate();
  m_tweens->Update(m_time.deltaTime(), m_time.unscaledDeltaTime());
  for (auto& s : m_systems)
    s->AfterUpdate();

  // 6. LateUpdate.
  for (Scene* s : scenes)
    s->RunLateUpdate();

  // 7. Render.
  for (auto& s : m_systems)
    s->Render();

  // 8. End of frame.
  m_routines->ResumeEndOfFrame();
  for (Scene* s : m_scenes->scenes())
    s->FlushDestroyed();
  m_scenes->ApplyPendingLoad();
  for (auto& s : m_systems)
    s->EndOfFrame();
  onFrameEnd.Raise();
}

bool Application::PlayerActed() const {
  return !m_input.pointerEvents().empty() || m_input.touchCount() > 0 || m_input.backPressed() ||
         m_input.primaryPressed() || !m_input.navKeys().empty();
}

std::string Application::WhatIsChanging() const {
  if (PlayerActed()) return "input";
  if (m_tweens && m_tweens->activeCount() > 0) return "tweens";
  for (const auto& probe : m_activityProbes)
    if (std::string what = probe.answer(); !what.empty()) return probe.name + " " + what;
  if (m_pictureChanged) return "picture";
  return {};
}

std::string Application::TweenedObject() const {
  if (!m_tweens || m_tweens->activeCount() == 0) return {};
  for (Scene* scene : m_scenes->scenes())
    for (Component* c : scene->FindObjectsOfType<Component>(true))
      if (m_tweens->IsTweening(c) || m_tweens->IsTweening(&c->gameObject())) return PathOf(c->gameObject());
  return {};
}

int Application::Run(int frames) {
  if (m_options.headless && !m_options.realTimeClock) {
    for (int i = 0; (frames < 0 || i < frames) && !quitRequested(); ++i)
      RunFrame(1.0 / 60.0);
    return 0;
  }
  using Clock = std::chrono::steady_clock;
  const auto framePeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  const auto ecoPeriod =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_options.ecoFrameSeconds));
  auto last = Clock::now();
  double& quiet = m_quietSeconds;
  double& awake = m_awakeSeconds;
  constexpr double AwakeToldAfter = 5;
  for (int i = 0; (frames < 0 || i < frames) && !quitRequested(); ++i) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    m_ecoQuiet = m_options.ecoFrames && quiet >= m_options.ecoAfterSeconds;
    RunFrame(dt);
    if (m_options.ecoFrames) {
      // A frame that looks different from the last is not idle: no probe need be asked (in play, most frames).
      std::string moving = m_pictureChanged ? std::string("picture") : WhatIsChanging();
      // What moves only under a menu that covers the whole screen changes nothing the player sees.
      if (!moving.empty() && m_stillUnderCover && !PlayerActed()) moving.clear();
      if (moving.empty()) {
        quiet += dt;
        awake = 0;
      } else {
        quiet = 0;
        // A screen that stays awake for long says what keeps it so, once per stretch.
        const bool told = awake >= AwakeToldAfter;
        awake += dt;
        if (!told && awake >= AwakeToldAfter) {
          const std::string what = moving == "picture" ? WhatIsChanging() : moving;
          const std::string tweened = what == "tweens" ? TweenedObject() : std::string();
          Log::Info("eco", "frames kept awake for {:.0f} s, by {}{}{}", AwakeToldAfter, what,
                    tweened.empty() ? "" : " on ", tweened);
        }
      }
    }
    if (m_options.ecoFrames && quiet >= m_options.ecoAfterSeconds) {
      // Nothing moves: the next frame comes with the next event, or after a short while at the latest.
      ++m_ecoFrames;
      if (m_idleWait)
        m_idleWait(m_options.ecoFrameSeconds);
      else
        std::this_thread::sleep_until(now + ecoPeriod);
    } else if (m_options.headless) {
      // A window is paced by its display; a headless real-time run by the clock.
      std::this_thread::sleep_until(now + framePeriod);
    }
  }
  return 0;
}

} // namespace Engine

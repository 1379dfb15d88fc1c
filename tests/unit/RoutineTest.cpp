/*
 * Pins down on which frame, and where within it, a coroutine resumes after each kind of wait, and
 * what stops it. The fixture loads an empty scene and steps a headless app frame by frame; journal
 * components start the routines and can log the frame hooks around them. StartRoutine runs a
 * routine at once up to its first real wait, so work before that wait belongs to the starting
 * frame. The driver steps 60 frames to a second, which is where the expected frame numbers come
 * from. Routines write through references, so the variables they are given must outlive them.
 */
#include "engine/routine/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Notes the frame hooks, so routines' resumes can be placed among them.
class Journal final : public Component {
public:
  // With a null log the journal still counts its updates but notes nothing.
  explicit Journal(std::vector<std::string>* log = nullptr) : m_log(log) {}
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  int updates = 0;

private:
  void Note(const char* what) {
    if (m_log) m_log->push_back(what);
  }
  std::vector<std::string>* m_log;
};

struct RoutineFixture : ::testing::Test {
  Testing::HeadlessDriver driver;
  std::vector<std::string> log;
  // The scene is loaded here and not in a constructor, where a fatal ASSERT cannot be used.
  // MakeJournal needs it loaded.
  void SetUp() override {
    driver.RegisterScene("T", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("T"));
  }
  Journal& MakeJournal(bool logging = false, const std::string& name = "j") {
    return driver.scene().CreateObject(name).AddComponent<Journal>(logging ? &log : nullptr);
  }
  std::int64_t Frame() { return driver.app().time().frameCount(); }
  void Frames(int n) { driver.Frames(n); }
};

// "what @frame", built without operator+ (which trips a false warning in GCC 12 at -O3).
std::string At(const char* what, const Time& time) {
  std::string s = what;
  s += " @";
  s += std::to_string(time.frameCount());
  return s;
}

// Each wait names a different point of the frame, and the line after it shows when that point
// came. Nothing is logged before the first wait, so starting the routine leaves the log empty.
Routine Phases(std::vector<std::string>& log) {
  co_await NextFrame();
  log.push_back("after NextFrame");
  co_await WaitForFixedUpdate();
  log.push_back("after WaitForFixedUpdate");
  co_await WaitForEndOfFrame();
  log.push_back("after WaitForEndOfFrame");
}

// The coroutine keeps references, not copies, so time and resumedAt have to live until the routine
// has ended.
Routine WaitThenNote(double seconds, bool realtime, const Time& time, std::int64_t& resumedAt) {
  if (realtime)
    co_await WaitForSecondsRealtime(seconds);
  else
    co_await WaitForSeconds(seconds);
  resumedAt = time.frameCount();
}

// Counts before it waits, so the start itself gives 1 and n further frames give n + 1.
Routine CountEveryFrame(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

// Takes 16 frames from its start: one for NextFrame and 15 for the quarter second.
Routine Inner(std::vector<std::string>& log, const Time& time) {
  log.push_back(At("inner begins", time));
  co_await NextFrame();
  co_await WaitForSeconds(0.25);
  log.push_back(At("inner ends", time));
}

Routine Outer(std::vector<std::string>& log, const Time& time) {
  log.push_back("outer begins");
  co_await Inner(log, time);
  log.push_back(At("outer carries on", time));
  co_await Inner(log, time);
  log.push_back(At("outer ends", time));
}

} // namespace

TEST_F(RoutineFixture, EachWaitResumesAtItsPlaceInTheFrame) {
  Journal& j = MakeJournal(true);
  // Started in frame 0, before a hook has run. NextFrame resumes between Update and LateUpdate of
  // frame 1. By then that frame's FixedUpdate is over, so the next wait lasts until frame 2, and
  // the end of frame 2 comes after its LateUpdate.
  j.StartRoutine(Phases(log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "Update", "after NextFrame", "LateUpdate", // frame 1
                                           "FixedUpdate", "after WaitForFixedUpdate", "Update", "LateUpdate",
                                           "after WaitForEndOfFrame",                // frame 2
                                           "FixedUpdate", "Update", "LateUpdate"})); // frame 3
}

TEST_F(RoutineFixture, TimedWaitsResumeOnTheExactFrame) {
  struct Case {
    double seconds;
    bool realtime;
    float timeScale;
    std::int64_t frame; // the frame it resumes on, counted from the one it started in
  };
  // At 60 frames a second 0.25 s is 15 frames. Scale 2 halves a game wait of 1 s from 60 frames to
  // 30, while a real-time wait of 0.5 s takes 30 at any scale. A wait of zero still costs one
  // frame.
  const Case cases[] = {
      {0.25, false, 1, 15}, {1.0, false, 1, 60}, {0.5, true, 1, 30},
      {0, false, 1, 1},     {1.0, false, 2, 30}, {0.5, true, 0.25f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + (c.realtime ? " real" : " game") + " x" + std::to_string(c.timeScale));
    Journal& j = MakeJournal();
    driver.app().time().timeScale = c.timeScale;
    std::int64_t resumedAt = -1;
    // The frame count runs on from case to case, so the result is measured from this start.
    const std::int64_t started = Frame();
    j.StartRoutine(WaitThenNote(c.seconds, c.realtime, driver.app().time(), resumedAt));
    // Stops one frame short, to catch a wait that ends early, then runs the last frame alone.
    Frames(static_cast<int>(c.frame) - 1);
    EXPECT_EQ(resumedAt, -1);
    Frames(1);
    EXPECT_EQ(resumedAt - started, c.frame);
  }
}

TEST_F(RoutineFixture, UnderTimeScaleZeroOnlyRealTimeWaitsResume) {
  Journal& j = MakeJournal();
  const Time& time = driver.app().time();
  std::int64_t game = -1, real = -1;
  driver.app().time().timeScale = 0;
  j.StartRoutine(WaitThenNote(0.5, false, time, game));
  j.StartRoutine(WaitThenNote(0.5, true, time, real));
  Frames(120);
  EXPECT_EQ(real, 30);
  EXPECT_EQ(game, -1) << "the game clock stood still";
  driver.app().time().timeScale = 1;
  Frames(30);
  // The game wait used up none of its 0.5 s in the 120 stopped frames, so it needs 30 more once
  // the clock runs: 120 + 30 = 150.
  EXPECT_EQ(game, 150);
}

TEST_F(RoutineFixture, WaitUntilResumesOnTheFirstFrameItsConditionHolds) {
  Journal& j = MakeJournal(); // counts its updates, which run before routines resume
  std::int64_t resumedAt = -1;
  int passedAtOnce = 0;
  // The routine gets what it needs as parameters, which its coroutine frame holds. Captures would
  // be read through the lambda object, which would then have to outlive the routine.
  auto waiter = [](Journal& j, std::int64_t& at, const Time& time) -> Routine {
    co_await WaitUntil([&j] { return j.updates >= 3; });
    at = time.frameCount();
  };
  auto already = [](int& passed) -> Routine {
    co_await WaitUntil([] { return true; }); // true already: no wait at all
    ++passed;
    co_await WaitWhile([] { return false; });
    ++passed;
  };
  j.StartRoutine(waiter(j, resumedAt, driver.app().time()));
  j.StartRoutine(already(passedAtOnce));
  // Both conditions let the routine through inside StartRoutine, before a single frame has run.
  EXPECT_EQ(passedAtOnce, 2);
  Frames(2);
  EXPECT_EQ(resumedAt, -1);
  Frames(1);
  // The journal's own update comes first in a frame, so in frame 3 the condition already sees 3
  // updates.
  EXPECT_EQ(resumedAt, 3);
}

TEST_F(RoutineFixture, ANestedRoutineRunsToItsEndBeforeTheOuterOneCarriesOn) {
  Journal& j = MakeJournal();
  const Time& time = driver.app().time();
  RoutineHandle h = j.StartRoutine(Outer(log, time));
  // Started in frame 0: the inner routine's next frame is 1, its 0.25 s wait from frame 1 ends on frame 16.
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins @0"}));
  Frames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins @0", "inner ends @16", "outer carries on @16",
                                           "inner begins @16", "inner ends @32", "outer ends @32"}));
  EXPECT_FALSE(driver.app().routines().IsRunning(h));

  // Stopping the outer routine while the inner one waits stops both.
  log.clear();
  h = j.StartRoutine(Outer(log, time));
  // Five frames take the routine past NextFrame and into the inner timed wait. The 40 frames after
  // the stop are enough for that wait to have ended, had it still been alive.
  Frames(5);
  j.StopRoutine(h);
  Frames(40);
  EXPECT_EQ(log.size(), 2u) << "nothing after the stop";
}

TEST_F(RoutineFixture, StopRoutineStopsOnlyThatOneAndRoutinesResumeInStartOrder) {
  Journal& j = MakeJournal();
  int a = 0, b = 0;
  std::vector<char> order;
  auto tagged = [](char tag, std::vector<char>& out) -> Routine {
    for (;;) {
      co_await NextFrame();
      out.push_back(tag);
    }
  };
  RoutineHandle ha = j.StartRoutine(CountEveryFrame(a));
  RoutineHandle hb = j.StartRoutine(CountEveryFrame(b));
  j.StartRoutine(tagged('x', order));
  j.StartRoutine(tagged('y', order));
  Frames(3);
  // One count at the start and three for the frames. After the stop a stays at 4, while b goes on
  // to 1 + 6 = 7.
  EXPECT_EQ(a, 4);
  EXPECT_EQ(order, (std::vector<char>{'x', 'y', 'x', 'y', 'x', 'y'}));
  j.StopRoutine(ha);
  j.StopRoutine(ha); // twice is harmless
  EXPECT_FALSE(driver.app().routines().IsRunning(ha));
  EXPECT_TRUE(driver.app().routines().IsRunning(hb));
  Frames(3);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 7);
}

TEST_F(RoutineFixture, DeactivatingOrDestroyingAnObjectStopsItsComponentsRoutines) {
  Journal& sleeper = MakeJournal(false, "sleeper");
  Journal& doomed = MakeJournal(false, "doomed");
  Journal& bystander = MakeJournal(false, "bystander");
  int s = 0, d = 0, k = 0;
  sleeper.StartRoutine(CountEveryFrame(s));
  RoutineHandle dh = doomed.StartRoutine(CountEveryFrame(d));
  bystander.StartRoutine(CountEveryFrame(k));
  Frames(2);
  // Deactivation takes effect at once, so s stays at 1 + 2 = 3. Destroy waits for the end of the
  // coming frame, which gives d one more count, 4.
  sleeper.gameObject().SetActive(false);
  GameObject::Destroy(&doomed.gameObject());
  Frames(3);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(d, 4) << "a destroyed object's routines run until the end of the frame it is destroyed in";
  EXPECT_FALSE(driver.app().routines().IsRunning(dh));
  EXPECT_EQ(k, 6);
  sleeper.gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(s, 3) << "reactivation does not bring a stopped routine back";
  EXPECT_FALSE(sleeper.StartRoutine(Routine()));
  sleeper.gameObject().SetActive(false);
  EXPECT_FALSE(sleeper.StartRoutine(CountEveryFrame(s))) << "an inactive object starts no routines";
  // Still 3: calling CountEveryFrame only creates the routine, and since the start was refused its
  // body never ran.
  EXPECT_EQ(s, 3);
}

TEST_F(RoutineFixture, ARoutineMayStopItselfOrDeactivateOrDestroyItsOwnObject) {
  Journal& self = MakeJournal(false, "self");
  Journal& gone = MakeJournal(false, "gone");
  int afterDeactivate = 0, afterDestroy = 0;
  auto deactivateSelf = [](GameObject& go, int& after) -> Routine {
    co_await NextFrame();
    go.SetActive(false);
    ++after; // still runs: the routine stops at its next wait
    co_await NextFrame();
    ++after;
  };
  // The destroy happens inside the inner routine, so this also checks that the outer one waiting
  // on it ends with it and never reaches its own count.
  auto destroySelfInsideNested = [](GameObject& go, int& after) -> Routine {
    auto inner = [](GameObject& g, int& a) -> Routine {
      co_await WaitForSeconds(0.1);
      GameObject::Destroy(&g);
      ++a; // the object goes at the end of this frame, so there is no next one for this routine
      co_await NextFrame();
      ++a;
    };
    co_await inner(go, after);
    ++after;
  };
  // The handle comes by reference because it is not yet known when this routine is created. It is
  // read only after the first wait, when the caller has stored it.
  auto stopSelf = [](Journal& j, const RoutineHandle& me, int& after) -> Routine {
    co_await NextFrame();
    j.StopRoutine(me);
    ++after;
    co_await NextFrame();
    ++after;
  };
  Journal& stopper = MakeJournal(false, "stopper");
  int afterStop = 0;
  RoutineHandle stopperHandle;
  // The argument is built before StartRoutine returns, so a handle passed by value would stay
  // empty and the routine could not stop itself.
  stopperHandle = stopper.StartRoutine(stopSelf(stopper, stopperHandle, afterStop));
  self.StartRoutine(deactivateSelf(self.gameObject(), afterDeactivate));
  gone.StartRoutine(destroySelfInsideNested(gone.gameObject(), afterDestroy));
  // Well beyond the longest wait of 0.1 s, so each routine has had the chance to resume wrongly
  // after its stop.
  Frames(30);
  EXPECT_EQ(afterDeactivate, 1);
  EXPECT_EQ(afterDestroy, 1);
  EXPECT_EQ(afterStop, 1);
  EXPECT_EQ(driver.app().routines().runningCount(), 0u);
  EXPECT_EQ(driver.Find("gone"), nullptr);
}

#include "engine/tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Tweening;

namespace {

// Something with values to tween, the way a sprite or a gauge would have them.
class Gauge final : public Component {
public:
  // Public fields are tweened by reference: the tween keeps writing to the field's address, so the
  // gauge has to stay alive or be known to the tween as its target.
  float value = 0;
  float other = 0;
  Color color = Color::White();
  // Fill can be reached just through this getter and SetFill, which exercises the overloads of
  // Tween::To that take a pair of functions instead of a reference.
  float Fill() const { return m_fill; }
  void SetFill(float f) {
    m_fill = f;
    ++fillWrites;
  }
  int fillWrites = 0;

private:
  float m_fill = 0;
};

// GoogleTest builds a new fixture for each test, so the driver, its scene and its tweens start
// afresh and no tween leaks from one test into the next.
struct TweenFixture : ::testing::Test {
  Testing::HeadlessDriver driver;
  void SetUp() override {
    // The scene has to be registered under its name before LoadScene can find it. It is built
    // empty, so what a test finds in it is what that test made.
    driver.RegisterScene("T", [](Scene&) {});
    ASSERT_TRUE(driver.LoadScene("T"));
  }
  GameObject& Make(const std::string& name, Transform* parent = nullptr) {
    return driver.scene().CreateObject(name, parent);
  }
  Gauge& MakeGauge(const std::string& name = "g") { return Make(name).AddComponent<Gauge>(); }
  void Frames(int n) { driver.Frames(n); }
};

} // namespace

TEST_F(TweenFixture, AFieldTweenArrivesOnItsLastFrameAndFreesItself) {
  Gauge& g = MakeGauge();
  int completes = 0, updates = 0;
  Tween t = Tween::To(&g, g.value, 10.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnUpdate([&] {
    ++updates;
  });
  EXPECT_EQ(g.value, 0.0f) << "nothing moves before the first tween update";
  // 15 frames are 0.25 s, half of the duration, so a linear 0 to 10 stands at 5.
  Frames(15);
  EXPECT_NEAR(g.value, 5.0f, 1e-3f);
  // Frame 29 of 30 gives about 9.67, which catches a tween that finishes one frame early.
  Frames(14);
  EXPECT_LT(g.value, 10.0f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(completes, 0);
  Frames(1); // 30 frames of 1/60 s
  // The exact comparison requires the end value itself, not a near miss left by adding up thirty
  // rounded frame times.
  EXPECT_EQ(g.value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 30);
  EXPECT_FALSE(t.IsActive());
  // Extra frames show that a finished tween does not complete a second time.
  Frames(5);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(driver.app().tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, TheDefaultEaseIsOutQuadAndGettersSeeTheStartWhenTheTweenStarts) {
  Gauge& g = MakeGauge();
  g.SetFill(2);
  Tween::To(
      &g, [&g] { return g.Fill(); }, [&g](float f) { g.SetFill(f); }, 4.0f, 1.0f);
  g.SetFill(0); // changed before the tween's first update: the tween starts from here
  Frames(30);
  // OutQuad at 0.5 is 0.75, so a start of 0 gives 3.0 here. Had the getter been read at creation,
  // the start would be 2 and the value 2 + 2 * 0.75 = 3.5.
  EXPECT_NEAR(g.Fill(), 4.0f * Evaluate(Ease::OutQuad, 0.5f), 1e-3f);
  Frames(30);
  EXPECT_FLOAT_EQ(g.Fill(), 4.0f);
}

TEST_F(TweenFixture, TransformsColoursAndAlphaReachTheirEnds) {
  GameObject& parent = Make("parent");
  parent.transform().SetLocalPosition({100, 0, 0});
  GameObject& box = Make("box", &parent.transform());
  Transform& t = box.transform();
  t.SetLocalPosition({1, 2, 3});
  Gauge& g = box.AddComponent<Gauge>();
  g.color = Color(1, 0, 0, 1);

  // The parent sits at x = 100, so world x 110 becomes local x 10, which the checks below read
  // both ways.
  Tween::Move(t, Vec3(110, 10, 3), 0.5f);                    // world
  // The delay makes this tween begin as the world move ends. It then reads y = 10 as its start and
  // goes to 20, so the two never compete for y.
  Tween::LocalMoveY(t, 20.0f, 0.5f).SetDelay(0.5f);          // then local y only
  Tween::LocalRotate(t, 720.0f, 1.0f).SetEase(Ease::Linear); // two whole turns
  Tween::ScaleY(t, 3.0f, 0.5f);
  Tween::To(
      &g, [&g] { return g.color; }, [&g](Color c) { g.color = c; }, Color(0, 0, 1, 1), 0.5f)
      .SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(t.position().x, 110, 1e-3);
  EXPECT_NEAR(t.localPosition().x, 10, 1e-3);
  EXPECT_NEAR(t.localPosition().y, 10, 1e-3);
  EXPECT_NEAR(t.localRotationZ(), 360, 1e-2) << "halfway through two turns is one turn, not back at 0";
  EXPECT_EQ(t.localScale(), Vec3(1, 3, 1));
  EXPECT_EQ(g.color, Color(0, 0, 1, 1));

  g.color = Color(0, 1, 0, 1);
  // The fade takes 15 of the next 30 frames. It shares the colour's getter and setter, so green
  // must come back unchanged from each write.
  Tween::ToAlpha(
      &g, [&g] { return g.color; }, [&g](Color c) { g.color = c; }, 0.0f, 0.25f);
  Frames(30);
  EXPECT_NEAR(t.localPosition().y, 20, 1e-3);
  EXPECT_NEAR(t.localPosition().x, 10, 1e-3) << "a one-axis move leaves the other axes alone";
  EXPECT_NEAR(t.localRotationZ(), 720, 1e-2);
  EXPECT_EQ(g.color, Color(0, 1, 0, 0)) << "a fade changes alpha only";
}

TEST_F(TweenFixture, ShortestRotationTakesTheShortWayRound) {
  Transform& a = Make("a").transform();
  Transform& b = Make("b").transform();
  a.SetLocalRotationZ(350);
  b.SetLocalRotationZ(350);
  // From 350 to 10 is -340 degrees directly but +20 the other way, so Shortest heads for 370 and
  // passes 360 at half time. Beyond360 takes the numbers literally, and its midpoint is (350 + 10)
  // / 2 = 180.
  Tween::LocalRotate(a, 10.0f, 1.0f, RotateMode::Shortest).SetEase(Ease::Linear);
  Tween::LocalRotate(b, 10.0f, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(a.localRotationZ(), 360, 1e-2); // 350 -> 370 through 360
  EXPECT_NEAR(b.localRotationZ(), 180, 1e-2); // 350 -> 10 through 180
}

TEST_F(TweenFixture, DelaysWaitThenStartFromTheValueAtThatMoment) {
  Gauge& g = MakeGauge();
  int starts = 0;
  Tween::To(&g, g.value, 1.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
  Frames(29);
  EXPECT_EQ(starts, 0);
  g.value = 0.5f; // moved during the delay: the tween starts from here
  Frames(1);
  EXPECT_EQ(starts, 1) << "the delay ends on frame 30";
  EXPECT_NEAR(g.value, 0.5f, 1e-5f);
  // A quarter second into 0.5 to 1 is 0.75. A start value taken at creation would give 0.5
  // instead, so this check tells the two apart.
  Frames(15);
  EXPECT_NEAR(g.value, 0.75f, 1e-3f);
  Frames(15);
  EXPECT_FLOAT_EQ(g.value, 1.0f);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenFixture, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    int loops;
    float at75Frames; // 1.25 s into 1 s loops of a linear 0 -> 1
    float final;
  };
  // At 1.25 s one loop is done and the second is a quarter through. Restart begins again at 0 and
  // reads 0.25, Yoyo runs back from 1 to 0.75, and Incremental adds to the first loop for 1.25. An
  // even number of Yoyo loops ends at the start value, an odd number at the end value.
  const Case cases[] = {
      {LoopType::Restart, 3, 0.25f, 1.0f},
      {LoopType::Yoyo, 2, 0.75f, 0.0f},
      {LoopType::Yoyo, 3, 0.75f, 1.0f},
      {LoopType::Incremental, 3, 1.25f, 3.0f},
  };
  for (const Case& c : cases) {
    // The last digit of the trace is the loop count, which separates the two Yoyo rows in a
    // failure message.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    // Each case gets a new gauge, because the previous one is left at its final value and would
    // shift the start.
    Gauge& g = MakeGauge();
    int steps = 0, completes = 0;
    Tween t = Tween::To(&g, g.value, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
    // Duration counts all loops: three loops of one second report 3.
    EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
    Frames(75);
    EXPECT_NEAR(g.value, c.at75Frames, 1e-3f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // Runs what is left of the loops, such as 180 - 75 = 105 frames for three of them.
    Frames(60 * c.loops - 75);
    EXPECT_FLOAT_EQ(g.value, c.final);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenFixture, AnEndlessLoopRunsUntilCompletedAtTheEndOfItsLoop) {
  Transform& spinner = Make("spinner").transform();
  int completes = 0;
  // Relative makes -360 an offset from the current angle, and Incremental carries each turn on
  // from the last, so the angle keeps falling instead of jumping back to 0.
  Tween spin = Tween::LocalRotate(spinner, -360.0f, 1.0f)
                   .SetRelative()
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Incremental)
                   .OnComplete([&] { ++completes; });
  EXPECT_TRUE(std::isinf(spin.Duration()));
  // 330 frames are 5.5 s, which leaves the spinner in the middle of its sixth turn.
  Frames(60 * 5 + 30);
  EXPECT_TRUE(spin.IsPlaying());
  EXPECT_NEAR(spinner.localRotationZ(), -360.0f * 5.5f, 0.05f);
  // An endless tween has no final value, so Complete goes to the end of the running loop: from
  // -1980 on to -2160 degrees.
  spin.Complete();
  EXPECT_NEAR(spinner.localRotationZ(), -360.0f * 6.0f, 0.05f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenFixture, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
  struct Case {
    const char* name;
    int action; // 0 Kill(), 1 Kill(true), 2 Complete()
    bool reachesEnd;
  };
  const Case cases[] = {{"kill", 0, false}, {"kill and complete", 1, true}, {"complete", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gauge& g = MakeGauge();
    int completes = 0, kills = 0;
    Tween t = Tween::To(&g, g.value, 8.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
      ++kills;
    });
    // Half of the second has passed, so the value is 4 when the action is taken. A plain kill has
    // to leave it there.
    Frames(30);
    if (c.action == 0) t.Kill();
    if (c.action == 1) t.Kill(true);
    if (c.action == 2) t.Complete();
    EXPECT_FALSE(t.IsActive());
    // OnKill is raised once in all three rows, since completing a tween that is not kept also ends
    // it.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, c.reachesEnd ? 1 : 0);
    EXPECT_NEAR(g.value, c.reachesEnd ? 8.0f : 4.0f, 1e-3f);
    // A tween still alive would reach 8 within these frames, so the repeated checks would expose
    // one that was merely paused.
    Frames(60);
    EXPECT_EQ(completes, c.reachesEnd ? 1 : 0) << "a dead tween never completes later";
    EXPECT_NEAR(g.value, c.reachesEnd ? 8.0f : 4.0f, 1e-3f);
    t.Kill(true); // the handle is inert now
    t.Complete();
    EXPECT_EQ(kills, 1);
  }
}

TEST_F(TweenFixture, AKeptTweenStaysAtItsEndUntilRestarted) {
  Gauge& g = MakeGauge();
  int completes = 0;
  // With auto-kill off the handle stays valid past the end, which Restart depends on. Such a tween
  // has to be killed by hand, as at the end of this test.
  Tween t =
      Tween::To(&g, g.value, 1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
  Frames(40);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.Complete();
  EXPECT_EQ(completes, 1) << "completing what is complete does nothing";
  t.Restart();
  // Restart writes the start value at once, without waiting for a frame.
  EXPECT_EQ(g.value, 0.0f);
  Frames(15);
  EXPECT_NEAR(g.value, 0.5f, 1e-3f);
  t.Pause();
  // The pause lasts as long as the whole tween, so any progress during it would show. Play then
  // needs just the missing 15 frames.
  Frames(30);
  EXPECT_NEAR(g.value, 0.5f, 1e-3f);
  t.Play();
  Frames(15);
  EXPECT_EQ(completes, 2);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, FromAndRelativeTweens) {
  Transform& card = Make("card").transform();
  card.SetLocalScale(Vec3(1));
  // From swaps the ends: the scale runs from 0 to the 1 it had when the tween was made.
  Tween::Scale(card, 0.0f, 0.5f).From();
  EXPECT_EQ(card.localScale(), Vec3(0)) << "a from-tween shows its start at once";

  Transform& badge = Make("badge").transform();
  badge.SetLocalPosition({10, 0, 0});
  Tween::LocalMoveX(badge, 500.0f, 0.5f).From(true); // comes from 510

  Gauge& g = MakeGauge();
  g.value = 3;
  Tween::To(&g, g.value, 2.0f, 0.5f).SetRelative(); // 3 -> 5
  // No frame has run yet, so this sees the relative start, 10 + 500, already applied. The badge
  // then travels back to 10.
  EXPECT_NEAR(badge.localPosition().x, 510, 1e-3);
  Frames(30);
  EXPECT_EQ(card.localScale(), Vec3(1));
  EXPECT_NEAR(badge.localPosition().x, 10, 1e-3);
  EXPECT_FLOAT_EQ(g.value, 5.0f);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileTheGameClockIsStopped) {
  Gauge& g = MakeGauge();
  float scaled = 0, unscaled = 0;
  int calls = 0;
  // The target and the written float are separate things here: the gauge is what the tween belongs
  // to, while the value lives in a local.
  Tween::To(&g, scaled, 1.0f, 0.5f);
  Tween::To(&g, unscaled, 1.0f, 0.5f).SetUpdate(true);
  Tween::DelayedCall(0.25f, [&] { ++calls; }).SetUpdate(true);
  // Adding 100 rather than 1 lets a single counter show which call ran: 1 means the unscaled one
  // alone, 101 means each ran once.
  Tween::DelayedCall(0.25f, [&] { calls += 100; });
  driver.app().time().timeScale = 0;
  Frames(30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
  EXPECT_EQ(calls, 1);
  // 30 frames at half speed are 0.25 s of game time: half of the scaled tween, and just enough for
  // the scaled call to fire.
  driver.app().time().timeScale = 0.5f;
  Frames(30);
  EXPECT_NEAR(scaled, Evaluate(Ease::OutQuad, 0.5f), 1e-3f) << "half speed: half way after 0.5 s";
  EXPECT_EQ(calls, 101);
}

TEST_F(TweenFixture, ATweenWhoseTargetIsDestroyedStopsQuietly) {
  GameObject& obj = Make("doomed");
  Gauge& g = obj.AddComponent<Gauge>();
  int callbacks = 0, freeSequenceCalls = 0;
  auto count = [&] { ++callbacks; };
  // The same counter serves OnComplete and OnKill, so a final count of 0 also shows that losing
  // the target does not raise OnKill.
  Tween field = Tween::To(&g, g.value, 1.0f, 1.0f).OnComplete(count).OnKill(count);
  Tween plain = Tween::To(&g, g.other, 1.0f, 1.0f); // no callbacks: the frame loop's fast path
  Tween setter = Tween::To(
                     &g, [&g] { return g.Fill(); }, [&g](float f) { g.SetFill(f); }, 1.0f, 1.0f)
                     .OnComplete(count);
  Tween move = Tween::LocalMove(obj.transform(), Vec3(5, 5, 0), 1.0f).OnUpdate([] {});
  Tween shake = Tween::ShakePosition(obj.transform(), 1.0f, 2.0f);
  // A sequence that belongs to the object dies with it; one that belongs to nothing plays on without it.
  Sequence owned = Sequence::Create();
  owned.Append(Tween::Scale(obj.transform(), 2.0f, 1.0f)).AppendCallback(count).SetTarget(&g);
  Sequence free = Sequence::Create();
  free.Append(Tween::To(&g, g.value, 3.0f, 1.0f)).AppendCallback([&] { ++freeSequenceCalls; });
  Frames(10);
  GameObject::Destroy(&obj);
  Frames(1); // gone at the end of this frame
  // Together with the 11 frames before, this passes the one-second mark, where the free sequence
  // reaches its callback and ends by itself.
  Frames(60);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(freeSequenceCalls, 1);
  EXPECT_FALSE(field.IsActive());
  EXPECT_FALSE(plain.IsActive());
  EXPECT_FALSE(setter.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(shake.IsActive());
  EXPECT_FALSE(owned.IsActive());
  EXPECT_FALSE(free.IsActive());
  // The transform behind this handle is gone, so asking for completion must not write an end
  // value.
  move.Kill(true);
  EXPECT_EQ(driver.app().tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, AnObjectDestroyedByACallbackIsNeverWrittenAgain) {
  struct Dot final : Object {
    float value = 0;
  };
  auto early = std::make_unique<Dot>();
  auto late = std::make_unique<Dot>();
  // The call comes first; a thousand tweens later (the manager works in blocks of slots) the late dot's tween.
  Tween::DelayedCall(0.25f, [&] {
    early.reset();
    late.reset();
  });
  Tween earlyTween = Tween::To(early.get(), early->value, 1.0f, 1.0f);
  // The vector gets its full size up front because the tweens keep writing to its elements.
  // Growing it later could move them and leave the tweens with dangling addresses.
  std::vector<float> fillers(1100);
  for (float& f : fillers)
    Tween::To(nullptr, f, 1.0f, 1.0f);
  Tween lateTween = Tween::To(late.get(), late->value, 1.0f, 1.0f);
  // Frame 14 is the last one before the call at 0.25 s, and both dots are still alive and moving.
  Frames(14);
  EXPECT_GT(early->value, 0.0f);
  EXPECT_GT(late->value, 0.0f);
  // On frame 15 the call frees both dots in the middle of the update. A write to the late dot
  // after that would touch freed memory.
  Frames(1);
  EXPECT_EQ(early, nullptr);
  EXPECT_FALSE(lateTween.IsActive()) << "a later block of the same update already saw its target gone";
  Frames(1);
  EXPECT_FALSE(earlyTween.IsActive());
  // The fillers have no target and must keep going: by frame 16 OutQuad gives about 0.46.
  EXPECT_GT(fillers.back(), 0.25f);
}

TEST_F(TweenFixture, AStaleHandleNeverReachesTheTweenThatReusesItsSlot) {
  Gauge& g = MakeGauge();
  Tween first = Tween::To(&g, g.value, 1.0f, 1.0f);
  Tween copy = first;
  first.Kill();
  Tween second = Tween::To(&g, g.value, 2.0f, 1.0f);
  // Without slot reuse the rest of the test would prove nothing, so it stops here. The handles
  // must still compare unequal, which the slot number alone could not achieve.
  ASSERT_EQ(second.id().slot, first.id().slot) << "the freed slot is taken again";
  EXPECT_NE(first, second);
  // The copy carries the dead tween's id. Killing or changing through it must leave the second
  // tween running to 2 with its own ease and loop count.
  copy.Kill();
  copy.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL() << "reached through a stale handle"; });
  EXPECT_TRUE(second.IsActive());
  Frames(60);
  EXPECT_FLOAT_EQ(g.value, 2.0f);
  // A default-made handle refers to no tween, and calls on it have to do nothing.
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Complete();
}

TEST_F(TweenFixture, CallbacksMayStartKillAndCompleteTweens) {
  Gauge& g = MakeGauge();
  float a = 0, b = 0, c = 0, d = 0;
  std::vector<std::string> log;
  // These handles exist before the callbacks that capture them by reference. They are assigned
  // before the first frame runs, so the callback sees real tweens.
  Tween tc, td;
  // a's completion starts b; b is first advanced on the next frame.
  Tween::To(&g, a, 1.0f, 0.25f).OnComplete([&] {
    log.push_back("a done");
    Tween::To(&g, b, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b done"); });
  });
  // c kills itself and d from its first update, with captures the callback still needs afterwards.
  auto owned = std::make_shared<std::string>("c");
  tc = Tween::To(&g, c, 1.0f, 1.0f).OnUpdate([&, owned] {
    tc.Kill();
    td.Kill();
    log.push_back(*owned + " killed");
  });
  td = Tween::To(&g, d, 1.0f, 1.0f).OnComplete([&] { log.push_back("d done"); });
  // Dropping this reference leaves the string to the copy captured in the callback. If killing the
  // tween destroyed the running callback, the log line after the kills would read freed memory.
  owned.reset();
  Frames(15);
  EXPECT_EQ(b, 0.0f) << "a tween made in a callback waits for the next update";
  // Frame 16 is b's first step: one of its 15 frames, so 1/15.
  Frames(1);
  EXPECT_NEAR(b, 1.0f / 15.0f, 1e-4f);
  Frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"c killed", "a done", "b done"}));
  // c was written once before its OnUpdate ran, while d comes after c in the same update and was
  // killed before its turn.
  EXPECT_GT(c, 0.0f);
  EXPECT_EQ(d, 0.0f) << "d was killed before its first update";
  EXPECT_EQ(driver.app().tweens().activeCount(), 0u);
}

TEST_F(TweenFixture, ACallbackMayRestartItsOwnTween) {
  Gauge& g = MakeGauge();
  int completes = 0;
  Tween t;
  t = Tween::To(&g, g.value, 1.0f, 0.25f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
    if (++completes < 3) t.Restart();
  });
  // Three runs of 15 frames fit exactly, so a restart that lost a frame would leave the third
  // completion outstanding.
  Frames(15 * 3);
  EXPECT_EQ(completes, 3);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FLOAT_EQ(g.value, 1.0f);
}

TEST_F(TweenFixture, KillAndCompleteByTarget) {
  Gauge& g = MakeGauge("a");
  Gauge& other = MakeGauge("b");
  Transform& t = g.transform();
  float x = 0, y = 0, kept = 0;
  int completes = 0;
  Tween::To(&g, x, 1.0f, 1.0f);
  Tween::LocalMoveX(t, 10.0f, 1.0f);
  Tween::To(&other, kept, 1.0f, 1.0f);
  // The sequence mixes targets: its first step belongs to g and its second to other, so killing by
  // g takes out one step and not the whole sequence.
  Sequence seq = Sequence::Create();
  seq.Append(Tween::To(&g, y, 1.0f, 1.0f)).Append(Tween::To(&other, kept, 2.0f, 1.0f)).OnComplete([&] { ++completes; });
  EXPECT_TRUE(Tween::IsTweening(&g));
  Frames(6);
  EXPECT_EQ(Tween::KillByTarget(&g), 2) << "the component's own tweens, the one in the sequence included";
  // The move is filed under the transform, not the gauge on the same object, so the call above did
  // not count it.
  EXPECT_EQ(Tween::KillByTarget(t), 1);
  EXPECT_FALSE(Tween::IsTweening(&g));
  float xAtKill = x, yAtKill = y;
  // The sequence still needs its full two seconds, with the killed step's second passing empty
  // before kept goes to 2.
  Frames(60 * 2);
  EXPECT_EQ(x, xAtKill);
  EXPECT_EQ(y, yAtKill);
  EXPECT_EQ(completes, 1) << "the sequence played on without the killed tween";
  EXPECT_FLOAT_EQ(kept, 2.0f);

  Tween::To(&g, x, 5.0f, 1.0f);
  EXPECT_EQ(Tween::CompleteByTarget(&g), 1);
  EXPECT_FLOAT_EQ(x, 5.0f);
}

TEST_F(TweenFixture, PunchesSpringBackToWhereTheyStarted) {
  Transform& t = Make("button").transform();
  t.SetLocalScale(Vec3(1));
  float highest = 1, lowest = 1;
  // The scale starts at 1 and is punched by 0.5, so 1.5 is the highest it may reach. The extremes
  // are gathered in OnUpdate because after the end just the rest value is left.
  Tween::PunchScale(t, Vec3(0.5f, 0.5f, 0.5f), 1.0f, 4, 0.0f).OnUpdate([&] {
    highest = std::max(highest, t.localScale().x);
    lowest = std::min(lowest, t.localScale().x);
  });
  Transform& r = Make("badge").transform();
  float most = 0, least = 0;
  Tween::PunchRotation(r, Vec3(0, 0, 20), 0.5f, 10, 1.0f).OnUpdate([&] {
    most = std::max(most, r.localRotationZ());
    least = std::min(least, r.localRotationZ());
  });
  Frames(60);
  EXPECT_EQ(t.localScale(), Vec3(1));
  EXPECT_GT(highest, 1.3f);
  EXPECT_LE(highest, 1.5f + 1e-4f);
  EXPECT_GE(lowest, 1.0f - 1e-4f) << "with no elasticity a punch never swings past its start";
  EXPECT_NEAR(r.localRotationZ(), 0, 1e-4);
  EXPECT_GT(most, 10.0f);
  EXPECT_LT(least, -5.0f) << "full elasticity swings both ways";
  EXPECT_GE(least, -20.0f);
}

TEST_F(TweenFixture, ShakesStayWithinTheirStrengthAndReturnHome) {
  Transform& cam = Make("camera").transform();
  cam.SetLocalPosition({3, 4, -10});
  float farthest = 0;
  bool zMoved = false;
  Tween::ShakePosition(cam, 0.7f, 1.5f, 10, 90, true).OnUpdate([&] {
    Vec3 d = cam.localPosition() - Vec3(3, 4, -10);
    // The strength limits each axis separately, so the larger of the two offsets is compared, not
    // the length of the vector.
    farthest = std::max(farthest, std::max(std::abs(d.x), std::abs(d.y)));
    zMoved |= d.z != 0;
  });
  Transform& body = Make("body").transform();
  int shakes = 0;
  Tween::ShakeRotation(body, 0.3f, 13.0f, 10, 90, true).SetLoops(10, LoopType::Incremental).OnStepComplete([&] {
    ++shakes;
  });
  // Ten loops of 0.3 s are 180 frames, and the extra one leaves room for rounding in the summed
  // times.
  Frames(60 * 3 + 1);
  EXPECT_EQ(cam.localPosition(), Vec3(3, 4, -10));
  EXPECT_GT(farthest, 0.1f);
  EXPECT_LE(farthest, 1.5f + 1e-4f);
  EXPECT_FALSE(zMoved);
  EXPECT_EQ(shakes, 10);
  EXPECT_NEAR(body.localRotationZ(), 0, 1e-4);
}

TEST(TweenShakeSeedTest, TheSameSeedShakesTheSameWay) {
  // Each run builds its own driver, since the seed is an application option and must be set before
  // the application exists.
  auto run = [](std::uint64_t seed) {
    ApplicationOptions o = Testing::HeadlessDriver::DefaultOptions();
    o.seed = seed;
    Testing::HeadlessDriver driver(o);
    driver.RegisterScene("T", [](Scene&) {});
    driver.LoadScene("T");
    Transform& t = driver.scene().CreateObject("cam").transform();
    std::vector<float> xs;
    Tween::ShakePosition(t, 0.5f, 2.0f).SetSnapping(false).OnUpdate([&] { xs.push_back(t.localPosition().x); });
    driver.Frames(30);
    return xs;
  };
  // Equality is exact over the x positions recorded on each update, so a single differing bit in
  // the random sequence would show.
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

// Float tweens side by side in the manager, each with another ease, loop type, clock or delay than its
// neighbours: every one follows its own formula, however the frame loop groups them.
TEST_F(TweenFixture, NeighbouringFloatTweensEachFollowTheirOwnEaseLoopsAndClock) {
  driver.app().time().timeScale = 0.5f;
  constexpr float Duration = 0.7f, Delay = 0.25f, Change = 8.0f;
  constexpr int Frames60 = 100;
  struct Case {
    Ease ease;
    LoopType loop;
    bool unscaled;
    float delay;
  };
  std::vector<Case> cases;
  for (int i = 0; i < EaseCount * 6; ++i)
    cases.push_back(
        {static_cast<Ease>(i % EaseCount), static_cast<LoopType>((i / 2) % 3), i % 2 == 1, i % 5 == 0 ? Delay : 0.0f});
  std::vector<Gauge*> gauges;
  for (const Case& c : cases) {
    Gauge& g = MakeGauge();
    g.value = 1.0f;
    Tween::To(&g, g.value, 1.0f + Change, Duration)
        .SetEase(c.ease)
        .SetLoops(-1, c.loop)
        .SetUpdate(c.unscaled)
        .SetDelay(c.delay);
    gauges.push_back(&g);
  }
  Frames(Frames60);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const float elapsed = Frames60 / 60.0f * (c.unscaled ? 1.0f : 0.5f) - c.delay;
    const int loop = static_cast<int>(elapsed / Duration);
    float u = (elapsed - static_cast<float>(loop) * Duration) / Duration;
    if (c.loop == LoopType::Yoyo && loop % 2 == 1) u = 1.0f - u;
    float e = Evaluate(c.ease, u);
    if (c.loop == LoopType::Incremental) e += static_cast<float>(loop);
    EXPECT_NEAR(gauges[i]->value, 1.0f + Change * e, 2e-3f)
        << "tween " << i << ": ease " << static_cast<int>(c.ease) << ", loop type " << static_cast<int>(c.loop)
        << (c.unscaled ? ", unscaled" : ", scaled") << ", delay " << c.delay;
  }
}

TEST_F(TweenFixture, ARestartedTweenWaitsOutItsDelayAgainWithOrWithoutCallbacks) {
  // A tween with a callback takes the general way through the frame; one without takes the short one. Both
  // must wait out the delay again after a restart that includes it, and move at once after one that skips it.
  for (const bool includeDelay : {true, false}) {
    SCOPED_TRACE(includeDelay ? "delay included" : "delay skipped");
    Gauge& plain = MakeGauge("plain");
    Gauge& watched = MakeGauge("watched");
    int updates = 0;
    Tween a = Tween::To(&plain, plain.value, 4.0f, 1.0f).SetDelay(0.25f).SetLoops(-1, LoopType::Yoyo);
    Tween b = Tween::To(&watched, watched.value, 4.0f, 1.0f).SetDelay(0.25f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] {
      ++updates;
    });
    Frames(15 + 80); // the delay, then 80 frames of movement, past the first turn
    EXPECT_NEAR(plain.value, watched.value, 1e-5f);
    EXPECT_GT(plain.value, 0.0f);
    a.Restart(includeDelay);
    b.Restart(includeDelay);
    EXPECT_EQ(plain.value, 0.0f);
    EXPECT_EQ(watched.value, 0.0f);
    const int before = updates;
    for (int frame = 1; frame <= 40; ++frame) {
      Frames(1);
      if (includeDelay && frame <= 15) // the delay ends on frame 15, where the tween starts from 0
        EXPECT_NEAR(plain.value, 0.0f, 1e-4f) << "frame " << frame;
      else
        EXPECT_GT(plain.value, 1e-3f) << "frame " << frame;
      EXPECT_NEAR(plain.value, watched.value, 1e-5f) << "frame " << frame;
    }
    EXPECT_EQ(updates - before, includeDelay ? 40 - 14 : 40);
    a.Kill();
    b.Kill();
  }
}

TEST_F(TweenFixture, ACallbackThatMakesManyObjectsLeavesLaterTargetsCheckedRightly) {
  struct Dot final : Object {
    float value = 0;
  };
  auto kept = std::make_unique<Dot>();
  auto late = std::make_unique<Dot>();
  std::vector<std::unique_ptr<Dot>> crowd;
  // The call runs in the first block; it makes enough objects to move the object table, then destroys one
  // target of the next block, whose tweens are looked up afterwards.
  Tween::DelayedCall(0.25f, [&] {
    for (int i = 0; i < 5000; ++i)
      crowd.push_back(std::make_unique<Dot>());
    late.reset();
  });
  std::vector<float> fillers(1100);
  for (float& f : fillers)
    Tween::To(nullptr, f, 1.0f, 1.0f);
  Tween keptTween = Tween::To(kept.get(), kept->value, 1.0f, 1.0f);
  Tween lateTween = Tween::To(late.get(), late->value, 1.0f, 1.0f);
  Frames(14);
  const float before = kept->value;
  Frames(1);
  ASSERT_EQ(late, nullptr);
  EXPECT_FALSE(lateTween.IsActive());
  EXPECT_TRUE(keptTween.IsActive());
  EXPECT_GT(kept->value, before);
  Frames(5);
  EXPECT_TRUE(keptTween.IsActive());
  crowd.clear();
  Frames(1);
  EXPECT_TRUE(keptTween.IsActive());
  kept.reset();
  Frames(1);
  EXPECT_FALSE(keptTween.IsActive());
}

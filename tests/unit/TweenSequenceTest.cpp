/*
 * Plays tween sequences frame by frame in a headless scene and checks both the animated values and
 * the frames on which callbacks fire. The fixture's driver advances time in steps of a sixtieth of
 * a second, so 60 frames are one second of timeline. Tweens write into the fields of a Values
 * component or a transform's scale, while callbacks made by Mark append to a shared log. Expected
 * values follow from the frame count, so each test depends on how many frames ran before a check.
 */
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Tweening;

namespace {

// "what@frame", built without operator+ (which trips a false warning in GCC 12 at -O3).
std::string At(const std::string& what, std::int64_t frame) {
  std::string s = what;
  s += '@';
  s += std::to_string(frame);
  return s;
}

class Values final : public Component {
public:
  float a = 0, b = 0, c = 0, d = 0;
};

// GoogleTest builds a new fixture for each test, so the frame count, the fields and the log start
// afresh.
struct TweenSequenceFixture : ::testing::Test {
  Testing::HeadlessDriver driver;
  Values* v = nullptr;
  std::vector<std::string> log;
  void SetUp() override {
    driver.RegisterScene("T", [](Scene&) {});
    // The scene must be loaded before the component is created, since the object is made in the
    // driver's current scene.
    ASSERT_TRUE(driver.LoadScene("T"));
    v = &driver.scene().CreateObject("values").AddComponent<Values>();
  }
  void Frames(int n) { driver.Frames(n); }
  // A callback that notes what happened and on which frame.
  std::function<void()> Mark(const std::string& what) {
    // The text is captured by value because the callback runs long after the argument is gone. The
    // frame number is read when it fires, not when it is made.
    return [this, what] { log.push_back(At(what, driver.app().time().frameCount())); };
  }
  // Linear easing lets a field's value be read directly as the fraction of its duration that has
  // passed.
  Tween Linear(float& field, float end, float duration) {
    return Tween::To(v, field, end, duration).SetEase(Ease::Linear);
  }
};

} // namespace

TEST_F(TweenSequenceFixture, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
  Sequence s = Sequence::Create();
  // Join starts b with a at 0, Append puts c at 1.0 s after a, and Insert places d at 0.25 s
  // without moving what follows. The interval runs from 2.0 to 2.5 s, where the callback sits.
  s.Append(Linear(v->a, 1, 1.0f).OnStart(Mark("a start")).OnComplete(Mark("a end")))
      .Join(Linear(v->b, 1, 0.5f).OnStart(Mark("b start")).OnComplete(Mark("b end")))
      .Append(Linear(v->c, 1, 1.0f).OnStart(Mark("c start")).OnComplete(Mark("c end")))
      .Insert(0.25f, Linear(v->d, 1, 0.25f).OnStart(Mark("d start")).OnComplete(Mark("d end")))
      .AppendInterval(0.5f)
      .AppendCallback(Mark("callback"))
      .OnComplete(Mark("sequence end"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  // 90 frames are 1.5 s, halfway through c. The 70 that follow run past the end at frame 150.
  Frames(90);
  EXPECT_FLOAT_EQ(v->a, 1);
  EXPECT_NEAR(v->c, 0.5f, 1e-3f);
  Frames(70);
  EXPECT_EQ(log, (std::vector<std::string>{"a start@1", "b start@1", "d start@15", "b end@30", "d end@30", "a end@60",
                                           "c start@60", "c end@120", "callback@150", "sequence end@150"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceFixture, CallbacksFireOnceEachTimeTheTimelinePassesThem) {
  Sequence s = Sequence::Create();
  int loopsDone = 0;
  s.AppendInterval(1.0f)
      .InsertCallback(0, Mark("zero"))
      .InsertCallback(0.5f, Mark("half"))
      .SetLoops(2)
      .OnStepComplete([&] { ++loopsDone; });
  Frames(200);
  // The callback at 0 fires on the first frame and again on frame 60, the same frame that ends the
  // first loop. The end of the last loop does not fire it a third time.
  EXPECT_EQ(log, (std::vector<std::string>{"zero@1", "half@30", "zero@60", "half@90"}));
  EXPECT_EQ(loopsDone, 2);
}

TEST_F(TweenSequenceFixture, ARestartingLoopGoesBackToTheFirstTweensStart) {
  // A star that shrinks away, grows back, rests, and does it again.
  Transform& star = driver.scene().CreateObject("star").transform();
  Sequence s = Sequence::Create();
  s.Append(Tween::Scale(star, 0.0f, 0.1f).SetEase(Ease::Linear))
      .Append(Tween::Scale(star, 1.0f, 0.4f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .SetLoops(-1);
  // 0.05 s is half of the 0.1 s shrink.
  Frames(3);
  EXPECT_NEAR(star.localScale().x, 0.5f, 1e-3f);
  Frames(9); // 0.2 s: a quarter into growing back
  EXPECT_NEAR(star.localScale().x, 0.25f, 1e-3f);
  Frames(21); // resting
  EXPECT_FLOAT_EQ(star.localScale().x, 1.0f);
  // Frame 63 is 1.05 s, so the second loop is 0.05 s old. A scale of 0.5 shows that the shrink
  // starts from 1 again.
  Frames(30); // 0.05 s into the second loop
  EXPECT_NEAR(star.localScale().x, 0.5f, 1e-3f);
  EXPECT_TRUE(s.IsPlaying());
  // A loop count of -1 has no end, so the sequence is stopped by hand.
  s.Kill();
}

TEST_F(TweenSequenceFixture, AYoyoPlaysTheTimelineBackwards) {
  Sequence s = Sequence::Create();
  s.Append(Linear(v->a, 1, 0.5f)).Append(Linear(v->b, 1, 0.5f)).SetLoops(2, LoopType::Yoyo).OnComplete(Mark("done"));
  // The timeline lasts 1 s and then runs back. Frame 75 is 1.25 s, which is position 0.75 with b
  // half done; frame 105 is position 0.25, with b back at 0 and a half undone.
  const struct {
    int frames; // cumulative
    float a, b;
  } checks[] = {{15, 0.5f, 0}, {45, 1, 0.5f}, {75, 1, 0.5f}, {105, 0.5f, 0}, {120, 0, 0}};
  int at = 0;
  for (const auto& c : checks) {
    Frames(c.frames - at);
    at = c.frames;
    SCOPED_TRACE(c.frames);
    EXPECT_NEAR(v->a, c.a, 1e-3f);
    EXPECT_NEAR(v->b, c.b, 1e-3f);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"done@120"}));
}

TEST_F(TweenSequenceFixture, AnEaseOnTheSequenceShapesItsWholeTimeline) {
  Sequence s = Sequence::Create();
  s.Append(Linear(v->a, 1, 2.0f)).SetEase(Ease::OutExpo);
  Frames(60);
  // After 1 s of 2 the sequence's ease turns 0.5 into 0.96875, and the linear tween inside passes
  // that on unchanged.
  EXPECT_NEAR(v->a, Evaluate(Ease::OutExpo, 0.5f), 1e-3f);
}

TEST_F(TweenSequenceFixture, KillStopsEverythingAndCompleteFinishesEverything) {
  // Both passes share one fixture, so the log and the fields are reset by hand each time.
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "kill");
    log.clear();
    v->a = v->b = 0;
    Sequence s = Sequence::Create();
    Tween first = Linear(v->a, 1, 1.0f);
    Tween second = Linear(v->b, 1, 1.0f);
    s.Append(first)
        .InsertCallback(0.5f, Mark("half"))
        .Append(second)
        .AppendCallback(Mark("end"))
        .OnComplete(Mark("done"));
    // 15 frames are 0.25 s, before the callback at 0.5 s, so none has fired yet.
    Frames(15);
    const std::int64_t now = driver.app().time().frameCount();
    if (complete)
      s.Complete();
    else
      s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive()) << "a sequence takes its tweens with it";
    EXPECT_FALSE(second.IsActive());
    if (complete) {
      EXPECT_FLOAT_EQ(v->a, 1);
      EXPECT_FLOAT_EQ(v->b, 1);
      // Complete fires the callbacks still ahead at once, in timeline order and on the current
      // frame. Kill leaves a at the quarter it had reached and fires nothing.
      EXPECT_EQ(log, (std::vector<std::string>{At("half", now), At("end", now), At("done", now)}));
    } else {
      EXPECT_NEAR(v->a, 0.25f, 1e-3f);
      EXPECT_EQ(v->b, 0);
      EXPECT_TRUE(log.empty());
    }
    // The timeline had 1.75 s, or 105 frames, left; 150 are enough to expose a callback that still
    // fires late.
    Frames(150);
    EXPECT_EQ(log.size(), complete ? 3u : 0u);
  }
}

TEST_F(TweenSequenceFixture, SequencesNestAndRefuseChangesOnceStarted) {
  Sequence inner = Sequence::Create();
  inner.Append(Linear(v->a, 1, 0.5f)).AppendCallback(Mark("inner end"));
  Sequence outer = Sequence::Create();
  outer.Append(Linear(v->b, 1, 0.5f)).Append(inner).OnComplete(Mark("outer end"));
  // The inner sequence counts as one 0.5 s piece after b, so it runs from 0.5 to 1.0 s.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  // A single frame is enough to start the sequence and lock its timeline.
  Frames(1);
  Tween late = Linear(v->c, 1, 0.5f);
  outer.Append(late).AppendInterval(3); // refused: the sequence has started
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  Frames(15);
  EXPECT_NEAR(v->a, 0, 1e-6f);
  // The late tween was made after frame 1, so 15 frames bring it to 0.25 s of 0.5 s.
  EXPECT_NEAR(v->c, 0.5f, 1e-3f) << "the refused tween plays on its own";
  Sequence other = Sequence::Create();
  other.Append(late); // refused too: it has started
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  // 1 + 15 + 44 makes 60 frames, the end of both sequences. The inner one reports first.
  Frames(44);
  EXPECT_EQ(log, (std::vector<std::string>{"inner end@60", "outer end@60"}));
  EXPECT_FLOAT_EQ(v->a, 1);
}

TEST_F(TweenSequenceFixture, AKeptPausedSequenceReplaysFromItsStart) {
  // An opening animation built once and replayed every time a popup shows.
  Transform& card = driver.scene().CreateObject("card").transform();
  Sequence open = Sequence::Create();
  // From() makes 0 the starting value and the card's present scale the end. Turning auto-kill off
  // keeps the sequence alive after it completes, which Restart needs.
  open.Append(Tween::Scale(card, 0.0f, 0.5f).SetEase(Ease::Linear).From()).SetAutoKill(false);
  open.Pause();
  EXPECT_FLOAT_EQ(card.localScale().x, 0.0f) << "the from-value shows at once";
  Frames(30);
  EXPECT_FLOAT_EQ(card.localScale().x, 0.0f);
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    // Restart both rewinds and resumes: the scale is 0 again before any frame runs, first from the
    // paused state and then from the completed one.
    open.Restart();
    EXPECT_FLOAT_EQ(card.localScale().x, 0.0f);
    Frames(15);
    EXPECT_NEAR(card.localScale().x, 0.5f, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(card.localScale().x, 1.0f);
    EXPECT_TRUE(open.IsComplete());
    EXPECT_TRUE(open.IsActive());
  }
  open.Kill();
  // A kept sequence stays registered until it is killed; after that the manager must hold no
  // tween, the nested one included.
  EXPECT_EQ(driver.app().tweens().activeCount(), 0u);
}

/*
 * Runs state machines written as inline JSON on objects in an otherwise empty headless scene, then
 * compares the state, animated values, events and log lines with figures worked out by hand. A
 * test builds its animator through the fixture, sets parameters, and lets time pass in one of two
 * ways: Step moves that one animator by an exact number of seconds, while the driver's Frames and
 * Seconds run the whole frame loop. Parameter changes show their effect only once time has
 * advanced. Tests that count log lines create the capture first, because it sees only what is
 * logged while it lives.
 */
#include "AnimTestSupport.h"

#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Image.h"

using namespace AnimTest;

namespace {

// Idle (looping, x = 0) -> Swing (0.5 s, x from 0 to 10) on the trigger "Shoot"; back to Idle at the end.
const char* SwingMachine = R"({
  "parameters": [{"name": "Shoot", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"loop": true, "length": 1, "curves": [{"property": "position.x", "keys": [[0, 0]]}]},
     "transitions": [{"to": "Swing", "conditions": [{"parameter": "Shoot", "mode": "If"}]}]},
    {"name": "Swing", "clip": {"length": 0.5, "curves": [{"property": "position.x", "keys": [[0, 0], [0.5, 10]]}]},
     "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}
  ]
})";

// Keeps the names in the order they arrive and tells the animator, through the return value,
// whether the event was taken. "Ignored" is refused, so an event can reach a component and still
// count as unheard.
struct Receiver final : Component, IAnimationEventReceiver {
  std::vector<std::string> heard;
  bool OnAnimationEvent(const AnimationEvent& e) override {
    heard.push_back(e.functionName);
    return e.functionName != "Ignored";
  }
};

} // namespace

TEST_F(AnimFixture, TriggerStartsOneTransitionAndIsConsumed) {
  Animator& a = Animated(SwingMachine);
  driver.Frames(2);
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
  a.SetTrigger("Shoot");
  a.SetTrigger("Shoot"); // twice before it is used: still one swing
  driver.Frames(1);
  EXPECT_EQ(a.GetCurrentStateName(), "Swing");
  EXPECT_FALSE(a.GetBool("Shoot")) << "spent by the transition";
  // Swing lasts 0.5 s and its exit time is 1, the end of the clip, so 0.6 s covers the swing and
  // the return.
  driver.Seconds(0.6);
  EXPECT_EQ(a.GetCurrentStateName(), "Idle") << "back after its exit time";
  driver.Seconds(1);
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");

  // Transitions are decided when the animator advances, not inside SetTrigger, so a reset before
  // the next frame withdraws the request.
  a.SetTrigger("Shoot");
  a.ResetTrigger("Shoot");
  driver.Frames(1);
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
}

TEST_F(AnimFixture, ExitTimeWaitsForTheClipToReachIt) {
  Animator& a = Animated(SwingMachine);
  // Play enters the state without its trigger, so the times below count from the start of the
  // swing.
  a.Play("Swing");
  // 0.45 s of a 0.5 s clip is normalized time 0.9, short of the exit time, and x is 0.9 of the way
  // from 0 to 10, which is 9.
  a.Step(0.45f);
  EXPECT_EQ(a.GetCurrentStateName(), "Swing");
  EXPECT_NEAR(a.normalizedTime(), 0.9f, 1e-5);
  EXPECT_NEAR(a.transform().localPosition().x, 9, 1e-4);
  // 0.45 + 0.1 = 0.55 s passes the end of the clip. The same step must also apply Idle's curve, or
  // x would be left near 10.
  a.Step(0.1f);
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
  EXPECT_EQ(a.transform().localPosition().x, 0);
}

TEST_F(AnimFixture, ConditionsCompareParametersByTheirMode) {
  struct Case {
    const char* type;
    const char* mode;
    float threshold;
    const char* set; // which setter to use
    float value;
    bool moves;
  };
  // Greater and Less are strict, so the rows that sit exactly on the threshold (0.5 against 0.5, 3
  // against 3) must stay in A.
  const Case cases[] = {
      {"float", "Greater", 0.5f, "float", 0.6f, true},
      {"float", "Greater", 0.5f, "float", 0.5f, false},
      {"float", "Less", 0.5f, "float", 0.4f, true},
      {"float", "Less", 0.5f, "float", 0.5f, false},
      {"int", "Equals", 3, "int", 3, true},
      {"int", "Equals", 3, "int", 4, false},
      {"int", "NotEqual", 3, "int", 4, true},
      {"int", "Greater", 3, "int", 3, false},
      {"bool", "If", 0, "bool", 1, true},
      {"bool", "If", 0, "bool", 0, false},
      {"bool", "IfNot", 0, "bool", 0, true},
      {"bool", "IfNot", 0, "bool", 1, false},
  };
  for (const Case& c : cases) {
    // The default of 99 differs from every value set below, so the setter has to work: a "Less
    // 0.5" row left at 99 would never move.
    std::string json =
        std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
        R"(", "default": 99}], "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "P", "mode": ")" +
        c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + R"(}]}]}, {"name": "B"}]})";
    Animator& a = Animated(json, std::string("cond-") + c.type + c.mode);
    if (std::string(c.set) == "float") a.SetFloat("P", c.value);
    if (std::string(c.set) == "int") a.SetInteger("P", static_cast<int>(c.value));
    if (std::string(c.set) == "bool") a.SetBool("P", c.value != 0);
    // The transition has no exit time and A has no clip to wait for, so one short step lets the
    // condition alone decide.
    a.Step(0.01f);
    EXPECT_EQ(a.GetCurrentStateName(), c.moves ? "B" : "A") << c.type << " " << c.mode << " " << c.value;
  }
}

TEST_F(AnimFixture, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
  Animator& a = Animated(R"({
    "parameters": [{"name": "Hit", "type": "bool"}],
    "states": [{"name": "A"}, {"name": "Stunned", "clip": {"length": 1, "events": [{"time": 0, "function": "Ouch"}]}}],
    "anyState": [{"to": "Stunned", "conditions": [{"parameter": "Hit", "mode": "If"}]}]
  })");
  int ouch = 0;
  // The event sits at time 0 of a clip that is not marked as looping, so the counter equals the
  // number of times Stunned was entered.
  a.onEvent("Ouch").Subscribe([&](const AnimationEvent&) { ++ouch; });
  a.SetBool("Hit", true);
  driver.Frames(1);
  EXPECT_EQ(a.GetCurrentStateName(), "Stunned");
  driver.Frames(20); // the condition still holds, but the state is not re-entered every frame
  EXPECT_EQ(ouch, 1);
  // Re-entering on each frame would also hold the time near 0. Passing 0.3 of a 1 s clip shows it
  // kept running.
  EXPECT_GT(a.normalizedTime(), 0.3f);
}

TEST_F(AnimFixture, CrossFadeBlendsTheAnimatedValues) {
  Animator& a = Animated(R"({
    "parameters": [{"name": "Go", "type": "trigger"}],
    "states": [
      {"name": "Low", "clip": {"loop": true, "curves": [{"property": "position.x", "keys": [[0, 0], [1, 0]]}]},
       "transitions": [{"to": "High", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "If"}]}]},
      {"name": "High", "clip": {"loop": true, "curves": [{"property": "position.x", "keys": [[0, 10], [1, 10]]},
                                                        {"property": "position.y", "keys": [[0, 4], [1, 4]]}]}}
    ]
  })");
  // Low has no curve for y, so this -4 is what the blend towards High has to start from.
  a.transform().SetLocalPosition({0, -4, 0});
  a.Step(0.1f);
  a.SetTrigger("Go");
  a.Step(0.1f); // the transition starts
  EXPECT_TRUE(a.IsInTransition());
  // Half of the 0.5 duration gives both clips equal weight: x = (0 + 10) / 2 = 5 and y = (-4 + 4)
  // / 2 = 0. The step that started the transition used up none of its duration.
  a.Step(0.25f);
  EXPECT_NEAR(a.transform().localPosition().x, 5, 1e-4) << "halfway between both clips";
  EXPECT_NEAR(a.transform().localPosition().y, 0, 1e-4) << "from where it stood to the new clip's value";
  // 0.25 + 0.3 = 0.55 exceeds the duration, so the blend is over and High alone sets the values.
  a.Step(0.3f);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_EQ(a.GetCurrentStateName(), "High");
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 10);
}

TEST_F(AnimFixture, EventsFireOncePerLoopInClipOrder) {
  // B is listed before A although its time is later, so the expected order can come only from the
  // event times.
  Animator& a = Animated(R"({
    "states": [{"name": "Loop", "clip": {"loop": true, "length": 1,
      "events": [{"time": 0.75, "function": "B"}, {"time": 0.255, "function": "A"}]}}]
  })");
  std::string order;
  a.onAnyEvent.Subscribe([&](const AnimationEvent& e) { order += e.functionName; });
  driver.Seconds(3);
  EXPECT_EQ(order, "ABABAB");
  order.clear();
  // Starting near a loop boundary, 2.6 s passes A at 0.255, B at 0.75, A at 1.255, B at 1.75 and A
  // at 2.255. The next B, at 2.75, is out of reach.
  a.Step(2.6f); // one long step passes several loops: nothing lost, nothing doubled, still in order
  EXPECT_EQ(order, "ABABA");
}

TEST_F(AnimFixture, EventsReachReceiversAndNamedHandlersAndUnheardOnesAreLoggedOnce) {
  LogCapture log;
  Animator& a = Animated(R"({
    "states": [{"name": "S", "clip": {"loop": true, "length": 1, "events": [
      {"time": 0.1, "function": "Shoot", "float": 2.5}, {"time": 0.2, "function": "Ignored"}]}}]
  })");
  Receiver& r = a.gameObject().AddComponent<Receiver>();
  float param = 0;
  a.onEvent("Shoot").Subscribe([&](const AnimationEvent& e) { param = e.floatParameter; });
  driver.Seconds(2.25); // three passes over both events
  // The receiver gets Shoot as well, so a named handler does not take the event away from
  // components.
  EXPECT_EQ(r.heard, (std::vector<std::string>{"Shoot", "Ignored", "Shoot", "Ignored", "Shoot", "Ignored"}));
  EXPECT_FLOAT_EQ(param, 2.5f);
  // Ignored was refused on all three passes and has no named handler, yet it gives one line. Shoot
  // was taken, so it gives none.
  EXPECT_EQ(log.Count("animation event 'Ignored'"), 1);
  EXPECT_EQ(log.Count("animation event 'Shoot'"), 0);
}

TEST_F(AnimFixture, SpeedParameterScalesPlaybackAndZeroFreezes) {
  Animator& a = Animated(R"({
    "parameters": [{"name": "ShotArrowSpeed", "type": "float", "default": 1}],
    "states": [{"name": "Swing", "speed": 0.5, "speedParameter": "ShotArrowSpeed",
                "clip": {"loop": true, "length": 2, "curves": [{"property": "rotation.z", "keys": [[0, 0], [2, 60]]}]}}]
  })");
  a.SetFloat("ShotArrowSpeed", 4);
  a.Step(0.25f); // 0.25 s x 0.5 x 4 = 0.5 s into a 2 s clip
  EXPECT_NEAR(a.normalizedTime(), 0.25f, 1e-5);
  EXPECT_NEAR(a.transform().localRotationZ(), 15, 1e-4);
  // At zero the clip stands still but keeps its pose: the full second below leaves the angle at
  // 15, a quarter of 60.
  a.SetFloat("ShotArrowSpeed", 0);
  a.Step(1);
  EXPECT_NEAR(a.transform().localRotationZ(), 15, 1e-4);
  a.speed = 2; // the animator's own speed multiplies too
  a.SetFloat("ShotArrowSpeed", 1);
  // 0.25 s x 0.5 x 1 x 2 adds 0.25 s to the 0.5 s already played, and 0.75 of 2 s is 0.375.
  a.Step(0.25f);
  EXPECT_NEAR(a.normalizedTime(), 0.375f, 1e-5);
}

TEST_F(AnimFixture, UnknownNamesAreLoggedOnceAndIgnored) {
  LogCapture log;
  // The machine is held in a variable because two animators must share it: the once-only rule has
  // to hold across both.
  auto machine = Machine(SwingMachine, "unknown-names");
  Animator& a = Object("First").AddComponent<Animator>(machine);
  for (int i = 0; i < 3; ++i) {
    a.SetTrigger("Jump");
    a.SetFloat("Shoot", 1); // a trigger, not a float
    a.Play("Nowhere");
  }
  EXPECT_EQ(a.GetFloat("Missing"), 0);
  driver.Frames(2);
  // Had SetFloat on the trigger counted as firing it, the state would now be Swing. The failed
  // Play leaves the state alone too.
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
  EXPECT_EQ(log.Count("unknown parameter 'Jump'"), 1);
  EXPECT_EQ(log.Count("SetFloat on 'Shoot'"), 1);
  EXPECT_EQ(log.Count("unknown state 'Nowhere'"), 1);
  // Another animator on the same machine does not repeat the complaint.
  Object("Twin").AddComponent<Animator>(machine).SetTrigger("Jump");
  EXPECT_EQ(log.Count("unknown parameter 'Jump'"), 1);
}

TEST_F(AnimFixture, DrivesChildColoursSpritesAndActiveFlags) {
  LogCapture log;
  GameObject& root = Object("Panel");
  GameObject& icon = Object("Icon", &root);
  GameObject& spark = Object("Spark", &root);
  UI::Image& image = icon.AddComponent<UI::Image>();
  // Paths name children of the object that carries the animator. The last two curves cannot be
  // bound, as there is no child Gone and Spark has nothing with an alpha; each is logged while the
  // other curves go on working.
  auto machine = Machine(R"({"states": [{"name": "Blink", "clip": {"length": 1, "curves": [
    {"path": "Icon", "property": "color", "keys": [[0, "#ffffffff"], [1, "#ff000000"]]},
    {"path": "Icon", "property": "fillAmount", "keys": [[0, 0], [1, 1]]},
    {"path": "Icon", "property": "sprite", "keys": [[0, "/nonexistent/a.png"], [0.5, "/nonexistent/b.png"]]},
    {"path": "Spark", "property": "active", "keys": [[0, false], [0.5, true]]},
    {"path": "Gone", "property": "position.x", "keys": [[0, 1]]},
    {"path": "Spark", "property": "alpha", "keys": [[0, 1]]}
  ]}}]})",
                         "blink");
  Animator& a = root.AddComponent<Animator>(machine);
  // A quarter of the way, green and alpha have both gone from 1 to 0.75, which fixes the digit
  // order as red, green, blue, alpha. The active flag holds its first key until 0.5 s.
  a.Step(0.25f);
  EXPECT_NEAR(image.color().g, 0.75f, 1e-4);
  EXPECT_NEAR(image.color().a, 0.75f, 1e-4);
  EXPECT_NEAR(image.fillAmount(), 0.25f, 1e-4);
  EXPECT_FALSE(spark.activeSelf());
  // 0.75 s is past the keys at 0.5, where the flag and the sprite switch over in one go instead of
  // blending.
  a.Step(0.5f);
  EXPECT_TRUE(spark.activeSelf());
  EXPECT_TRUE(image.sprite().texture->isPlaceholder()) << "missing art shows the placeholder";
  EXPECT_EQ(log.Count("no object 'Gone'"), 1);
  EXPECT_EQ(log.Count("nothing that takes color.a"), 1);
}

/*
 * Tests animation data from the bottom up: curve values, clips parsed from JSON, controllers with
 * faulty JSON, and two shipped controllers. The first three tests need no scene. The rest attach
 * an Animator to an object, advance the fixture's driver and look at the state name, the rotation
 * or the events heard. Where warnings matter, a LogCapture is created before parsing starts,
 * because it sees just what is logged during its life.
 */
#include "AnimTestSupport.h"

using namespace AnimTest;

namespace {

// outTangent leaves the first key and inTangent enters the second; the outer tangents are fixed at
// 0.
struct CurveCase {
  const char* name;
  Interpolation mode;
  float inTangent, outTangent;
  float at;
  float expected;
};

} // namespace

TEST(AnimCurve, EachInterpolationShapesTheSegment) {
  // Keys (0, 0) and (2, 10): the first key's mode shapes the segment.
  const CurveCase cases[] = {
      {"linear halfway", Interpolation::Linear, 0, 0, 1, 5},
      {"constant holds the first value", Interpolation::Constant, 0, 0, 1.9f, 0},
      {"smooth eases in", Interpolation::Smooth, 0, 0, 0.5f, 10 * 0.15625f},
      {"smooth is symmetric at the middle", Interpolation::Smooth, 0, 0, 1, 5},
      {"tangents matching the slope make a line", Interpolation::Tangents, 5, 5, 0.5f, 2.5f},
      {"flat tangents ease like smooth", Interpolation::Tangents, 0, 0, 0.5f, 10 * 0.15625f},
      {"before the first key", Interpolation::Linear, 0, 0, -1, 0},
      {"after the last key", Interpolation::Linear, 0, 0, 5, 10},
  };
  for (const CurveCase& c : cases) {
    AnimationCurve curve({{0, 0, 0, c.outTangent, c.mode}, {2, 10, c.inTangent, 0, Interpolation::Linear}});
    EXPECT_NEAR(curve.Evaluate(c.at), c.expected, 1e-4) << c.name;
  }
}

TEST(AnimCurve, AutoTangentsFlattenAtPeaks) {
  AnimationCurve curve(
      {{0, 0, 0, 0, Interpolation::Auto}, {1, 60, 0, 0, Interpolation::Auto}, {2, 0, 0, 0, Interpolation::Auto}});
  // The peak's neighbours are both 0, so the slope across them is 0. Any other tangent there would
  // carry the curve above 60, which the loop checks along with dips below 0; the 1e-3 leaves room
  // for rounding.
  EXPECT_FLOAT_EQ(curve.keys()[1].outTangent, 0);
  for (float t = 0; t <= 2; t += 0.05f) {
    EXPECT_LE(curve.Evaluate(t), 60 + 1e-3f) << t;
    EXPECT_GE(curve.Evaluate(t), -1e-3f) << t;
  }
}

TEST(AnimClip, ReadsTracksEventsAndLengthFromJson) {
  LogCapture log;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
    "loop": true,
    "curves": [
      {"path": "Hand", "property": "color", "keys": [[0, "#ff000080"], [1, "#00ff00"]]},
      {"path": "", "property": "scale", "keys": [[0, 1], [0.5, 2]]},
      {"path": "", "property": "alpha", "keys": [{"time": 0, "value": 1, "out": -2}, {"time": 0.5, "value": 0}]},
      {"path": "Icon", "property": "sprite", "keys": [[0.2, "art/b"], [0, "art/a"]]},
      {"path": "Spark", "property": "active", "keys": [[0, false], [0.3, true]]},
      {"path": "", "property": "wobble", "keys": [[0, 1]]},
      {"path": "", "property": "position.x", "keys": "not a list"}
    ],
    "events": [{"time": 0.9, "function": "Late"}, {"time": 0.1, "function": "Early", "string": "s", "int": 3},
               {"time": 0.5}]
  })"),
                                      "sample");
  EXPECT_TRUE(clip->loop);
  // The colour key at 1 is the latest time; the last event is at 0.9.
  EXPECT_FLOAT_EQ(clip->length, 1) << "the last key or event when no length is given";
  // A colour splits into four tracks, a scale into two, and alpha is one. The unknown property and
  // the keys that aren't a list add none. Indices 0 to 3 are therefore the colour, 4 and 5 the
  // scale, and 6 alpha.
  ASSERT_EQ(clip->floatTracks.size(), 4u + 2u + 1u);
  EXPECT_EQ(clip->floatTracks[3].property, Property::ColorA);
  // The last two hex digits, 80, are 128 of 255.
  EXPECT_NEAR(clip->floatTracks[3].curve.Evaluate(0), 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(clip->floatTracks[5].property, Property::ScaleY);
  // A key with an "out" value switches to tangent mode without naming it.
  EXPECT_EQ(clip->floatTracks[6].curve.keys()[0].mode, Interpolation::Tangents);
  ASSERT_EQ(clip->steppedTracks.size(), 2u);
  // The file lists 0.2 before 0. Unsorted, a lookup at 0.1 could not find "art/a" as the key in
  // force.
  EXPECT_EQ(*clip->steppedTracks[0].ValueAt(0.1f), "art/a") << "keys are sorted by time";
  EXPECT_EQ(*clip->steppedTracks[0].ValueAt(0.25f), "art/b");
  // Stepped values are held as text, so true reads back as "1".
  EXPECT_EQ(*clip->steppedTracks[1].ValueAt(0.4f), "1");
  // The event without a function is dropped and logged, and the other two are ordered by time
  // although "Late" is written first.
  ASSERT_EQ(clip->events.size(), 2u);
  EXPECT_EQ(clip->events[0].function, "Early");
  EXPECT_EQ(clip->events[0].intParameter, 3);
  EXPECT_EQ(log.Count("unknown property 'wobble'"), 1);
  EXPECT_EQ(log.Count("names no function"), 1);
}

TEST_F(AnimFixture, MalformedMachinesAreLoggedAndStillRun) {
  LogCapture log;
  Animator& a = Animated(R"({
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Odd", "type": "vector"}],
    "defaultState": "Nowhere",
    "states": [
      {"name": "A", "clip": "anim/missing.clip", "transitions": [
        {"to": "Ghost", "conditions": [{"parameter": "Go"}]},
        {"to": "A"},
        {"to": "B", "conditions": [{"parameter": "Unknown", "mode": "If"}]},
        {"to": "B", "conditions": [{"parameter": "Go", "mode": "Sometimes"}]}
      ]},
      {"name": "B", "clip": 42}
    ]
  })");
  // All four transitions are dropped, for an unknown target, no condition or exit time, an unknown
  // parameter and an unknown mode. Had the last one been kept, A could have been left for B.
  EXPECT_EQ(a.controller()->states[0].transitions.size(), 0u);
  EXPECT_EQ(log.Count("unknown state 'Ghost'"), 1);
  EXPECT_EQ(log.Count("neither conditions nor exit time"), 1);
  EXPECT_EQ(log.Count("unknown type 'vector'"), 1);
  EXPECT_EQ(log.Count("clip 'anim/missing.clip' is missing"), 1);
  EXPECT_EQ(log.Count("default state 'Nowhere'"), 1);
  driver.Frames(10);
  // The unknown default state falls back to the first one, A, which runs even though its clip
  // couldn't be loaded.
  EXPECT_EQ(a.GetCurrentStateName(), "A");

  // A list in place of an object yields a controller without states: the animator still ticks,
  // with an empty state name and time 0.
  Animator& empty = Object("Empty").AddComponent<Animator>(
      AnimatorController::FromJson(nlohmann::json::parse("[1, 2]"), "list", store));
  driver.Frames(2);
  EXPECT_EQ(empty.GetCurrentStateName(), "");
  EXPECT_EQ(empty.normalizedTime(), 0);
}

TEST_F(AnimFixture, ShippedArrowMachineSwingsWithinItsRangeAtTheSpeedParameter) {
  auto machine = AnimatorController::Load("anim/arrow.controller");
  ASSERT_FALSE(machine->states.empty());
  GameObject& arrow = Object("ShotArrow");
  Animator& a = arrow.AddComponent<Animator>(machine);
  // Both start far outside the range, so the first frame's angle replaces them.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 120; ++i) {
    driver.Frames(1);
    float z = arrow.transform().localRotationZ();
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 60.0f);
  // The bounds alone would also pass for an arrow that stands still at 0, so the spread is checked
  // too.
  EXPECT_GT(hi - lo, 50.0f) << "it really swings";
  a.SetFloat("ShotArrowSpeed", 0);
  float frozen = arrow.transform().localRotationZ();
  driver.Frames(30);
  // Compared exactly: at speed 0 the pose must not drift at all over 30 frames.
  EXPECT_EQ(arrow.transform().localRotationZ(), frozen);
}

TEST_F(AnimFixture, ShippedGolferMachineStrikesOncePerSwing) {
  auto machine = AnimatorController::Load("anim/golfer.controller");
  GameObject& golfer = Object("Golfer");
  Object("Body", &golfer);
  Object("Club", &golfer);
  Animator& a = golfer.AddComponent<Animator>(machine);
  std::vector<std::string> heard;
  // Subscribed before the trigger is set, so events at the very start of the swing are heard.
  a.onAnyEvent.Subscribe([&](const AnimationEvent& e) { heard.push_back(e.functionName); });
  driver.Frames(5);
  a.SetTrigger("PerfectShoot");
  driver.Seconds(3);
  // Comparing the whole list checks order and count together: a second "Shoot" would fail. The
  // names must match the data letter for letter, spelling included.
  EXPECT_EQ(heard, (std::vector<std::string>{"PreparePefectShotClub", "PreparePefectShotBall", "Woosh", "Shoot"}));
  // Three seconds are enough for the swing to end, so the putt below starts from Idle.
  EXPECT_EQ(a.GetCurrentStateName(), "Idle");
  // Without this the putt's single "Shoot" would be appended to the four events of the first
  // swing.
  heard.clear();
  a.SetTrigger("PuttShoot");
  driver.Seconds(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Shoot"}));
}

// The --input script: what each line means, which lines are refused (with their number), and how a played
// script reaches the game's input.
#include "app/InputScript.h"
#include "app/ShellHooks.h"
#include "engine/platform/Clock.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

namespace {

using Kind = Quillo::ScriptAction::Kind;

// Actions are sorted by time, and equal times keep their order in the text: the key press at 2 is
// written first but comes fourth, after both actions at 1.
TEST(InputScript, EveryActionIsReadInTimeOrder) {
  const auto r = Quillo::ParseInputScript("# a comment\n"
                                          "2 key tab\n"
                                          "0.5 tap 10 20\r\n"
                                          "\n"
                                          "1 tap GDPRPopupAccepted\n"
                                          "1 drag 1 2 3 4 0.25\n"
                                          "3 pause\n3 resume\n4 utc +86400\n5 dump /tmp/x.json\n");
  ASSERT_EQ(r.errorLine, 0) << r.error;
  ASSERT_EQ(r.actions.size(), 8u);
  EXPECT_EQ(r.actions[0].kind, Kind::TapAt);
  EXPECT_FLOAT_EQ(r.actions[0].from.y, 20.0f);
  EXPECT_EQ(r.actions[1].kind, Kind::TapName);
  EXPECT_EQ(r.actions[1].text, "GDPRPopupAccepted");
  EXPECT_EQ(r.actions[2].kind, Kind::Drag) << "same time: file order";
  EXPECT_DOUBLE_EQ(r.actions[2].duration, 0.25);
  EXPECT_EQ(r.actions[3].kind, Kind::Key);
  EXPECT_EQ(r.actions[3].line, 2);
  EXPECT_EQ(r.actions[4].kind, Kind::Pause);
  EXPECT_EQ(r.actions[5].kind, Kind::Resume);
  EXPECT_EQ(r.actions[6].utcStep, 86400);
  EXPECT_EQ(r.actions[7].text, "/tmp/x.json");
}

TEST(InputScript, AMalformedLineIsReportedWithItsNumber) {
  struct Case {
    const char* text;
    int line;
  };
  // Times must be finite and not negative, a drag needs its duration, and a utc step needs an
  // explicit sign and a whole number: 60 and +1.5 are refused, +86400 is accepted.
  const Case cases[] = {
      {"tap 1 2\n", 1},
      {"0.5\n", 1},
      {"1 tap 1 2\n-1 tap 3 4\n", 2},
      {"1 tap\n", 1},
      {"1 tap 1 2 3\n", 1},
      {"1 drag 1 2 3 4\n", 1},
      {"1 drag 1 2 3 4 -1\n", 1},
      {"1 key home\n", 1},
      {"# fine\n1 pause now\n", 2},
      {"1 utc 60\n", 1},
      {"1 utc +1.5\n", 1},
      {"1 dump\n", 1},
      {"1 jump\n", 1},
      {"nan tap 1 2\n", 1},
      {"1 tap 1 inf\n", 1},
  };
  for (const Case& c : cases) {
    const auto r = Quillo::ParseInputScript(c.text);
    EXPECT_EQ(r.errorLine, c.line) << c.text;
    EXPECT_FALSE(r.error.empty()) << c.text;
    // One bad line discards the good ones before it, so a script is played whole or not at all.
    EXPECT_TRUE(r.actions.empty()) << c.text;
  }
}

TEST(InputScript, APlayedScriptTapsPausesAndStepsTheClock) {
  Quillo::ShellHooks::Reset();
  // The fake time starts at 1,000,000. The step of +3600 must leave exactly 1,003,600, so the
  // second of frames run below adds nothing to it.
  Engine::Clock::Fake(1'000'000, true);
  Engine::Testing::HeadlessDriver driver;
  Engine::Application& app = driver.app();
  driver.RegisterScene("Empty", [](Engine::Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Empty"));
  auto parsed = Quillo::ParseInputScript("0.1 tap 30 40\n0.2 pause\n0.3 resume\n0.4 utc +3600\n0.5 tap Nobody\n");
  ASSERT_EQ(parsed.errorLine, 0);
  // The application takes ownership; the reference is kept to query the player after the run.
  auto& player = static_cast<Quillo::InputScriptPlayer&>(
      app.AddSystem(std::make_unique<Quillo::InputScriptPlayer>(app, std::move(parsed.actions))));
  std::vector<bool> focus;
  app.input().onFocusChanged.Subscribe([&focus](bool f) { focus.push_back(f); });
  bool pressed = false;
  // Events are looked at in each frame rather than once after the run, so the press is caught
  // whenever it falls.
  app.onFrameEnd.Subscribe([&] {
    for (const auto& e : app.input().pointerEvents())
      if (e.kind == Engine::PointerEvent::Kind::Down && e.position == Engine::Vec2{30, 40}) pressed = true;
  });
  driver.Seconds(1);
  EXPECT_TRUE(pressed);
  // Pause reaches the game as a loss of focus and resume as its return.
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(Engine::Clock::UtcNow(), 1'003'600);
  // The scene has no object called Nobody. Such a tap is counted and the script still runs to its
  // end.
  EXPECT_EQ(player.notVisibleTaps(), 1);
  EXPECT_TRUE(player.finished());
  // The clock source is global, so it is put back for the tests that follow.
  Engine::Clock::SetSource(nullptr);
}

} // namespace

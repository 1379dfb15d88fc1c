// The touch surface the game is played on: when the press is raised, which finger releases, what the drag
// vectors read, and what stray input (second fingers, buttons, the window's edge, the background) does to it.
#include "gameplay/ShotArea.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/WindowInput.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using MobileJoyPad::InputManager;
using MobileJoyPad::ShotArea;

constexpr float W = 540, H = 960;

struct ShotAreaFixture : ::testing::Test {
  Testing::HeadlessDriver driver;
  ShotArea* area = nullptr;
  InputManager* input = nullptr;
  int presses = 0, releases = 0, moves = 0, screenMoves = 0;
  std::int64_t pressFrame = -1;
  Vec2 lastMove{0, 0}, lastScreenMove{0, 0};

  void SetUp() override {
    driver.RegisterScene("Touch", [](Scene&) {});
    Rebuild();
  }
  // A fresh scene with a surface and an input manager, and the counters at zero.
  void Rebuild() {
    presses = releases = moves = screenMoves = 0;
    pressFrame = -1;
    lastMove = lastScreenMove = {0, 0};
    MobileJoyPad::HoldToClick::IsHoldingActive = false;
    ASSERT_TRUE(driver.LoadScene("Touch"));
    GameObject& go = driver.scene().CreateObject("ShotArea");
    area = &go.AddComponent<ShotArea>();
    input = &driver.scene().CreateObject("InputManager").AddComponent<InputManager>();
    input->m_mobileInputs._shotArea = area;
    area->onPress += [this] {
      ++presses;
      pressFrame = driver.app().time().frameCount();
    };
    area->onRelease += [this] { ++releases; };
    area->onValueChange += [this](Vec2 v) {
      ++moves;
      lastMove = v;
    };
    area->onValueChangeScreen += [this](Vec2 v) {
      ++screenMoves;
      lastScreenMove = v;
    };
    driver.Frames(1);
  }
  void TearDown() override { MobileJoyPad::HoldToClick::IsHoldingActive = false; }

  // A button in the lower left quarter of the screen, on a canvas above the surface.
  void AddButton() {
    GameObject& canvas = driver.scene().CreateObject("Canvas");
    canvas.AddComponent<UI::Canvas>();
    GameObject& button = driver.scene().CreateObject("Button", &canvas.transform());
    auto& rt = UI::RectTransform::Of(button);
    rt.SetAnchors({0, 0}, {0.5f, 0.25f});
    rt.SetSizeDelta({0, 0});
    button.AddComponent<UI::Image>();
    button.AddComponent<UI::Button>();
  }
};

// One scripted gesture: pointer calls in platform pixels (origin top-left, y down), each followed by frames.
struct Step {
  enum Op { Down, Move, Up } op;
  float x, y;
  int finger = 0;
  int frames = 1;
};

struct GestureCase {
  const char* name;
  std::vector<Step> steps;
  int presses, releases, moves;
  Vec2 axis;     // pixels, y up
  Vec2 startPos; // pixels, y up
  Vec2 lastPos;
  int touches;
};

TEST_F(ShotAreaFixture, GesturesRaiseTheirEventsAndVectors) {
  const GestureCase cases[] = {
      {"tap without drag", {{Step::Down, 100, 800}, {Step::Up, 100, 800}}, 1, 1, 0, {0, 0}, {100, 160}, {100, 160}, 0},
      // Pulling the finger down 100 px aims up: the axis points from the finger back to the touch-down point.
      {"drag held", {{Step::Down, 100, 800}, {Step::Move, 100, 900}}, 1, 0, 1, {0, 100}, {100, 160}, {100, 60}, 1},
      {"drag and lift",
       {{Step::Down, 300, 500}, {Step::Move, 240, 540}, {Step::Move, 200, 600}, {Step::Up, 200, 600}},
       1,
       1,
       2,
       {0, 0},
       {300, 460},
       {200, 360},
       0},
      // A move shorter than the drag threshold is not a drag.
      {"jitter", {{Step::Down, 100, 800}, {Step::Move, 103, 802}}, 1, 0, 0, {0, 0}, {100, 160}, {100, 160}, 1},
      // The second finger neither presses again nor moves the start; its lift does not release, its drag is
      // not followed; the first finger's lift ends it.
      {"second finger",
       {{Step::Down, 100, 800, 0},
        {Step::Move, 100, 850, 0},
        {Step::Down, 400, 300, 1},
        {Step::Move, 450, 200, 1},
        {Step::Up, 450, 200, 1}},
       1,
       0,
       1,
       {0, 50},
       {100, 160},
       {100, 110},
       1},
      {"first lifts before the second",
       {{Step::Down, 100, 800, 0}, {Step::Down, 400, 300, 1}, {Step::Up, 100, 800, 0}, {Step::Up, 400, 300, 1}},
       1,
       1,
       0,
       {0, 0},
       {100, 160},
       {400, 660},
       0},
      // Released beyond the window's edge: the release still comes, and the surface is idle again.
      {"released outside",
       {{Step::Down, 100, 800}, {Step::Move, 100, 900}, {Step::Up, -40, 1100}},
       1,
       1,
       1,
       {0, 0},
       {100, 160},
       {-40, -140},
       0},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    for (const Step& s : c.steps) {
      switch (s.op) {
      case Step::Down:
        driver.PointerDown({s.x, s.y}, s.finger);
        break;
      case Step::Move:
        driver.PointerMove({s.x, s.y}, s.finger);
        break;
      case Step::Up:
        driver.PointerUp({s.x, s.y}, s.finger);
        break;
      }
      driver.Frames(s.frames);
    }
    driver.Frames(2);
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(releases, c.releases);
    EXPECT_EQ(moves, c.moves);
    EXPECT_EQ(screenMoves, c.moves);
    EXPECT_EQ(area->axis(), c.axis);
    EXPECT_EQ(area->StartPos(), c.startPos);
    EXPECT_EQ(area->LastPos(), c.lastPos);
    EXPECT_EQ(area->touches(), c.touches);
    EXPECT_FLOAT_EQ(area->axisScreen().x, c.axis.x / W);
    EXPECT_FLOAT_EQ(area->axisScreen().y, c.axis.y / H);
    EXPECT_FLOAT_EQ(area->StartPosScreen().x, c.startPos.x / W);
    EXPECT_FLOAT_EQ(area->LastPosScreen().y, c.lastPos.y / H);
    EXPECT_EQ(area->Moved(), c.axis != Vec2(0, 0));
    if (c.moves > 0) {
      EXPECT_FLOAT_EQ(lastScreenMove.x, lastMove.x / W);
      EXPECT_FLOAT_EQ(lastScreenMove.y, lastMove.y / H);
    }
  }
}

TEST_F(ShotAreaFixture, PressComesAHundredthOfASecondAfterTouchDown) {
  driver.PointerDown({100, 800});
  // Frames of 4 ms: the touch-down is seen in the first, the press is due 10 ms later, in the fourth.
  driver.app().RunFrame(0.004);
  const std::int64_t downFrame = driver.app().time().frameCount();
  driver.app().RunFrame(0.004);
  driver.app().RunFrame(0.004);
  EXPECT_EQ(presses, 0);
  driver.app().RunFrame(0.004);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(pressFrame, downFrame + 3);
}

TEST_F(ShotAreaFixture, PressOnAButtonNeverReachesTheSurface) {
  AddButton();
  driver.Frames(1);
  driver.PointerDown({100, 900}); // inside the button
  driver.Frames(1);
  driver.PointerMove({300, 400}); // dragged off it, over the play area
  driver.Frames(1);
  driver.PointerUp({300, 400});
  driver.Frames(2);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(releases, 0);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(area->touches(), 0);
  // The surface still takes the next press that misses the button.
  driver.Tap({400, 200});
  driver.Frames(1);
  EXPECT_EQ(presses, 1);
}

TEST_F(ShotAreaFixture, FingerDownWhileInTheBackgroundIsForgotten) {
  driver.PointerDown({100, 800});
  driver.Frames(2);
  driver.Pause();
  driver.Frames(1);
  driver.Resume();
  driver.Frames(1);
  EXPECT_EQ(area->touches(), 0);
  // Its late lift releases nothing; the next touch counts as the first finger and presses.
  driver.PointerUp({100, 800});
  driver.Frames(1);
  EXPECT_EQ(releases, 0);
  driver.PointerDown({200, 700}, 1);
  driver.Frames(2);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(area->touches(), 1);
}

TEST_F(ShotAreaFixture, HoldOnAnAdvertCountsTheFingerButDoesNotPress) {
  MobileJoyPad::HoldToClick::IsHoldingActive = true;
  driver.PointerDown({100, 800});
  driver.Frames(3);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(area->touches(), 1);
  driver.PointerUp({100, 800});
  driver.Frames(1);
  EXPECT_EQ(area->touches(), 0);
}

TEST_F(ShotAreaFixture, KeyTapsPressAndReleaseButNotUnderAFinger) {
  driver.Primary();
  driver.Frames(2);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  driver.PointerDown({100, 800});
  driver.Frames(2);
  driver.Primary();
  driver.Frames(2);
  EXPECT_EQ(presses, 2); // the finger's press only
  EXPECT_EQ(releases, 1);
}

TEST_F(ShotAreaFixture, GamepadAButtonTapsLikeTheKeyboard) {
  WindowInput pump(driver.app().input());
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  pump.Handle(e);
  driver.Frames(2);
  EXPECT_EQ(presses, 0);
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  pump.Handle(e);
  driver.Frames(2);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(ShotAreaFixture, InputManagerReadsZeroWhenOffAndSmoothsThePosition) {
  ASSERT_EQ(InputManager::singleton(), input);
  // A second manager gives way to the first.
  Ref<InputManager> second(&driver.scene().CreateObject("Second").AddComponent<InputManager>());
  driver.Frames(1);
  EXPECT_EQ(InputManager::singleton(), input);
  EXPECT_FALSE(second);

  driver.PointerDown({100, 800});
  driver.Frames(1);
  driver.PointerMove({100, 900});
  driver.Frames(1);
  EXPECT_TRUE(InputManager::IsMoving());
  EXPECT_EQ(InputManager::AxisRaw(), Vec2(0, 100));
  EXPECT_EQ(InputManager::Axis(), Vec2(0, 100)); // no canvas: one pixel per unit
  EXPECT_FLOAT_EQ(InputManager::AxisScreen().y, 100 / H);
  // The smoothed point moves toward the finger by a frame's share each frame while it drags.
  const Vec2 before = InputManager::LerpedPos();
  driver.Frames(1);
  const Vec2 after = InputManager::LerpedPos();
  EXPECT_NEAR(after.y, before.y + (60 - before.y) / 60.0f, 1e-4f);
  EXPECT_NEAR(after.x, before.x + (100 - before.x) / 60.0f, 1e-4f);

  InputManager::SetActive(false);
  EXPECT_FALSE(InputManager::IsMoving());
  EXPECT_EQ(InputManager::AxisScreen(), Vec2(0, 0));
  EXPECT_EQ(InputManager::StartPosRaw(), Vec2(0, 0));
  EXPECT_FALSE(area->gameObject().activeSelf());
  InputManager::SetActive(true);
  EXPECT_TRUE(area->gameObject().activeSelf());
  InputManager::SetInvertShootDirection(true);
  EXPECT_TRUE(InputManager::InvertShootDirection());
}

} // namespace

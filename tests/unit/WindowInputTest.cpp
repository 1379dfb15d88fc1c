// From SDL events to the game's input: letterboxing, mouse as finger 0, touches, keys, focus and quit.
#include "engine/platform/WindowInput.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(WindowLayout, LetterboxesToTheGamesShape) {
  const struct {
    int ow, oh;
    SDL_Rect screen;
  } cases[] = {{540, 960, {0, 0, 540, 960}},       // exact
               {1080, 1920, {0, 0, 1080, 1920}},   // high density
               {1000, 960, {230, 0, 540, 960}},    // wider: bars left and right
               {540, 1200, {0, 120, 540, 960}},    // taller: bars above and below
               {1920, 1080, {656, 0, 608, 1080}}}; // landscape monitor
  for (const auto& c : cases) {
    const WindowLayout l = WindowLayout::Letterbox(c.ow, c.oh, c.ow, c.oh, 540, 960);
    EXPECT_EQ(l.screen.x, c.screen.x) << c.ow << "x" << c.oh;
    EXPECT_EQ(l.screen.y, c.screen.y) << c.ow << "x" << c.oh;
    EXPECT_EQ(l.screen.w, c.screen.w) << c.ow << "x" << c.oh;
    EXPECT_EQ(l.screen.h, c.screen.h) << c.ow << "x" << c.oh;
  }
}

struct Pump {
  Input input;
  WindowInput window{input};
  Pump() {
    // A 500 x 480 point window drawn at twice the density: 1000 x 960 pixels, screen 540 x 960 at x 230.
    window.SetLayout(WindowLayout::Letterbox(500, 480, 1000, 960, 540, 960));
  }
  void Send(const SDL_Event& e) { window.Handle(e); }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    Send(e);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  void Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    Send(e);
  }
};

TEST(WindowInput, MouseIsFingerZeroInScreenPixels) {
  Pump p;
  p.Mouse(SDL_MOUSEMOTION, 10, 10); // hovering is not a drag
  p.Mouse(SDL_MOUSEBUTTONDOWN, 250, 240);
  p.Mouse(SDL_MOUSEMOTION, 300, 240);
  p.Mouse(SDL_MOUSEBUTTONUP, 300, 100);
  p.Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID); // a touch echoed as a mouse press is ignored
  p.input.BeginFrame();
  const auto& ev = p.input.pointerEvents();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, PointerEvent::Kind::Down);
  EXPECT_EQ(ev[0].fingerId, 0);
  EXPECT_EQ(ev[0].position, Vec2(270, 480)) << "window centre is screen centre";
  EXPECT_EQ(ev[1].kind, PointerEvent::Kind::Move);
  EXPECT_EQ(ev[1].position, Vec2(370, 480));
  EXPECT_EQ(ev[2].kind, PointerEvent::Kind::Up);
  EXPECT_EQ(ev[2].position, Vec2(370, 200));
}

TEST(WindowInput, TouchesGetSmallFingerIdsAndPixelPositions) {
  Pump p;
  p.Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
  p.Finger(SDL_FINGERDOWN, 77, 0.25f, 0.0f);
  p.Finger(SDL_FINGERMOTION, 77, 0.3f, 0.1f);
  p.Finger(SDL_FINGERUP, 9001, 0.5f, 1.0f);
  p.Finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f); // never went down: ignored
  p.Finger(SDL_FINGERDOWN, 123, 0.5f, 0.5f); // takes the freed id
  p.input.BeginFrame();
  const auto& ev = p.input.pointerEvents();
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].fingerId, 1);
  EXPECT_EQ(ev[0].position, Vec2(270, 480));
  EXPECT_EQ(ev[1].fingerId, 2);
  EXPECT_EQ(ev[1].position, Vec2(20, 0)) << "a quarter of 1000 px, less the 230 px bar";
  EXPECT_EQ(ev[2].fingerId, 2);
  EXPECT_EQ(ev[2].kind, PointerEvent::Kind::Move);
  EXPECT_EQ(ev[3].fingerId, 1);
  EXPECT_EQ(ev[3].kind, PointerEvent::Kind::Up);
  EXPECT_EQ(ev[4].fingerId, 1);
}

TEST(WindowInput, PressesInTheBarsBesideTheGameAreIgnoredButADragMayLeaveTheScreen) {
  Pump p;
  // The window is 500 points wide; the game screen spans points 115 to 385, the bars lie either side.
  p.Mouse(SDL_MOUSEBUTTONDOWN, 50, 240); // left bar
  p.Mouse(SDL_MOUSEMOTION, 250, 240);    // no drag: the press was not on the game
  p.Mouse(SDL_MOUSEBUTTONUP, 250, 240);
  p.Mouse(SDL_MOUSEBUTTONDOWN, 450, 100); // right bar
  p.Mouse(SDL_MOUSEBUTTONUP, 450, 100);
  p.Finger(SDL_FINGERDOWN, 1, 0.05f, 0.5f); // a finger in the left bar, its move and lift
  p.Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
  p.Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  p.Finger(SDL_FINGERDOWN, 2, 0.95f, 0.5f); // right bar
  p.input.BeginFrame();
  EXPECT_TRUE(p.input.pointerEvents().empty());

  // A press on the game, dragged out into the bar and released there, is delivered whole.
  p.Mouse(SDL_MOUSEBUTTONDOWN, 250, 240);
  p.Mouse(SDL_MOUSEMOTION, 20, 240);
  p.Mouse(SDL_MOUSEBUTTONUP, 20, 240);
  p.input.BeginFrame();
  const auto& ev = p.input.pointerEvents();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, PointerEvent::Kind::Down);
  EXPECT_EQ(ev[2].kind, PointerEvent::Kind::Up);
  EXPECT_LT(ev[2].position.x, 0.0f);
}

TEST(WindowInput, KeysFocusAndQuit) {
  const struct {
    SDL_Keycode key;
    bool back, primary;
  } keys[] = {{SDLK_ESCAPE, true, false}, {SDLK_AC_BACK, true, false},  {SDLK_SPACE, false, true},
              {SDLK_RETURN, false, true}, {SDLK_KP_ENTER, false, true}, {SDLK_a, false, false}};
  for (const auto& k : keys) {
    Pump p;
    p.Key(k.key);
    p.input.BeginFrame();
    EXPECT_EQ(p.input.backPressed(), k.back) << SDL_GetKeyName(k.key);
    EXPECT_EQ(p.input.primaryPressed(), k.primary) << SDL_GetKeyName(k.key);
  }
  Pump p;
  p.Key(SDLK_SPACE, /*repeat=*/true);
  p.input.BeginFrame();
  EXPECT_FALSE(p.input.primaryPressed()) << "holding the key is not another tap";

  std::vector<bool> seen;
  p.input.onFocusChanged.Subscribe([&](bool f) { seen.push_back(f); });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  p.Send(e);
  p.input.BeginFrame();
  EXPECT_FALSE(p.input.focused());
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  p.Send(e);
  e.type = SDL_QUIT;
  p.Send(e);
  p.input.BeginFrame();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(p.input.quitRequested());
}

// A window whose picture may be gone (uncovered, shown, restored, resized) asks for the next frame to be drawn
// even when the game has not changed; losing or gaining focus alone does not.
TEST(WindowInput, WindowsThatLostTheirPictureAskForARedrawForOneFrame) {
  const struct {
    Uint8 event;
    bool redraw;
  } cases[] = {{SDL_WINDOWEVENT_EXPOSED, true},     {SDL_WINDOWEVENT_SHOWN, true},
               {SDL_WINDOWEVENT_RESTORED, true},    {SDL_WINDOWEVENT_SIZE_CHANGED, true},
               {SDL_WINDOWEVENT_RESIZED, true},     {SDL_WINDOWEVENT_FOCUS_GAINED, false},
               {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_MOVED, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    Pump p;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.event;
    p.Send(e);
    p.input.BeginFrame();
    EXPECT_EQ(p.input.redrawRequested(), c.redraw);
    p.input.BeginFrame();
    EXPECT_FALSE(p.input.redrawRequested()) << "one frame only";
  }
}

} // namespace

// The window's first size: the portrait window with its title bar fits the display's usable area, keeping the
// game's shape.
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

namespace {

using Engine::Render::RenderDevice;

TEST(WindowFitTest, TheWindowShrinksKeepingItsShapeUntilItAndItsTitleBarFitTheUsableArea) {
  struct Case {
    const char* display;
    int areaW, areaH, frameW, frameH;
    int w, h; // the window's size inside its decorations
  } cases[] = {
      {"full HD with a panel", 1920, 1040, 0, 20, 540, 960}, // 980 tall with its title: fits as asked
      {"768-high laptop", 1366, 738, 2, 30, 398, 708},       // 708 + 30 of title bar = 738
      {"900-high laptop", 1600, 860, 0, 20, 472, 840},       {"no decorations reported", 1366, 740, 0, 0, 416, 740},
      {"narrow and short", 300, 2000, 0, 20, 300, 533}, // the width is the limit
  };
  for (const Case& c : cases) {
    int w = 540, h = 960;
    RenderDevice::FitToArea(w, h, c.areaW, c.areaH, c.frameW, c.frameH);
    EXPECT_EQ(w, c.w) << c.display;
    EXPECT_EQ(h, c.h) << c.display;
    EXPECT_LE(h + c.frameH, c.areaH) << c.display;
    EXPECT_NEAR(static_cast<double>(w) / h, 540.0 / 960.0, 0.003) << c.display;
  }
  // An area that reports nothing usable leaves the size as asked.
  int w = 540, h = 960;
  RenderDevice::FitToArea(w, h, 0, 0, 0, 20);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
}

} // namespace

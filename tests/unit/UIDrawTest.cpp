/*
 * Renders small canvases offscreen and checks the resulting pixels for draw order, clipping,
 * fading and text placement. Tests build boxes in canvas units, take a Shot and read colours back
 * with At, which maps a canvas point to a screen pixel. The render system has to be added before
 * the first Shot, and a change to the UI shows up in the next one.
 */
#include "UITestSupport.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace UITest;
using Render::Rgba8;

namespace {

// The canvas drawn for real through the renderer's UI pass, on the software renderer (same pixels on every
// machine), at a tenth of the reference size: one screen pixel is ten canvas units.
struct DrawFixture : UIFixture {
  Render::RenderSystem* render = nullptr;
  void SetUp() override {
    UIFixture::SetUp();
    driver.app().SetScreenSize(108, 192);
    auto device = std::shared_ptr<Render::RenderDevice>(Render::RenderDevice::CreateOffscreen(108, 192, true));
    ASSERT_NE(device, nullptr);
    // The application owns the render system, and the fixture keeps a plain pointer that is valid
    // as long as the driver lives.
    render = &static_cast<Render::RenderSystem&>(
        driver.app().AddSystem(std::make_unique<Render::RenderSystem>(driver.app(), device)));
  }
  Image& Fill(GameObject& go, Color c) {
    Image& i = go.AddComponent<Image>();
    i.SetColor(c);
    return i;
  }
  Render::Image Shot() {
    // The request has to come before the frame it captures, and the result is collected after. If
    // there is none, an empty image is returned, which a width check reveals.
    render->RequestCapture();
    Frame();
    auto img = render->TakeCapture();
    return img ? *img : Render::Image{};
  }
  // Pixel at canvas point (x, y), y up.
  static Rgba8 At(const Render::Image& img, float x, float y) {
    // Image rows count downwards, so y is flipped: canvas (200, 200) is pixel (20, 172). A y of 0
    // would give row 192, one past the last.
    return img.At(static_cast<int>(x / 10), static_cast<int>((1920 - y) / 10));
  }
};

// Alpha is left out of the comparison, and the tolerance absorbs rounding in blending.
bool Near(Rgba8 a, Rgba8 b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

} // namespace

TEST_F(DrawFixture, LaterSiblingsDrawOnTopAndMasksClipTheirChildren) {
  Fill(Box("Back", 0, 0, 1080, 1920), {0, 0, 0, 1});
  Fill(Box("Red", 100, 100, 400, 400), {1, 0, 0, 1});
  Fill(Box("Blue", 300, 300, 400, 400), {0, 0, 1, 1});
  GameObject& view = Box("View", 100, 1000, 300, 300);
  view.AddComponent<RectMask>();
  // Wide reaches from x = 100 to 1000 but its parent ends at 400, so the point at x = 700 is
  // inside the box and outside the mask.
  Fill(Box("Wide", 0, 0, 900, 300, &view), {0, 1, 0, 1});
  Render::Image img = Shot();
  ASSERT_EQ(img.width, 108);
  EXPECT_TRUE(Near(At(img, 200, 200), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(img, 450, 450), {0, 0, 255, 255})) << "the later sibling covers the earlier one";
  EXPECT_TRUE(Near(At(img, 250, 1150), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(At(img, 700, 1150), {0, 0, 0, 255})) << "clipped by the mask";
}

TEST_F(DrawFixture, CanvasGroupAlphaFadesItsWholeBranch) {
  Fill(Box("Back", 0, 0, 1080, 1920), {0, 0, 0, 1});
  GameObject& panel = Box("Panel", 0, 0, 1080, 960);
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  Fill(Box("White", 100, 100, 400, 400, &panel), {1, 1, 1, 1});
  Render::Image img = Shot();
  // White at half alpha over black is 127.5 per channel.
  EXPECT_TRUE(Near(At(img, 300, 300), {128, 128, 128, 255}, 4));
  group.alpha = 0;
  img = Shot();
  EXPECT_TRUE(Near(At(img, 300, 300), {0, 0, 0, 255}));
}

TEST_F(DrawFixture, TextLeavesInkInsideItsRectOnly) {
  Fill(Box("Back", 0, 0, 1080, 1920), {1, 1, 1, 1});
  GameObject& label = Box("Label", 100, 900, 880, 300);
  Text& text = label.AddComponent<Text>("WWWW 日本");
  text.SetBestFit(true, 20, 300); // as large as the rect allows, and no larger
  text.SetColor({0, 0, 0, 1});
  text.SetAlignment(Alignment::MiddleCenter);
  Render::Image img = Shot();
  int inside = 0, outside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      bool dark = img.At(x, y).r < 100;
      // The label's rect in pixels: x 100 to 980 becomes columns 10 to 97, and y 900 to 1200
      // becomes rows 72 to 101.
      bool in = x >= 10 && x < 98 && y >= 192 - 120 && y < 192 - 90;
      (in ? inside : outside) += dark ? 1 : 0;
    }
  // The minimum rules out a blank label, which would otherwise pass the check for stray ink.
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);
}

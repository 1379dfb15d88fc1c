/*
 * Checks how anchors, pivot, size and anchored position turn into the world bounds of a rectangle
 * on a canvas. A table of cases feeds one parameterised test, which builds the rectangle, and a
 * parent where the row asks for one, then compares the bounds after a canvas rebuild. The tests
 * after it cover the canvas scale, a parent that grows, direct moves of the Transform, offsets and
 * rotation. Sizes and positions go in as canvas units and bounds come out as screen pixels; the
 * two agree while the canvas scale is 1.
 */
#include "UITestSupport.h"

#include "engine/runtime/Application.h"

using namespace UITest;

namespace {

// The size is a delta added to the span between the anchors. With both anchors at one point it is
// the whole size; with anchors 1080 apart, a delta of -40 gives a width of 1040.
struct RectSpec {
  Vec2 anchorMin, anchorMax, pivot, position, size;
};

struct LayoutCase {
  const char* name;
  Vec2 screen; // screen pixels
  bool nested; // `parent` holds the rectangle; otherwise it sits on the canvas
  RectSpec parent;
  RectSpec child;
  Rect expected; // world bounds in screen pixels, y up
};

void Apply(RectTransform& rt, const RectSpec& s) {
  rt.SetAnchors(s.anchorMin, s.anchorMax);
  rt.SetPivot(s.pivot);
  rt.SetSizeDelta(s.size);
  rt.SetAnchoredPosition(s.position);
}

// Covers 490 to 590 across and 910 to 1010 up on a 1080 x 1920 screen.
const RectSpec Centre100{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}};
// Covers 100 to 300 on both axes.
const RectSpec BottomLeft200{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}};

// The top bar shows the arithmetic: its width is 1080 - 20 = 1060, centred, so it starts at x =
// 10. Its pivot is on its top edge, 100 below the screen's top at 1820, and a height of 200 puts
// the bottom at 1620. On the half-size screen the scale is 540 / 1080 = 0.5, so 100 x 50 units
// become 50 x 25 pixels around (270, 480).
const LayoutCase Cases[] = {
    {"point anchor at the centre",
     {1080, 1920},
     false,
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
     {490, 935, 100, 50}},
    {"bottom-left anchor and pivot",
     {1080, 1920},
     false,
     {},
     {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
     {10, 20, 100, 50}},
    {"top-right anchor, pivot and inward offset",
     {1080, 1920},
     false,
     {},
     {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
     {970, 1850, 100, 50}},
    {"pivot moves the rect around the anchor",
     {1080, 1920},
     false,
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}},
     {540, 960, 100, 100}},
    {"full stretch", {1080, 1920}, false, {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
    {"full stretch with negative size delta insets",
     {1080, 1920},
     false,
     {},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}},
     {20, 30, 1040, 1860}},
    {"top bar stretched across",
     {1080, 1920},
     false,
     {},
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-20, 200}},
     {10, 1620, 1060, 200}},
    {"stretched inside a fixed parent",
     {1080, 1920},
     true,
     BottomLeft200,
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
     {110, 110, 180, 180}},
    {"upper-right quarter of a parent",
     {1080, 1920},
     true,
     BottomLeft200,
     {{0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
     {200, 200, 100, 100}},
    {"point anchor inside a centred parent",
     {1080, 1920},
     true,
     Centre100,
     {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {20, 10}},
     {565, 915, 20, 10}},
    {"half-size screen scales by 0.5",
     {540, 960},
     false,
     {},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
     {245, 467.5f, 50, 25}},
    {"wider screen follows the width",
     {2160, 1920},
     false,
     {},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
     {0, 0, 2160, 1920}},
};

} // namespace

struct RectTransformLayout : UIFixture, ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectTransformLayout, WorldBoundsFollowAnchorsPivotAndSize) {
  const LayoutCase& c = GetParam();
  driver.app().SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
  canvas->Rebuild();
  GameObject* parent = nullptr;
  if (c.nested) {
    parent = &scene().CreateObject("Parent", &canvas->transform());
    Apply(RectTransform::Of(*parent), c.parent);
  }
  GameObject& child = scene().CreateObject("Child", parent ? &parent->transform() : &canvas->transform());
  RectTransform& rt = RectTransform::Of(child);
  Apply(rt, c.child);
  canvas->Rebuild();
  Rect r = rt.WorldBounds();
  EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.name;
  EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.name;
  EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.name;
  EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RectTransformLayout, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           // GoogleTest accepts letters, digits and underscores in these names,
                           // and they must be unique, so two cases may not differ in punctuation
                           // alone.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(UIFixture, CanvasScaleBlendsWidthAndHeightInLogSpace) {
  driver.app().SetScreenSize(540, 1920); // half the width, the full height
  canvas->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  canvas->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  // The width asks for 540 / 1080 = 0.5 and the height for 1. Half way between their logarithms is
  // the square root of 0.5, about 0.707, where a plain average would give 0.75.
  canvas->matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(0.5f), 1e-5);
}

TEST_F(UIFixture, AnchoredPositionSurvivesAParentResizeAndAbsorbsOutsideMoves) {
  GameObject& panel = Box("Panel", 0, 0, 400, 400);
  GameObject& item = scene().CreateObject("Item", &panel.transform());
  RectTransform& rt = RectTransform::Of(item);
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetPivot({1, 1});
  rt.SetSizeDelta({50, 50});
  rt.SetAnchoredPosition({-10, -10});
  canvas->Rebuild();
  // The item's top-right corner sits 10 inside the panel's: 400 - 10 - 50 = 340 on both axes.
  EXPECT_EQ(rt.WorldBounds(), (Rect{340, 340, 50, 50}));

  // The parent grows: the item stays pinned to the top-right corner.
  RectTransform::Of(panel).SetSizeDelta({600, 500});
  canvas->Rebuild();
  EXPECT_EQ(rt.WorldBounds(), (Rect{540, 440, 50, 50}));
  EXPECT_EQ(rt.anchoredPosition(), Vec2(-10, -10));

  // A tween writing the Transform directly moves the anchored position by the same amount.
  Vec3 lp = item.transform().localPosition();
  // The change is read back from anchoredPosition before any rebuild, and the rebuild after it
  // must keep the move instead of restoring the old place: 540 - 100 = 440.
  item.transform().SetLocalPosition({lp.x - 100, lp.y, lp.z});
  EXPECT_EQ(rt.anchoredPosition(), Vec2(-110, -10));
  canvas->Rebuild();
  EXPECT_EQ(rt.WorldBounds(), (Rect{440, 440, 50, 50}));
}

TEST_F(UIFixture, OffsetsKeepTheOppositeCorner) {
  GameObject& go = scene().CreateObject("Inset", &canvas->transform());
  RectTransform& rt = RectTransform::Of(go);
  rt.StretchToParent({10, 20, 30, 40}); // left, right, top, bottom
  EXPECT_EQ(rt.WorldBounds(), (Rect{10, 40, 1080 - 30, 1920 - 70}));
  // Moving the lower-left corner leaves the upper-right one 20 and 30 inside the canvas, so the
  // size has to change: the width becomes 1080 - 100 - 20 = 960.
  rt.SetOffsetMin({100, 100});
  EXPECT_EQ(rt.offsetMax(), Vec2(-20, -30));
  EXPECT_EQ(rt.WorldBounds(), (Rect{100, 100, 1080 - 120, 1920 - 130}));
}

TEST_F(UIFixture, RotatedRectangleContainsPointsByItsOwnShape) {
  GameObject& bar = scene().CreateObject("Bar", &canvas->transform());
  RectTransform& rt = RectTransform::Of(bar);
  rt.SetSizeDelta({400, 20}); // centred on the screen, long along x
  // Turned about its centre, the bar covers x from 530 to 550 and y from 760 to 1160, so (540,
  // 1110) is inside and (690, 960) is not.
  bar.transform().SetLocalRotationZ(90);
  canvas->Rebuild();
  EXPECT_TRUE(rt.ContainsScreenPoint({540, 960 + 150}));  // along the turned length
  EXPECT_FALSE(rt.ContainsScreenPoint({540 + 150, 960})); // where it was before turning
}

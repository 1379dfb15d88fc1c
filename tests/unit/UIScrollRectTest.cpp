/*
 * Drives a vertical scroll view with simulated pointer input and checks where its content ends up.
 * The fixture builds the view, a masked column of items and the content link; the tests then drag,
 * fling, snap or set a normalized position and read the content's anchored y. That y is 0 with the
 * top of the list in view and 800 at the bottom, while the normalized position runs the other way,
 * from 1 to 0.
 */
#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

using namespace UITest;

namespace {

// A 400 x 400 view at (100, 100) over a column of twelve 100-high items (1200 high): 800 of scroll.
struct ScrollFixture : UIFixture {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> items;

  void SetUp() override {
    UIFixture::SetUp();
    GameObject& view = Box("View", 100, 100, 400, 400);
    view.AddComponent<HitArea>();
    view.AddComponent<RectMask>();
    scroll = &view.AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject& c = scene().CreateObject("Content", &view.transform());
    content = &RectTransform::Of(c);
    // Anchors and pivot on the top edge make the anchored y equal to the distance scrolled.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    content->SetAnchoredPosition({0, 0});
    auto& column = c.AddComponent<VerticalLayoutGroup>();
    column.childForceExpandHeight = false;
    for (int i = 0; i < 12; ++i) {
      GameObject& item = scene().CreateObject("Item" + std::to_string(i), &c.transform());
      items.push_back(&RectTransform::Of(item));
      items.back()->SetSizeDelta({400, 100});
    }
    scroll->SetContent(content);
    canvas->Rebuild();
  }
  float Y() const { return content->anchoredPosition().y; }
  // Presses in the view, moves by `dy` (canvas units, up is positive) in `steps` frames, optionally releases.
  void Drag(float dy, int steps, bool release = true) {
    // The press lands in the middle of the view, which spans 100 to 500. Drag(300, 6) then moves
    // 50 units a frame. With release false the finger stays down, and the caller has to lift it.
    Down(300, 300);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      MoveTo(300, 300 + dy * static_cast<float>(i) / static_cast<float>(steps));
      Frame();
    }
    if (release) {
      Up(300, 300 + dy);
      Frame();
    }
  }
};

} // namespace

TEST_F(ScrollFixture, ClampedContentStopsAtBothEnds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  Drag(1000, 5);
  EXPECT_FLOAT_EQ(Y(), 800);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4); // at the bottom end
  // From 800, a pull of -2000 would lead to -1200, so the clamp has to stop it at 0.
  Drag(-2000, 5);
  EXPECT_FLOAT_EQ(Y(), 0);
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4);
}

TEST_F(ScrollFixture, ElasticContentStretchesWithResistanceAndSpringsBack) {
  scroll->inertia = false;
  Drag(-200, 4, false); // pull the top of the list down by 200
  float stretched = Y();
  // The pull past the edge is 200 and the view is 400 high; RubberDelta turns these into the
  // smaller distance the content really moves.
  EXPECT_NEAR(stretched, -ScrollRect::RubberDelta(200, 400), 1e-3);
  EXPECT_GT(stretched, -200);
  Up(300, 100);
  Frame();
  float last = Y();
  for (int i = 0; i < 60; ++i) {
    Frame();
    // Y climbs from below zero towards 0. If it went past, it would have to come down again to end
    // at 0, and this check would fail.
    EXPECT_GE(Y(), last - 1e-4) << "springs back without overshooting";
    last = Y();
  }
  EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollFixture, InertiaCarriesAFlingOnAndDecelerates) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(300, 6);
  float atRelease = Y();
  EXPECT_GT(scroll->velocity().y, 0);
  float speed = scroll->velocity().y;
  Frame();
  EXPECT_GT(Y(), atRelease);
  EXPECT_LT(scroll->velocity().y, speed);
  driver.Seconds(10);
  EXPECT_EQ(scroll->velocity().y, 0);
  EXPECT_LE(Y(), 800 + 1e-3f); // stopped at the end, not past it
}

TEST_F(ScrollFixture, NormalizedPositionMapsTheScrollRange) {
  scroll->SetNormalizedPosition(Axis::Vertical, 0.25f);
  // A quarter from the bottom is three quarters from the top: 0.75 x 800 = 600.
  EXPECT_FLOAT_EQ(Y(), 600);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-5);
}

TEST_F(ScrollFixture, SnapCentresAChildWithinTheContentEdges) {
  scroll->SnapTo(*items[5]);
  EXPECT_FLOAT_EQ(Y(), 500 + 50 - 200); // item 5's middle at the view's middle
  EXPECT_EQ(scroll->NearestChild(), items[5]);
  // Centring item 11 would need 1150 - 200 = 950, beyond the range of 800, so its position is the
  // bottom end, 0.
  EXPECT_NEAR(scroll->NormalizedPositionFor(*items[11]).y, 0, 1e-5);

  scroll->SnapTo(*items[11], 0.2f); // the last item cannot reach the middle: the content's end stops it
  Frame();
  EXPECT_TRUE(scroll->isSnapping());
  EXPECT_GT(Y(), 350);
  driver.Seconds(0.25);
  EXPECT_FALSE(scroll->isSnapping());
  EXPECT_FLOAT_EQ(Y(), 800);
}

TEST_F(ScrollFixture, DraggingAButtonInsideScrollsInsteadOfClicking) {
  GameObject& b = Box("Buy", 0, 0, 400, 100, &items[0]->gameObject());
  b.AddComponent<HitArea>();
  Button& button = b.AddComponent<Button>();
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });
  canvas->Rebuild();
  // Item 0 is at the top of the view, so the centre is (300, 450). The drag ends at y = 550, above
  // the view's top edge at 500.
  Vec2 centre = RectTransform::Of(b).WorldBounds().center();
  Down(centre.x, centre.y);
  Frame();
  EXPECT_TRUE(button.isPressed());
  MoveTo(centre.x, centre.y + 100);
  Frame();
  EXPECT_FALSE(button.isPressed()) << "the scroll view took the drag";
  Up(centre.x, centre.y + 100);
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(Y(), 0);
}

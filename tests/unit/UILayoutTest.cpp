/*
 * Checks where layout groups, grids and the content size fitter put their children. Each test but
 * the grid shape one builds a parent with Box, adds children through Child and calls Children,
 * which runs a layout pass and returns the resulting rectangles. Those are world bounds in canvas
 * units with y upwards from the lower-left corner, so the top of a parent has the larger y.
 * Components are set up before the pass, since the rectangles are read straight after it.
 */
#include "UITestSupport.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

using namespace UITest;

namespace {

struct LayoutFixture : UIFixture {
  // World bounds of each child of `parent`, after a layout pass.
  std::vector<Rect> Children(GameObject& parent) {
    // Has to come before the reading: the settings and sizes made by the test reach the child
    // rectangles in this pass.
    canvas->Rebuild();
    std::vector<Rect> out;
    // Goes through all children in creation order, inactive and ignored ones too, so an index
    // matches the order of the Child calls.
    for (Transform* t : parent.transform().children())
      out.push_back(RectTransform::Of(t->gameObject()).WorldBounds());
    return out;
  }
  // The size given here counts only where the group leaves sizes alone; tests whose group controls
  // an axis pass 0 for it or expect it to be replaced.
  GameObject& Child(GameObject& parent, const std::string& name, Vec2 size) {
    GameObject& go = scene().CreateObject(name, &parent.transform());
    RectTransform::Of(go).SetSizeDelta(size);
    return go;
  }
};

} // namespace

TEST_F(LayoutFixture, HorizontalGroupControllingSizesSharesSpareRoomByFlexibility) {
  GameObject& row = Box("Row", 0, 0, 1000, 100);
  auto& h = row.AddComponent<HorizontalLayoutGroup>();
  h.padding = {10, 10, 5, 5};
  h.spacing = 20;
  h.childControlWidth = h.childControlHeight = true;
  h.childForceExpandWidth = false;
  // No child states a height, so the full 90 (100 less 5 above and below) comes from this
  // expansion.
  h.childForceExpandHeight = true;
  auto& a = Child(row, "a", {0, 0}).AddComponent<LayoutElement>();
  a.preferredWidth = 200;
  auto& b = Child(row, "b", {0, 0}).AddComponent<LayoutElement>();
  b.preferredWidth = 100;
  b.flexibleWidth = 1;
  auto& c = Child(row, "c", {0, 0}).AddComponent<LayoutElement>();
  c.preferredWidth = 100;
  c.flexibleWidth = 3;
  // inner width 980, preferred 400 + 2 gaps of 20: 540 spare, one quarter to b, three to c.
  std::vector<Rect> r = Children(row);
  ASSERT_EQ(r.size(), 3u);
  // a has no flexible width and stays at 200. b gets 100 + 135 and starts at 10 + 200 + 20 = 230;
  // c gets 100 + 405 and starts at 230 + 235 + 20 = 485, ending at 990, just before the right
  // padding.
  EXPECT_EQ(r[0], (Rect{10, 5, 200, 90}));
  EXPECT_EQ(r[1], (Rect{230, 5, 235, 90}));
  EXPECT_EQ(r[2], (Rect{485, 5, 505, 90}));
}

TEST_F(LayoutFixture, HorizontalGroupShrinksTowardMinimumWhenShort) {
  GameObject& row = Box("Row", 0, 0, 300, 100);
  auto& h = row.AddComponent<HorizontalLayoutGroup>();
  h.childControlWidth = true;
  h.childForceExpandWidth = false;
  for (const char* n : {"a", "b"}) {
    auto& e = Child(row, n, {0, 100}).AddComponent<LayoutElement>();
    e.minWidth = 100;
    e.preferredWidth = 200;
  }
  std::vector<Rect> r = Children(row); // 300 between 2 x min 100 and 2 x preferred 200: halfway
  // The minimums take 200 and the preferred sizes want 400. The 100 left covers half of that
  // difference, so each child gets 100 + 0.5 x 100.
  EXPECT_FLOAT_EQ(r[0].width, 150);
  EXPECT_FLOAT_EQ(r[1].x, 150);
}

TEST_F(LayoutFixture, VerticalGroupWithoutControlKeepsSizesAndAlignsTheBlock) {
  GameObject& column = Box("Column", 0, 0, 400, 1000);
  auto& v = column.AddComponent<VerticalLayoutGroup>();
  v.childForceExpandHeight = false;
  v.childForceExpandWidth = false;
  v.spacing = 10;
  v.childAlignment = Alignment::LowerCenter;
  Child(column, "a", {100, 50});
  Child(column, "b", {200, 100});
  GameObject& skipped = Child(column, "ignored", {10, 10});
  skipped.AddComponent<LayoutElement>().ignoreLayout = true;
  GameObject& hidden = Child(column, "hidden", {300, 300});
  hidden.SetActive(false);
  // The ignored and the hidden child take no room, nor a gap: counting either would lift a and b.
  // They are still in the returned list, behind the two that are checked. Across, the 100-wide
  // child starts at (400 - 100) / 2 = 150.
  std::vector<Rect> r = Children(column);
  // Block of 50 + 10 + 100 at the bottom, each child centred across.
  EXPECT_EQ(r[0], (Rect{150, 110, 100, 50}));
  EXPECT_EQ(r[1], (Rect{100, 0, 200, 100}));
}

TEST_F(LayoutFixture, GridFillsRowsFromTheStartCornerWithFixedColumns) {
  GameObject& grid = Box("Grid", 0, 0, 1000, 1000);
  auto& g = grid.AddComponent<GridLayoutGroup>();
  g.cellSize = {100, 50};
  g.spacing = {10, 20};
  g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g.constraintCount = 2;
  g.startCorner = GridLayoutGroup::Corner::UpperRight;
  // The 1 x 1 size is replaced by cellSize.
  for (const char* n : {"a", "b", "c"})
    Child(grid, n, {1, 1});
  std::vector<Rect> r = Children(grid);
  // Columns run right to left from the top-right corner of the 210-wide block at the left.
  EXPECT_EQ(r[0], (Rect{110, 950, 100, 50}));
  EXPECT_EQ(r[1], (Rect{0, 950, 100, 50}));
  // c wraps to a second row in the right column again, one cell and one gap lower: 950 - 50 - 20 =
  // 880.
  EXPECT_EQ(r[2], (Rect{110, 880, 100, 50}));
}

TEST_F(LayoutFixture, FlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
  GameObject& grid = Box("Grid", 0, 0, 330, 1000);
  auto& g = grid.AddComponent<GridLayoutGroup>();
  g.cellSize = {100, 100};
  g.spacing = {10, 10};
  int cols = 0, rows = 0;
  // Works out the shape from the width without a layout pass or any children. A fourth column
  // would need 430; seven cells in three columns need a third, partly filled row.
  g.GridShape(7, cols, rows);
  EXPECT_EQ(cols, 3); // 3 x 100 + 2 x 10 = 320 fits in 330
  EXPECT_EQ(rows, 3);
}

TEST_F(LayoutFixture, ContentSizeFitterGrowsAListWithItsItems) {
  GameObject& list = Box("List", 0, 0, 500, 10);
  RectTransform& lrt = RectTransform::Of(list);
  // Anchors and pivot at the top-left corner keep the top edge fixed when the fitter changes the
  // height. With another pivot the growth would move the top as well.
  lrt.SetAnchors({0, 1}, {0, 1});
  lrt.SetPivot({0, 1});
  lrt.SetAnchoredPosition({0, 0});
  auto& v = list.AddComponent<VerticalLayoutGroup>();
  v.padding = {0, 0, 10, 10};
  v.spacing = 5;
  v.childControlHeight = true;
  v.childForceExpandHeight = false;
  list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
  for (int i = 0; i < 4; ++i)
    Child(list, "item" + std::to_string(i), {500, 0}).AddComponent<LayoutElement>().preferredHeight = 80;
  std::vector<Rect> r = Children(list);
  // 355 in total; the initial height of 10 is overwritten.
  EXPECT_FLOAT_EQ(lrt.rect().height, 10 + 4 * 80 + 3 * 5 + 10);
  // Pinned at the top of the screen, the list grows downwards.
  EXPECT_FLOAT_EQ(lrt.WorldBounds().yMax(), 1920);
  // The last item ends one bottom padding above the list's lower edge: 1920 - 355 + 10 = 1575.
  EXPECT_FLOAT_EQ(r[3].y, 1920 - lrt.rect().height + 10);
}

/*
 * Places children in equal cells and reports the size such a grid wants. GridShape settles columns
 * and rows from the constraint or the current rectangle, and both the size queries and
 * ArrangeChildren build on it. ArrangeChildren then aligns the block of cells, turns each child's
 * index into a cell and mirrors that cell for the start corner.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
  // Rounds up, so 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
  auto ceilDiv = [](int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; };
  int fixed = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = fixed;
    rows = std::max(1, ceilDiv(count, columns));
    return;
  }
  if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    columns = std::max(1, ceilDiv(count, rows));
    return;
  }
  Rect r = const_cast<GridLayoutGroup*>(this)->rectTransform().rect();
  // As many cells as fit, never fewer than one; the small epsilon keeps an exact fit from losing a cell.
  auto fit = [](float room, float cell, float gap) {
    // n cells have only n - 1 gaps, so one gap is added to the room: 320 units with cells of 100
    // and gaps of 10 give 330 / 110 = 3. The lower bound on the divisor prevents a division by
    // zero.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / std::max(cell + gap, 0.001f))));
  };
  if (startAxis == StartAxis::Horizontal) {
    columns = fit(r.width - padding.horizontal(), cellSize.x, spacing.x);
    rows = std::max(1, ceilDiv(count, columns));
  } else {
    rows = fit(r.height - padding.vertical(), cellSize.y, spacing.y);
    columns = std::max(1, ceilDiv(count, rows));
  }
}

float GridLayoutGroup::LayoutMinSize(Axis axis) const {
  if (axis == Axis::Horizontal) {
    // Without a fixed column count the grid can narrow to a single column.
    int cols = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount) : 1;
    return padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x;
  }
  return LayoutPreferredSize(axis);
}

float GridLayoutGroup::LayoutPreferredSize(Axis axis) const {
  int n = static_cast<int>(LayoutChildren().size());
  int cols = 1, rows = 1;
  GridShape(n, cols, rows);
  if (axis == Axis::Horizontal) {
    // A flexible grid filled by rows asks for a roughly square block instead of reading its
    // present width: 7 children give 3 columns, or 320 units plus padding with cells of 100 and
    // gaps of 10. The height below does use the current width, so it is right only once the width
    // is set.
    int c = constraint == Constraint::Flexible && startAxis == StartAxis::Horizontal
                ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(n, 1)))))
                : cols;
    return padding.horizontal() + c * cellSize.x + (c - 1) * spacing.x;
  }
  return padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y;
}

void GridLayoutGroup::ArrangeChildren() {
  std::vector<RectTransform*> kids = LayoutChildren();
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int cols = 1, rows = 1;
  GridShape(n, cols, rows);
  // Cells actually used along each axis, for aligning the block inside the group.
  int usedCols = startAxis == StartAxis::Horizontal ? std::min(cols, n) : cols;
  int usedRows = startAxis == StartAxis::Vertical ? std::min(rows, n) : rows;
  Vec2 required{usedCols * cellSize.x + (usedCols - 1) * spacing.x, usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  Rect r = rectTransform().rect();
  // The alignment factor shares out the leftover room: 100 spare units at 0.5 start the block 50
  // further in. If the block is too big, the leftover is negative and the shift goes the other
  // way.
  float startX = padding.left + (r.width - padding.horizontal() - required.x) * AlignmentX(childAlignment);
  float startY = padding.top + (r.height - padding.vertical() - required.y) * AlignmentFromTop(childAlignment);
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == StartAxis::Horizontal) {
      x = i % cols;
      y = i / cols;
    } else {
      y = i % rows;
      x = i / rows;
    }
    // Mirrors inside the used block, so with 3 columns, column 0 becomes 2 while the filling order
    // stays the same.
    if (fromRight) x = usedCols - 1 - x;
    if (fromBottom) y = usedRows - 1 - y;
    SetChildAlongAxis(*kids[i], Axis::Horizontal, startX + x * (cellSize.x + spacing.x), cellSize.x);
    SetChildAlongAxis(*kids[i], Axis::Vertical, startY + y * (cellSize.y + spacing.y), cellSize.y);
  }
}

} // namespace Engine::UI

#pragma once
// Lays children out in cells of one size, filling rows (or columns) from a start corner. The number of
// columns follows the width that fits, or is fixed (`FixedColumnCount`), or follows a fixed number of rows.
#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class GridLayoutGroup final : public LayoutGroup {
public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void ArrangeChildren() override;
  float LayoutMinSize(Axis axis) const override;
  float LayoutPreferredSize(Axis axis) const override;

  // Columns and rows for `count` children in the group's current width and height.
  void GridShape(int count, int& columns, int& rows) const;
};

} // namespace Engine::UI

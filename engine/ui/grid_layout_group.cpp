/*
 * Arranges children in equal cells, first reporting how much room the grid wants and then sizing
 * and placing each child. The horizontal set pass gives every child its anchors and cell size; the
 * vertical set pass does all the positioning, on both axes. With a flexible constraint the column
 * count comes from the rect's current width, so the vertical passes need the width to be settled
 * before they run.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/data/declare.h"

namespace engine {

namespace {
// Rounds up, so a partly filled last row counts: 7 children in 3 columns give 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

// A row of n cells has only n - 1 gaps, so one spacing is added to the inner size before dividing
// by the step. With cells of 100, spacing 10 and inner width 320, 330 / 110 gives 3.
int GridLayoutGroup::CellsThatFit(int axis) const {
  const float step = m_CellSize[axis] + m_Spacing[axis];
  // A zero or negative step cannot be divided by, so all children count as fitting.
  if (step <= 0.0f) return std::max(1, static_cast<int>(rectChildren().size()));
  const float inner = rectTransform()->rect().size()[axis] -
                      static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
  // The small slack keeps an exact fit from rounding down.
  return std::max(1, static_cast<int>(std::floor((inner + m_Spacing[axis] + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int minColumns = 1, preferredColumns;
  if (FixedColumns()) {
    minColumns = preferredColumns = ColumnCount();
  } else {
    // Aims at a roughly square grid: 10 children prefer 4 columns, while the minimum stays at 1.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(rectChildren().size()))));
  }
  const float step = m_CellSize.x + m_Spacing.x;
  const float pad = static_cast<float>(m_Padding.horizontal());
  SetLayoutInputForAxis(pad + step * static_cast<float>(minColumns) - m_Spacing.x,
                        pad + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren().size());
  const int columns = FixedColumns() ? ColumnCount() : CellsThatFit(0);
  const int rows = CeilDiv(count, columns);
  const float space = static_cast<float>(m_Padding.vertical()) +
                      (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
  SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  const int count = static_cast<int>(children.size());
  // Sizes first, positions once both axes are known.
  if (axis == 0) {
    for (auto& child : children)
      if (RectTransform* r = child.get()) {
        r->set_anchorMin(Vector2(0, 1));
        r->set_anchorMax(Vector2(0, 1));
        r->set_sizeDelta(m_CellSize);
      }
    return;
  }
  if (count == 0) return;
  // Capped at the child count so that alignment works on occupied cells: 2 children where 5 would
  // fit form a block 2 columns wide.
  const int columns = std::clamp(FixedColumns() ? ColumnCount() : CellsThatFit(0), 1, count);
  const int rows = std::max(1, CeilDiv(count, columns));
  const Vector2 required(static_cast<float>(columns) * m_CellSize.x + static_cast<float>(columns - 1) * m_Spacing.x,
                         static_cast<float>(rows) * m_CellSize.y + static_cast<float>(rows - 1) * m_Spacing.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    RectTransform* r = children[static_cast<size_t>(i)].get();
    // Row-major order: with 3 columns, child 5 lands in column 2, row 1.
    const int column = i % columns, row = i / columns;
    SetChildAlongAxis(r, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(column), m_CellSize.x);
    SetChildAlongAxis(r, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row), m_CellSize.y);
  }
}

void GridLayoutGroup::Declare(Declaration<GridLayoutGroup>& d) {
  d.Field("cellSize", &GridLayoutGroup::m_CellSize)
      .Field("spacing", &GridLayoutGroup::m_Spacing)
      .Field("constraint", &GridLayoutGroup::m_Constraint)
      .Field("constraintCount", &GridLayoutGroup::m_ConstraintCount);
}

ENGINE_REGISTER(GridLayoutGroup)

}  // namespace engine

/*
 * Settles the grid's row and column counts from the fit mode, derives a cell size from the rect,
 * then places the children by index. The results go back into the public fields rows, columns,
 * fitX, fitY and cellSize, so whatever a mode does not recompute carries over from the
 * configuration or the previous pass.
 */
#include "game/desktop/kit/cell_grid_layout.h"

#include <cmath>

#include "engine/data/declare.h"

using namespace engine;

namespace game {

namespace {
bool Uniform(CellGridFitMode m) {
  return m == CellGridFitMode::Uniform || m == CellGridFitMode::ColumnsFirst || m == CellGridFitMode::RowsFirst;
}

// ceil(n / by) for by >= 1.
int CeilDiv(int n, int by) { return static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(by))); }
}  // namespace

void CellGridLayout::Declare(Declaration<CellGridLayout>& d) {
  d.Field("spacing", &CellGridLayout::spacing)
      .Field("cellSize", &CellGridLayout::cellSize)
      .Field("rows", &CellGridLayout::rows)
      .Field("columns", &CellGridLayout::columns)
      .Field("fitMode", &CellGridLayout::fitMode)
      .Field("fitX", &CellGridLayout::fitX)
      .Field("fitY", &CellGridLayout::fitY)
      .Method("Refresh", &CellGridLayout::Refresh);
}

ENGINE_REGISTER(CellGridLayout)

void CellGridLayout::Refresh() {
  set_enabled(false);
  set_enabled(true);
}

void CellGridLayout::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  RectTransform* self = rectTransform();
  if (!self) return;
  const int n = self->childCount();
  if (Uniform(fitMode)) {
    fitX = fitY = true;
    // Five children give ceil(2.24) = 3 rows and 3 columns; ColumnsFirst then lowers the rows to
    // ceil(5 / 3) = 2.
    rows = columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  // A zero count would divide by zero: an empty group, or a fixed count of 0.
  if (n == 0) return;
  if (fitMode == CellGridFitMode::ColumnsFirst || fitMode == CellGridFitMode::FixedColumns) {
    if (columns < 1) return;
    rows = CeilDiv(n, columns);
  }
  if (fitMode == CellGridFitMode::RowsFirst || fitMode == CellGridFitMode::FixedRows) {
    if (rows < 1) return;
    columns = CeilDiv(n, rows);
  }
  // The manual modes reach this point with their counts unchecked, and both are divisors below.
  if (rows < 1 || columns < 1) return;

  const Rect r = self->rect();
  const float cols = static_cast<float>(columns), rws = static_cast<float>(rows);
  // Both spacings and paddings are shared out over the columns: width 320, spacing 10, no padding
  // and 3 columns give 106.67 - 6.67 = 100, so the cells start at 0, 110 and 220.
  const float width = r.width() / cols - 2.0f * spacing.x / cols - static_cast<float>(m_Padding.left()) / cols -
                      static_cast<float>(m_Padding.right()) / cols;
  const float height = r.height() / rws - 2.0f * spacing.y / rws - static_cast<float>(m_Padding.top()) / rws -
                       static_cast<float>(m_Padding.bottom()) / rws;
  // An axis that is not fitted keeps its configured cell size.
  if (fitX) cellSize.x = width;
  if (fitY) cellSize.y = height;

  const auto& children = rectChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    // With 3 columns, index 4 lands in row 1, column 1.
    const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
    const float fr = static_cast<float>(row), fc = static_cast<float>(column);
    RectTransform* child = children[i].get();
    SetChildAlongAxis(child, 0, fc * spacing.x + fc * cellSize.x + static_cast<float>(m_Padding.left()), cellSize.x);
    SetChildAlongAxis(child, 1, fr * spacing.y + fr * cellSize.y + static_cast<float>(m_Padding.top()), cellSize.y);
  }
}

}  // namespace game

#pragma once
// Divides the group's rect into equal cells, as many as the fit mode derives from the
// child count, and places the children row by row from the upper left inner corner. The
// whole job runs in the horizontal input callback; the group reports no sizes.
//
// Counts: the uniform modes (Uniform, ColumnsFirst, RowsFirst) fit both axes and start
// from ceil(sqrt(N)) rows and columns, N being every direct child, active or not;
// ColumnsFirst and FixedColumns then take rows = ceil(N / columns), RowsFirst and
// FixedRows columns = ceil(N / rows). Manual and ManualAlternate keep rows, columns and
// the fit flags as configured. A fitted axis gets the cell size
// W / columns - (2 spacing + padding) / columns (likewise for rows and H).
// With no children, or a count below 1, nothing is placed and the cell size is kept.
#include "engine/math/vector2.h"
#include "engine/ui/layout_group.h"

namespace game {

enum class CellGridFitMode {
  Uniform = 0,
  ColumnsFirst = 1,
  RowsFirst = 2,
  FixedRows = 3,
  FixedColumns = 4,
  Manual = 5,
  ManualAlternate = 6,
};

class CellGridLayout : public engine::LayoutGroup {
  ENGINE_OBJECT(CellGridLayout, engine::LayoutGroup)

 public:
  engine::Vector2 spacing;
  engine::Vector2 cellSize = engine::Vector2(100.0f, 100.0f);
  int rows = 0;
  int columns = 0;
  CellGridFitMode fitMode = CellGridFitMode::Uniform;
  bool fitX = false;
  bool fitY = false;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override {}
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override {}

  // Off and on again, so the layout is rebuilt.
  void Refresh();

  static void Declare(engine::Declaration<CellGridLayout>& d);
};

}  // namespace game

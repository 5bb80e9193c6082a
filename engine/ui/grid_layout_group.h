#pragma once
// Children in equal cells: rows filled left to right from the upper left inner corner,
// `spacing` apart. Without a constraint as many columns fit as the width allows; with
// FixedColumnCount the column count is `constraintCount`. The block of cells is placed by
// the child alignment.
#include "engine/math/vector2.h"
#include "engine/ui/layout_group.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  ENGINE_OBJECT(GridLayoutGroup, LayoutGroup)

 public:
  enum class Constraint { Flexible = 0, FixedColumnCount = 1 };

  Vector2 cellSize() const { return m_CellSize; }
  void set_cellSize(const Vector2& v) { SetProperty(m_CellSize, v); }
  Vector2 spacing() const { return m_Spacing; }
  void set_spacing(const Vector2& v) { SetProperty(m_Spacing, v); }
  Constraint constraint() const { return m_Constraint; }
  void set_constraint(Constraint v) { SetProperty(m_Constraint, v); }
  // Below 1 counts as 1.
  int constraintCount() const { return m_ConstraintCount; }
  void set_constraintCount(int v) { SetProperty(m_ConstraintCount, v < 1 ? 1 : v); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  static void Declare(Declaration<GridLayoutGroup>& d);

 private:
  bool FixedColumns() const { return m_Constraint == Constraint::FixedColumnCount; }
  int ColumnCount() const { return m_ConstraintCount < 1 ? 1 : m_ConstraintCount; }
  // How many cells fit along `axis` in the inner size; at least 1.
  int CellsThatFit(int axis) const;
  void SetCellsAlongAxis(int axis);

  Vector2 m_CellSize = Vector2(100.0f, 100.0f);
  Vector2 m_Spacing;
  Constraint m_Constraint = Constraint::Flexible;
  int m_ConstraintCount = 2;
};

}  // namespace engine

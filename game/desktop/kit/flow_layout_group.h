#pragma once
// Lays children out at their own sizes in lines that wrap at the group's inner edge: left
// to right wrapping downward, or (flowHorizontally off) top to bottom wrapping rightward.
// The nominal cell size sets the reported sizes, the cell counts and, through the child
// alignment, where the block starts; it never sizes a child. Both layout callbacks run
// Arrange, so a rebuild arranges twice; each pass starts with clear cursors and line
// extent, so the second pass repeats the first.
#include <limits>

#include "engine/math/vector2.h"
#include "engine/ui/layout_group.h"

namespace game {

class FlowLayoutGroup : public engine::LayoutGroup {
  ENGINE_OBJECT(FlowLayoutGroup, engine::LayoutGroup)

 public:
  engine::Vector2 cellSize() const { return m_CellSize; }
  void set_cellSize(const engine::Vector2& v) { SetProperty(m_CellSize, v); }
  engine::Vector2 spacing() const { return m_Spacing; }
  void set_spacing(const engine::Vector2& v) { SetProperty(m_Spacing, v); }
  bool flowHorizontally() const { return m_FlowHorizontally; }
  void set_flowHorizontally(bool v) { SetProperty(m_FlowHorizontally, v); }

  // Counts of the last pass.
  int cellsPerLine = std::numeric_limits<int>::max();
  int columnsUsed = 0;
  int rowsUsed = 0;
  float cursorX = 0.0f;
  float cursorY = 0.0f;
  float lineExtent = 0.0f;

  // Width: min = padding + one cell, preferred = ceil(sqrt(n)) cells with spacing;
  // height: one line. Neither is flexible.
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { Arrange(); }
  void SetLayoutVertical() override { Arrange(); }

  void Arrange();

  static void Declare(engine::Declaration<FlowLayoutGroup>& d);

 private:
  engine::Vector2 m_CellSize = engine::Vector2(100.0f, 100.0f);
  engine::Vector2 m_Spacing;
  bool m_FlowHorizontally = true;
};

}  // namespace game

/*
 * Reports sizes from a nominal cell, then flows the children at their real sizes. Arrange works in
 * two stages: the cell counts give the size of a nominal block, whose aligned offset becomes the
 * starting point, and a cursor then walks the children and wraps between them. The counts and the
 * final cursor stay in public fields after the pass.
 */
#include "game/desktop/kit/flow_layout_group.h"

#include <cmath>

#include "engine/data/declare.h"

using namespace engine;

namespace game {

namespace {
// The engine's clamp: the lower bound is tested first.
int Clamp(int v, int lo, int hi) {
  // The order matters for an empty group, where the bounds are 1 and 0: a value of at least 1
  // passes the first test and the second returns 0.
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// How many cells of `cell` with `gap` fit in `inner`; int maximum when they take no room.
int CellsThatFit(float inner, float cell, float gap) {
  // Written as a negation so that a NaN sum takes this exit too.
  if (!(cell + gap > 0.0f)) return std::numeric_limits<int>::max();
  // One gap is added because n cells need only n - 1 gaps: inner 320, cell 100 and gap 10 give
  // 330.001 / 110, so 3. The small extra keeps rounding from losing a cell that fits exactly.
  const double fit = std::floor((static_cast<double>(inner) + gap + 0.001) / (static_cast<double>(cell) + gap));
  // A huge or NaN size must not overflow the conversion.
  if (!(fit < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  // At least one cell, even in a negative inner size, which also keeps Arrange from dividing by
  // zero.
  return fit < 1.0 ? 1 : static_cast<int>(fit);
}
}  // namespace

void FlowLayoutGroup::Declare(Declaration<FlowLayoutGroup>& d) {
  d.Field("cellSize", &FlowLayoutGroup::m_CellSize)
      .Field("spacing", &FlowLayoutGroup::m_Spacing)
      .Field("flowHorizontally", &FlowLayoutGroup::m_FlowHorizontally)
      .ReadOnly("cellsPerLine", &FlowLayoutGroup::cellsPerLine)
      .ReadOnly("columnsUsed", &FlowLayoutGroup::columnsUsed)
      .ReadOnly("rowsUsed", &FlowLayoutGroup::rowsUsed);
}

ENGINE_REGISTER(FlowLayoutGroup)

void FlowLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const float n = static_cast<float>(rectChildren().size());
  const float pad = static_cast<float>(m_Padding.horizontal());
  // Each cell counts with its spacing and the surplus one is taken off: 5 children, cell 100 and
  // spacing 10 give 3 * 110 - 10 = 320 plus padding.
  const float preferred = std::ceil(std::sqrt(n)) * (m_CellSize.x + m_Spacing.x) + pad - m_Spacing.x;
  SetLayoutInputForAxis(pad + m_CellSize.x, preferred, -1.0f, 0);
}

void FlowLayoutGroup::CalculateLayoutInputVertical() {
  const float line = static_cast<float>(m_Padding.vertical()) + m_CellSize.y;
  SetLayoutInputForAxis(line, line, -1.0f, 1);
}

void FlowLayoutGroup::Arrange() {
  RectTransform* self = rectTransform();
  if (!self) return;
  const Rect r = self->rect();
  const float w = r.width(), h = r.height();
  const float padX = static_cast<float>(m_Padding.horizontal()), padY = static_cast<float>(m_Padding.vertical());
  const auto& children = rectChildren();
  const int n = static_cast<int>(children.size());

  cellsPerLine = CellsThatFit(w - padX, m_CellSize.x, m_Spacing.x);
  const int cellsPerColumn = CellsThatFit(h - padY, m_CellSize.y, m_Spacing.y);
  columnsUsed = Clamp(cellsPerLine, 1, n);
  // Seven children at 3 per line need ceil(2.33) = 3 rows, fewer if the height holds fewer.
  rowsUsed = Clamp(cellsPerColumn, 1, static_cast<int>(std::ceil(static_cast<double>(n) / cellsPerLine)));

  const float requiredX = static_cast<float>(columnsUsed - 1) * m_Spacing.x + static_cast<float>(columnsUsed) * m_CellSize.x;
  const float requiredY = static_cast<float>(rowsUsed - 1) * m_Spacing.y + static_cast<float>(rowsUsed) * m_CellSize.y;
  const float startX = GetStartOffset(0, requiredX), startY = GetStartOffset(1, requiredY);

  // The extent is cleared with the cursors: a previous pass must not widen this one's gap.
  const int along = m_FlowHorizontally ? 0 : 1, across = 1 - along;
  const Vector2 inner(w - padX, h - padY);
  Vector2 cursor;
  lineExtent = 0.0f;
  for (int i = 0; i < n; ++i) {
    RectTransform* child = children[static_cast<size_t>(i)].get();
    const Vector2 size = child->rect().size();
    SetChildAlongAxis(child, 0, startX + cursor.x, size.x);
    SetChildAlongAxis(child, 1, startY + cursor.y, size.y);
    // The cursor now stands where the next child would start, spacing included.
    cursor[along] += size[along] + m_Spacing[along];
    if (size[across] > lineExtent) lineExtent = size[across];
    // Looks ahead and wraps only between children, so one too long for any line is still placed at
    // a line start instead of wrapping forever.
    if (i + 1 < n) {
      const Vector2 next = children[static_cast<size_t>(i + 1)]->rect().size();
      if (next[along] + cursor[along] + m_Spacing[along] > inner[along]) {
        cursor[along] = 0.0f;
        // The step follows the largest child of the line: extents 30 and 50 with spacing 10 move
        // the next line by 60.
        cursor[across] += lineExtent + m_Spacing[across];
        lineExtent = 0.0f;
      }
    }
  }
  cursorX = cursor.x;
  cursorY = cursor.y;
}

}  // namespace game

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/kit/cell_grid_layout.h"
#include "game/desktop/kit/flow_layout_group.h"

namespace {

using namespace engine;
using namespace game;

// The child's upper left corner from the group's upper left inner corner (y downward),
// as the layout group places it.
Vector2 Corner(const RectTransform& child) {
  const Vector2 p = child.anchoredPosition(), s = child.sizeDelta(), pivot = child.pivot();
  return Vector2(p.x - s.x * pivot.x, -p.y - s.y * (1.0f - pivot.y));
}

struct Group {
  explicit Group(Vector2 size) { rect = uitest::MakeRect("Group", ui.root(), Vector2(0, 0), size); }
  Ref<RectTransform> Add(Vector2 size, bool active = true) {
    auto child = uitest::MakeRect("Child" + std::to_string(children.size()), rect.get(), Vector2(3, 3), size);
    child->gameObject()->SetActive(active);
    children.push_back(child);
    return child;
  }
  void Layout() { LayoutRebuilder::ForceRebuildLayoutImmediate(*rect); }

  uitest::UiScene ui;
  Ref<RectTransform> rect;
  std::vector<Ref<RectTransform>> children;
};

struct GridCase {
  const char* name;
  CellGridFitMode mode;
  int children;
  int rows, columns;  // configured
  int wantRows, wantColumns;
  bool wantFit;
  Vector2 wantCell;
  int probe;  // a child whose corner is checked
  Vector2 probeCorner;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class CellGrid : public ::testing::TestWithParam<GridCase> {};

// A 330 x 330 group with spacing 10: a fitted cell of 3 columns is 330/3 - 20/3 = 103.33.
TEST_P(CellGrid, CountsFollowTheModeAndChildrenFillRowsOfFittedCells) {
  const GridCase& c = GetParam();
  Group g(Vector2(330, 330));
  auto grid = g.rect->gameObject()->AddComponent<CellGridLayout>();
  grid->fitMode = c.mode;
  grid->rows = c.rows;
  grid->columns = c.columns;
  grid->spacing = Vector2(10, 10);
  for (int i = 0; i < c.children; ++i) g.Add(Vector2(5, 5));
  g.Layout();
  EXPECT_EQ(grid->rows, c.wantRows);
  EXPECT_EQ(grid->columns, c.wantColumns);
  EXPECT_EQ(grid->fitX, c.wantFit);
  EXPECT_EQ(grid->fitY, c.wantFit);
  EXPECT_NEAR(grid->cellSize.x, c.wantCell.x, 1e-3);
  EXPECT_NEAR(grid->cellSize.y, c.wantCell.y, 1e-3);
  const RectTransform& probe = *g.children[static_cast<size_t>(c.probe)];
  EXPECT_NEAR(Corner(probe).x, c.probeCorner.x, 1e-3);
  EXPECT_NEAR(Corner(probe).y, c.probeCorner.y, 1e-3);
  EXPECT_NEAR(probe.sizeDelta().x, c.wantCell.x, 1e-3);
}

const float k3 = 330.0f / 3 - 20.0f / 3, k4 = 330.0f / 4 - 20.0f / 4;
INSTANTIATE_TEST_SUITE_P(
    Modes, CellGrid,
    ::testing::Values(
        // The seventh of seven lands in row 2, column 0.
        GridCase{"Uniform7", CellGridFitMode::Uniform, 7, 0, 0, 3, 3, true, {k3, k3}, 6, {0, 2 * (k3 + 10)}},
        GridCase{"ColumnsFirst10", CellGridFitMode::ColumnsFirst, 10, 0, 0, 3, 4, true, {k4, k3}, 5, {k4 + 10, k3 + 10}},
        GridCase{"RowsFirst10", CellGridFitMode::RowsFirst, 10, 0, 0, 4, 3, true, {k3, k4}, 9, {0, 3 * (k4 + 10)}},
        // Fixed modes keep the fit flags, so the configured cell size stays.
        GridCase{"FixedColumns2of5", CellGridFitMode::FixedColumns, 5, 9, 2, 3, 2, false, {100, 100}, 3, {110, 110}},
        GridCase{"FixedRows2of5", CellGridFitMode::FixedRows, 5, 2, 9, 2, 3, false, {100, 100}, 4, {110, 110}},
        GridCase{"ManualKeepsCounts", CellGridFitMode::Manual, 5, 2, 2, 2, 2, false, {100, 100}, 3, {110, 110}},
        GridCase{"ManualAlternateKeepsCounts", CellGridFitMode::ManualAlternate, 3, 1, 3, 1, 3, false, {100, 100}, 2,
                 {220, 0}}),
    [](const ::testing::TestParamInfo<GridCase>& i) { return std::string(i.param.name); });

TEST(CellGridLayout, InactiveChildrenCountButAreNotPlaced) {
  Group g(Vector2(300, 300));
  auto grid = g.rect->gameObject()->AddComponent<CellGridLayout>();
  for (int i = 0; i < 4; ++i) g.Add(Vector2(5, 5));
  auto hidden = g.Add(Vector2(5, 5), false);
  g.Layout();
  EXPECT_EQ(grid->rows, 3);  // ceil(sqrt(5))
  EXPECT_EQ(hidden->sizeDelta(), Vector2(5, 5));
  EXPECT_EQ(hidden->anchoredPosition(), Vector2(3, 3));
  // The fourth child: row 1, column 0 of 100-unit cells.
  EXPECT_NEAR(Corner(*g.children[3]).x, 0.0f, 1e-3);
  EXPECT_NEAR(Corner(*g.children[3]).y, 100.0f, 1e-3);
}

// A count of 0 (an empty group, or a fixed count of 0) would divide by zero: nothing is
// placed and the cell size stays.
struct ZeroCase {
  const char* name;
  CellGridFitMode mode;
  int children, rows, columns;
};
class CellGridZero : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(CellGridZero, PlacesNothingAndKeepsTheCellSize) {
  const ZeroCase& c = GetParam();
  Group g(Vector2(300, 300));
  auto grid = g.rect->gameObject()->AddComponent<CellGridLayout>();
  grid->fitMode = c.mode;
  grid->rows = c.rows;
  grid->columns = c.columns;
  grid->cellSize = Vector2(40, 50);
  for (int i = 0; i < c.children; ++i) g.Add(Vector2(5, 5));
  EXPECT_NO_THROW(g.Layout());
  EXPECT_EQ(grid->cellSize, Vector2(40, 50));
  for (const auto& child : g.children) {
    EXPECT_EQ(child->sizeDelta(), Vector2(5, 5));
    EXPECT_EQ(child->anchoredPosition(), Vector2(3, 3));
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, CellGridZero,
                         ::testing::Values(ZeroCase{"FixedColumns0", CellGridFitMode::FixedColumns, 3, 2, 0},
                                           ZeroCase{"FixedRows0", CellGridFitMode::FixedRows, 3, 0, 2},
                                           ZeroCase{"ManualZeroColumns", CellGridFitMode::Manual, 3, 2, 0},
                                           ZeroCase{"EmptyUniform", CellGridFitMode::Uniform, 0, 0, 0},
                                           ZeroCase{"EmptyColumnsFirst", CellGridFitMode::ColumnsFirst, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<ZeroCase>& i) { return std::string(i.param.name); });

// Children of width 80, spacing 10, a 200-wide group: 0 and 90, then 80 + 180 + 10 > 200
// wraps the third; the lines are as tall as their tallest child.
TEST(FlowLayoutGroup, LaysChildrenAtTheirSizesAndWrapsAtTheEdge) {
  Group g(Vector2(200, 300));
  auto flow = g.rect->gameObject()->AddComponent<FlowLayoutGroup>();
  flow->set_spacing(Vector2(10, 5));
  flow->set_cellSize(Vector2(80, 40));
  g.Add(Vector2(80, 40));
  g.Add(Vector2(80, 60));
  g.Add(Vector2(80, 40));
  g.Layout();
  EXPECT_EQ(Corner(*g.children[0]), Vector2(0, 0));
  EXPECT_EQ(Corner(*g.children[1]), Vector2(90, 0));
  EXPECT_EQ(Corner(*g.children[2]), Vector2(0, 65));
  EXPECT_EQ(g.children[1]->sizeDelta(), Vector2(80, 60));
  EXPECT_EQ(flow->cellsPerLine, 2);
  EXPECT_EQ(flow->columnsUsed, 2);
  EXPECT_EQ(flow->rowsUsed, 2);
  // Sizes: one cell wide at least, ceil(sqrt(3)) = 2 cells preferred; one line tall.
  EXPECT_FLOAT_EQ(flow->minWidth(), 80.0f);
  EXPECT_FLOAT_EQ(flow->preferredWidth(), 2 * 90.0f - 10.0f);
  EXPECT_FLOAT_EQ(flow->flexibleWidth(), -1.0f);
  EXPECT_FLOAT_EQ(flow->minHeight(), 40.0f);
  EXPECT_FLOAT_EQ(flow->preferredHeight(), 40.0f);

  // Top to bottom: a 100-tall group wraps rightward by the widest child of the column.
  Group v(Vector2(300, 100));
  auto down = v.rect->gameObject()->AddComponent<FlowLayoutGroup>();
  down->set_flowHorizontally(false);
  down->set_cellSize(Vector2(30, 40));
  v.Add(Vector2(30, 40));
  v.Add(Vector2(50, 40));
  v.Add(Vector2(30, 40));
  v.Layout();
  EXPECT_EQ(Corner(*v.children[1]), Vector2(0, 40));
  EXPECT_EQ(Corner(*v.children[2]), Vector2(50, 0));
}

TEST(FlowLayoutGroup, WithoutChildrenNothingIsPlacedAndNoColumnIsUsed) {
  Group g(Vector2(200, 200));
  auto flow = g.rect->gameObject()->AddComponent<FlowLayoutGroup>();
  g.Layout();
  EXPECT_EQ(flow->columnsUsed, 0);
  EXPECT_EQ(flow->rowsUsed, 0);
}

// The two layout callbacks arrange back to back. A pass that ends on a taller line must
// not leave its extent to the next pass: the second line still starts at the first
// line's height plus the spacing.
TEST(FlowLayoutGroup, APassAfterOneEndingOnATallerLineStartsItsSecondLineAtTheFirstLinesHeight) {
  Group g(Vector2(200, 400));
  auto flow = g.rect->gameObject()->AddComponent<FlowLayoutGroup>();
  flow->set_spacing(Vector2(10, 5));
  g.Add(Vector2(80, 20));
  g.Add(Vector2(80, 20));
  g.Add(Vector2(80, 90));  // the last line is the taller one
  g.Layout();              // two passes, as every rebuild
  EXPECT_EQ(Corner(*g.children[2]), Vector2(0, 25));
  flow->Arrange();
  EXPECT_EQ(Corner(*g.children[2]), Vector2(0, 25));
}

}  // namespace

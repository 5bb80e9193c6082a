/*
 * Builds small trees of UI rectangles, runs a layout pass over them and checks where the children
 * land and what sizes the groups ask for. The pass is started in one of two ways: LayoutRebuilder
 * on a chosen root, which takes effect at once, or a step of the fixture's world, which lays out
 * as part of the frame. Results go through PlacementOf, whose top-left, y-down numbers can be
 * added up directly from padding, child sizes and spacing. A changed size moves nothing until one
 * of those passes has run, so expectations come after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/scene_loader.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_fixture.h"
#include "engine/ui/vertical_layout_group.h"

using namespace engine;
using uitest::MakeRect;

namespace {

// A child's left and top edges measured from its parent's upper left corner, y downward,
// and its size: what a group decides.
struct Placement {
  float left, top, width, height;
};

// localPosition places the child's pivot relative to the parent's pivot, and both rects are
// measured from their own pivots. Adding the child's xMin and subtracting the parent's xMin
// therefore gives the left gap whatever the pivots are; the top gap is the same sum on yMax with
// its sign turned. In a 200 wide parent with a centred pivot, xMin is -100, so a child edge at -90
// reads as left 10. Rotation and scale are not considered, and the parent must be a RectTransform
// because it is dereferenced unchecked.
Placement PlacementOf(const RectTransform& child) {
  const RectTransform* parent = AsRect(child.parent().get());
  const Rect r = child.rect();
  const Rect p = parent->rect();
  return {child.localPosition().x + r.xMin() - p.xMin(), p.yMax() - (child.localPosition().y + r.yMax()), r.width(),
          r.height()};
}

// The tolerance absorbs float rounding from halves and shared surplus. The four checks do not stop
// at the first failure, so one run shows which edges are off, each tagged with the case text.
void ExpectPlacement(const RectTransform& child, Placement want, const std::string& what) {
  const Placement got = PlacementOf(child);
  EXPECT_NEAR(got.left, want.left, 1e-3f) << what << " left";
  EXPECT_NEAR(got.top, want.top, 1e-3f) << what << " top";
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what << " width";
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what << " height";
}

// Sets heights only, with -1 standing for "no opinion" on that value. The widths stay at the
// element's defaults, which is why a child sized this way falls to width 0 once nothing stretches
// it across.
Ref<LayoutElement> Sizes(RectTransform& rt, float minH, float prefH, float flexH) {
  Ref<LayoutElement> e = rt.gameObject()->AddComponent<LayoutElement>();
  e->set_minHeight(minH);
  e->set_preferredHeight(prefH);
  e->set_flexibleHeight(flexH);
  return e;
}

// GoogleTest constructs the fixture anew for each test, so objects built under this scene's root
// do not carry over into the next one.
class LayoutTest : public ::testing::Test {
 protected:
  uitest::UiScene scene;
};

// A 200 x 300 column, padding left 10, right 20, top 30, bottom 40, spacing 5, children
// keeping their own sizes (50 x 40, 60 x 50, 70 x 60), with an inactive child and an
// ignored one among them.
struct AlignmentCase {
  // Serves both as the failure text and as the generated test name, so it has to be unique and
  // free of spaces in this suite.
  const char* name;
  TextAnchor alignment;
  float firstTop;             // the column's start
  // Holds the lefts of A, B and C in that order; the inactive and the ignored child have no entry.
  std::vector<float> lefts;   // per child
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const AlignmentCase& c, std::ostream* os) { *os << c.name; }

// Takes the scene from LayoutTest and only the parameter from GoogleTest, since TestWithParam
// would bring in a second Test base.
class VerticalAlignmentTest : public LayoutTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(VerticalAlignmentTest, PlacesChildrenWithPaddingAndSpacing) {
  const AlignmentCase& c = GetParam();
  Ref<RectTransform> group = MakeRect("Group", scene.root(), Vector2(0, 0), Vector2(200, 300));
  Ref<VerticalLayoutGroup> layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->set_padding(RectOffset(10, 20, 30, 40));
  layout->set_spacing(5);
  layout->set_childAlignment(c.alignment);
  // With control and forced expansion both off, the group only positions its children. Their own
  // sizes survive and the spare space stays in one piece for the alignment to distribute.
  layout->set_childControlWidth(false);
  layout->set_childControlHeight(false);
  layout->set_childForceExpandWidth(false);
  layout->set_childForceExpandHeight(false);

  Ref<RectTransform> a = MakeRect("A", group.get(), Vector2(0, 0), Vector2(50, 40));
  // At 500 x 500 this child would visibly change the preferred sizes and push B down if the group
  // counted it. The ignored child below is as large for the same reason.
  Ref<RectTransform> hidden = MakeRect("Hidden", group.get(), Vector2(0, 0), Vector2(500, 500));
  hidden->gameObject()->SetActive(false);
  Ref<RectTransform> b = MakeRect("B", group.get(), Vector2(0, 0), Vector2(60, 50));
  Ref<RectTransform> ignored = MakeRect("Ignored", group.get(), Vector2(7, 9), Vector2(500, 500));
  ignored->gameObject()->AddComponent<LayoutElement>()->set_ignoreLayout(true);
  Ref<RectTransform> d = MakeRect("C", group.get(), Vector2(0, 0), Vector2(70, 60));

  LayoutRebuilder::ForceRebuildLayoutImmediate(*group);

  // The offsets are running sums: B starts 40 + 5 below A, and C another 50 + 5 below B. For
  // MiddleCenter the first top is 30 + 70 / 2 = 65, and A's left is 10 + (170 - 50) / 2 = 70.
  ExpectPlacement(*a, {c.lefts[0], c.firstTop, 50, 40}, std::string(c.name) + " A");
  ExpectPlacement(*b, {c.lefts[1], c.firstTop + 45, 60, 50}, std::string(c.name) + " B");
  ExpectPlacement(*d, {c.lefts[2], c.firstTop + 100, 70, 60}, std::string(c.name) + " C");
  EXPECT_EQ(ignored->anchoredPosition(), Vector2(7, 9)) << "an ignored child is not moved";
  EXPECT_EQ(hidden->sizeDelta(), Vector2(500, 500));
  // 30 + 40 + 60 + 70 (tallest + padding across) and 40 + 50 + 60 + 2 * 5 + 70 down.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*group), 100.0f);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*group), 230.0f);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

// The column is 230 tall in 300, 70 to spare; across, 200 - 30 of padding.
INSTANTIATE_TEST_SUITE_P(Alignments, VerticalAlignmentTest,
                         ::testing::Values(AlignmentCase{"UpperLeft", TextAnchor::UpperLeft, 30, {10, 10, 10}},
                                           AlignmentCase{"MiddleCenter", TextAnchor::MiddleCenter, 65, {70, 65, 60}},
                                           AlignmentCase{"LowerRight", TextAnchor::LowerRight, 100, {130, 120, 110}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes one column through three regimes: more height than preferred with forced expansion, the
// same without it, and less height than preferred. Only the flags and the group's height change
// between them.
TEST_F(LayoutTest, ControlledSizesShareSurplusByFlexibilityAndShrinkTowardMinimum) {
  Ref<RectTransform> group = MakeRect("Group", scene.root(), Vector2(0, 0), Vector2(200, 300));
  Ref<VerticalLayoutGroup> layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->set_spacing(10);
  Ref<RectTransform> a = MakeRect("A", group.get(), Vector2(0, 0), Vector2(10, 10));
  Ref<RectTransform> b = MakeRect("B", group.get(), Vector2(0, 0), Vector2(10, 10));
  Ref<RectTransform> c = MakeRect("C", group.get(), Vector2(0, 0), Vector2(10, 10));
  // A leaves its flexibility unset, B declares 0 and C declares 2, so forced expansion is tested
  // against a missing value, a zero and one that is already above 1.
  Sizes(*a, 20, 40, -1);
  Sizes(*b, -1, 60, 0);
  Sizes(*c, 10, 30, 2);

  // Forced expansion makes A and B flexible 1 and leaves C at 2: 150 of surplus over 4.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  // Preferred heights 40 + 60 + 30 plus two gaps of 10 make 150, and each flexible unit is worth
  // 150 / 4 = 37.5. A gets 40 + 37.5, B 60 + 37.5 and C 30 + 75, which with the gaps fills exactly
  // 300.
  ExpectPlacement(*a, {0, 0, 200, 77.5f}, "expanded A");
  ExpectPlacement(*b, {0, 87.5f, 200, 97.5f}, "expanded B");
  ExpectPlacement(*c, {0, 195, 200, 105}, "expanded C");

  // Without it only C takes the surplus; across, an inflexible child keeps its preferred 0.
  layout->set_childForceExpandHeight(false);
  layout->set_childForceExpandWidth(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  // C alone is flexible, so it receives the full 150 on top of its 30, while A and B stay at their
  // preferred heights.
  ExpectPlacement(*a, {0, 0, 0, 40}, "A");
  ExpectPlacement(*b, {0, 50, 0, 60}, "B");
  ExpectPlacement(*c, {0, 120, 0, 180}, "C");

  // 100 of height lies halfway between the minimum total 50 and the preferred 150.
  group->set_sizeDelta(Vector2(200, 100));
  LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  // The minimum total is 20 + 0 + 10 plus 20 of gaps, B's unset minimum counting as 0. Halfway to
  // preferred gives A 30, B 30 and C 20; the gaps are not squeezed.
  ExpectPlacement(*a, {0, 0, 0, 30}, "squeezed A");
  ExpectPlacement(*b, {0, 40, 0, 30}, "squeezed B");
  ExpectPlacement(*c, {0, 80, 0, 20}, "squeezed C");
}

TEST_F(LayoutTest, LayoutElementOutranksBuiltInSizesAndImagesReportTheirSprite) {
  Ref<RectTransform> rt = MakeRect("Icon", scene.root(), Vector2(0, 0), Vector2(10, 10));
  Ref<Image> image = rt->gameObject()->AddComponent<Image>();
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 0.0f) << "no sprite";
  // A sprite's preferred size is its pixel size divided by its pixels per unit, times 100: 64 /
  // 200 * 100 = 32 across and 32 / 200 * 100 = 16 down.
  image->set_sprite(Sprite::Create(nullptr, Rect(0, 0, 64, 32), Vector2(0.5f, 0.5f), 200.0f));
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 32.0f);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*rt), 16.0f);
  EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(*rt), 0.0f);

  Ref<LayoutElement> e = rt->gameObject()->AddComponent<LayoutElement>();
  e->set_preferredWidth(5);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 5.0f) << "the higher priority wins even when smaller";
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*rt), 16.0f) << "-1 leaves the size to the image";
  e->set_enabled(false);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 32.0f) << "a disabled element has no say";
  e->set_enabled(true);
  // The preferred width set above is still 5, so the result is the larger of 50 and 5.
  e->set_minWidth(50);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 50.0f) << "preferred never below minimum";
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsChildren) {
  Ref<RectTransform> content = MakeRect("Content", scene.root(), Vector2(0, 0), Vector2(300, 10),
                                        Vector2(0.5f, 1), Vector2(0.5f, 1), Vector2(0.5f, 1));
  Ref<VerticalLayoutGroup> layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->set_padding(RectOffset(0, 0, 4, 6));
  layout->set_spacing(2);
  layout->set_childForceExpandHeight(false);
  Ref<ContentSizeFitter> fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);

  std::vector<Ref<RectTransform>> rows;
  // Starts at the vertical padding, 4 + 6, which counts even before there are rows.
  float expected = 10;
  for (const char* line : {"one", "two\nlines", "three"}) {
    Ref<RectTransform> row = MakeRect(line, content.get(), Vector2(0, 0), Vector2(100, 100));
    Ref<Text> text = row->gameObject()->AddComponent<Text>();
    text->set_fontSize(20);
    text->set_text(line);
    rows.push_back(row);
    // At font size 20 a text line takes 20, so the two-line row adds 40, and each row after the
    // first also brings a gap of 2. The height runs 30, 72, 94.
    expected += (rows.size() > 1 ? 2.0f : 0.0f) + (std::string(line).find('\n') != std::string::npos ? 40.0f : 20.0f);
    // Rebuilding inside the loop checks that the fitter follows the new total each time, starting
    // from the height left by the previous pass.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    EXPECT_FLOAT_EQ(content->rect().height(), expected) << rows.size() << " rows";
  }
  // The top is 4 + 20 + 2 + 40 + 2 = 68. The row began as 100 x 100, so its 300 x 20 shows that
  // the group controls both of its dimensions.
  ExpectPlacement(*rows[2], {0, 68, 300, 20}, "last row");
  EXPECT_FLOAT_EQ(content->rect().width(), 300.0f) << "an unconstrained axis is left alone";

  fitter->set_verticalFit(ContentSizeFitter::FitMode::MinSize);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  // The 14 is padding of 10 plus two gaps of 2, so the three rows still count for spacing though
  // they contribute no height.
  EXPECT_FLOAT_EQ(content->rect().height(), 14.0f) << "texts have no minimum height: padding and spacing";
}

// The row is both a child of the column and a group of its own. Its size must be known before the
// column can add it up, and its final width must be set before its images can be placed.
TEST_F(LayoutTest, NestedGroupsReportSizesUpward) {
  // A column fitted to its content, holding a row of two fixed-size images.
  Ref<RectTransform> column = MakeRect("Column", scene.root(), Vector2(0, 0), Vector2(10, 10));
  column->gameObject()->AddComponent<VerticalLayoutGroup>()->set_padding(RectOffset(1, 1, 1, 1));
  Ref<ContentSizeFitter> fitter = column->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Ref<RectTransform> row = MakeRect("Row", column.get(), Vector2(0, 0), Vector2(10, 10));
  Ref<HorizontalLayoutGroup> rowLayout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  rowLayout->set_spacing(3);
  Ref<Sprite> sprite = Sprite::Create(nullptr, Rect(0, 0, 40, 25), Vector2(0.5f, 0.5f));
  for (const char* name : {"Left", "Right"})
    MakeRect(name, row.get(), Vector2(0, 0), Vector2(1, 1))->gameObject()->AddComponent<Image>()->set_sprite(sprite);

  // A rebuild for the row has to begin at the column, because the column decides the row's size.
  EXPECT_EQ(&LayoutRebuilder::LayoutRootOf(*row), column.get());
  LayoutRebuilder::ForceRebuildLayoutImmediate(*column);
  // The row wants 40 + 3 + 40 = 83 by 25, and the column adds 1 of padding on each side: 85 by 27.
  // The starting 10 x 10 sizes have no influence.
  EXPECT_FLOAT_EQ(column->rect().width(), 85.0f);
  EXPECT_FLOAT_EQ(column->rect().height(), 27.0f);
  ExpectPlacement(*row, {1, 1, 83, 25}, "row");
  ExpectPlacement(*AsRect(row->GetChild(1).get()), {43, 0, 40, 25}, "right image");
}

TEST_F(LayoutTest, FramePassLaysOutActiveGroupsAfterLateUpdate) {
  Ref<RectTransform> group = MakeRect("Group", scene.root(), Vector2(0, 0), Vector2(100, 100));
  Ref<VerticalLayoutGroup> layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Height control is off so that A's sizeDelta remains the input that moves B: B's top is A's
  // height plus 5. Width control stays on, which stretches both children to 100.
  layout->set_childControlHeight(false);
  layout->set_childForceExpandHeight(false);
  layout->set_spacing(5);
  Ref<RectTransform> a = MakeRect("A", group.get(), Vector2(0, 0), Vector2(20, 20));
  Ref<RectTransform> b = MakeRect("B", group.get(), Vector2(0, 0), Vector2(20, 20));

  // Nothing moves before the frame's pass; the immediate rebuild places at once.
  EXPECT_EQ(b->anchoredPosition(), Vector2(0, 0));
  scene.world.Step();
  ExpectPlacement(*b, {0, 25, 100, 20}, "after a frame");

  // A resized child is picked up by the next frame without any call.
  a->set_sizeDelta(Vector2(20, 50));
  ExpectPlacement(*b, {0, 25, 100, 20}, "same frame");
  scene.world.Step();
  ExpectPlacement(*b, {0, 55, 100, 20}, "next frame");

  a->set_sizeDelta(Vector2(20, 10));
  LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  ExpectPlacement(*b, {0, 15, 100, 20}, "immediate");

  // A disabled group leaves its children where they are, frame after frame.
  layout->set_enabled(false);
  a->set_sizeDelta(Vector2(20, 70));
  // Had the group still been active, B would have moved to 70 + 5 = 75, the position it takes once
  // the group is enabled again.
  scene.world.Step(2);
  ExpectPlacement(*b, {0, 15, 100, 20}, "disabled");
  layout->set_enabled(true);
  scene.world.Step();
  ExpectPlacement(*b, {0, 75, 100, 20}, "enabled again");

  // So does a group whose object is inactive.
  group->gameObject()->SetActive(false);
  a->set_sizeDelta(Vector2(20, 30));
  scene.world.Step();
  // A is now 30 high, so a layout pass would have put B at 35; staying at 75 proves the inactive
  // group was skipped.
  ExpectPlacement(*b, {0, 75, 100, 20}, "inactive");
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

// Enum fields are given as numbers: childAlignment 2 is upper right and verticalFit 2 is the
// preferred size. The height flags are left out, so the column controls its children's heights by
// default.
TEST_F(LayoutTest, SceneDataConfiguresGroupsAndFitters) {
  Json doc = Json::parse(R"({ "objects": [
    { "name": "List", "components": [
        { "type": "RectTransform", "fields": { "sizeDelta": [120, 10] } },
        { "type": "VerticalLayoutGroup", "fields": {
            "padding": { "left": 3, "right": 0, "top": 2, "bottom": 1 }, "childAlignment": 2, "spacing": 4,
            "childControlWidth": false, "childForceExpandWidth": false } },
        { "type": "ContentSizeFitter", "fields": { "verticalFit": 2 } } ],
      "children": [
        { "name": "A", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [50, 5] } },
                                       { "type": "LayoutElement", "fields": { "preferredHeight": 30 } } ] },
        { "name": "B", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [60, 5] } },
                                       { "type": "LayoutElement", "fields": { "preferredHeight": 10 } } ] } ] } ] })");
  SceneLoader::Load(doc, "inline.json").Commit(scene.world.activeScene().handle);
  Ref<GameObject> list = GameObject::Find("List");
  // Stops the test here if the lookup failed, since the following lines dereference the object.
  ASSERT_TRUE(list);
  scene.world.Step();

  // Upper right: 120 - 60 of B's width; the column is 2 + 30 + 4 + 10 + 1 tall.
  EXPECT_FLOAT_EQ(AsRect(list->transformPtr())->rect().height(), 47.0f);
  // B's top is 2 + 30 + 4 = 36. Its width 60 comes from sizeDelta because width is not controlled,
  // while its height 10 comes from the LayoutElement and replaces the 5 in the data.
  ExpectPlacement(*AsRect(GameObject::Find("List/B")->transformPtr()), {60, 36, 60, 10}, "B");
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

}  // namespace

namespace {

// Four 50 x 40 cells, spacing 10 across and 5 down, in a 200-wide group with padding
// left 10 and top 20: three columns fit unless the column count is fixed.
struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  // Has no effect in the flexible case, which passes 2 and still expects three columns.
  int constraintCount;
  // The expected outcome, never handed to the grid; the positions and row count below are computed
  // from it.
  int columns;
};

class GridLayoutTest : public ::testing::TestWithParam<GridCase> {
 protected:
  uitest::UiScene scene;
};

// In the flexible case three columns need 10 + 3 * 50 + 2 * 10 = 180 of the 200 available, and a
// fourth would need 240.
TEST_P(GridLayoutTest, FillsRowsLeftToRightFromTheUpperLeftCorner) {
  const GridCase& c = GetParam();
  auto group = MakeRect("Grid", scene.root(), Vector2(0, 0), Vector2(200, 300));
  Ref<GridLayoutGroup> grid = group->gameObject()->AddComponent<GridLayoutGroup>();
  RectOffset padding;
  padding.set_left(10);
  padding.set_top(20);
  grid->set_padding(padding);
  grid->set_cellSize(Vector2(50, 40));
  grid->set_spacing(Vector2(10, 5));
  grid->set_constraint(c.constraint);
  grid->set_constraintCount(c.constraintCount);
  std::vector<Ref<RectTransform>> cells;
  // The odd 7 x 9 starting size makes it evident that the grid imposes its cell size on the
  // children.
  for (int i = 0; i < 4; ++i) cells.push_back(MakeRect("Cell" + std::to_string(i), group.get(), Vector2(0, 0), Vector2(7, 9)));
  scene.world.Step();
  // The remainder picks the column and the quotient the row, with a pitch of 50 + 10 across and 40
  // + 5 down. With two columns, cell 3 sits in column 1 of row 1, at left 70 and top 65.
  for (int i = 0; i < 4; ++i)
    ExpectPlacement(*cells[i], {10.0f + 60.0f * static_cast<float>(i % c.columns), 20.0f + 45.0f * static_cast<float>(i / c.columns), 50, 40},
                    std::string(c.name) + " cell " + std::to_string(i));
  // Integer division rounded up, so a partly filled row counts: four cells in three columns give
  // (4 + 2) / 3 = 2 rows.
  const int rows = (4 + c.columns - 1) / c.columns;
  // Each row counts 45 including a gap, and the final 5 removes the gap after the last one: two
  // rows make 20 + 90 - 5 = 105.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*group), 20.0f + 45.0f * static_cast<float>(rows) - 5.0f);
  if (c.constraint == GridLayoutGroup::Constraint::FixedColumnCount) {
    // The trailing 10 taken off is the gap after the last column, not the padding: two columns
    // make 10 + 120 - 10 = 120.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*group), 10.0f + 60.0f * static_cast<float>(c.columns) - 10.0f);
  }

  // Switched off, the group leaves the cells where they are.
  grid->set_enabled(false);
  // An active grid would pull this cell back to its slot in the next frame, so keeping x at 123
  // shows that the pass skipped it.
  cells[0]->set_anchoredPosition(Vector2(123, -45));
  scene.world.Step();
  EXPECT_FLOAT_EQ(cells[0]->anchoredPosition().x, 123.0f);
}

INSTANTIATE_TEST_SUITE_P(Constraints, GridLayoutTest,
                         ::testing::Values(GridCase{"flexible", GridLayoutGroup::Constraint::Flexible, 2, 3},
                                           GridCase{"two columns", GridLayoutGroup::Constraint::FixedColumnCount, 2, 2},
                                           GridCase{"one column", GridLayoutGroup::Constraint::FixedColumnCount, 1, 1},
                                           GridCase{"zero counts as one", GridLayoutGroup::Constraint::FixedColumnCount, 0, 1}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so "two columns" becomes "two_columns". The case names must
                           // remain distinct after this replacement.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

}  // namespace

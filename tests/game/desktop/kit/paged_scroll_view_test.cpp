/*
 * Drives a paged scroll view through simulated pointer input and checks which page it picks, when
 * it reports the change and where the content comes to rest. The fixture builds a scene with three
 * pages, a drag helper leaves the pointer pressed, and each test then releases, lets frames run
 * and reads the page, the content position and the recorded events. Table cases cover drags and
 * flings from the first and the middle page. The remaining tests call the wheel handler and the
 * rubber-band function directly, or build a view with no pages at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/kit/paged_scroll_view.h"

namespace {

using namespace engine;
using namespace game;

// A 600 x 400 view at the canvas centre (x -300..300) over a 1800-wide content of three
// 600-wide pages side by side, the content's left edge at the view's left edge.
class PagedView : public ::testing::Test {
 protected:
  void SetUp() override {
    view = uitest::MakeRect("Pages", ui.root(), Vector2(0, 0), Vector2(600, 400));
    view->gameObject()->AddComponent<Image>();
    content = uitest::MakeRect("Content", view.get(), Vector2(0, 0), Vector2(1800, 400), Vector2(0, 0.5f),
                               Vector2(0, 0.5f), Vector2(0, 0.5f));
    // The object is inactive while the component is added and filled, because the view checks its
    // pages when it is enabled. Activating it earlier would run that check on an empty list.
    view->gameObject()->SetActive(false);
    pages = view->gameObject()->AddComponent<PagedScrollView>();
    pages->content = content;
    for (int i = 0; i < 3; ++i)
      pages->pages.push_back(uitest::MakeRect("Page" + std::to_string(i), content.get(), Vector2(600.0f * i, 0),
                                              Vector2(600, 400), Vector2(0, 0.5f), Vector2(0, 0.5f),
                                              Vector2(0, 0.5f)));
    pages->vertical = false;
    pages->onPageChanged.AddListener(std::function<void(int)>([this](int p) { events.push_back(p); }));
    view->gameObject()->SetActive(true);
    ui.world.Step();
  }

  // Presses at `fromX`, moves by `steps` equal steps to `toX`, holds still for `hold`
  // frames, and stops before the release.
  void DragTo(float fromX, float toX, int steps, int hold = 0) {
    // Counting from 1 makes the last move land exactly on toX: 280 to -280 in 4 steps visits 140,
    // 0, -140 and -280. The pointer stays pressed on return, so a caller can look at the state in
    // mid-drag and must call Release itself.
    ui.MoveTo(fromX, 0);
    ui.Press();
    for (int i = 1; i <= steps; ++i) ui.MoveTo(fromX + (toX - fromX) * static_cast<float>(i) / steps, 0);
    for (int i = 0; i < hold; ++i) ui.world.Step();
  }
  // The default of 120 frames gives the content time to come within half a unit of its page.
  void Settle(int frames = 120) {
    for (int i = 0; i < frames; ++i) ui.world.Step();
  }

  uitest::UiScene ui;
  Ref<RectTransform> view, content;
  Ref<PagedScrollView> pages;
  std::vector<int> events;
};

// The page steps during the drag, and its event waits for the first late update after
// the release; the content then settles on the page.
TEST_F(PagedView, ADragLeftPastHalfAViewStepsAPageDuringTheDragAndReportsItAfterTheRelease) {
  // The drag covers 560 of the view's 600 units, well past the half at 300.
  DragTo(280, -280, 4);
  EXPECT_TRUE(pages->dragging);
  EXPECT_EQ(pages->currentPage, 1);
  EXPECT_TRUE(events.empty());
  ui.Release();
  // This check comes before Settle, so the event must already be there once Release returns. The
  // same check after settling shows that coming to rest does not report the page a second time.
  EXPECT_EQ(events, std::vector<int>{1});
  Settle();
  EXPECT_NEAR(content->anchoredPosition().x, -600.0f, 0.5f);
  EXPECT_EQ(events, std::vector<int>{1});
}

// A hold of 0 releases while the pointer is still in motion, which makes a fling. A hold of 30
// frames lets the motion die first, so only the distance dragged decides the page.
struct FlingCase {
  const char* name;
  float fromX, toX;
  int steps, hold;
  int startPage;
  int wantPage;
};
void PrintTo(const FlingCase& c, std::ostream* os) { *os << c.name; }

class PagedFling : public PagedView, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(PagedFling, TheReleaseSettlesOnThePageOfTheDragOrTheFling) {
  const FlingCase& c = GetParam();
  // The middle page is reached by a real drag, so the view's own state is that of a settled page
  // 1. The events are cleared afterwards so that only the gesture under test is counted.
  if (c.startPage == 1) {
    DragTo(280, -280, 4);
    ui.Release();
    Settle();
    events.clear();
  }
  DragTo(c.fromX, c.toX, c.steps, c.hold);
  ui.Release();
  Settle();
  EXPECT_EQ(pages->currentPage, c.wantPage);
  // Page n rests with the content at -600 * n, so page 2 is at -1200. An event is expected only if
  // the page differs from the starting one.
  EXPECT_NEAR(content->anchoredPosition().x, -600.0f * c.wantPage, 0.5f);
  EXPECT_EQ(events, c.wantPage == c.startPage ? std::vector<int>{} : std::vector<int>{c.wantPage});
}

INSTANTIATE_TEST_SUITE_P(
    Drags, PagedFling,
    ::testing::Values(
        // A fast fling steps from the page held before the drag, even when the drag
        // itself already stepped: one page, not two.
        FlingCase{"LongFastDragStepsOnce", 280, -280, 4, 0, 0, 1},
        FlingCase{"ShortFastFlingLeft", 100, -100, 2, 0, 0, 1},
        FlingCase{"LongDragHeldStillStepsWithoutFling", 280, -280, 8, 30, 0, 1},
        FlingCase{"ShortDragHeldStillStays", 100, -60, 4, 30, 0, 0},
        FlingCase{"FlingRightOnTheFirstPageStays", -100, 100, 2, 0, 0, 0},
        FlingCase{"FlingRightFromTheMiddlePage", -100, 100, 2, 0, 1, 0},
        FlingCase{"FlingLeftFromTheMiddlePage", 100, -100, 2, 0, 1, 2}),
    [](const ::testing::TestParamInfo<FlingCase>& i) { return std::string(i.param.name); });

// The result keeps the sign of the stretch, and zero stays exactly zero. A stretch of 100 on a
// view of 500 gives about half of it, and even a stretch of twice the view stays below the view's
// size.
TEST(PagedScrollViewRubber, PullsLessTheFurtherItIsStretched) {
  EXPECT_NEAR(PagedScrollView::RubberDelta(100, 500), 49.5495f, 1e-4f);
  EXPECT_NEAR(PagedScrollView::RubberDelta(-100, 500), -49.5495f, 1e-4f);
  EXPECT_EQ(PagedScrollView::RubberDelta(0, 500), 0.0f);
  EXPECT_LT(PagedScrollView::RubberDelta(1000, 500), 500.0f);
}

// The page is already inside: without inertia a released velocity stops at once; with it
// the content glides on.
TEST_F(PagedView, WithoutInertiaTheContentStopsAsSoonAsThePageIsInside) {
  // Both passes share one view, so each puts the content back on page 0 and runs a frame before it
  // sets the velocity. Otherwise the second pass would start from what the first left behind.
  for (bool inertia : {false, true}) {
    SCOPED_TRACE(inertia);
    pages->inertia = inertia;
    content->set_anchoredPosition(Vector2(0, 0));
    ui.world.Step();
    pages->velocity = Vector2(-500, 0);
    ui.world.Step();
    if (inertia) {
      EXPECT_LT(content->anchoredPosition().x, -5.0f);
      EXPECT_NE(pages->velocity.x, 0.0f);
    } else {
      EXPECT_EQ(content->anchoredPosition().x, 0.0f);
      EXPECT_EQ(pages->velocity, Vector2::zero());
    }
  }
}

// The fixture sets the view to horizontal only, so both axis flags are swapped here. Of (-30, 5)
// the horizontal part is larger in size, so it moves the content along y with its sign kept, and x
// stays at 0.
TEST_F(PagedView, TheWheelOnAVerticalOnlyViewTakesTheLargerHorizontalDelta) {
  pages->vertical = true;
  pages->horizontal = false;
  PointerEventData wheel;
  wheel.set_scrollDelta(Vector2(-30, 5));
  pages->OnScroll(wheel);
  EXPECT_EQ(content->anchoredPosition(), Vector2(0, -30));
}

// This test builds its own scene because the fixture always supplies pages. Velocity, a drag, the
// wheel and ten plain frames are each given a chance to move the content, and the log must still
// hold the same single line at the end.
TEST(PagedScrollViewPages, AViewWithoutPagesLogsOneErrorAtEnableAndDoesNothing) {
  uitest::UiScene ui;
  auto view = uitest::MakeRect("Pages", ui.root(), Vector2(0, 0), Vector2(600, 400));
  view->gameObject()->AddComponent<Image>();
  auto content = uitest::MakeRect("Content", view.get(), Vector2(0, 0), Vector2(1800, 400));
  view->gameObject()->SetActive(false);
  auto pages = view->gameObject()->AddComponent<PagedScrollView>();
  pages->content = content;
  view->gameObject()->SetActive(true);
  EXPECT_EQ(uitest::UiScene::Problems(), "PagedScrollView: the view has no pages (or a missing page), which is not supported\n");
  pages->velocity = Vector2(-500, 0);
  ui.Drag(Vector2(200, 0), Vector2(-200, 0));
  PointerEventData wheel;
  wheel.set_scrollDelta(Vector2(0, 5));
  pages->OnScroll(wheel);
  for (int i = 0; i < 10; ++i) ui.world.Step();
  EXPECT_EQ(content->anchoredPosition(), Vector2(0, 0));
  EXPECT_FALSE(pages->IsActive());
  EXPECT_EQ(uitest::UiScene::Problems(), "PagedScrollView: the view has no pages (or a missing page), which is not supported\n");
}

}  // namespace

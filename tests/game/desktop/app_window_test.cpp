#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/selectable.h"
#include "game/desktop/kit/flag_words.h"

namespace desktoptest {
namespace {

void ExpectOffsets(const TestWindow& w, Vector2 mn, Vector2 mx) {
  EXPECT_FLOAT_EQ(w.rect->offsetMin().x, mn.x);
  EXPECT_FLOAT_EQ(w.rect->offsetMin().y, mn.y);
  EXPECT_FLOAT_EQ(w.rect->offsetMax().x, mx.x);
  EXPECT_FLOAT_EQ(w.rect->offsetMax().y, mx.y);
}

// A: nearly the whole desktop. B: a window at the top, right of A's left part.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = &desk.AddWindow("AppA", {10, 20, 30, 40}, -900);
    b = &desk.AddWindow("AppB", {400, 300, 500, 10}, -820);
    b->grip->minSize = Vector2(-1500, -800);
    b->grip->maxSize = Vector2(-600, -200);
    desk.Activate();
  }
  void TearDown() override { EXPECT_EQ(Desktop::Problems(), ""); }
  Desktop desk;
  TestWindow* a = nullptr;
  TestWindow* b = nullptr;
};

TEST_F(WindowTest, MaximiseZeroesTheInsetsHidesTheGripAndRestoreBringsThemBackExactly) {
  EXPECT_FALSE(a->window->gameObject()->activeSelf());  // hidden from the start
  a->window->Open();
  desk.world.Step();
  EXPECT_TRUE(a->window->isOpen);
  EXPECT_TRUE(InState(a->window->animator, AppWindow::kOpenState));
  EXPECT_EQ(a->window->normalLeft, 10);
  EXPECT_EQ(a->window->normalBottom, 20);
  EXPECT_EQ(a->window->normalRight, 30);
  EXPECT_EQ(a->window->normalTop, 40);

  a->window->ToggleMaximize();
  desk.world.Step();
  ExpectOffsets(*a, Vector2(0, 0), Vector2(0, 0));
  EXPECT_TRUE(a->window->isMaximized);
  EXPECT_FALSE(a->window->isRestored);
  EXPECT_FALSE(a->grip->gameObject()->activeSelf());
  EXPECT_TRUE(InState(a->window->animator, AppWindow::kMaximizeState));

  // A drag on the title bar of a maximised window moves nothing.
  desk.Drag(Vector2(0, 525), Vector2(-200, 300));
  ExpectOffsets(*a, Vector2(0, 0), Vector2(0, 0));

  // Opening the open, maximised window does not play the open look over it.
  a->window->Open();
  desk.world.Step();
  EXPECT_TRUE(InState(a->window->animator, AppWindow::kMaximizeState));
  // Closed and opened again it is still maximised.
  a->window->Close();
  desk.world.Step(40);
  EXPECT_FALSE(a->window->gameObject()->activeSelf());
  a->window->Open();
  desk.world.Step();
  EXPECT_TRUE(a->window->isMaximized);
  ExpectOffsets(*a, Vector2(0, 0), Vector2(0, 0));

  a->window->ToggleMaximize();
  desk.world.Step();
  ExpectOffsets(*a, Vector2(10, 20), Vector2(-30, -40));
  EXPECT_TRUE(a->window->isRestored);
  EXPECT_TRUE(a->grip->gameObject()->activeSelf());
  EXPECT_TRUE(InState(a->window->animator, AppWindow::kRestoreState));
}

TEST_F(WindowTest, TheAnimatorRestsAfterEachChangeAndAClosingWindowCanBeReopened) {
  a->window->Open();
  desk.world.Step(20);
  EXPECT_TRUE(a->window->animator->enabled());
  desk.world.Step(12);  // past half a second
  EXPECT_FALSE(a->window->animator->enabled());

  a->window->Close();
  EXPECT_FALSE(a->window->isOpen);
  EXPECT_TRUE(a->window->animator->enabled());
  desk.world.Step(10);
  a->window->Open();  // during the close animation: the deactivation is called off
  desk.world.Step(40);
  EXPECT_TRUE(a->window->gameObject()->activeSelf());
  EXPECT_TRUE(InState(a->window->animator, AppWindow::kOpenState));
}

TEST_F(WindowTest, ADoubleClickOnTheTitleBarTogglesMaximiseAndATripleClickDoesNoMore) {
  b->window->Open();
  desk.world.Step();
  // (0, 520) is on B's title bar both normal (500..530) and maximised (510..540).
  desk.MoveTo(0, 520);
  for (int i = 0; i < 3; ++i) {
    desk.Press();
    desk.Release();
  }
  EXPECT_TRUE(b->window->isMaximized);  // only the second click counted
  desk.world.Step(30);
  desk.Press();
  desk.Release();
  EXPECT_TRUE(b->window->isMaximized);
  desk.Press();
  desk.Release();
  EXPECT_FALSE(b->window->isMaximized);
  ExpectOffsets(*b, Vector2(400, 300), Vector2(-500, -10));
}

TEST_F(WindowTest, DraggingTheTitleBarMovesTheWindowAndClampsItIntoItsArea) {
  b->window->Open();
  desk.world.Step();
  // The drag starts once past the threshold, at the first step: the window follows the
  // pointer from there, (-75, -90) in all.
  desk.Drag(Vector2(0, 520), Vector2(-100, 400));
  ExpectOffsets(*b, Vector2(325, 210), Vector2(-575, -100));

  a->window->Open();
  desk.world.Step();
  desk.Drag(Vector2(-900, 485), Vector2(-700, 585));
  // 30 to the right and 40 up were all there was room for.
  ExpectOffsets(*a, Vector2(40, 60), Vector2(0, 0));
}

TEST_F(WindowTest, ResizingHoldsTheSizeWithinItsBoundsAndPullsTheWindowBackIntoTheArea) {
  b->window->Open();
  desk.world.Step();
  ASSERT_EQ(b->rect->sizeDelta(), Vector2(-900, -310));
  desk.Drag(Vector2(450, -190), Vector2(950, -390));  // wider and taller than allowed
  EXPECT_EQ(b->rect->sizeDelta(), Vector2(-600, -200));
  EXPECT_EQ(b->grip->size, Vector2(-600, -200));
  EXPECT_TRUE(desk.InFront(*b));

  desk.Drag(Vector2(750, -300), Vector2(-900, 500));  // far below the minimum
  EXPECT_EQ(b->rect->sizeDelta(), Vector2(-1500, -800));

  // Allowed to grow past the area's right edge, it is pulled back when released.
  b->grip->maxSize = Vector2(0, 0);
  const float gripX = b->TopLeft().x + 420 - 10;
  const float gripY = b->TopLeft().y - 240 + 10;
  desk.Drag(Vector2(gripX, gripY), Vector2(gripX + 1500, gripY));
  EXPECT_EQ(b->rect->sizeDelta().x, 0.0f);
  EXPECT_FLOAT_EQ(b->rect->offsetMin().x, 0.0f);
  EXPECT_FLOAT_EQ(b->rect->offsetMax().x, 0.0f);
}

TEST_F(WindowTest, APressOnAControlReachesTheControlAndOnAPlainImageRaisesTheWindow) {
  a->window->Open();
  b->window->Open();
  desk.world.Step();
  ASSERT_TRUE(desk.InFront(*b));
  int clicks = 0;
  a->button->onClick().AddListener(std::function<void()>([&] { ++clicks; }));

  desk.MoveTo(-890, -420);  // A's button, clear of B
  desk.Press();
  EXPECT_EQ(Selectable::currentSelected().get(), a->button.get());
  EXPECT_TRUE(desk.InFront(*b));
  desk.Release();
  EXPECT_EQ(clicks, 1);

  desk.MoveTo(-750, -420);  // A's picture
  desk.Press();
  EXPECT_TRUE(desk.InFront(*a));
  EXPECT_FALSE(Selectable::currentSelected());  // a press elsewhere drops the selection
  desk.Release();
}

TEST(AppWindowSidebar, StartsFromTheSavedWordAndAnimatesToTheOtherWidth) {
  struct Case {
    const char* stored;  // nullptr: no key
    float width;
  };
  for (const Case& c : {Case{nullptr, 75}, Case{FlagWords::kTrue, 300}, Case{FlagWords::kFalse, 75}}) {
    SCOPED_TRACE(c.stored ? c.stored : "no key");
    Desktop desk;
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString("Mail" + std::string(AppWindow::kSidebarKey), c.stored);
    TestWindow& w = desk.AddWindow("Mail", {100, 100, 100, 100}, -900);
    auto sidebar = MakeRect("Sidebar", w.rect.get(), Vector2(0, 0), Vector2(120, 0), Vector2(0, 0), Vector2(0, 1),
                            Vector2(0, 0.5f));
    auto content = MakeRect("Content", w.rect.get(), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(1, 1));
    w.window->hasSidebar = true;
    w.window->sidebarRect = sidebar;
    w.window->contentRect = content;
    desk.Activate();
    w.window->Open();
    desk.world.Step();
    EXPECT_EQ(sidebar->sizeDelta().x, c.width);
    EXPECT_EQ(content->offsetMin().x, c.width);

    w.window->ToggleSidebar();
    const float other = c.width == 75 ? 300.0f : 75.0f;
    EXPECT_EQ(PlayerPrefs::GetString("Mail_sidebar"), other == 300 ? FlagWords::kTrue : FlagWords::kFalse);
    desk.world.Step(5);
    EXPECT_GT(std::abs(sidebar->sizeDelta().x - c.width), 10.0f);  // on its way
    EXPECT_TRUE(w.window->sidebarAnimating);
    desk.world.Step(120);
    EXPECT_FALSE(w.window->sidebarAnimating);
    EXPECT_NEAR(sidebar->sizeDelta().x, other, 0.1f);
    EXPECT_NEAR(content->offsetMin().x, other, 0.5f);
  }
}

}  // namespace
}  // namespace desktoptest

#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/kit/flag_words.h"

namespace desktoptest {
namespace {

using S = TaskbarButton::States;

class TaskbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    a = &desk.AddWindow("AppA", {10, 20, 30, 40}, -900);
    b = &desk.AddWindow("AppB", {400, 300, 500, 10}, -820);
  }
  void TearDown() override { EXPECT_EQ(Desktop::Problems(), ""); }
  void ClickAt(Vector2 p, int button = 0) { desk.Click(p.x, p.y, button); }
  Desktop desk;
  TestWindow* a = nullptr;
  TestWindow* b = nullptr;
};

TEST_F(TaskbarTest, LeftClicksRaiseMinimiseAndReopenTheWindow) {
  desk.Activate();
  EXPECT_TRUE(InState(a->task->animator, S::PinnedIdle));
  a->window->Open();
  b->window->Open();
  desk.world.Step();
  EXPECT_TRUE(InState(a->task->animator, S::Opened));
  ASSERT_TRUE(desk.InFront(*b));

  const Vector2 at = Desktop::At(a->task);
  desk.MoveTo(at.x, at.y);
  EXPECT_TRUE(InState(a->task->animator, S::OpenHover));

  // Behind another window: raised, without onClick.
  ClickAt(at);
  EXPECT_TRUE(desk.InFront(*a));
  EXPECT_TRUE(InState(a->task->animator, S::Front));
  EXPECT_EQ(a->onClickCount, 0);

  // Open and in front: minimised (the window stays active and open).
  ClickAt(at);
  EXPECT_TRUE(InState(a->window->animator, AppWindow::kMinimizeState));
  EXPECT_TRUE(InState(a->task->animator, S::Minimized));
  EXPECT_TRUE(a->window->isOpen);
  EXPECT_TRUE(a->window->gameObject()->activeSelf());

  // Minimised: onClick opens it again and it comes to the front.
  b->window->BringToFront();
  ClickAt(at);
  EXPECT_EQ(a->onClickCount, 1);
  EXPECT_TRUE(desk.InFront(*a));
  EXPECT_TRUE(InState(a->window->animator, AppWindow::kOpenState));
  EXPECT_TRUE(InState(a->task->animator, S::OpenRest));

  // Open and in front again: the next click minimises.
  ClickAt(at);
  EXPECT_TRUE(InState(a->window->animator, AppWindow::kMinimizeState));

  // Leaving the button lets the animator go half a second later.
  desk.MoveTo(0, 0);
  EXPECT_TRUE(InState(a->task->animator, S::Minimized));
  desk.world.Step(35);
  EXPECT_FALSE(a->task->animator->enabled());
}

TEST_F(TaskbarTest, TheRightClickMenuClosesTheWindowAndHidesItself) {
  desk.Activate();
  a->window->Open();
  desk.world.Step();
  ClickAt(Desktop::At(a->task), 1);
  ASSERT_TRUE(a->task->menuOpen);
  GameObject& menu = *a->task->menuAnimator->gameObject();
  EXPECT_TRUE(menu.activeSelf());
  EXPECT_TRUE(InState(a->task->menuAnimator, S::MenuShow));
  EXPECT_TRUE(a->menuClose->gameObject()->activeSelf());  // the window is open
  EXPECT_FALSE(a->menuPin->gameObject()->activeSelf());   // pinned from the first run
  EXPECT_TRUE(a->menuUnpin->gameObject()->activeSelf());
  EXPECT_TRUE(a->window->isOpen);

  ClickAt(Desktop::At(a->menuClose));
  EXPECT_FALSE(a->window->isOpen);
  EXPECT_FALSE(a->task->menuOpen);
  EXPECT_TRUE(InState(a->task->menuAnimator, S::MenuHide));
  desk.world.Step(35);
  EXPECT_FALSE(a->window->gameObject()->activeSelf());
  EXPECT_FALSE(menu.activeSelf());
  EXPECT_TRUE(InState(a->task->animator, S::ClosedPinned));

  // With the window closed the menu leaves the close entry out; the open entry opens it.
  ClickAt(Desktop::At(a->task), 1);
  EXPECT_FALSE(a->menuClose->gameObject()->activeSelf());
  ClickAt(Desktop::At(a->menuOpen));
  EXPECT_TRUE(a->window->isOpen);
  EXPECT_FALSE(a->task->menuOpen);
}

TEST_F(TaskbarTest, ThePinnedFlagIsStoredPerAppAndDecidesWhatAClosedWindowShows) {
  b->task->startUnpinned = true;
  desk.Activate();
  EXPECT_EQ(PlayerPrefs::GetString("AppA_pinned"), FlagWords::kTrue);
  EXPECT_FALSE(PlayerPrefs::HasKey("AppB_pinned"));
  EXPECT_TRUE(a->task->pinned);
  EXPECT_FALSE(b->task->pinned);
  EXPECT_TRUE(InState(b->task->animator, S::Hidden));

  b->window->Open();
  desk.world.Step();
  EXPECT_TRUE(InState(b->task->animator, S::Appear));

  // Unpinning A while its window is open changes no look; closing then hides the button.
  a->window->Open();
  desk.world.Step();
  a->task->ToggleMenu();
  desk.world.Step();
  ClickAt(Desktop::At(a->menuUnpin));
  EXPECT_EQ(PlayerPrefs::GetString("AppA_pinned"), FlagWords::kFalse);
  EXPECT_FALSE(a->task->pinned);
  EXPECT_TRUE(InState(a->task->animator, S::Opened));
  a->window->Close();
  desk.world.Step();
  EXPECT_TRUE(InState(a->task->animator, S::Hidden));

  // While clicks are suppressed neither button does anything; hovering still shows.
  b->task->SuppressClicks();
  const Vector2 at = Desktop::At(b->task);
  desk.MoveTo(at.x, at.y);
  EXPECT_TRUE(InState(b->task->animator, S::OpenHover));
  ClickAt(at);
  ClickAt(at, 1);
  EXPECT_TRUE(InState(b->window->animator, AppWindow::kOpenState));
  EXPECT_FALSE(b->task->menuOpen);
}

}  // namespace
}  // namespace desktoptest

/*
 * Drives a page navigator over a small window and checks its index fields, its events and the
 * animators of pages and tabs. Build makes the window inactive, so a test can still change
 * settings; Wake then activates it and runs the frame in which the navigator starts. Indexes and
 * events can be read straight after a navigation call, while an animator state is read after a
 * further world step. Hiding an old page is a matter of time, so those tests count frames of 0.1
 * s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "engine/core/exceptions.h"
#include "game/desktop/shell/page_navigator.h"

namespace desktoptest {
namespace {

// Idle is neither the open nor the close state, so a test can park an animator there and see
// whether the navigator played anything.
const std::vector<std::string> kPageStates = {"Idle", AppWindow::kOpenState, AppWindow::kCloseState};
const std::vector<std::string> kTabStates = {"Idle", AnimatorStateToggles::kOnState, AnimatorStateToggles::kOffState};

// A navigator over three pages (Home, Mail, Files), each with a tab, in 0.1 s frames.
class NavigatorTest : public ::testing::Test {
 protected:
  NavigatorTest() : scene(0.1) {}

  // Without tabs, p.tab stays null and toggles stays empty, so TabAnim may not be called after
  // such a build.
  void Build(bool withTabs = true) {
    holder = GameObject::Create("Window");
    // Inactive before the navigator is added: it must not start until its pages are listed and the
    // test has set its fields.
    holder->SetActive(false);
    nav = holder->AddComponent<PageNavigator>();
    for (const char* name : {"Home", "Mail", "Files"}) {
      NavigatorPage p;
      p.name = name;
      p.page = GameObject::Create(std::string(name) + "Page");
      // Pages hang under the window and are hidden along with it; the tabs stay at the root and
      // remain active.
      p.page->transform()->SetParent(holder->transform(), false);
      AddAnimator(*p.page, kPageStates);
      if (withTabs) {
        p.tab = GameObject::Create(std::string(name) + "Tab");
        AddAnimator(*p.tab, kTabStates);
        // Pushed in page order, so toggles[i] belongs to pages[i].
        toggles.push_back(p.tab->AddComponent<AnimatorStateToggles>());
      }
      nav->pages.push_back(p);
    }
    nav->onPageChanged.AddListener(std::function<void(int)>([this](int i) { events.push_back(i); }));
  }
  void Wake() {
    holder->SetActive(true);
    scene.world.Step();
  }
  Ref<Animator> PageAnim(int i) const { return nav->pages[static_cast<size_t>(i)].page->GetComponent<Animator>(); }
  Ref<Animator> TabAnim(int i) const { return nav->pages[static_cast<size_t>(i)].tab->GetComponent<Animator>(); }
  // Reads the page's own flag, so the answer does not change when the window above it is hidden.
  bool Active(int i) const { return nav->pages[static_cast<size_t>(i)].page->activeSelf(); }

  uitest::UiScene scene;
  Ref<GameObject> holder;
  Ref<PageNavigator> nav;
  std::vector<Ref<AnimatorStateToggles>> toggles;
  std::vector<int> events;
};

TEST_F(NavigatorTest, StartShowsTheCurrentPageSelectsItsTabAndHidesTheOthers) {
  Build();
  // Set before Wake, because start-up reads these two to choose the first page and tab.
  nav->currentIndex = 1;
  nav->currentTabIndex = 1;
  Wake();
  EXPECT_TRUE(nav->initialised);
  // Start-up reports its page too, which is why later tests clear events after Wake.
  EXPECT_EQ(events, std::vector<int>{1});
  EXPECT_TRUE(InState(PageAnim(1), AppWindow::kOpenState));
  EXPECT_TRUE(InState(TabAnim(1), AnimatorStateToggles::kOnState));
  EXPECT_FALSE(Active(0));
  EXPECT_TRUE(Active(1));
  EXPECT_FALSE(Active(2));
  EXPECT_TRUE(nav->oldPageAnimator == PageAnim(1).get());
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(NavigatorTest, WithoutPagesTheNavigatorStaysUninitialised) {
  // This object is active from the start, so the step runs the navigator's start-up with an empty
  // page list.
  holder = GameObject::Create("Empty");
  nav = holder->AddComponent<PageNavigator>();
  scene.world.Step();
  EXPECT_FALSE(nav->initialised);
  // With no pages both calls have to return quietly; the check below would catch a logged problem.
  nav->Next();
  nav->Previous();
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(NavigatorTest, ShowingTheCurrentPagePlaysNothingAndSendsNoEvent) {
  Build();
  Wake();
  // Both animators leave their shown states first, so a needless replay of open or on would be
  // visible after the step.
  PageAnim(0)->Play("Idle");
  TabAnim(0)->Play("Idle");
  scene.world.Step();
  events.clear();
  nav->ShowPage("Home");
  scene.world.Step();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(InState(PageAnim(0), "Idle"));
  EXPECT_TRUE(InState(TabAnim(0), "Idle"));
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(NavigatorTest, ASwitchPlaysOutAndInStatesMovesTheTabAndReportsTheIndex) {
  Build();
  Wake();
  events.clear();
  nav->ShowPage("Files");
  scene.world.Step();
  EXPECT_EQ(events, std::vector<int>{2});
  EXPECT_EQ(nav->currentIndex, 2);
  EXPECT_EQ(nav->currentTabIndex, 2);
  EXPECT_TRUE(InState(PageAnim(0), AppWindow::kCloseState));
  EXPECT_TRUE(InState(PageAnim(2), AppWindow::kOpenState));
  EXPECT_TRUE(InState(TabAnim(0), AnimatorStateToggles::kOffState));
  EXPECT_TRUE(InState(TabAnim(2), AnimatorStateToggles::kOnState));
  // The old and new fields keep the two ends of the last switch, here page 0 and tab 2.
  EXPECT_TRUE(nav->oldPage == nav->pages[0].page.get());
  EXPECT_TRUE(nav->newTab == nav->pages[2].tab.get());
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(NavigatorTest, NextAndPreviousStopAtTheEndsWithoutWrapping) {
  Build();
  Wake();
  // The index runs 0, 0, 1, 2 and then stays at 2; a step that goes nowhere sends no event either.
  nav->Previous();
  EXPECT_EQ(nav->currentIndex, 0);
  nav->Next();
  nav->Next();
  EXPECT_EQ(nav->currentIndex, 2);
  events.clear();
  nav->Next();
  EXPECT_EQ(nav->currentIndex, 2);
  EXPECT_TRUE(events.empty());
  nav->Previous();
  EXPECT_EQ(nav->currentIndex, 1);
  // Next and Previous stop quietly at the ends, but a direct index outside 0 to 2 throws instead
  // of being clamped.
  EXPECT_THROW(nav->ShowPageAt(3), IndexOutOfRangeException);
  EXPECT_THROW(nav->ShowPageAt(-1), IndexOutOfRangeException);
  scene.world.Step();
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(NavigatorTest, TwoSwitchesInHalfASecondHideBothOldPagesHalfASecondAfterTheSecond) {
  Build();
  Wake();
  nav->ShowPage("Mail");
  // Mail is shown at 0 s and Files at 0.3 s. Four more frames reach 0.7 s, past half a second from
  // the first switch but only 0.4 s from the second, so Home and Mail are both still active. The
  // fifth frame completes the half second and hides them together: a new switch restarts the wait
  // for the earlier page as well.
  scene.world.Step(3);
  nav->ShowPage("Files");
  scene.world.Step(4);
  EXPECT_TRUE(Active(0));
  EXPECT_TRUE(Active(1));
  scene.world.Step();
  EXPECT_FALSE(Active(0));
  EXPECT_FALSE(Active(1));
  EXPECT_TRUE(Active(2));
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(NavigatorTest, AnUnknownNameChangesNothingEvenWithAStaleTarget) {
  Build();
  nav->currentIndex = 2;  // targetIndex still holds its default 0
  nav->currentTabIndex = 2;
  Wake();
  events.clear();
  // Starting on page 2 makes a wrong fallback visible: a failed lookup that used targetIndex would
  // jump to page 0.
  nav->ShowPage("Trash");
  nav->ShowPage("home");  // names match exactly
  EXPECT_EQ(nav->currentIndex, 2);
  EXPECT_TRUE(events.empty());
  scene.world.Step();
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(NavigatorTest, ATabToggleShowsItsPageAndEarlierListenersAreDropped) {
  Build();
  int stale = 0;
  // Added before Wake, since binding the tabs at start-up is what removes it.
  toggles[2]->onToggled.AddListener(std::function<void()>([&stale] { ++stale; }));
  Wake();
  toggles[2]->Toggle();
  EXPECT_EQ(nav->currentIndex, 2);
  EXPECT_EQ(stale, 0);
  // Notify reaches the navigator's listener just as Toggle does, here going from page 2 back to
  // page 1.
  toggles[1]->Notify();
  EXPECT_EQ(nav->currentIndex, 1);
  scene.world.Step();
  EXPECT_TRUE(InState(TabAnim(1), AnimatorStateToggles::kOnState));
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(NavigatorTest, UnboundTabsLeaveTheirListenersAlone) {
  Build();
  // Has to be set before Wake, because the tabs are bound during start-up.
  nav->bindTabs = false;
  int own = 0;
  toggles[2]->onToggled.AddListener(std::function<void()>([&own] { ++own; }));
  Wake();
  toggles[2]->Notify();
  // The test's own listener survived, and the index below shows that the navigator added none of
  // its own.
  EXPECT_EQ(own, 1);
  EXPECT_EQ(nav->currentIndex, 0);
}

TEST_F(NavigatorTest, ReEnablingReturnsToTheFirstPageUnlessThePageIsRemembered) {
  for (bool remember : {false, true}) {
    events.clear();
    // Build appends to toggles, so without this the second round would still find the first
    // round's tabs at index 0 to 2.
    toggles.clear();
    Build();
    nav->rememberPage = remember;
    Wake();
    nav->ShowPage("Files");
    // Six frames are 0.6 s, enough for the half-second hiding of Home to finish before the window
    // goes inactive.
    scene.world.Step(6);
    holder->SetActive(false);
    scene.world.Step();
    events.clear();
    holder->SetActive(true);
    scene.world.Step();
    if (remember) {
      EXPECT_EQ(nav->currentIndex, 2);
      EXPECT_TRUE(events.empty());
      EXPECT_TRUE(InState(PageAnim(2), AppWindow::kOpenState));
    } else {
      EXPECT_EQ(nav->currentIndex, 0);
      EXPECT_EQ(events, std::vector<int>{0});
      EXPECT_TRUE(InState(PageAnim(0), AppWindow::kOpenState));
      EXPECT_TRUE(InState(TabAnim(0), AnimatorStateToggles::kOnState));
    }
    EXPECT_EQ(uitest::UiScene::Problems(), "") << "remember " << remember;
    // The first window must be gone before the second round builds another in the same world.
    Object::DestroyImmediate(holder);
  }
}

TEST_F(NavigatorTest, ASwitchWhileTheNavigatorIsHiddenHidesTheOldPageAtOnce) {
  Build();
  Wake();
  holder->SetActive(false);
  // Without this, enabling the window again would return to page 0 and undo the switch made while
  // hidden.
  nav->rememberPage = true;
  nav->ShowPage("Mail");  // the animators cannot play on a hidden window
  EXPECT_EQ(nav->currentIndex, 1);
  // No frame has run since the switch, so the usual half-second wait was skipped.
  EXPECT_FALSE(Active(0));
  EXPECT_TRUE(Active(1));
  holder->SetActive(true);
  scene.world.Step();
  // The open state that could not play on the hidden window is played once it is enabled again.
  EXPECT_TRUE(InState(PageAnim(1), AppWindow::kOpenState));
}

}  // namespace
}  // namespace desktoptest

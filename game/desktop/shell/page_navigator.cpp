/*
 * Keeps one entry of a page list current and moves between entries by playing out and in states on
 * their animators. Start shows the configured entry, hides the rest and binds the tabs; later
 * changes go through ShowPage, which the index-based methods, the tab clicks and OnEnable reach by
 * page name. currentIndex is the shared state: it is moved before the delayed hide starts, and the
 * hide reads it again when it runs. The old and new fields keep the two sides of the last switch.
 */
#include "game/desktop/shell/page_navigator.h"

#include "engine/core/exceptions.h"

using namespace engine;

namespace game {

namespace {

// A page or tab without an animator is a fault of the scene data: the switch fails
// with a null reference, as a missing component would.
Ref<Animator> AnimatorOf(const Ref<GameObject>& go) { return go->GetComponent<Animator>(); }

}  // namespace

void NavigatorPage::Declare(Declaration<NavigatorPage>& d) {
  d.Field("name", &NavigatorPage::name).Field("page", &NavigatorPage::page).Field("tab", &NavigatorPage::tab);
}

// StartCoroutine and StopCoroutine find the hide routine by kDeactivateRoutine, so it has to stay
// registered under that constant.
void PageNavigator::Declare(Declaration<PageNavigator>& d) {
  d.Field("pages", &PageNavigator::pages)
      .Field("rememberPage", &PageNavigator::rememberPage)
      .Field("currentIndex", &PageNavigator::currentIndex)
      .Field("currentTabIndex", &PageNavigator::currentTabIndex)
      .Field("targetIndex", &PageNavigator::targetIndex)
      .Field("deactivateHiddenPages", &PageNavigator::deactivateHiddenPages)
      .Field("bindTabs", &PageNavigator::bindTabs)
      .Field("onPageChanged", &PageNavigator::onPageChanged)
      .Field("oldPage", &PageNavigator::oldPage)
      .Field("newPage", &PageNavigator::newPage)
      .Field("oldTab", &PageNavigator::oldTab)
      .Field("newTab", &PageNavigator::newTab)
      .Field("oldPageAnimator", &PageNavigator::oldPageAnimator)
      .Field("newPageAnimator", &PageNavigator::newPageAnimator)
      .Field("oldTabAnimator", &PageNavigator::oldTabAnimator)
      .Field("newTabAnimator", &PageNavigator::newTabAnimator)
      .Field("pageInState", &PageNavigator::pageInState)
      .Field("pageOutState", &PageNavigator::pageOutState)
      .Field("tabSelectedState", &PageNavigator::tabSelectedState)
      .Field("tabDeselectedState", &PageNavigator::tabDeselectedState)
      .Field("initialised", &PageNavigator::initialised)
      .Method("ShowPage", &PageNavigator::ShowPage)
      .Method("ShowPageAt", &PageNavigator::ShowPageAt)
      .Method("Next", &PageNavigator::Next)
      .Method("Previous", &PageNavigator::Previous)
      .Routine(kDeactivateRoutine, &PageNavigator::DeactivateHiddenPages);
}

ENGINE_REGISTER(PageNavigator)

NavigatorPage& PageNavigator::PageAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= pages.size())
    throw IndexOutOfRangeException("Index was outside the bounds of the array.");
  return pages[static_cast<size_t>(index)];
}

void PageNavigator::Start() {
  // initialised stays false for an empty list, so OnEnable keeps returning early as well.
  if (pages.empty()) return;
  NavigatorPage& current = PageAt(currentIndex);
  if (current.tab) {
    oldTab = current.tab;
    oldTabAnimator = AnimatorOf(oldTab);
    oldTabAnimator->Play(tabSelectedState);
  }
  // Until the first switch the shown page is held in the old fields and newPageAnimator is null;
  // OnEnable tells the two cases apart by that.
  oldPage = current.page;
  oldPageAnimator = AnimatorOf(oldPage);
  oldPageAnimator->Play(pageInState);
  onPageChanged.Invoke(currentIndex);
  initialised = true;

  Ref<PageNavigator> self(this);
  for (size_t i = 0; i < pages.size(); ++i) {
    NavigatorPage& p = pages[i];
    if (static_cast<int>(i) != currentIndex && deactivateHiddenPages && p.page) p.page->SetActive(false);
    if (!p.tab || !bindTabs) continue;
    Ref<AnimatorStateToggles> toggles = p.tab->GetComponent<AnimatorStateToggles>();
    if (!toggles) continue;
    toggles->onToggled.RemoveAllListeners();
    // Copied, so the listener holds no reference into pages. A click looks the page up by this
    // text, so an entry renamed after Start is no longer found by its tab.
    const std::string name = p.name;
    // The tab may outlive the navigator; a dead navigator is not called.
    toggles->onToggled.AddListener(std::function<void()>([self, name] {
      if (self) self->ShowPage(name);
    }));
  }
}

void PageNavigator::OnEnable() {
  // The first enable comes before Start, when no animator has been looked up yet.
  if (!initialised) return;
  if (!rememberPage && currentIndex != 0) {
    ShowPageAt(0);
    return;
  }
  if (!newPageAnimator) {
    oldPageAnimator->Play(pageInState);
    if (oldTabAnimator) oldTabAnimator->Play(tabSelectedState);
  } else {
    newPageAnimator->Play(pageInState);
    if (newTabAnimator) newTabAnimator->Play(tabSelectedState);
  }
}

// Takes the first entry with this name, so names need to be unique. A page that is already current
// gets no animation and no event. The event comes last, so listeners see pages, tabs and indices
// already switched.
void PageNavigator::ShowPage(std::string pageName) {
  int found = -1;
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == pageName) {
      found = static_cast<int>(i);
      break;
    }
  // An unknown name changes nothing, whatever targetIndex held before.
  if (found < 0) return;
  targetIndex = found;
  if (targetIndex == currentIndex) return;

  // Cancels the hide of an earlier switch. With switches at 0 s and 0.4 s, the first timer would
  // otherwise fire at 0.5 s and cut off the page left at 0.4 s after 0.1 s of its out state.
  if (deactivateHiddenPages) StopCoroutine(kDeactivateRoutine);
  oldPage = PageAt(currentIndex).page;
  currentIndex = targetIndex;
  newPage = PageAt(currentIndex).page;
  // Must come before Play: an earlier switch may have hidden this page, and an animator on an
  // inactive object does not run its state.
  newPage->SetActive(true);
  oldPageAnimator = AnimatorOf(oldPage);
  newPageAnimator = AnimatorOf(newPage);
  oldPageAnimator->Play(pageOutState);
  newPageAnimator->Play(pageInState);
  if (deactivateHiddenPages) {
    // An inactive navigator cannot run the routine; hide the other pages at once rather
    // than leave them shown.
    if (isActiveAndEnabled()) StartCoroutine(kDeactivateRoutine);
    else HideOtherPages();
  }

  if (currentTabIndex >= 0 && static_cast<size_t>(currentTabIndex) < pages.size() && pages[currentTabIndex].tab) {
    oldTab = pages[currentTabIndex].tab;
    oldTabAnimator = AnimatorOf(oldTab);
    oldTabAnimator->Play(tabDeselectedState);
  }
  // Set even if the new page has no tab; the next switch then finds no tab at this index and skips
  // the deselect.
  currentTabIndex = currentIndex;
  if (Ref<GameObject> tab = PageAt(currentIndex).tab) {
    newTab = tab;
    newTabAnimator = AnimatorOf(newTab);
    newTabAnimator->Play(tabSelectedState);
  }
  onPageChanged.Invoke(currentIndex);
}

// Goes through the name, so of two entries with the same name the first is shown whichever index
// is given. A bad index throws in PageAt.
void PageNavigator::ShowPageAt(int index) { ShowPage(PageAt(index).name); }

// The size is cast to int before the subtraction, so an empty list gives -2 and not a huge
// unsigned value. With three pages, index 1 moves on to 2 and index 2 stays; there is no wrap to
// the start.
void PageNavigator::Next() {
  if (currentIndex <= static_cast<int>(pages.size()) - 2) ShowPageAt(currentIndex + 1);
}

void PageNavigator::Previous() {
  if (currentIndex > 0) ShowPageAt(currentIndex - 1);
}

void PageNavigator::HideOtherPages() {
  for (size_t i = 0; i < pages.size(); ++i)
    if (static_cast<int>(i) != currentIndex && pages[i].page) pages[i].page->SetActive(false);
}

// Gives the out state 0.5 s, then hides by the currentIndex of that moment, not the one at the
// start of the wait.
IEnumerator PageNavigator::DeactivateHiddenPages() {
  co_yield WaitForSeconds(kDeactivateDelay);
  HideOtherPages();
}

}  // namespace game

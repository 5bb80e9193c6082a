/*
 * Tests the browser app on a small rig: how typed addresses resolve, how a load is timed, how
 * history moves, and how bookmarks are saved and listed. A load starts from the text in the
 * address field and puts its page in place of the old one only some frames later, so tests step or
 * settle before they look at the page. A bookmark is both a preferences key and, for a known site,
 * an entry in the list, and the tests check the two separately. Restart tests save the
 * preferences, drop the first rig and build a second one that keeps them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_fixture.h"
#include "game/apps/browser/browser_address.h"
#include "engine/input/input_state.h"
#include "game/apps/browser/browser_nav_buttons.h"
#include "support/log_problems.h"

namespace browsertest {
namespace {

using Strings = std::vector<std::string>;

TEST(Browser, StartsOnTheHomePageWithTheHistoryButtonsOff) {
  BrowserRig rig;
  rig.Start();
  EXPECT_EQ(rig.PageName(), "PageHome");
  EXPECT_EQ(rig.Field(), "home");
  EXPECT_EQ(rig.browser->titleText->text(), "Home");
  EXPECT_EQ(rig.browser->history, Strings{"home"});
  // The home page is itself the first history entry, so index 0 means there is nothing to go back
  // to.
  EXPECT_EQ(rig.browser->historyIndex, 0);
  EXPECT_FALSE(rig.browser->backButton->interactable());
  EXPECT_FALSE(rig.browser->forwardButton->interactable());
  EXPECT_FALSE(rig.browser->loadingBar->gameObject()->activeSelf());
  EXPECT_TRUE(rig.browser->noDownloads->activeSelf());
  EXPECT_EQ(testing_support::LogProblems(), "");
}

// What a typed address loads, and what the address field then shows.
TEST(Browser, ResolvesTypedAddresses) {
  struct Case {
    const char* typed;
    bool connected;
    const char* page;
    const char* field;
  };
  const Case cases[] = {
      {"site-b.com", true, "PageB", "site-b.com"},
      {"SITE-B.Com", true, "PageB", "site-b.com"},
      {"www.site-b.com", true, "PageB", "site-b.com"},
      {"nowhere.org", true, "PageNotFound", "notfound"},
      {"site-b.com", false, "PageOffline", "offline"},
      {"home", false, "PageHome", "home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.connected ? " online" : " offline"));
    // A new rig for each row, so no row starts from the page or history of the one before.
    BrowserRig rig(c.connected);
    rig.Start();
    rig.Load(c.typed);
    EXPECT_EQ(rig.PageName(), c.page);
    EXPECT_EQ(rig.Field(), c.field);
    EXPECT_EQ(rig.browser->pageContainer->childCount(), 1) << "the previous page is destroyed";
    EXPECT_FALSE(rig.browser->loading);
    EXPECT_EQ(testing_support::LogProblems(), "");
  }
}

TEST(Browser, LoadsOnlyAfterTheBarIsFullAndTheGraceAfterIt) {
  BrowserRig rig;
  rig.Start();
  // Done by hand because rig.Load() returns only when the page is already there, which would skip
  // the moment under test.
  rig.browser->addressField->set_text("site-a.com");
  rig.browser->StartLoading();
  rig.world.Step(21);  // 1.05 s: the bar is full, the page is not there yet
  EXPECT_FLOAT_EQ(rig.browser->loadingBar->value(), 1.0f);
  EXPECT_TRUE(InState(rig.browser->loadingAnimator, BrowserApp::kLoadingFinishedState));
  EXPECT_EQ(rig.PageName(), "PageHome");
  // 21 + 8 = 29 frames of 0.05 s, or 1.45 s since the start, by which time the grace is over as
  // well.
  rig.world.Step(8);
  EXPECT_EQ(rig.PageName(), "PageA");
  EXPECT_FALSE(rig.browser->loadingBar->gameObject()->activeSelf());
}

TEST(Browser, KeepsHistoryThroughBackAndNewLoads) {
  BrowserRig rig;
  rig.Start();
  rig.Load("site-a.com");
  rig.Load("site-b.com");
  EXPECT_EQ(rig.browser->history, (Strings{"home", "site-a.com", "site-b.com"}));
  EXPECT_EQ(rig.browser->historyIndex, 2);
  EXPECT_TRUE(rig.browser->backButton->interactable());
  EXPECT_FALSE(rig.browser->forwardButton->interactable());

  // Going back is a timed load too, so each one has to settle before the next.
  rig.browser->Back();
  rig.Settle();
  rig.browser->Back();
  rig.Settle();
  EXPECT_EQ(rig.PageName(), "PageHome");
  EXPECT_EQ(rig.browser->historyIndex, 0);
  EXPECT_FALSE(rig.browser->backButton->interactable());
  EXPECT_TRUE(rig.browser->forwardButton->interactable());

  rig.browser->Back();  // at the start: nothing loads
  EXPECT_FALSE(rig.browser->loading);

  rig.Load("site-c.com");
  // A load made from index 0 does not cut off the entries ahead of it. The new address goes to the
  // end and the index jumps from 0 to 3.
  EXPECT_EQ(rig.browser->history, (Strings{"home", "site-a.com", "site-b.com", "site-c.com"}));
  EXPECT_EQ(rig.browser->historyIndex, 3);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(Browser, EnterLoadsOnlyOnceTheAddressFieldWasSelected) {
  BrowserRig rig;
  rig.Start();
  rig.browser->addressField->set_text("site-a.com");
  // The key is held for one frame and then released, so this ignored press cannot be taken for the
  // second one below.
  InputState::SetKey(KeyCode::Return, true);
  rig.world.Step();
  InputState::SetKey(KeyCode::Return, false);
  rig.world.Step();
  EXPECT_FALSE(rig.browser->loading);

  // Selecting the field is what arms Enter; the text alone, set above, was not enough.
  rig.browser->OnAddressSelected();
  InputState::SetKey(KeyCode::Return, true);
  rig.world.Step();
  // Key state is shared by the whole process, so it must not stay pressed for later tests.
  InputState::SetKey(KeyCode::Return, false);
  EXPECT_TRUE(rig.browser->loading);
  // The Enter that starts the load also uses up the flag.
  EXPECT_FALSE(rig.browser->awaitingEnter);
  rig.Settle();
  EXPECT_EQ(rig.PageName(), "PageA");
}

TEST(Browser, PageButtonsReachTheBrowser) {
  BrowserRig rig;
  rig.Start();
  rig.Load("site-a.com");
  rig.Load("site-b.com");
  Ref<BrowserNavButtons> nav = rig.browser->currentPage->AddComponent<BrowserNavButtons>();
  // The buttons get one frame to find their browser, which is checked before they are used.
  rig.world.Step();
  ASSERT_TRUE(nav->browser);
  nav->DropCurrentAndReload();
  rig.Settle();
  // The current entry, site-b.com, is removed, and the one before it loads again without being
  // added a second time.
  EXPECT_EQ(rig.browser->history, (Strings{"home", "site-a.com"}));
  EXPECT_EQ(rig.PageName(), "PageA");

  // With one entry left there is nothing to drop to.
  Ref<BrowserNavButtons> last = rig.browser->currentPage->AddComponent<BrowserNavButtons>();
  // The reload replaced the page that carried `nav`, so the new page needs buttons of its own and
  // a frame for them to start.
  rig.world.Step();
  // The list is cut by hand, so the index has to be set with it to keep pointing at an existing
  // entry.
  rig.browser->history = {"home"};
  rig.browser->historyIndex = 0;
  last->DropCurrentAndReload();
  EXPECT_EQ(rig.browser->history, Strings{"home"});
  EXPECT_FALSE(rig.browser->loading);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(Bookmarks, TheStarSavesTheSiteWhichComesBackOnceAfterARestart) {
  // Declared outside the inner block so that it spans both rigs, the one that saves and the one
  // that reads.
  SavedFolder folder;
  {
    BrowserRig rig;
    rig.Start();
    rig.Load("site-b.com");
    EXPECT_FALSE(rig.Starred());
    rig.browser->ToggleBookmark();
    EXPECT_TRUE(rig.Starred());
    EXPECT_EQ(PlayerPrefs::GetString(rig.browser->BookmarkKey("site-b.com")), "site-b.com");
    EXPECT_EQ(rig.Children(rig.browser->bookmarkContent), Strings{"site-b.com"});
    // Must happen before the block ends, since the second rig sees only what was saved.
    PlayerPrefs::Save();
  }
  BrowserRig rig(true, /*fresh=*/false);
  rig.Start();
  EXPECT_EQ(rig.Children(rig.browser->bookmarkContent), Strings{"site-b.com"});
  // Resetting the view again and again must not list the same bookmark twice.
  rig.browser->ResetView();
  rig.browser->ResetView();
  EXPECT_EQ(rig.Children(rig.browser->bookmarkContent), Strings{"site-b.com"});
  ASSERT_EQ(rig.browser->bookmarks.size(), 1u);
  EXPECT_EQ(rig.browser->bookmarks[0].address, "site-b.com");

  // Its entry loads the site.
  ChildNamed(rig.browser->bookmarkContent, "site-b.com")->GetComponent<Button>()->onClick().Invoke();
  rig.Settle();
  EXPECT_EQ(rig.PageName(), "PageB");
  EXPECT_TRUE(rig.Starred());
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(Bookmarks, APageOutsideTheSitesStaysSavedButGetsNoEntry) {
  SavedFolder folder;
  {
    BrowserRig rig(/*connected=*/false);
    rig.Start();
    rig.Load("site-a.com");
    ASSERT_EQ(rig.Field(), "offline");
    // The field reads "offline" by now, so the star saves that and not the address that was typed.
    rig.browser->ToggleBookmark();
    PlayerPrefs::Save();
  }
  BrowserRig rig(false, /*fresh=*/false);
  rig.Start();
  EXPECT_EQ(PlayerPrefs::GetString(rig.browser->BookmarkKey("offline")), "offline");
  EXPECT_EQ(rig.browser->bookmarkContent->childCount(), 0);
  rig.Load("site-a.com");
  // The star is lit although the list is empty, so it does not depend on there being an entry.
  EXPECT_TRUE(rig.Starred());
  // The star still takes it off, although no entry came back for it.
  rig.browser->ToggleBookmark();
  EXPECT_FALSE(PlayerPrefs::HasKey(rig.browser->BookmarkKey("offline")));
  EXPECT_FALSE(rig.Starred());
}

TEST(Bookmarks, OneMadeForCapitalsIsRemovedByTheNextToggle) {
  BrowserRig rig;
  rig.Start();
  rig.browser->addressField->set_text("Site.COM");
  // Nothing is loaded here: the star acts on the text in the field.
  rig.browser->ToggleBookmark();
  EXPECT_TRUE(rig.Starred());
  EXPECT_EQ(PlayerPrefs::GetString(rig.browser->BookmarkKey("site.com")), "site.com");
  EXPECT_EQ(rig.Children(rig.browser->bookmarkContent), Strings{"site.com"});

  rig.browser->ToggleBookmark();
  EXPECT_FALSE(rig.Starred());
  // Asked with capitals here and in lower case above: both spellings lead to the same key.
  EXPECT_FALSE(PlayerPrefs::HasKey(rig.browser->BookmarkKey("Site.COM")));
  // The removed entry's object is counted only after a frame has passed, which lets it leave the
  // container.
  rig.world.Step();
  EXPECT_EQ(rig.browser->bookmarkContent->childCount(), 0);
  EXPECT_TRUE(rig.browser->bookmarks.empty());
}

TEST(Bookmarks, TypedAddressesNeverReachAnotherSettingsKey) {
  BrowserRig rig;
  rig.Start();
  // A setting under the same prefix as the bookmarks. If a bookmark key were just prefix plus
  // address, typing "MusicVolume" would overwrite it.
  const std::string volumeKey = rig.browser->keyPrefix + "MusicVolume";
  PlayerPrefs::SetFloat(volumeKey, 0.25f);
  for (const char* typed : {"MusicVolume", "../MusicVolume", "Bookmark:x", "a b%20c"}) {
    SCOPED_TRACE(typed);
    rig.browser->addressField->set_text(typed);
    rig.browser->ToggleBookmark();
    const std::string key = rig.browser->BookmarkKey(typed);
    // With position 0, rfind can match only at the very start, so this checks that the key begins
    // with the prefix and the bookmark marker.
    EXPECT_EQ(key.rfind(rig.browser->keyPrefix + BrowserApp::kBookmarkMarker, 0), 0u);
    EXPECT_EQ(PlayerPrefs::GetString(key), LowerInvariant(typed));
  }
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(volumeKey), 0.25f);
  // Escaping keeps distinct addresses apart.
  EXPECT_NE(rig.browser->BookmarkKey("a b"), rig.browser->BookmarkKey("a%20b"));
  // Lower-casing reaches letters outside ASCII too.
  EXPECT_EQ(LowerInvariant("ÄBC.Ünï"), "äbc.ünï");
}

TEST(Bookmarks, AnOverlongAddressIsNotBookmarked) {
  BrowserRig rig;
  rig.Start();
  const std::string longest(BrowserApp::kMaxBookmarkAddress, 'a');
  // First one character over the limit, then, further down, exactly at the limit, which is still
  // accepted.
  rig.browser->addressField->set_text(longest + "a");
  rig.browser->ToggleBookmark();
  EXPECT_FALSE(PlayerPrefs::HasKey(rig.browser->BookmarkKey(longest + "a")));
  EXPECT_EQ(rig.browser->bookmarkContent->childCount(), 0);
  EXPECT_NE(testing_support::LogProblems().find("not bookmarked"), std::string::npos);

  rig.browser->addressField->set_text(longest);
  rig.browser->ToggleBookmark();
  EXPECT_EQ(PlayerPrefs::GetString(rig.browser->BookmarkKey(longest)), longest);
}

TEST(Bookmarks, ClearRemovesEveryEntryAndKeyOnce) {
  BrowserRig rig;
  rig.Start();
  for (const char* a : {"site-a.com", "site-c.com"}) {
    rig.Load(a);
    rig.browser->ToggleBookmark();
  }
  rig.browser->ClearBookmarks();
  rig.world.Step();
  EXPECT_EQ(rig.browser->bookmarkContent->childCount(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(rig.browser->BookmarkKey("site-a.com")));
  EXPECT_FALSE(PlayerPrefs::HasKey(rig.browser->BookmarkKey("site-c.com")));
  // The browser is still on site-c.com, which was starred before the clear. The toggle has to add
  // it anew; leftover state would make it a removal.
  rig.browser->ToggleBookmark();
  EXPECT_EQ(rig.browser->bookmarks.size(), 1u);
}

}  // namespace
}  // namespace browsertest

/*
 * Checks how the picture viewer turns a book into thumbnails, pages through the pictures and
 * responds to buttons, arrow keys and misuse. The tests fill the book of a ViewerScene, start it
 * and click thumbnails, then read the labels, the current page and the two page buttons. A click
 * sets the current index, and the next and previous buttons work from that index, so tests click a
 * thumbnail before paging. The last test runs the shipped window prefab with its built-in book
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "game/apps/pictures/picture_viewer_fixture.h"

namespace pictureviewer_test {
namespace {

TEST(PictureViewer, ABookOfThreeWithOneSpritelessPictureBuildsTwoSortedThumbnails) {
  ViewerScene s;
  s.book->pictures = {Picture("Zebra", MakeSprite(100, 60), "stripes"), Picture("Nothing", nullptr),
                      Picture("apple", MakeSprite(60, 100), "red")};
  s.Start();

  // Upper and lower case sort together. By byte value, the capital Z would come before the small
  // a.
  EXPECT_EQ(s.ThumbNames(), (std::vector<std::string>{"apple", "Zebra"}));
  ASSERT_EQ(s.book->pictures.size(), 2u);  // the spriteless one is dropped from the book
  EXPECT_EQ(s.book->pictures[0]->title, "apple");
  EXPECT_EQ(s.book->pictures[1]->title, "Zebra");
  Ref<Transform> first = s.Thumb(0);
  EXPECT_EQ(first->Find(PictureViewer::kThumbImage)->GetComponent<Image>()->sprite(), s.book->pictures[0]->sprite);
  EXPECT_EQ(first->Find(PictureViewer::kThumbTitle)->GetComponent<Text>()->text(), "apple");
  EXPECT_EQ(first->Find(PictureViewer::kThumbCaption)->GetComponent<Text>()->text(), "red");
  // The fixture did not set this; the viewer found the navigator while building.
  EXPECT_EQ(s.viewer->pageNavigator, s.navigator);
  EXPECT_FALSE(s.viewer->enabled());  // no per-frame work until something enables it

  s.ClickThumb(0);
  EXPECT_EQ(s.title->text(), "apple");
  EXPECT_EQ(s.CurrentPage(), "Viewer");
  EXPECT_FALSE(s.PreviousShown());
  EXPECT_TRUE(s.NextShown());
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(PictureViewer, ClickingTheFirstThumbnailShowsItWithPreviousHiddenAndNextShown) {
  ViewerScene s;
  s.book->pictures = {Picture("A", MakeSprite(10, 10)), Picture("B", MakeSprite(10, 10)),
                      Picture("C", MakeSprite(10, 10))};
  s.Start();
  // Building alone does not open a picture; the click below changes the page.
  EXPECT_EQ(s.CurrentPage(), "Thumbnails");

  s.ClickThumb(0);
  EXPECT_EQ(s.viewer->currentIndex, 0);
  EXPECT_EQ(s.picture->sprite(), s.book->pictures[0]->sprite);
  EXPECT_EQ(s.title->text(), "A");
  EXPECT_EQ(s.caption->text(), "A caption");
  EXPECT_EQ(s.CurrentPage(), "Viewer");
  EXPECT_FALSE(s.PreviousShown());
  EXPECT_TRUE(s.NextShown());

  // The buttons go through the neighbouring thumbnails' clicks.
  s.next->onClick().Invoke();
  EXPECT_EQ(s.title->text(), "B");
  EXPECT_TRUE(s.PreviousShown());
  EXPECT_TRUE(s.NextShown());
  s.next->onClick().Invoke();
  // Index 2 is the last of three, so the next button disappears here.
  EXPECT_EQ(s.viewer->currentIndex, 2);
  EXPECT_TRUE(s.PreviousShown());
  EXPECT_FALSE(s.NextShown());
  s.previous->onClick().Invoke();
  EXPECT_EQ(s.title->text(), "B");
}

TEST(PictureViewer, NavButtonsFollowTheCountAndIndex) {
  struct Case {
    const char* name;
    int pictures;
    int index;
    bool previous, next;
  };
  // Previous shows when the index is above 0, and next when it is below the count less one. With
  // two pictures, index 1 gives previous alone.
  for (const Case& c : {Case{"one picture", 1, 0, false, false}, Case{"two, first", 2, 0, false, true},
                        Case{"two, second", 2, 1, true, false}, Case{"three, middle", 3, 1, true, true}}) {
    SCOPED_TRACE(c.name);
    ViewerScene s;
    // The titles A, B, C are already in sorted order, so the index clicked is the index added.
    for (int i = 0; i < c.pictures; ++i) s.book->pictures.push_back(Picture(std::string(1, char('A' + i)), MakeSprite(4, 4)));
    s.Start();
    s.ClickThumb(c.index);
    EXPECT_EQ(s.PreviousShown(), c.previous);
    EXPECT_EQ(s.NextShown(), c.next);
  }
}

TEST(PictureViewer, ThumbnailRatioIsPortraitOnlyForTallerThanWideTextures) {
  ViewerScene s;
  // The sizes sit one pixel either side of square. 100 by 101 is portrait and gets 0.5, while the
  // exact square counts as wide and gets 1.8. The titles start with a, b and c so that sorting
  // keeps the order.
  s.book->pictures = {Picture("a square", MakeSprite(100, 100)), Picture("b tall", MakeSprite(100, 101)),
                      Picture("c wide", MakeSprite(101, 100))};
  s.Start();
  auto ratio = [&](int i) {
    return s.Thumb(i)->Find(PictureViewer::kThumbImage)->GetComponent<AspectRatioFitter>()->aspectRatio();
  };
  EXPECT_FLOAT_EQ(ratio(0), 1.8f);
  EXPECT_FLOAT_EQ(ratio(1), 0.5f);
  EXPECT_FLOAT_EQ(ratio(2), 1.8f);
}

TEST(PictureViewer, AccentedTitlesSortWithTheirBaseLetters) {
  ViewerScene s;
  s.book->pictures = {Picture("zebra", MakeSprite(4, 4)), Picture("\xC3\x89" "t\xC3\xA9", MakeSprite(4, 4)),
                      Picture("\xC3\xA9" "clair", MakeSprite(4, 4)), Picture("Dune", MakeSprite(4, 4))};
  s.Start();
  // Both accented letters count as a plain e, so the c in the second letter's place comes before
  // the t. By bytes, both titles would follow zebra.
  EXPECT_EQ(s.ThumbNames(), (std::vector<std::string>{"Dune", "\xC3\xA9" "clair", "\xC3\x89" "t\xC3\xA9", "zebra"}));
}

TEST(PictureViewer, ImportedPicturesStayUntilRemovedAndUnsortedBooksKeepTheirOrder) {
  ViewerScene s;
  s.viewer->sortByTitle = false;
  auto kept = Picture("Kept import", MakeSprite(4, 4));
  // Being imported is no reason to be dropped; the removed flag on the next record is what takes
  // it out.
  kept->imported = true;
  auto gone = Picture("Removed import", MakeSprite(4, 4));
  gone->imported = gone->removed = true;
  auto plain = Picture("Alpha", MakeSprite(4, 4));
  s.book->pictures = {kept, gone, plain};
  s.Start();
  // With sorting off, Alpha stays behind the import, though its title would come first.
  EXPECT_EQ(s.ThumbNames(), (std::vector<std::string>{"Kept import", "Alpha"}));
  ASSERT_EQ(s.book->pictures.size(), 2u);
  EXPECT_EQ(s.book->pictures[0], kept);  // the same record, not a copy
}

TEST(PictureViewer, RebuildReplacesThumbnailsAndBindsEachButtonOnce) {
  ViewerScene s;
  s.book->pictures = {Picture("A", MakeSprite(4, 4)), Picture("B", MakeSprite(4, 4))};
  s.Start();
  // The baseline from the start build. If each rebuild added a listener without clearing the old
  // one, the count would be 3 after the two calls below.
  ASSERT_EQ(s.next->onClick().runtimeListenerCount(), 1);

  s.book->pictures.push_back(Picture("C", MakeSprite(4, 4)));
  // Two rebuilds in one frame, so the second runs while the first set of thumbnails is still
  // waiting to be destroyed.
  s.viewer->Rebuild();
  s.viewer->Rebuild();
  s.world.Step();  // the old thumbnails go at the end of the frame
  EXPECT_EQ(s.ThumbNames(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(s.content->childCount(), 3);
  EXPECT_EQ(s.next->onClick().runtimeListenerCount(), 1);
  EXPECT_EQ(s.previous->onClick().runtimeListenerCount(), 1);

  s.ClickThumb(1);
  s.next->onClick().Invoke();  // one listener: one step, not two
  EXPECT_EQ(s.viewer->currentIndex, 2);
}

// With imported set, Start leaves the viewer untouched: no thumbnails, no navigator, no button
// listeners. The first Rebuild does all of that work, so whoever fills the book must call it
// afterwards.
TEST(PictureViewer, AnImportingViewerSkipsItsStartBuildUntilRebuild) {
  ViewerScene s;
  s.viewer->imported = true;
  s.book->pictures = {Picture("A", MakeSprite(4, 4))};
  s.Start();
  EXPECT_EQ(s.content->childCount(), 0);
  EXPECT_FALSE(s.viewer->pageNavigator);
  EXPECT_EQ(s.next->onClick().runtimeListenerCount(), 0);
  s.viewer->Rebuild();
  EXPECT_EQ(s.ThumbNames(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(s.next->onClick().runtimeListenerCount(), 1);
}

TEST(PictureViewer, ShowPictureSwitchesPageButLeavesIndexAndButtons) {
  ViewerScene s;
  s.book->pictures = {Picture("A", MakeSprite(4, 4)), Picture("B", MakeSprite(4, 4)), Picture("C", MakeSprite(4, 4))};
  s.Start();
  s.ClickThumb(1);
  // Goes back to the thumbnails, so that the page change made by ShowPicture can be seen.
  s.navigator->ShowPage("Thumbnails");

  Ref<Sprite> mail = MakeSprite(8, 8);
  s.viewer->ShowPicture(mail, "From the inbox", "attachment");
  EXPECT_EQ(s.picture->sprite(), mail);
  EXPECT_EQ(s.title->text(), "From the inbox");
  EXPECT_EQ(s.caption->text(), "attachment");
  EXPECT_EQ(s.CurrentPage(), "Viewer");
  // The shown picture is not in the book, so the index stays on B, and next leads to C.
  EXPECT_EQ(s.viewer->currentIndex, 1);
  s.next->onClick().Invoke();  // still pages from the thumbnail last shown
  EXPECT_EQ(s.title->text(), "C");
}

TEST(PictureViewer, MisuseFailsWithTheRuntimesExceptions) {
  ViewerScene s;
  s.viewer->imported = true;  // no build yet
  s.book->pictures = {Picture("A", MakeSprite(4, 4)), Picture("B", MakeSprite(4, 4))};
  s.Start();
  // The navigator is looked up during the build, so before the first one there is no page to
  // switch to.
  EXPECT_THROW(s.viewer->ShowPicture(MakeSprite(2, 2), "t", "c"), NullReferenceException);

  s.viewer->Rebuild();
  s.ClickThumb(1);
  // From the last picture, index 1 of two, the next would be index 2, which has no thumbnail. In
  // normal use the button is hidden there.
  EXPECT_THROW(s.viewer->ShowNext(), IndexOutOfRangeException);
  s.ClickThumb(0);
  EXPECT_THROW(s.viewer->ShowPrevious(), IndexOutOfRangeException);
  // The failed step left the index where it was.
  EXPECT_EQ(s.viewer->currentIndex, 0);
}

TEST(PictureViewer, ArrowKeysPageOnlyOnTheViewerPageOnceEnabled) {
  ViewerScene s;
  s.book->pictures = {Picture("A", MakeSprite(4, 4)), Picture("B", MakeSprite(4, 4)), Picture("C", MakeSprite(4, 4))};
  s.Start();
  s.TapKey(KeyCode::RightArrow);  // disabled: nothing
  EXPECT_EQ(s.viewer->currentIndex, 0);

  s.viewer->set_enabled(true);
  s.TapKey(KeyCode::RightArrow);  // on the thumbnails page: nothing
  EXPECT_EQ(s.viewer->currentIndex, 0);
  EXPECT_EQ(s.CurrentPage(), "Thumbnails");

  // Clicking a thumbnail opens the viewer page, the last condition the arrow keys need.
  s.ClickThumb(0);
  s.TapKey(KeyCode::RightArrow);
  EXPECT_EQ(s.viewer->currentIndex, 1);
  s.TapKey(KeyCode::LeftArrow);
  EXPECT_EQ(s.viewer->currentIndex, 0);
  s.TapKey(KeyCode::LeftArrow);  // at the first picture: nothing
  EXPECT_EQ(s.viewer->currentIndex, 0);

  // Left on the first picture falls through to the right-arrow test of the same frame.
  InputState::SetKey(KeyCode::LeftArrow, true);
  InputState::SetKey(KeyCode::RightArrow, true);
  s.world.Step();
  EXPECT_EQ(s.viewer->currentIndex, 1);
  // Both keys are released and a frame run, so that no press carries over into the next check.
  InputState::SetKey(KeyCode::LeftArrow, false);
  InputState::SetKey(KeyCode::RightArrow, false);
  s.world.Step();

  // The viewer switches itself off in the next frame once keyboard navigation is turned off, which
  // ends its work per frame.
  s.viewer->keyboardNavigation = false;
  s.world.Step();
  EXPECT_FALSE(s.viewer->enabled());
}

// The shipped window prefab: its viewer builds from the built-in book while the window
// starts and then hides, and its page buttons and back button work.
TEST(PictureViewer, TheWindowPrefabBuildsTheBuiltInBookAndHidesItself) {
  uitest::UiScene s;
  // Must exist before the load below, which looks the prefab up under this folder.
  DataRoot data;
  Ref<GameObject> prefab = Resources::Load<GameObject>("PictureViewerWindow");
  ASSERT_TRUE(prefab);
  Ref<GameObject> window = Instantiate(prefab, s.canvas->transform());
  s.world.Step();
  Ref<PictureViewer> viewer = window->GetComponent<PictureViewer>();
  ASSERT_TRUE(viewer);
  // One frame is enough for the window to start and hide. The thumbnails counted below were built
  // in that same frame.
  EXPECT_FALSE(window->activeSelf());
  // The sizes agree after the build because pictures that get no thumbnail are dropped from the
  // book as well.
  ASSERT_EQ(viewer->thumbContent->childCount(), static_cast<int>(viewer->book->pictures.size()));
  EXPECT_GE(viewer->book->pictures.size(), 3u);

  window->GetComponent<AppWindow>()->Open();
  EXPECT_TRUE(viewer->enabled());  // opening the window turns the arrow keys on
  viewer->thumbContent->GetChild(0)->GetComponent<Button>()->onClick().Invoke();
  EXPECT_EQ(viewer->titleLabel->text(), viewer->book->pictures[0]->title);
  EXPECT_FALSE(viewer->previousButton->gameObject()->activeSelf());
  viewer->nextButton->onClick().Invoke();
  EXPECT_EQ(viewer->currentIndex, 1);
  // The back button is found by its path in the prefab, so renaming the page or the button breaks
  // this lookup.
  window->transform()->Find("ViewerPage/Back")->GetComponent<Button>()->onClick().Invoke();
  EXPECT_EQ(viewer->pageNavigator->currentIndex, 0);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

}  // namespace
}  // namespace pictureviewer_test

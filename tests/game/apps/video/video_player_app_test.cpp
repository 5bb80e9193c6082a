/*
 * Tests the video player window as a whole: its sorted list, what a click on an entry starts, the
 * time fields, speed, full screen and the overlay. Most tests fill the library, start the rig and
 * click an entry by its place in the sorted list, which need not be the order in which the videos
 * were added. Waiting is done in frames of a sixtieth of a second, and the time fields are read
 * after a frame has refreshed them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/cursor.h"
#include "engine/input/input_state.h"
#include "tests/game/apps/video/video_player_fixture.h"

namespace videotest {
namespace {

bool InState(const Ref<Animator>& a, const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }

// Entries waiting to be destroyed are still children of the list, so they are skipped; otherwise a
// rebuilt list could show old rows beside the new ones.
std::vector<std::string> Listed(const VideoRig& rig, const char* child) {
  std::vector<std::string> out;
  for (int c = 0; c < rig.app->listContent->childCount(); ++c) {
    Ref<GameObject> e = rig.app->listContent->GetChild(c)->gameObject();
    if (!e->destroyPending()) out.push_back(e->transform()->Find(child)->GetComponent<Text>()->text());
  }
  return out;
}

TEST(VideoPlayerApp, TimeFieldsSplitTheDurationAndThePlaybackTime) {
  VideoRig rig;
  rig.library->videos.push_back(Video("Ten seconds", VideoClip::Create("ten", 300, 30.0)));
  rig.library->videos.push_back(Video("Long", VideoClip::Create("long", 3000, 30.0)));
  rig.Start();
  rig.ClickEntry(1);  // "Ten seconds" sorts after "Long"
  rig.world.Step(2);
  EXPECT_EQ(rig.app->DurationSeconds(), 10u);
  EXPECT_EQ(rig.app->totalMinutes, 0);
  EXPECT_EQ(rig.app->totalSeconds, 10);

  rig.ClickEntry(0);
  rig.world.Step(2);
  rig.app->Pause();
  // The clip lasts 3000 / 30 = 100 s, shown as 1 minute 40. At 75.9 s the fields drop the fraction
  // and give 1 minute 15, while the progress keeps it: 75.9 / 100 = 0.759.
  rig.video->set_time(75.9);
  rig.world.Step();
  EXPECT_EQ(rig.app->currentMinutes, 1);
  EXPECT_EQ(rig.app->currentSeconds, 15);
  EXPECT_EQ(rig.app->totalMinutes, 1);
  EXPECT_EQ(rig.app->totalSeconds, 40);
  EXPECT_NEAR(rig.app->Progress(), 0.759, 1e-6);

  // A frame rate of zero gives no usable length, so duration and progress must both come out as
  // zero. The video is played by its library index because the list was built before it was added.
  rig.library->videos.push_back(Video("No rate", VideoClip::Create("none", 300, 0.0)));
  rig.app->PlayClipAt(2);
  rig.world.Step(2);
  EXPECT_EQ(rig.app->DurationSeconds(), 0u);
  EXPECT_EQ(rig.app->Progress(), 0.0);
}

TEST(VideoPlayerApp, AHandedOverClipPlaysEvenBesideAnEarlierVideoOfItsTitle) {
  VideoRig rig;
  Ref<VideoClip> a = VideoClip::Create("A", 300, 30.0), b = VideoClip::Create("B", 600, 30.0);
  rig.library->videos.push_back(Video("Tape", a));
  rig.Start();
  rig.app->PlayVideo(b, "Tape");
  EXPECT_EQ(rig.video->clip(), b);
  // The new clip is appended behind the video of the same title. Looking it up by title alone
  // would find index 0 and play the wrong clip.
  EXPECT_EQ(rig.app->currentIndex, 1);
  rig.world.Step(2);
  EXPECT_TRUE(rig.video->isPlaying());

  // The next build drops it and lists only the built-in one.
  rig.app->Rebuild();
  EXPECT_EQ(rig.library->videos.size(), 1u);
}

TEST(VideoPlayerApp, TheListIsSortedDropsWhatIsGoneAndShowsDurations) {
  VideoRig rig;
  auto address = Video("B from a file", {});
  address->fromAddress = true;
  auto removed = Video("Switched off", VideoClip::Create("off", 30, 30.0));
  removed->imported = removed->removed = true;
  // The videos are given out of order so that the sorting shows. 95 frames at 10 a second are 9.5
  // s, listed as 0:09 because the fraction is dropped.
  rig.library->videos = {Video("C hour", VideoClip::Create("hour", 3725 * 10, 10.0)), address, removed,
                         Video("A short", VideoClip::Create("short", 95, 10.0))};
  rig.Start();
  EXPECT_EQ(Listed(rig, VideoPlayerApp::kTitleChild), (std::vector<std::string>{"A short", "B from a file", "C hour"}));
  EXPECT_EQ(Listed(rig, VideoPlayerApp::kDurationChild),
            (std::vector<std::string>{"0:09", VideoPlayerApp::kAddressDurationText, "2:05"}));
}

TEST(VideoPlayerApp, AnEntryClickPlaysItsRecordFromItsClipOrItsFileAndShowsThePlayerPage) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "video_app_entry";
  fs::create_directories(dir);
  const std::string file = (dir / "own.mp4").string();
  // One byte is enough: the player reports the file as prepared further down, so no real video
  // data is involved.
  std::ofstream(file) << "x";

  VideoRig rig;
  auto own = Video("B own", {});
  own->fromAddress = true;
  own->address = file;
  Ref<VideoClip> clip = VideoClip::Create("clip", 300, 30.0);
  // Sorted by title the built-in video comes first, so entry 1 is the one played from its file.
  rig.library->videos = {own, Video("A built in", clip)};
  rig.Start();
  rig.ClickEntry(1);
  EXPECT_EQ(rig.video->source(), VideoSource::Url);
  EXPECT_EQ(rig.video->url(), file);
  EXPECT_EQ(rig.app->currentIndex, 1);
  // Page 1 is the player page, the second one that the rig adds to its navigator.
  EXPECT_EQ(rig.navigator->targetIndex, 1);
  rig.world.Step();
  EXPECT_TRUE(rig.video->isPrepared());

  // Changing from a file to a clip must switch the source as well, or the player would stay on the
  // earlier address.
  rig.ClickEntry(0);
  EXPECT_EQ(rig.video->source(), VideoSource::VideoClip);
  EXPECT_EQ(rig.video->clip(), clip);
  EXPECT_EQ(rig.app->currentIndex, 0);
  fs::remove_all(dir);
}

TEST(VideoPlayerApp, SpeedStaysBetweenZeroAndTen) {
  struct Case {
    float from;
    bool up;
    float to;
  };
  // Each call moves the speed by one and stops at the limits: 9.5 goes to 10 rather than 10.5, and
  // 0.5 goes to 0 rather than below it.
  const Case cases[] = {{1, true, 2}, {10, true, 10}, {9.5f, true, 10}, {0, false, 0}, {0.5f, false, 0}, {3, false, 2}};
  VideoRig rig;
  rig.library->videos.push_back(Video("A", VideoClip::Create("a", 300, 30.0)));
  rig.Start();
  rig.ClickEntry(0);
  for (const Case& c : cases) {
    rig.video->set_playbackSpeed(c.from);
    c.up ? rig.app->SpeedUp() : rig.app->SlowDown();
    EXPECT_EQ(rig.video->playbackSpeed(), c.to) << c.from << (c.up ? " up" : " down");
  }
}

TEST(VideoPlayerApp, InFullScreenARestingPointerHidesControlsAndCursorAndAMoveBringsThemBack) {
  VideoRig rig;
  // 30000 frames at 30 a second last 1000 s, so the video cannot end while the test waits.
  rig.library->videos.push_back(Video("A", VideoClip::Create("a", 30000, 30.0)));
  rig.Start();
  rig.ClickEntry(0);
  rig.app->controlsAnimator->Play(VideoPlayerApp::kShownState);
  InputState::SetMousePosition(Vector2(100, 100));
  rig.world.Step(2);
  // Cursor visibility is global state, so it is set here instead of relying on what an earlier
  // test left.
  Cursor::set_visible(true);
  rig.app->EnterFullScreen();
  rig.world.Step();  // the frame that takes the pointer's place
  rig.world.Step(144);  // 2.4 s resting
  EXPECT_TRUE(Cursor::visible());
  EXPECT_FALSE(rig.app->controlsHidden);
  // Eight more frames bring the rest to 152 / 60, about 2.53 s. The controls were still there at
  // 2.4 s, so the two checks enclose the delay; changing it means changing both frame counts.
  rig.world.Step(8);
  EXPECT_FALSE(Cursor::visible());
  EXPECT_TRUE(rig.app->controlsHidden);
  rig.world.Step(30);  // the fade to hidden ends
  EXPECT_TRUE(InState(rig.app->controlsAnimator, VideoPlayerApp::kHiddenState));

  InputState::SetMousePosition(Vector2(140, 90));
  rig.world.Step();
  EXPECT_TRUE(Cursor::visible());
  EXPECT_FALSE(rig.app->controlsHidden);
  rig.world.Step(30);
  EXPECT_TRUE(InState(rig.app->controlsAnimator, VideoPlayerApp::kShownState));

  // Resting again, then leaving full screen before the delay: the cursor stays.
  rig.world.Step(60);
  rig.app->ExitFullScreen();
  rig.world.Step(200);
  EXPECT_TRUE(Cursor::visible());
  EXPECT_FALSE(rig.app->fullScreen);
}

TEST(VideoPlayerApp, TheOverlayShowsOnlyWhilePlayingAndIsSwitchedOffAfterHiding) {
  VideoRig rig;
  rig.library->videos.push_back(Video("A", VideoClip::Create("a", 3000, 30.0)));
  // The rig leaves the overlay unset, so this test supplies one before the window starts.
  rig.app->overlayAnimator = StatesAnimator(*Child("Overlay", *rig.root), {VideoPlayerApp::kHiddenState, VideoPlayerApp::kShownState});
  rig.Start();
  EXPECT_FALSE(rig.app->overlayAnimator->gameObject()->activeSelf());
  rig.app->ShowOverlay();  // nothing plays yet
  EXPECT_FALSE(rig.app->overlayShown);
  rig.ClickEntry(0);
  rig.app->ShowOverlay();
  EXPECT_TRUE(rig.app->overlayShown);
  EXPECT_TRUE(rig.app->overlayAnimator->gameObject()->activeSelf());
  rig.app->HideOverlay();
  // After 25 frames, about 0.42 s, the object must still be active so that the hiding can be seen;
  // after 35 frames, about 0.58 s, it must be off.
  rig.world.Step(25);
  EXPECT_TRUE(rig.app->overlayAnimator->gameObject()->activeSelf());
  rig.world.Step(10);
  EXPECT_FALSE(rig.app->overlayAnimator->gameObject()->activeSelf());
}

}  // namespace
}  // namespace videotest

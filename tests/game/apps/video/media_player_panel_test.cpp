/*
 * Checks the small panels that show or control a video player: volume, loop, seek bar, texts and
 * the play and pause buttons. Each test adds panels to the shared rig, starts the window, and
 * compares the panel's widget with the engine player, the audio source or the stored preferences.
 * A panel picks up its stored value when it starts, so preferences must be written before the
 * panel is created, and a panel added to a running window needs a frame before it is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "game/apps/music/player_control_element.h"
#include "tests/game/apps/video/video_player_fixture.h"

namespace videotest {
namespace {

bool InState(const Ref<Animator>& a, const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }

// Counts the seeks in the player's static log since it was last cleared, so call
// VideoPlayer::ClearLog before the stretch to be measured.
int Seeks() {
  int n = 0;
  for (const auto& r : VideoPlayer::log()) n += r.kind == VideoLogKind::Seek;
  return n;
}

struct MediaPanelTest : ::testing::Test {
  void SetUp() override {
    // 615 frames at 30 a second last 20.5 s, while the whole-second duration is 20; the seek bar
    // test relies on that half second.
    rig.library->videos.push_back(Video("Tape", VideoClip::Create("tape", 615, 30.0)));  // 20.5 s
  }
  // Needs rig.Start first, since it clicks a listed entry. The two frames let playback get under
  // way.
  void PlayFirst() {
    rig.ClickEntry(0);
    rig.world.Step(2);
  }
  VideoRig rig;
};

TEST_F(MediaPanelTest, AFirstStartPlaysAtFullVolumeAndAChangeIsRestoredApartFromTheMusicVolume) {
  Ref<MediaPlayerPanel> volume = rig.Panel(MediaPanelControlKind::VolumeSlider);
  rig.Start();
  EXPECT_EQ(volume->slider->value(), 1.0f);
  EXPECT_EQ(rig.audio->volume(), 1.0f);
  const std::string prefix = UserAccountSetup::kDefaultKeyPrefix;
  EXPECT_TRUE(PlayerPrefs::HasKey(prefix + MediaPlayerPanel::kVolumeMarkerKey));
  EXPECT_EQ(PlayerPrefs::GetFloat(prefix + MediaPlayerPanel::kVolumeKey), 1.0f);

  volume->slider->set_value(0.25f);
  EXPECT_EQ(rig.audio->volume(), 0.25f);
  // The video volume has a key of its own, so changing it must not create the music player's
  // entry.
  EXPECT_FALSE(PlayerPrefs::HasKey(prefix + PlayerControlElement::kVolumeKey));

  Ref<MediaPlayerPanel> again = rig.Panel(MediaPanelControlKind::VolumeSlider);  // as at the next start
  rig.world.Step();
  EXPECT_EQ(again->slider->value(), 0.25f);
}

TEST_F(MediaPanelTest, TheLoopSwitchRestoresOnlyTheOnWordAndSavesWhatItIsSwitchedTo) {
  struct Case {
    const char* stored;
    bool looping;
  };
  // The click at the end of each round leaves looping reversed. After "false" it is therefore on,
  // so "yes" and the missing entry both begin with a looping video and prove that the panel
  // switches it off.
  const Case cases[] = {{"true", true}, {"True", true}, {"false", false}, {"yes", false}, {nullptr, false}};
  const std::string key = std::string(UserAccountSetup::kDefaultKeyPrefix) + MediaPlayerPanel::kLoopKey;
  rig.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    if (c.stored)
      PlayerPrefs::SetString(key, c.stored);
    else
      PlayerPrefs::DeleteKey(key);
    Ref<MediaPlayerPanel> loop = rig.Panel(MediaPanelControlKind::LoopButton);
    rig.world.Step(2);
    EXPECT_EQ(rig.video->isLooping(), c.looping);
    EXPECT_TRUE(InState(loop->animator, c.looping ? MediaPlayerPanel::kLoopOnState : MediaPlayerPanel::kLoopOffState));
    loop->button->onClick().Invoke();
    EXPECT_EQ(rig.video->isLooping(), !c.looping);
    EXPECT_EQ(PlayerPrefs::GetString(key), c.looping ? "false" : "true");
    // Removes this round's panel so that it takes no part in the next one.
    Object::Destroy(loop->gameObject());
  }
}

TEST_F(MediaPanelTest, TheSeekBarFollowsTheVideoWithoutSeekingAndMovesItOnlyWhileHeld) {
  Ref<MediaPlayerPanel> bar = rig.Panel(MediaPanelControlKind::SeekBar);
  rig.Start();
  // Bound as scene data binds it: the bar's change seeks.
  bar->slider->onValueChanged().AddListener(std::function<void(float)>([bar](float v) { bar->OnSeekChanged(v); }));
  PlayFirst();
  VideoPlayer::ClearLog();
  rig.world.Step(30);
  EXPECT_EQ(Seeks(), 0);  // following the video writes nothing back
  EXPECT_FLOAT_EQ(bar->slider->maxValue(), 20.5f);
  // The bar may trail the video by one frame, about 0.017 s, which the tolerance of 0.02 covers.
  EXPECT_NEAR(bar->slider->value(), rig.video->time(), 0.02);  // shown before the frame moves it on

  PointerEventData data;
  bar->OnPointerDown(data);
  // Set without notifying, so the listener bound above does not run and the seek has to come from
  // the held panel's own frame update.
  bar->slider->SetValueWithoutNotify(12.0f);
  rig.world.Step();
  EXPECT_NEAR(rig.video->time(), 12.0, 0.05);
  bar->slider->SetValueWithoutNotify(20.0f);  // up to the whole-second duration still moves
  rig.world.Step();
  EXPECT_NEAR(rig.video->time(), 20.0, 0.05);

  // Paused, so that the time stays exactly 5.0 unless something seeks.
  rig.app->Pause();
  rig.video->set_time(5.0);
  // 20.3 lies inside the slider's range of 20.5 but above the whole-second duration of 20. Both
  // ways to seek are tried: the change event and the frame update.
  bar->slider->SetValueWithoutNotify(20.3f);
  bar->slider->onValueChanged().Invoke(20.3f);
  rig.world.Step();
  EXPECT_NEAR(rig.video->time(), 5.0, 1e-9);  // beyond the whole-second duration the video stays
  bar->OnPointerUp(data);
  // Once released, the bar follows the video again and drops from 20.3 back to 5.
  rig.world.Step();
  EXPECT_NEAR(bar->slider->value(), 5.0f, 1e-5);
}

TEST_F(MediaPanelTest, TextsShowTheCurrentVideoAndAPanelWithoutLiveUpdateShowsItOnce) {
  Ref<MediaPlayerPanel> title = rig.Panel(MediaPanelControlKind::Title);
  Ref<MediaPlayerPanel> total = rig.Panel(MediaPanelControlKind::TotalTime);
  Ref<MediaPlayerPanel> current = rig.Panel(MediaPanelControlKind::CurrentTime);
  current->liveUpdate = false;
  rig.Start();
  PlayFirst();
  rig.world.Step(3);
  EXPECT_EQ(title->label->text(), "Tape");
  EXPECT_EQ(total->label->text(), "0:20");
  EXPECT_EQ(current->label->text(), "0:00");  // shown once at start
  EXPECT_FALSE(current->enabled());
  rig.app->Pause();
  rig.video->set_time(65.0);  // to the end
  rig.world.Step();
  // The panel has switched itself off after its first showing, so the new time does not reach its
  // label.
  EXPECT_EQ(current->label->text(), "0:00");
  current->set_enabled(true);  // enabling shows the state again
  EXPECT_EQ(current->label->text(), "0:20");
  rig.world.Step();
  EXPECT_FALSE(current->enabled());

  // A handed-over clip that a rebuild dropped leaves the title as it was, without errors.
  rig.app->PlayVideo(VideoClip::Create("mail", 30, 30.0), "From the inbox");
  rig.world.Step();
  EXPECT_EQ(title->label->text(), "From the inbox");
  rig.app->Rebuild();
  // Cleared after the rebuild, so that the check below covers just the frames in which the panel's
  // current video is gone.
  Log::Clear();
  rig.world.Step(3);
  EXPECT_EQ(title->label->text(), "From the inbox");
  EXPECT_TRUE(Log::records().empty());
}

TEST_F(MediaPanelTest, PlayAndPauseButtonsOnOneParentAnimatorShowWhetherTheVideoPlays) {
  Ref<GameObject> group = Child("Buttons", *rig.root);
  // The animator sits on the parent and the buttons get none. They are built by hand because
  // rig.Panel would give each button an animator of its own.
  Ref<Animator> shared = StatesAnimator(*group, {MediaPlayerPanel::kNotPlayingState, MediaPlayerPanel::kPlayingState});
  Ref<MediaPlayerPanel> buttons[2];
  int n = 0;
  for (MediaPanelControlKind k : {MediaPanelControlKind::PlayButton, MediaPanelControlKind::PauseButton}) {
    Ref<GameObject> go = Child("Button", *group);
    go->AddComponent<Button>();
    buttons[n] = go->AddComponent<MediaPlayerPanel>();
    buttons[n++]->kind = k;
  }
  rig.Start();
  PlayFirst();
  rig.world.Step();
  EXPECT_TRUE(InState(shared, MediaPlayerPanel::kPlayingState));
  buttons[1]->button->onClick().Invoke();
  rig.world.Step(2);
  EXPECT_FALSE(rig.video->isPlaying());
  EXPECT_TRUE(InState(shared, MediaPlayerPanel::kNotPlayingState));
  buttons[0]->button->onClick().Invoke();
  // Playback resumes within the click, with no frame in between.
  EXPECT_TRUE(rig.video->isPlaying());
}

}  // namespace
}  // namespace videotest

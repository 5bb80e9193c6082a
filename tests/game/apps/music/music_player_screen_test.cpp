/*
 * Drives the music player through a PlayerRig and checks which song sounds, what the lists show
 * and which settings are stored. Each test builds a rig, fills its library and calls Start, then
 * acts on the screen or a control and reads back the audio source, the screen's fields or
 * PlayerPrefs. Songs and controls go in before Start, because that is when the library is filtered
 * and sorted and the controls load their saved values. Time passes only when the world is stepped,
 * so expected times can be counted in frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "music_player_fixture.h"

namespace musictest {
namespace {

// The screen keeps the length of the 10.7 s clip as the integer 10. Repeat restarts at that whole
// second and skips the last 0.7 s, while without repeat the clip plays to its real end before the
// next song starts.
TEST(MusicPlayerScreen, TheSongEndsAtItsWholeSecondLength) {
  struct Case {
    const char* name;
    bool repeat;
    double expectNextAt;  // seconds of playback when the second song starts; 0: never
  };
  for (const Case& c : {Case{"repeat restarts at 10.0", true, 0.0}, Case{"no repeat: next at the real end", false, 10.7}}) {
    SCOPED_TRACE(c.name);
    PlayerRig rig;
    rig.library->songs = {Song("A", Clip("a", 10.7)), Song("B", Clip("b", 30.0))};
    rig.screen->sortByTitle = false;
    rig.Start();
    rig.screen->repeat = c.repeat;
    rig.screen->Play();
    ASSERT_EQ(rig.screen->clipLength, 10);
    float last = 0.0f;
    bool restarted = false;
    double nextAt = 0.0;
    // 130 frames of 0.1 s are 13 s: past the 10.7 s end of the first song, but too short for a
    // second restart. The loop also ends at the first frame that finds the second song.
    for (int frame = 1; frame <= 130 && nextAt == 0.0; ++frame) {
      rig.world.Step();
      const float t = rig.source->time();
      if (rig.screen->currentIndex == 1) nextAt = frame * 0.1;
      // The playback time also falls when the second song begins, so a restart counts only while
      // the index is still 0 and the source is playing.
      if (t < last && rig.screen->currentIndex == 0 && rig.source->isPlaying()) {
        restarted = true;
        // last is the time one frame before the restart. It must have reached 10.0, less a little
        // float rounding, and may overshoot by less than two frames.
        EXPECT_GE(last, 10.0f - 1e-4f);
        EXPECT_LT(last, 10.2f);
      }
      last = t;
    }
    if (c.repeat) {
      EXPECT_TRUE(restarted);
      EXPECT_EQ(nextAt, 0.0);
    } else {
      EXPECT_FALSE(restarted);
      // The change can only be seen on a frame boundary, so with 10.7 expected the frames at 10.6,
      // 10.7 and 10.8 s pass.
      EXPECT_NEAR(nextAt, c.expectNextAt, 0.15);
    }
  }
}

// Next must end in the frame it is called, whatever the playlist holds.
TEST(MusicPlayerScreen, NextFindsAnotherSongOrStaysOrStops) {
  struct Case {
    const char* name;
    // One flag for each song, in playlist order; the indices in from and expect count the same
    // list.
    std::vector<bool> transient;
    int from;
    bool shuffle;
    // Results queued for the shuffle. From index 0, the draws {0, 2, 1} offer the current song,
    // then the transient one, then index 1, which is taken.
    std::vector<double> draws;
    int expect;  // -1: stopped
  };
  const std::vector<Case> cases = {
      {"shuffle, one real and one transient: the real song again", {false, true}, 0, true, {}, 0},
      {"in order, one real and one transient", {false, true}, 0, false, {}, 0},
      {"only transient songs: stop", {true, true}, 1, false, {}, -1},
      {"only transient songs, shuffle: stop", {true, true}, 0, true, {}, -1},
      {"shuffle redraws the same and transient songs", {false, false, true}, 0, true, {0, 2, 1}, 1},
      {"in order steps over a transient song", {false, true, false}, 0, false, {}, 2},
      {"from a transient song in order", {false, false, true}, 2, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRig rig;
    rig.screen->sortByTitle = false;
    rig.screen->lyricsEnabled = false;
    rig.library->songs = {Song("S0", Clip("c0", 5.0))};
    rig.Start();
    // The playlist is swapped in after Start because the start build drops transient songs from
    // the library, and these cases need them in place.
    Ref<SongLibrary> list = PlayerRig::Library("List");
    rig.screen->currentPlaylist = list;
    for (size_t i = 0; i < c.transient.size(); ++i)
      list->songs.push_back(Song("S" + std::to_string(i), Clip("c" + std::to_string(i), 5.0), c.transient[i]));
    rig.screen->shuffle = c.shuffle;
    rig.screen->PlayIndex(c.from);
    // Created after PlayIndex, so the queued draws are left for Next.
    ScriptedRandom random;
    for (double d : c.draws) random.Queue(d);
    rig.screen->Next();
    if (c.expect < 0) {
      EXPECT_FALSE(rig.source->isPlaying());
    } else {
      EXPECT_EQ(rig.screen->currentIndex, c.expect);
      EXPECT_TRUE(rig.source->isPlaying());
      // The index could move without the source following it, so the clip is compared as well.
      EXPECT_EQ(rig.source->clip(), list->songs[static_cast<size_t>(c.expect)]->clip);
    }
    EXPECT_EQ(random.queued(), 0u) << "every scripted draw is used";
  }
}

// Whole-second clips: the source stops before its time reaches the clip's length.
TEST(MusicPlayerScreen, AHandedOverSongAtItsEndReturnsToTheRealSong) {
  PlayerRig rig;
  rig.screen->lyricsEnabled = false;
  rig.library->songs = {Song("Real", Clip("real", 2.0))};
  rig.Start();
  // Shuffle has one candidate here, since the added song is transient and must not be picked
  // again.
  rig.screen->shuffle = true;
  rig.screen->AddAndPlay(Clip("attachment", 1.0), nullptr, "Attachment", "Mail");
  ASSERT_EQ(rig.screen->currentIndex, 1);
  // The attachment lasts 1 s, so 40 frames of 0.1 s are ample. The clip is tested before its name
  // is read, as the source may hold none.
  EXPECT_TRUE(rig.world.RunUntil([&] { return rig.source->clip() && rig.source->clip()->name() == "real"; }, 40));
  EXPECT_EQ(rig.screen->currentIndex, 0);
  EXPECT_TRUE(rig.source->isPlaying());
}

// The bar follows playback by moving its own slider. If those moves were taken for drags, the song
// would seek on itself in each frame.
TEST(MusicPlayerScreen, ALiveSeekBarDoesNotSeek) {
  PlayerRig rig(1.0 / 60.0);
  rig.library->songs = {Song("A", Clip("a", 30.0))};
  Ref<PlayerControlElement> seek = rig.Control(PlayerControlKind::SeekBar);
  rig.Start();
  rig.screen->Play();
  // Empties the shared log, so that what it holds later comes from the frames and drags below.
  AudioSource::ClearPlayLog();
  rig.world.Step(120);
  EXPECT_TRUE(AudioSource::seekLog().empty());
  // 120 frames of 1/60 s play 2 s. The tolerance is just over one frame (0.0167 s), so the bar may
  // lag by one.
  EXPECT_NEAR(seek->slider->value(), rig.source->time(), 0.02f);
  EXPECT_FLOAT_EQ(seek->slider->maxValue(), 30.0f);
  // A drag seeks, except into the last hundredth of the clip.
  seek->slider->set_value(12.0f);
  ASSERT_EQ(AudioSource::seekLog().size(), 1u);
  EXPECT_FLOAT_EQ(rig.source->time(), 12.0f);
  // 29.995 is 0.005 s short of the 30 s end, so the move is ignored and the log still holds one
  // seek.
  seek->slider->set_value(29.995f);
  EXPECT_EQ(AudioSource::seekLog().size(), 1u);
}

// Showing the same playlist twice in one frame leaves old entries beside the new ones until the
// frame ends. The playing marker must be right both before and after they go.
TEST(MusicPlayerScreen, APlaylistPlayedWhileItsPageIsBuiltMarksThePlayingEntry) {
  PlayerRig rig;
  rig.screen->lyricsEnabled = false;
  rig.library->songs = {Song("A", Clip("a", 5.0)), Song("B", Clip("b", 5.0))};
  Ref<SongLibrary> mix = PlayerRig::Library("Mix");
  mix->songs = {Song("C", Clip("c", 5.0)), Song("D", Clip("d", 5.0))};
  rig.screen->playlists.push_back(mix);
  rig.Start();
  rig.screen->ShowPlaylist(1);
  rig.world.Step();
  rig.screen->ShowPlaylist(1);  // the old entries wait for the frame's end
  // Index 0 in this list is the library itself, so the added mix is child 1.
  Ref<Transform> entry = rig.screen->playlistListContent->GetChild(1);
  entry->Find(MusicPlayerScreen::kPlayChild)->GetComponent<Button>()->onClick().Invoke();
  EXPECT_EQ(rig.screen->currentPlaylist, mix);
  EXPECT_EQ(rig.MarkersOn(rig.screen->playlistSongsContent), 1);
  rig.world.Step();
  // With the old entries gone, child 0 is the new entry for the first song, C, which is the one
  // playing.
  ASSERT_EQ(rig.screen->playlistSongsContent->childCount(), 2);
  EXPECT_TRUE(rig.screen->playlistSongsContent->GetChild(0)->Find(MusicPlayerScreen::kMarkerChild)->gameObject()->activeSelf());
  EXPECT_EQ(rig.MarkersOn(rig.screen->playlistSongsContent), 1);
}

// Four of the six songs go: the one without a clip, the removed import and the two transient ones.
TEST(MusicPlayerScreen, ListsDropSongsWithoutClipsAndSortByTitle) {
  PlayerRig rig;
  rig.screen->lyricsEnabled = false;
  auto removed = Song("Gone", Clip("g", 1.0));
  removed->imported = removed->removed = true;
  rig.library->songs = {Song("zebra", Clip("z", 3725.0)), Song("No clip", nullptr), removed, Song("éclair", Clip("e", 65.0)),
                        Song("T1", Clip("t", 1.0), true), Song("T2", Clip("t", 1.0), true)};
  rig.Start();
  ASSERT_EQ(rig.library->songs.size(), 2u);
  // Compared byte by byte, the accented letter would sort after z; here it sorts as an e.
  EXPECT_EQ(rig.library->songs[0]->title, "éclair");
  Ref<Transform> z = rig.screen->songListContent->GetChild(1);
  EXPECT_EQ(z->gameObject()->name(), "zebra");
  // 3725 s is 1 h 2 min 5 s; the label shows minutes and seconds and leaves the hour out.
  EXPECT_EQ(z->Find(MusicPlayerScreen::kDurationChild)->GetComponent<Text>()->text(), "2:05");
  EXPECT_EQ(rig.screen->playlistListContent->GetChild(0)->Find(MusicPlayerScreen::kCountChild)->GetComponent<Text>()->text(),
            "2 songs");
  EXPECT_FALSE(rig.source->isPlaying()) << "start loads the first song without playing it";
  EXPECT_EQ(rig.source->clip(), rig.library->songs[0]->clip);
}

// ---- controls and their saved settings ----------------------------------------------------

TEST(PlayerControlElement, SavedSettingsLoadUnderTheProfilePrefix) {
  const std::string prefix = UserAccountSetup::kDefaultKeyPrefix;
  {
    SCOPED_TRACE("first run");
    PlayerRig rig;
    rig.library->songs = {Song("A", Clip("a", 5.0))};
    // A value other than the default, to show that a first run sets the source to 1.0 and does not
    // keep what it had.
    rig.source->set_volume(0.3f);
    Ref<PlayerControlElement> volume = rig.Control(PlayerControlKind::VolumeSlider);
    rig.Start();
    EXPECT_FLOAT_EQ(volume->slider->value(), 1.0f);
    // The marker tells a stored volume from a first run. The cases below rely on it: with the
    // marker set, a saved 0.0 loads as silence and is not replaced by 1.0.
    EXPECT_TRUE(PlayerPrefs::HasKey(prefix + PlayerControlElement::kVolumeMarkerKey));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(prefix + PlayerControlElement::kVolumeKey, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(rig.source->volume(), 1.0f);
  }
  struct Case {
    const char* name;
    const char* stored;
    bool on;
  };
  // Just the exact lower-case word turns a flag on; other text or a missing key turns it off.
  for (const Case& c : {Case{"on word", "true", true}, Case{"capitalised", "True", false}, Case{"other", "yes", false},
                        Case{"off word", "false", false}, Case{"missing", nullptr, false}}) {
    SCOPED_TRACE(c.name);
    PlayerRig rig;
    rig.library->songs = {Song("A", Clip("a", 5.0))};
    PlayerPrefs::SetString(prefix + PlayerControlElement::kVolumeMarkerKey, PlayerControlElement::kVolumeMarker);
    PlayerPrefs::SetFloat(prefix + PlayerControlElement::kVolumeKey, 0.0f);
    if (c.stored) {
      PlayerPrefs::SetString(prefix + PlayerControlElement::kRepeatKey, c.stored);
      PlayerPrefs::SetString(prefix + PlayerControlElement::kShuffleKey, c.stored);
    }
    Ref<PlayerControlElement> volume = rig.Control(PlayerControlKind::VolumeSlider);
    rig.Control(PlayerControlKind::RepeatToggle);
    rig.Control(PlayerControlKind::ShuffleToggle);
    // The flags start at the opposite of the expected value, so a control that loaded nothing
    // would fail the case.
    rig.screen->repeat = rig.screen->shuffle = !c.on;
    rig.Start();
    EXPECT_FLOAT_EQ(volume->slider->value(), 0.0f);
    EXPECT_FLOAT_EQ(rig.source->volume(), 0.0f);
    EXPECT_EQ(rig.screen->repeat, c.on);
    EXPECT_EQ(rig.screen->shuffle, c.on);
  }
}

// The toggles flip the screen's flag and hold no state of their own. If each kept its own, the
// click on b would turn repeat on again instead of off.
TEST(PlayerControlElement, TwoRepeatTogglesFlipOneFlagAndStoreIt) {
  PlayerRig rig;
  rig.library->songs = {Song("A", Clip("a", 5.0))};
  Ref<PlayerControlElement> a = rig.Control(PlayerControlKind::RepeatToggle);
  Ref<PlayerControlElement> b = rig.Control(PlayerControlKind::RepeatToggle);
  rig.Start();
  const std::string key = std::string(UserAccountSetup::kDefaultKeyPrefix) + PlayerControlElement::kRepeatKey;
  a->button->onClick().Invoke();
  EXPECT_TRUE(rig.screen->repeat);
  EXPECT_EQ(PlayerPrefs::GetString(key), PlayerControlElement::kOnWord);
  b->button->onClick().Invoke();
  EXPECT_FALSE(rig.screen->repeat);
  EXPECT_EQ(PlayerPrefs::GetString(key), PlayerControlElement::kOffWord);
}

}  // namespace
}  // namespace musictest

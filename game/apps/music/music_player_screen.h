/*
 * Holds the playback state of the music screen and declares the operations on it. The state is
 * public because the control elements work on it directly: they read the current playlist, index,
 * elapsed time and audio source to draw themselves, and write the repeat and shuffle flags when
 * clicked. Buttons call Play, Pause, Next and Previous, while each control adds itself to the
 * controls list once it is set up. A change to these fields therefore also changes what the
 * controls show.
 */
#pragma once
// The music application: the song list and the playlist list built from song libraries,
// a playlist page, playback with next, previous, shuffle and repeat, markers on the
// playing entries, song-change notifications and the timed lyrics. Songs other apps hand
// over (AddAndPlay) play once and are never listed.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/apps/common/song_library.h"
#include "game/apps/music/lyrics_track.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PageNavigator;
class NotificationSender;
class PlayerControlElement;

class MusicPlayerScreen : public engine::MonoBehaviour {
  ENGINE_OBJECT(MusicPlayerScreen, engine::MonoBehaviour)

 public:
  // Child names of the entry prefabs.
  static constexpr const char* kCoverChild = "Cover";
  static constexpr const char* kTitleChild = "Title";
  static constexpr const char* kArtistChild = "Artist";
  static constexpr const char* kDurationChild = "Duration";
  static constexpr const char* kMarkerChild = "Marker";
  static constexpr const char* kNameChild = "Name";
  static constexpr const char* kCountChild = "Count";
  static constexpr const char* kPlayChild = "Play";
  static constexpr const char* kOpenChild = "Open";
  static constexpr const char* kPlaylistPage = "Playlist";
  static constexpr const char* kWatcherRoutine = "WatchTrackEnd";
  static constexpr const char* kTimeSeparator = ":";

  engine::Ref<SongLibrary> library;
  // The controls find the song to show as entry currentIndex of this playlist's songs, not through
  // the clip. The two have to change together, or a refresh in between shows the wrong title and
  // cover.
  engine::Ref<SongLibrary> currentPlaylist;
  engine::Ref<SongLibrary> importedLibrary;
  engine::Ref<SongLibrary> shownPlaylist;
  std::vector<engine::Ref<SongLibrary>> playlists;
  // May start unset: the volume control then fetches it from this screen's own object on a volume
  // change and stores it here.
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> songListContent;
  engine::Ref<engine::GameObject> songEntryPrefab;
  engine::Ref<PageNavigator> pageNavigator;
  engine::Ref<engine::Text> currentPlaylistLabel;
  engine::Ref<engine::Transform> playlistListContent;
  engine::Ref<engine::Transform> playlistSongsContent;
  engine::Ref<engine::GameObject> playlistEntryPrefab;
  engine::Ref<engine::Text> playlistTitleLabel;
  engine::Ref<engine::Text> playlistCountLabel;
  engine::Ref<engine::Image> playlistCoverImage;
  engine::Ref<engine::Image> playlistBackdropImage;
  engine::Ref<engine::Button> playAllButton;
  engine::Ref<LyricsTrack> lyrics;
  // The repeat and shuffle controls overwrite these two flags with the saved preferences while
  // they initialise, so the defaults last only until then.
  bool repeat = false;
  bool shuffle = false;
  bool sortByTitle = true;
  bool lyricsEnabled = true;
  // The leading space belongs to the suffix, so it can follow a number directly: 1 and " song"
  // give "1 song".
  std::string songCountSingular = " song";
  std::string songCountPlural = " songs";
  bool notifyOnChange = false;
  engine::Ref<NotificationSender> notifier;
  int clipLength = 0;
  float elapsed = 0.0f;
  // Only the seconds beyond elapsedMinutes: the elapsed label adds minutes * 60 to this, so 125
  // seconds must be held as 2 and 5. A running total here would count the minutes twice.
  int elapsedSeconds = 0;
  float elapsedSecondsExact = 0.0f;
  int elapsedMinutes = 0;
  int currentIndex = 0;
  int currentPlaylistIndex = 0;
  std::vector<engine::Ref<PlayerControlElement>> controls;
  bool imported = false;
  engine::Ref<engine::GameObject> playlistMarker;
  engine::Ref<engine::GameObject> libraryMarker;
  bool stripe = false;
  bool advanceOnStop = true;
  int previousIndex = 0;

  void Start() override;

  void Play();
  void Pause();
  void Stop();
  // The next and previous buttons set the source's time to zero right after this call, so a start
  // position chosen here does not survive a click.
  void Next();
  void Previous();
  void ToggleMute();
  void SetNotifyOnChange(bool on);
  void StopPlayback();
  void ResyncLyrics();
  void AddAndPlay(const engine::Ref<engine::AudioClip>& clip, const engine::Ref<engine::Sprite>& cover,
                  const std::string& title, const std::string& artist);
  void ShowLibrary();

  void BuildLists();
  void ShowPlaylist(int k);
  void PlayIndex(int i);
  void HighlightInLibrary(int i);
  void HighlightInPlaylist(int i);
  void RefreshControls();
  // The total-time label calls this on each refresh, which can mean every frame, so it should stay
  // cheap.
  void UpdateClipLength();
  void NotifySongChange();
  void SplitElapsed();
  engine::IEnumerator WatchTrackEnd();

  void OnLibraryEntryClicked(int i);
  void OnPlaylistPlayClicked(int k);
  void OnPlaylistOpenClicked(int k);
  void OnPlaylistEntryClicked(int k);
  void OnPlayAllClicked(int k);
  void OnPlaylistSongClicked(int k, int i);

  // Minutes (hours dropped), the separator, then two-digit seconds.
  static std::string TimeText(int seconds);
  // Negative, zero or positive, by the titles' culture-aware order.
  static int CompareSongsByTitle(const SongRecord& a, const SongRecord& b);

  static void Declare(engine::Declaration<MusicPlayerScreen>& d);

 private:
  SongRecord& CurrentSong() const;
  void HideMarkers();
  void StartCurrentSong();
  void LoadLyrics();
  void AfterSongChange();
  void SortSongs(SongLibrary& list) const;
  engine::Ref<engine::GameObject> BuildSongEntry(const SongRecord& song, engine::Transform& parent);
  std::string CountText(size_t count) const;
  // Entries built by the last build, in song order: the content's children still
  // include entries pending destroy.
  std::vector<engine::Ref<engine::GameObject>> libraryEntries_;
  std::vector<engine::Ref<engine::GameObject>> playlistEntries_;
  bool pausedByUser_ = false;
};

}  // namespace game

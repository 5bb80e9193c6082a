/*
 * Plays songs from a library or a playlist and keeps lists, markers, controls and lyrics in step.
 * Clicks on the lists set currentPlaylist and go through PlayIndex; Next and Previous choose an
 * index and go through AfterSongChange. Both paths reach StartCurrentSong, which starts the source
 * and a watcher coroutine that updates the elapsed time each frame and calls Next when the clip
 * ends. Song, list row and marker are tied together by index alone, so the row vectors must keep
 * the order of the song lists they were built from.
 */
#include "game/apps/music/music_player_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/exceptions.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/ui/rect_transform.h"
#include "game/apps/common/culture_compare.h"
#include "game/apps/music/player_control_element.h"
#include "game/desktop/shell/notification_sender.h"
#include "game/desktop/shell/page_navigator.h"

namespace game {

using engine::GameObject;
using engine::Ref;

void MusicPlayerScreen::Declare(engine::Declaration<MusicPlayerScreen>& d) {
  d.Field("library", &MusicPlayerScreen::library)
      .Field("currentPlaylist", &MusicPlayerScreen::currentPlaylist)
      .Field("importedLibrary", &MusicPlayerScreen::importedLibrary)
      .Field("shownPlaylist", &MusicPlayerScreen::shownPlaylist)
      .Field("playlists", &MusicPlayerScreen::playlists)
      .Field("audioSource", &MusicPlayerScreen::audioSource)
      .Field("songListContent", &MusicPlayerScreen::songListContent)
      .Field("songEntryPrefab", &MusicPlayerScreen::songEntryPrefab)
      .Field("pageNavigator", &MusicPlayerScreen::pageNavigator)
      .Field("currentPlaylistLabel", &MusicPlayerScreen::currentPlaylistLabel)
      .Field("playlistListContent", &MusicPlayerScreen::playlistListContent)
      .Field("playlistSongsContent", &MusicPlayerScreen::playlistSongsContent)
      .Field("playlistEntryPrefab", &MusicPlayerScreen::playlistEntryPrefab)
      .Field("playlistTitleLabel", &MusicPlayerScreen::playlistTitleLabel)
      .Field("playlistCountLabel", &MusicPlayerScreen::playlistCountLabel)
      .Field("playlistCoverImage", &MusicPlayerScreen::playlistCoverImage)
      .Field("playlistBackdropImage", &MusicPlayerScreen::playlistBackdropImage)
      .Field("playAllButton", &MusicPlayerScreen::playAllButton)
      .Field("lyrics", &MusicPlayerScreen::lyrics)
      .Field("repeat", &MusicPlayerScreen::repeat)
      .Field("shuffle", &MusicPlayerScreen::shuffle)
      .Field("sortByTitle", &MusicPlayerScreen::sortByTitle)
      .Field("lyricsEnabled", &MusicPlayerScreen::lyricsEnabled)
      .Field("songCountSingular", &MusicPlayerScreen::songCountSingular)
      .Field("songCountPlural", &MusicPlayerScreen::songCountPlural)
      .Field("notifyOnChange", &MusicPlayerScreen::notifyOnChange)
      .Field("notifier", &MusicPlayerScreen::notifier)
      .Field("clipLength", &MusicPlayerScreen::clipLength)
      .Field("elapsed", &MusicPlayerScreen::elapsed)
      .Field("elapsedSeconds", &MusicPlayerScreen::elapsedSeconds)
      .Field("elapsedSecondsExact", &MusicPlayerScreen::elapsedSecondsExact)
      .Field("elapsedMinutes", &MusicPlayerScreen::elapsedMinutes)
      .Field("currentIndex", &MusicPlayerScreen::currentIndex)
      .Field("currentPlaylistIndex", &MusicPlayerScreen::currentPlaylistIndex)
      .Field("imported", &MusicPlayerScreen::imported)
      .Field("playlistMarker", &MusicPlayerScreen::playlistMarker)
      .Field("libraryMarker", &MusicPlayerScreen::libraryMarker)
      .Field("stripe", &MusicPlayerScreen::stripe)
      .Field("advanceOnStop", &MusicPlayerScreen::advanceOnStop)
      .Field("previousIndex", &MusicPlayerScreen::previousIndex)
      .Method("Play", &MusicPlayerScreen::Play)
      .Method("Pause", &MusicPlayerScreen::Pause)
      .Method("Stop", &MusicPlayerScreen::Stop)
      .Method("Next", &MusicPlayerScreen::Next)
      .Method("Previous", &MusicPlayerScreen::Previous)
      .Method("ToggleMute", &MusicPlayerScreen::ToggleMute)
      .Method("SetNotifyOnChange", &MusicPlayerScreen::SetNotifyOnChange)
      .Method("StopPlayback", &MusicPlayerScreen::StopPlayback)
      .Method("ResyncLyrics", &MusicPlayerScreen::ResyncLyrics)
      .Method("ShowLibrary", &MusicPlayerScreen::ShowLibrary)
      .Routine(kWatcherRoutine, &MusicPlayerScreen::WatchTrackEnd);
}

ENGINE_REGISTER(MusicPlayerScreen)

int MusicPlayerScreen::CompareSongsByTitle(const SongRecord& a, const SongRecord& b) {
  return CultureCompare(a.title, b.title);
}

// 125 gives minute 2 and seconds 05. Minutes wrap at the hour, so 3725 gives the same text.
std::string MusicPlayerScreen::TimeText(int seconds) {
  char secs[8];
  std::snprintf(secs, sizeof secs, "%02d", seconds % 60);
  return std::to_string((seconds / 60) % 60) + kTimeSeparator + secs;
}

void MusicPlayerScreen::Start() {
  if (imported) return;
  ShowLibrary();
}

// Needs a non-empty current playlist and an index within it. The record is held by pointer, so the
// reference survives growth of the song list.
SongRecord& MusicPlayerScreen::CurrentSong() const { return *engine::At(currentPlaylist->songs, currentIndex); }

void MusicPlayerScreen::HideMarkers() {
  // The markers are unset until a row has first been highlighted. Hiding keeps the references,
  // which lets Play switch the same ones on again after a pause.
  if (playlistMarker) playlistMarker->SetActive(false);
  if (libraryMarker) libraryMarker->SetActive(false);
}

void MusicPlayerScreen::StartCurrentSong() {
  pausedByUser_ = false;
  audioSource->set_clip(CurrentSong().clip);
  audioSource->set_time(0.0f);
  audioSource->Play();
  // Must follow set_clip and come before the watcher starts, which compares the playing time with
  // this length.
  UpdateClipLength();
  RefreshControls();
  // Keeps a single watcher alive; two of them would each react to the same end of the song.
  StopCoroutine(kWatcherRoutine);
  StartCoroutine(kWatcherRoutine);
}

void MusicPlayerScreen::LoadLyrics() {
  if (lyricsEnabled) lyrics->Load(CurrentSong().title);
}

void MusicPlayerScreen::AfterSongChange() {
  StartCurrentSong();
  HighlightInLibrary(currentIndex);
  HighlightInPlaylist(currentIndex);
  if (notifyOnChange) NotifySongChange();
  // Comes after the song has started, because Load syncs to the elapsed fields that the watcher
  // writes.
  LoadLyrics();
}

// Starts the current song without setting its time back to zero, unlike StartCurrentSong.
void MusicPlayerScreen::Play() {
  if (audioSource) audioSource->set_clip(CurrentSong().clip);
  advanceOnStop = false;
  pausedByUser_ = false;
  audioSource->Play();
  UpdateClipLength();
  RefreshControls();
  StopCoroutine(kWatcherRoutine);
  StartCoroutine(kWatcherRoutine);
  if (libraryMarker && currentPlaylist == library)
    libraryMarker->SetActive(true);
  else
    HighlightInLibrary(currentIndex);
  if (playlistMarker)
    playlistMarker->SetActive(true);
  else
    HighlightInPlaylist(currentIndex);
  if (!lyricsEnabled) return;
  // Lyrics already read are lined up with the playback position again; the file is not read a
  // second time.
  if (lyrics->loaded)
    lyrics->SyncToPlayback();
  else
    lyrics->Load(CurrentSong().title);
}

void MusicPlayerScreen::PlayIndex(int i) {
  // Hidden while the references still point at the old song's rows; the highlight calls below
  // replace them.
  HideMarkers();
  audioSource->Stop();
  currentIndex = i;
  StartCurrentSong();
  HighlightInLibrary(i);
  HighlightInPlaylist(i);
  LoadLyrics();
}

// Plays a song that has no list row. It is appended as transient to the current playlist, so its
// index is the last one. Next passes over it, and BuildLists and ShowPlaylist take it out when
// they rebuild the list that holds it. No lyrics, highlight or notification follow.
void MusicPlayerScreen::AddAndPlay(const Ref<engine::AudioClip>& clip, const Ref<engine::Sprite>& cover,
                                   const std::string& title, const std::string& artist) {
  auto song = std::make_shared<SongRecord>();
  song->clip = clip;
  song->cover = cover;
  song->title = title;
  song->artist = artist;
  song->transient = true;
  currentPlaylist->songs.push_back(std::move(song));
  audioSource->Stop();
  currentIndex = static_cast<int>(currentPlaylist->songs.size()) - 1;
  StartCurrentSong();
}

void MusicPlayerScreen::Next() {
  HideMarkers();
  audioSource->Stop();
  const SongRecordList& songs = currentPlaylist->songs;
  const int n = static_cast<int>(songs.size());
  // An empty list would otherwise reach the clamp and the remainder below with n = 0.
  if (n == 0) throw engine::IndexOutOfRangeException("Index was out of range.");
  // Without another song to move to, drawing or stepping would never end.
  const bool otherSong = std::any_of(songs.begin(), songs.end(), [&](const auto& s) {
    return !s->transient && s.get() != songs[static_cast<size_t>(std::clamp(currentIndex, 0, n - 1))].get();
  });
  // A lone ordinary song falls through and starts again from the beginning, while a lone transient
  // one stops.
  if (!otherSong) {
    if (CurrentSong().transient) {
      Stop();
      return;
    }
  } else if (shuffle && !repeat) {
    // Draws until the song is both different and not transient. With three songs, index 1 current
    // and index 2 transient, 0 is the one draw that ends the loop; otherSong guarantees there is
    // such an index.
    previousIndex = currentIndex;
    do {
      currentIndex = engine::Random::Range(0, n);
    } while (currentIndex == previousIndex || songs[static_cast<size_t>(currentIndex)]->transient);
  } else {
    do {
      // Wraps at the end: with three songs, 2 is followed by 0.
      currentIndex = (currentIndex + 1) % n;
    } while (songs[static_cast<size_t>(currentIndex)]->transient);
  }
  AfterSongChange();
}

void MusicPlayerScreen::Previous() {
  HideMarkers();
  audioSource->Stop();
  const int n = static_cast<int>(currentPlaylist->songs.size());
  if (!shuffle || repeat) {
    // Wraps at the front: from index 0 it goes to the last song.
    currentIndex = currentIndex - 1 < 0 ? n - 1 : currentIndex - 1;
  } else {
    previousIndex = currentIndex;
    currentIndex = engine::Random::Range(0, n);
    // One redraw at most, so a list of one song cannot loop forever. The same song can still come
    // up: with two songs the chance falls from 1/2 to 1/4.
    if (currentIndex == previousIndex) currentIndex = engine::Random::Range(0, n);
  }
  AfterSongChange();
}

// Runs once per frame while the source plays and ends itself as soon as it finds it stopped, be it
// by a pause or by the end of the clip. Play and StartCurrentSong start a new one.
engine::IEnumerator MusicPlayerScreen::WatchTrackEnd() {
  bool sawPlaying = false;
  while (true) {
    if (!audioSource->isPlaying()) {
      // A clip of whole seconds stops before its time reaches clipLength: a stop that no
      // pause asked for is its end too. Never before it played, so a source that cannot
      // play does not skip through the playlist.
      if (advanceOnStop || (sawPlaying && !pausedByUser_)) {
        // Next normally starts a new watcher through StartCurrentSong, so this one must end right
        // after it.
        Next();
        advanceOnStop = false;
      }
      co_return;
    }
    sawPlaying = true;
    const float t = audioSource->time();
    elapsed = t;
    SplitElapsed();
    // clipLength is cut to whole seconds: a clip of 200.7 s gets here at 200. Repeat restarts it
    // at that point; otherwise the flag is set and the rest plays out until the source stops.
    if (t >= static_cast<float>(clipLength)) {
      if (repeat && !shuffle) {
        audioSource->Stop();
        audioSource->set_time(0.0f);
        audioSource->Play();
      } else {
        advanceOnStop = true;
      }
    }
    co_yield nullptr;
  }
}

void MusicPlayerScreen::SplitElapsed() {
  // 125.5 gives 5 seconds, 5.5 exact seconds and 2 minutes. The lyrics look up their line by the
  // exact seconds and the minutes, so all the fields have to come from the same elapsed value.
  const int s = static_cast<int>(elapsed);
  elapsedSeconds = s % 60;
  elapsedSecondsExact = std::fmod(elapsed, 60.0f);
  elapsedMinutes = (s / 60) % 60;
}

void MusicPlayerScreen::Pause() {
  // Tells the watcher that this stop is not the end of the song; without it, Next would follow.
  pausedByUser_ = true;
  audioSource->Pause();
  HideMarkers();
  if (lyricsEnabled) lyrics->StopSchedule();
  RefreshControls();
}

void MusicPlayerScreen::Stop() {
  // The watcher goes first. It would otherwise find a source that has played and then stopped with
  // no pause asked for, and move on to the next song.
  StopCoroutine(kWatcherRoutine);
  if (audioSource) audioSource->Stop();
  HideMarkers();
  if (lyricsEnabled) lyrics->StopSchedule();
  RefreshControls();
}

void MusicPlayerScreen::StopPlayback() { Stop(); }

void MusicPlayerScreen::ToggleMute() { audioSource->set_mute(!audioSource->mute()); }

void MusicPlayerScreen::SetNotifyOnChange(bool on) { notifyOnChange = on; }

void MusicPlayerScreen::ResyncLyrics() {
  if (lyricsEnabled && lyrics->loaded) lyrics->SyncToPlayback();
}

void MusicPlayerScreen::ShowLibrary() {
  currentPlaylist = library;
  currentIndex = 0;
  // Built before the check for an empty library, because the build itself removes songs that have
  // no clip, are transient or are removed imports.
  BuildLists();
  // With no song left (the last imported one taken out) there is nothing to cue.
  if (library->songs.empty()) {
    if (audioSource) audioSource->set_clip(nullptr);
    clipLength = 0;
    Stop();
    return;
  }
  // Play followed by Stop cues the first song: clip, length and lyrics are set, and the source is
  // left silent with markers hidden.
  Play();
  Stop();
}

void MusicPlayerScreen::NotifySongChange() {
  notifier->title = CurrentSong().title;
  notifier->body = CurrentSong().artist;
  notifier->Show();
}

void MusicPlayerScreen::UpdateClipLength() {
  Ref<engine::AudioClip> clip = audioSource->clip();
  // Cut to whole seconds, and 0 when there is no clip.
  clipLength = clip ? static_cast<int>(clip->length()) : 0;
}

void MusicPlayerScreen::RefreshControls() {
  std::erase_if(controls, [](const Ref<PlayerControlElement>& c) { return !c; });
  const auto live = controls;  // a refresh may register more
  for (const auto& c : live)
    if (c && c->gameObject()->activeInHierarchy()) c->Refresh();
}

void MusicPlayerScreen::HighlightInLibrary(int i) {
  // A handed-over song has no entry.
  if (currentPlaylist != library || i < 0 || i >= static_cast<int>(libraryEntries_.size())) return;
  Ref<GameObject> entry = libraryEntries_[static_cast<size_t>(i)];
  libraryMarker = entry->transform()->Find(kMarkerChild)->gameObject();
  libraryMarker->SetActive(true);
}

void MusicPlayerScreen::HighlightInPlaylist(int i) {
  // Rows exist for the playlist on show, which need not be the one playing.
  if (!shownPlaylist || currentPlaylist != shownPlaylist || i < 0 || i >= static_cast<int>(playlistEntries_.size()))
    return;
  Ref<GameObject> entry = playlistEntries_[static_cast<size_t>(i)];
  playlistMarker = entry->transform()->Find(kMarkerChild)->gameObject();
  playlistMarker->SetActive(true);
}

namespace {

void DestroyChildren(engine::Transform& parent) {
  for (int i = parent.childCount() - 1; i >= 0; --i) engine::Object::Destroy(parent.GetChild(i)->gameObject());
}

// Index of the clicked entry among its siblings that are not going away: entries a build
// replaced stay children until the frame ends.
int LiveSiblingIndex(const Ref<engine::Transform>& entry) {
  // With two rows about to go, followed by A and B, a click on B gives 1 although its child index
  // is 3.
  Ref<engine::Transform> parent = entry->parent();
  int index = 0;
  for (int i = 0; i < parent->childCount(); ++i) {
    Ref<engine::Transform> c = parent->GetChild(i);
    if (c == entry) return index;
    if (!c->gameObject()->destroyPending()) ++index;
  }
  return index;
}

template <class F>
void OnClick(const Ref<GameObject>& go, F&& f) {
  go->GetComponent<engine::Button>()->onClick().AddListener(std::function<void()>(std::forward<F>(f)));
}

}  // namespace

void MusicPlayerScreen::SortSongs(SongLibrary& list) const {
  if (!sortByTitle) return;
  // Sorts the list itself, so rows must be built after it for row and song indexes to agree. Being
  // stable, it keeps songs of equal title in their order.
  std::stable_sort(list.songs.begin(), list.songs.end(),
                   [](const auto& a, const auto& b) { return CompareSongsByTitle(*a, *b) < 0; });
}

std::string MusicPlayerScreen::CountText(size_t count) const {
  // No space is added, so the two word strings must bring their own.
  return std::to_string(count) + (count == 1 ? songCountSingular : songCountPlural);
}

Ref<GameObject> MusicPlayerScreen::BuildSongEntry(const SongRecord& song, engine::Transform& parent) {
  Ref<GameObject> entry = engine::Instantiate(songEntryPrefab, engine::Vector3::zero(), engine::Quaternion::identity());
  engine::AttachKeepingLayout(*entry->transform(), parent);
  entry->SetActive(true);  // the template may be kept inactive in the scene
  entry->set_name(song.title);
  // The row tint stands in for the button's normal colour, drawn by the entry's image.
  if (Ref<engine::Image> row = entry->GetComponent<engine::Image>())
    row->set_color(engine::Color(1.0f, 1.0f, 1.0f, stripe ? 0.0f : 10.0f / 255.0f));
  // Kept from one build to the next, so the first row's shade depends on how many rows came before
  // it.
  stripe = !stripe;
  Ref<engine::Transform> t = entry->transform();
  t->Find(kCoverChild)->GetComponent<engine::Image>()->set_sprite(song.cover);
  t->Find(kTitleChild)->GetComponent<engine::Text>()->set_text(song.title);
  t->Find(kArtistChild)->GetComponent<engine::Text>()->set_text(song.artist);
  // Needs a song with a clip; BuildLists removes those without one from the library and the
  // playlists.
  t->Find(kDurationChild)->GetComponent<engine::Text>()->set_text(TimeText(static_cast<int>(song.clip->length())));
  return entry;
}

void MusicPlayerScreen::BuildLists() {
  DestroyChildren(*songListContent);
  DestroyChildren(*playlistListContent);
  DestroyChildren(*playlistSongsContent);
  // The old rows are going away, and a highlight must not reach them through these vectors.
  libraryEntries_.clear();
  playlistEntries_.clear();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  SortSongs(*library);

  Ref<MusicPlayerScreen> self(this);
  SongRecordList& songs = library->songs;
  // The index moves on only when a song is kept, since an erase brings the next song to the same
  // position. Row i therefore stays song i.
  for (size_t i = 0; i < songs.size();) {
    const SongRecord& song = *songs[i];
    if (!song.clip || (song.imported && song.removed) || song.transient) {
      songs.erase(songs.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Ref<GameObject> entry = BuildSongEntry(song, *songListContent);
    Ref<engine::Transform> t = entry->transform();
    // Captures the row and works out its index at click time, leaving out rows that are about to
    // go.
    OnClick(entry, [self, t] { self->OnLibraryEntryClicked(LiveSiblingIndex(t)); });
    libraryEntries_.push_back(entry);
    ++i;
  }

  for (const Ref<SongLibrary>& p : playlists) {
    std::erase_if(p->songs, [](const auto& s) { return !s->clip; });
    if (p->songs.empty()) continue;
    Ref<GameObject> entry =
        engine::Instantiate(playlistEntryPrefab, engine::Vector3::zero(), engine::Quaternion::identity());
    engine::AttachKeepingLayout(*entry->transform(), *playlistListContent);
    entry->SetActive(true);
    entry->set_name(p->ToString());
    Ref<engine::Transform> t = entry->transform();
    t->Find(kCoverChild)->GetComponent<engine::Image>()->set_sprite(p->cover);
    t->Find(kNameChild)->GetComponent<engine::Text>()->set_text(p->name);
    t->Find(kCountChild)->GetComponent<engine::Text>()->set_text(CountText(p->songs.size()));
    OnClick(t->Find(kPlayChild)->gameObject(), [self, t] { self->OnPlaylistPlayClicked(LiveSiblingIndex(t)); });
    OnClick(t->Find(kOpenChild)->gameObject(), [self, t] { self->OnPlaylistOpenClicked(LiveSiblingIndex(t)); });
    OnClick(entry, [self, t] { self->OnPlaylistEntryClicked(LiveSiblingIndex(t)); });
  }
  // At least one playlist is needed here; the first one supplies the label.
  currentPlaylistLabel->set_text(engine::At(playlists, 0)->name);
}

void MusicPlayerScreen::ShowPlaylist(int k) {
  shownPlaylist = engine::At(playlists, k);
  DestroyChildren(*playlistSongsContent);
  playlistEntries_.clear();
  SortSongs(*shownPlaylist);
  Ref<MusicPlayerScreen> self(this);
  SongRecordList& songs = shownPlaylist->songs;
  for (size_t i = 0; i < songs.size();) {
    if (songs[i]->transient) {
      songs.erase(songs.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Ref<GameObject> entry = BuildSongEntry(*songs[i], *playlistSongsContent);
    Ref<engine::Transform> t = entry->transform();
    OnClick(entry, [self, t, k] { self->OnPlaylistSongClicked(k, LiveSiblingIndex(t)); });
    // Marks the playing song when its own playlist is opened, since no highlight call follows when
    // it is just being viewed.
    if (static_cast<int>(i) == currentIndex && shownPlaylist == currentPlaylist) {
      playlistMarker = t->Find(kMarkerChild)->gameObject();
      playlistMarker->SetActive(true);
    }
    playlistEntries_.push_back(entry);
    ++i;
  }
  if (!playlistEntries_.empty())
    playAllButton->onClick().AddListener(std::function<void()>([self, k] { self->OnPlayAllClicked(k); }));
}

void MusicPlayerScreen::OnLibraryEntryClicked(int i) {
  // The index comes from the library's rows, so the first playlist must hold the same songs in the
  // same order. The library marker also appears only if it is the library itself.
  currentPlaylist = engine::At(playlists, 0);
  PlayIndex(i);
  HighlightInLibrary(currentIndex);
  currentPlaylistLabel->set_text(engine::At(playlists, 0)->name);
}

void MusicPlayerScreen::OnPlaylistPlayClicked(int k) {
  currentPlaylist = engine::At(playlists, k);
  currentPlaylistIndex = k;
  currentIndex = 0;
  // Comes before PlayIndex, whose highlight needs the rows of this playlist to be in place.
  ShowPlaylist(k);
  PlayIndex(0);
  Play();
  currentPlaylistLabel->set_text(shownPlaylist->name);
}

void MusicPlayerScreen::OnPlaylistOpenClicked(int k) {
  ShowPlaylist(k);
  pageNavigator->ShowPage(kPlaylistPage);
  playlistTitleLabel->set_text(shownPlaylist->name);
  // Counted after ShowPlaylist, which has taken the transient songs out.
  playlistCountLabel->set_text(CountText(shownPlaylist->songs.size()));
  playlistCoverImage->set_sprite(shownPlaylist->cover);
  playlistBackdropImage->set_sprite(shownPlaylist->cover);
}

void MusicPlayerScreen::OnPlaylistEntryClicked(int k) {
  Ref<engine::Transform> entry;
  int index = 0;
  // Counts the entries the way LiveSiblingIndex does, passing over those about to be destroyed, so
  // k finds the entry that was clicked. A click anywhere on it then acts as one on its open
  // button.
  for (int c = 0; c < playlistListContent->childCount(); ++c) {
    Ref<engine::Transform> t = playlistListContent->GetChild(c);
    if (t->gameObject()->destroyPending()) continue;
    if (index++ == k) entry = t;
  }
  if (!entry) throw engine::IndexOutOfRangeException("Index was out of range.");
  entry->Find(kOpenChild)->GetComponent<engine::Button>()->onClick().Invoke();
}

void MusicPlayerScreen::OnPlayAllClicked(int k) {
  playAllButton->onClick().RemoveAllListeners();
  currentPlaylist = engine::At(playlists, k);
  currentPlaylistIndex = k;
  currentIndex = 0;
  PlayIndex(0);
  Play();
  HighlightInLibrary(currentIndex);
  HighlightInPlaylist(currentIndex);
  currentPlaylistLabel->set_text(engine::At(playlists, k)->name);
}

void MusicPlayerScreen::OnPlaylistSongClicked(int k, int i) {
  currentPlaylist = engine::At(playlists, k);
  currentPlaylistIndex = k;
  // The rows are already on screen, so the playlist is not built again. k was fixed when they were
  // built, while i is worked out at the click.
  PlayIndex(i);
  HighlightInLibrary(currentIndex);
  HighlightInPlaylist(currentIndex);
  currentPlaylistLabel->set_text(engine::At(playlists, k)->name);
}

}  // namespace game

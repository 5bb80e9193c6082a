/*
 * PlayerRig's constructor builds everything under an inactive window object and wires it by hand.
 * A test then fills the library, adds controls if it needs them and calls Start, which activates
 * the window and runs the first frame. Songs and settings that matter at start-up therefore have
 * to be in place before Start.
 */
#pragma once
// A music player built in code: the screen with its source, lists, playlist page and
// lyrics, entry prefabs made of plain objects, and clips of chosen lengths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/scriptable_object.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/apps/music/lyrics_track.h"
#include "game/apps/music/music_player_screen.h"
#include "game/apps/music/player_control_element.h"
#include "game/desktop/shell/page_navigator.h"

namespace musictest {

using namespace engine;
using namespace game;

inline Ref<GameObject> Child(const std::string& name, GameObject& parent) {
  Ref<GameObject> go = GameObject::Create(name);
  go->transform()->SetParent(parent.transform(), false);
  return go;
}

// 44.1 kHz clips: lengths in seconds are exact to a sample.
inline Ref<AudioClip> Clip(const std::string& name, double seconds) {
  // Adding 0.5 rounds to the nearest sample for lengths of zero or more: 5.0 s gives 220500. A
  // plain cast would lose a sample whenever the product fell just below a whole number.
  return AudioClip::Create(name, static_cast<int>(seconds * 44100.0 + 0.5), 1, 44100);
}

inline std::shared_ptr<SongRecord> Song(const std::string& title, Ref<AudioClip> clip, bool transient = false) {
  auto s = std::make_shared<SongRecord>();
  s->title = title;
  s->clip = std::move(clip);
  s->transient = transient;
  return s;
}

// Owns the world and keeps references to the objects that tests touch. Preferences are
// process-wide, so they are cleared on construction and reset on destruction; two rigs alive at
// once would share them.
class PlayerRig {
 public:
  explicit PlayerRig(double frameDelta = 0.1) : world(WorldOptions{frameDelta, 0}) {
    PlayerPrefs::Reset();
    PlayerPrefs::DeleteAll();
    songPrefab = GameObject::Create("SongEntry");
    // The prefabs are ordinary objects in the same world, so they are kept inactive to serve only
    // as templates.
    songPrefab->SetActive(false);
    songPrefab->AddComponent<Image>();
    songPrefab->AddComponent<Button>();
    Child(MusicPlayerScreen::kCoverChild, *songPrefab)->AddComponent<Image>();
    // Children are named by the screen's own constants, so a renamed constant carries over to the
    // prefab.
    for (const char* n : {MusicPlayerScreen::kTitleChild, MusicPlayerScreen::kArtistChild, MusicPlayerScreen::kDurationChild})
      Child(n, *songPrefab)->AddComponent<Text>();
    // Hidden at first, so MarkersOn counts only entries whose marker has been switched on.
    Child(MusicPlayerScreen::kMarkerChild, *songPrefab)->SetActive(false);

    playlistPrefab = GameObject::Create("PlaylistEntry");
    playlistPrefab->SetActive(false);
    playlistPrefab->AddComponent<Button>();
    Child(MusicPlayerScreen::kCoverChild, *playlistPrefab)->AddComponent<Image>();
    Child(MusicPlayerScreen::kNameChild, *playlistPrefab)->AddComponent<Text>();
    Child(MusicPlayerScreen::kCountChild, *playlistPrefab)->AddComponent<Text>();
    Child(MusicPlayerScreen::kPlayChild, *playlistPrefab)->AddComponent<Button>();
    Child(MusicPlayerScreen::kOpenChild, *playlistPrefab)->AddComponent<Button>();

    linePrefab = GameObject::Create("LyricLine");
    linePrefab->SetActive(false);
    auto fader = linePrefab->AddComponent<LyricLineFader>();
    fader->rect = linePrefab->AddComponent<RectTransform>();
    fader->rect->set_sizeDelta(Vector2(400, 30));
    fader->canvasGroup = linePrefab->AddComponent<CanvasGroup>();
    fader->lineText = linePrefab->AddComponent<TextMeshProUGUI>();

    root = GameObject::Create("MusicWindow");
    // Inactive while the parts are added and wired, so that the window does not go live with half
    // its references empty.
    root->SetActive(false);
    source = root->AddComponent<AudioSource>();
    // Sound must come from the screen's play calls, not from the window becoming active.
    source->set_playOnAwake(false);
    navigator = root->AddComponent<PageNavigator>();
    screen = root->AddComponent<MusicPlayerScreen>();
    library = Library("All songs");
    screen->library = library;
    // The same library object is also the first playlist, so songs given to rig.library appear in
    // both.
    screen->playlists.push_back(library);
    screen->audioSource = source;
    screen->songListContent = Child("Songs", *root)->transform();
    screen->playlistListContent = Child("Playlists", *root)->transform();
    screen->playlistSongsContent = Child("PlaylistSongs", *root)->transform();
    screen->songEntryPrefab = songPrefab;
    screen->playlistEntryPrefab = playlistPrefab;
    screen->pageNavigator = navigator;
    screen->currentPlaylistLabel = Child("Current", *root)->AddComponent<Text>();
    screen->playlistTitleLabel = Child("PlaylistTitle", *root)->AddComponent<Text>();
    screen->playlistCountLabel = Child("PlaylistCount", *root)->AddComponent<Text>();
    screen->playlistCoverImage = Child("PlaylistCover", *root)->AddComponent<Image>();
    screen->playlistBackdropImage = Child("PlaylistBackdrop", *root)->AddComponent<Image>();
    screen->playAllButton = Child("PlayAll", *root)->AddComponent<Button>();
    lyrics = Child("Lyrics", *root)->AddComponent<LyricsTrack>();
    // Track and screen refer to each other; the other half of the link is set once the track is
    // complete.
    lyrics->player = screen;
    lyrics->linePrefab = linePrefab;
    lyrics->lineContainer = Child("Lines", *root)->transform();
    screen->lyrics = lyrics;
  }
  ~PlayerRig() { PlayerPrefs::Reset(); }

  // Static and not attached to the screen: a test that wants another playlist has to add it to
  // screen->playlists itself.
  static Ref<SongLibrary> Library(const std::string& name) {
    Ref<SongLibrary> l = ScriptableObject::CreateInstance<SongLibrary>();
    l->name = name;
    return l;
  }

  // A control of the kind on an object of its own under the window, wired to the screen.
  Ref<PlayerControlElement> Control(PlayerControlKind kind) {
    Ref<GameObject> go = Child("Control", *root);
    switch (kind) {
      case PlayerControlKind::SeekBar:
      case PlayerControlKind::VolumeSlider:
        go->AddComponent<Slider>();
        break;
      case PlayerControlKind::Title:
        go->AddComponent<Text>();
        break;
      // Kinds without a case of their own are treated as buttons with an animator.
      default:
        go->AddComponent<Button>();
        go->AddComponent<Animator>();
    }
    Ref<PlayerControlElement> c = go->AddComponent<PlayerControlElement>();
    c->kind = kind;
    c->screen = screen;
    return c;
  }

  void Start() {
    root->SetActive(true);
    world.Step();
  }

  // Counts the entries whose marker is on, leaving out those waiting for destruction, which a
  // rebuilt list may still hold. Every live entry must have a marker child, since the result of
  // Find is used unchecked; playlist entries have none, so only song lists can be passed.
  // activeSelf reads the marker's own switch, so a hidden window does not change the count.
  int MarkersOn(const Ref<Transform>& content) const {
    int n = 0;
    for (int i = 0; i < content->childCount(); ++i) {
      Ref<GameObject> e = content->GetChild(i)->gameObject();
      if (!e->destroyPending() && e->transform()->Find(MusicPlayerScreen::kMarkerChild)->gameObject()->activeSelf()) ++n;
    }
    return n;
  }

  // Declared first, so it exists before the constructor creates any object and is destroyed after
  // the references below.
  World world;
  Ref<GameObject> songPrefab, playlistPrefab, linePrefab, root;
  Ref<AudioSource> source;
  Ref<PageNavigator> navigator;
  Ref<MusicPlayerScreen> screen;
  Ref<SongLibrary> library;
  Ref<LyricsTrack> lyrics;
};

}  // namespace musictest

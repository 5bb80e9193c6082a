/*
 * Assembles the window switched off, so that a caller can fill the library and add panels before
 * Start activates it and runs the first frame. Afterwards Panel adds single controls and
 * ClickEntry presses a listed video, both working on the same root and app. The free functions are
 * the building blocks, and tests use them directly for extra objects and records.
 */
#pragma once
// A video player window built in code: the app with its engine player and audio source,
// a list page and a player page, an entry prefab of plain objects, a controls animator
// with its two states, and clips of chosen lengths. 60 frames a second. No googletest
// in here: the benchmarks build the same window.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/scriptable_object.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "game/apps/video/media_player_panel.h"
#include "game/apps/video/video_player_app.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/page_navigator.h"

namespace videotest {

using namespace engine;
using namespace game;

inline Ref<GameObject> Child(const std::string& name, GameObject& parent) {
  Ref<GameObject> go = GameObject::Create(name);
  go->transform()->SetParent(parent.transform(), false);
  return go;
}

// Pass an empty clip for a record that plays from a file, then set fromAddress and address on the
// result.
inline std::shared_ptr<VideoRecord> Video(const std::string& title, Ref<VideoClip> clip) {
  auto v = std::make_shared<VideoRecord>();
  v->title = title;
  v->clip = std::move(clip);
  return v;
}

inline Ref<Animator> StatesAnimator(GameObject& go, std::initializer_list<const char*> states) {
  Ref<AnimatorController> c = AnimatorController::Create();
  for (const char* s : states) c->AddState(s, 0.25f);
  Ref<Animator> a = go.AddComponent<Animator>();
  a->set_runtimeAnimatorController(c);
  return a;
}

// Owns the world and references to the main objects in it. Preferences are static, so they are
// reset on construction and destruction to keep saved volume or loop values from reaching the next
// rig.
class VideoRig {
 public:
  VideoRig() : world(WorldOptions{1.0 / 60.0, 0}) {
    PlayerPrefs::Reset();
    PlayerPrefs::DeleteAll();
    prefab = GameObject::Create("VideoEntry");
    // The prefab is only a pattern to copy entries from, so it stays inactive itself.
    prefab->SetActive(false);
    prefab->AddComponent<Button>();
    Child(VideoPlayerApp::kThumbnailChild, *prefab)->AddComponent<Image>();
    // The children carry the app's own name constants because entry texts are looked up by child
    // name.
    for (const char* n : {VideoPlayerApp::kTitleChild, VideoPlayerApp::kDescriptionChild, VideoPlayerApp::kDurationChild})
      Child(n, *prefab)->AddComponent<Text>();

    root = GameObject::Create("VideoWindow");
    // Switched off before any component is added, so the app does not start until its library,
    // list and prefab are set below.
    root->SetActive(false);
    audio = root->AddComponent<AudioSource>();
    audio->set_playOnAwake(false);
    video = root->AddComponent<VideoPlayer>();
    navigator = root->AddComponent<PageNavigator>();
    // The order fixes the page numbers: 0 is the list and 1 the player, and tests compare the
    // navigator's target with them.
    for (const char* name : {"List", "Player"}) {
      Ref<GameObject> page = Child(name, *root);
      StatesAnimator(*page, {AppWindow::kOpenState, AppWindow::kCloseState});
      navigator->pages.push_back({name, page, {}});
    }
    app = root->AddComponent<VideoPlayerApp>();
    library = ScriptableObject::CreateInstance<VideoLibraryAsset>();
    app->library = library;
    app->listContent = Child("Entries", *root)->transform();
    app->entryPrefab = prefab;
    app->windowObject = root;
    app->controlsAnimator = StatesAnimator(*Child("Controls", *root), {VideoPlayerApp::kShownState, VideoPlayerApp::kHiddenState});
  }
  ~VideoRig() { PlayerPrefs::Reset(); }

  void Start() {
    root->SetActive(true);
    world.Step();
  }

  // Adds the widget that suits the kind before the panel itself, which finds it on its own object.
  // The kind is set after the panel is added, so on a running window step the world before
  // checking anything.
  Ref<MediaPlayerPanel> Panel(MediaPanelControlKind kind) {
    Ref<GameObject> go = Child("Panel", *root);
    switch (kind) {
      case MediaPanelControlKind::SeekBar:
      case MediaPanelControlKind::VolumeSlider:
        go->AddComponent<Slider>();
        break;
      case MediaPanelControlKind::Title:
      case MediaPanelControlKind::CurrentTime:
      case MediaPanelControlKind::TotalTime:
        go->AddComponent<Text>();
        break;
      default:
        go->AddComponent<Button>();
        // Play, pause and loop buttons share this branch, so the animator gets the states of all
        // of them.
        StatesAnimator(*go, {MediaPlayerPanel::kPlayingState, MediaPlayerPanel::kNotPlayingState,
                             MediaPlayerPanel::kLoopOnState, MediaPlayerPanel::kLoopOffState});
    }
    Ref<MediaPlayerPanel> p = go->AddComponent<MediaPlayerPanel>();
    p->kind = kind;
    return p;
  }

  // Clicks the live entry at position i.
  void ClickEntry(int i) {
    // Counts live entries alone, so position i matches what is listed even while old entries await
    // destruction.
    int n = 0;
    for (int c = 0; c < app->listContent->childCount(); ++c) {
      Ref<GameObject> e = app->listContent->GetChild(c)->gameObject();
      if (e->destroyPending()) continue;
      if (n++ == i) {
        e->GetComponent<Button>()->onClick().Invoke();
        return;
      }
    }
    // Throws where a test might assert, since this header does without googletest; a wrong
    // position then stops the caller instead of passing unnoticed.
    throw std::out_of_range("no entry " + std::to_string(i));
  }

  // First among the members, so it is built before the constructor body creates objects and
  // destroyed after the references below.
  World world;
  Ref<GameObject> prefab;
  Ref<GameObject> root;
  Ref<AudioSource> audio;
  Ref<VideoPlayer> video;
  Ref<PageNavigator> navigator;
  Ref<VideoPlayerApp> app;
  Ref<VideoLibraryAsset> library;
};

}  // namespace videotest

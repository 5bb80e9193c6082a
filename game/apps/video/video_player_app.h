#pragma once
// The video application: a list page with one entry per video and a player page that
// drives the engine's video player, with seeking, speed, full screen (controls and cursor
// hide while the pointer rests) and an overlay panel. Clips other apps hand over
// (PlayVideo) play once and are never listed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/video/video_player.h"
#include "game/apps/common/video_library_asset.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PageNavigator;
class VideoPlayerApp;

// The listener of one list entry's button.
struct VideoEntryClick {
  engine::Ref<engine::GameObject> entry;
  engine::Ref<VideoPlayerApp> app;
  void operator()() const;
};

class VideoPlayerApp : public engine::MonoBehaviour {
  ENGINE_OBJECT(VideoPlayerApp, engine::MonoBehaviour)

 public:
  static constexpr const char* kThumbnailChild = "Thumbnail";
  static constexpr const char* kTitleChild = VideoRecord::kDefaultTitle;
  static constexpr const char* kDescriptionChild = VideoRecord::kDefaultDescription;
  static constexpr const char* kDurationChild = "Duration";
  static constexpr const char* kAddressDurationText = "File";
  static constexpr const char* kShownState = "Shown";
  static constexpr const char* kHiddenState = "Hidden";
  static constexpr const char* kHideControlsRoutine = "HideControlsAfterDelay";
  static constexpr const char* kDeactivateOverlayRoutine = "DeactivateOverlayAfterDelay";
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kOverlayDelay = 0.5f;
  static constexpr float kMaxSpeed = 10.0f;

  engine::Ref<VideoLibraryAsset> library;
  engine::Ref<engine::Transform> listContent;
  engine::Ref<engine::GameObject> entryPrefab;
  engine::Ref<engine::GameObject> windowObject;
  engine::Ref<engine::Animator> controlsAnimator;
  engine::Ref<engine::Animator> overlayAnimator;
  engine::Ref<engine::VideoPlayer> player;
  engine::Ref<VideoPlayerApp> stateSource;
  bool sortByTitle = true;
  float controlsHideDelay = 2.5f;
  float seekStep = 10.0f;
  std::string playerPageName = "Player";
  bool hasImported = false;
  int currentIndex = 0;
  int currentSeconds = 0;
  int currentMinutes = 0;
  int totalSeconds = 0;
  int totalMinutes = 0;
  bool overlayShown = false;
  engine::Ref<PageNavigator> pageNavigator;
  bool fullScreen = false;
  bool controlsHidden = false;
  int addressIndex = 0;
  engine::Vector3 lastMousePosition;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void Rebuild();
  void BuildList();
  void PlayVideo(const engine::Ref<engine::VideoClip>& clip, const std::string& title);
  void PlayClipAt(int index);
  void PlayAddressAt();
  void OnEntryClicked(const engine::Ref<engine::GameObject>& entry);

  void Play();
  void Pause();
  void SeekForward();
  void SeekBack();
  void SpeedUp();
  void SlowDown();
  void EnterFullScreen();
  void ExitFullScreen();
  void ClearFullScreen();
  void ShowCursor();
  void ShowOverlay();
  void HideOverlay();

  // Whole seconds of the player's frames at its rate; 0 without a positive rate.
  std::uint32_t DurationSeconds() const;
  double CurrentTime() const;
  // 0 for a video shorter than a second.
  double Progress() const;
  bool IsPlaying() const;
  bool IsLooping() const;
  bool IsPrepared() const;
  static int CompareByTitle(const VideoRecord& a, const VideoRecord& b);

  engine::IEnumerator HideControlsAfterDelay();
  engine::IEnumerator DeactivateOverlayAfterDelay();

  static void Declare(engine::Declaration<VideoPlayerApp>& d);

 private:
  VideoRecord& RecordAt(int index) const;
  void StopHideRoutine();
  // A hide routine is running; stopped with every stop by name.
  bool hidePending_ = false;
  // Entries of the last build, in record order: children pending destroy are not among them.
  std::vector<engine::Ref<engine::GameObject>> entries_;
};

}  // namespace game

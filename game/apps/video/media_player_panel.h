#pragma once
// One element of the video player's page, its behaviour chosen by its kind: texts and the
// thumbnail show the current video, the seek bar follows and moves it, buttons reach the
// player, and the loop switch and the volume are saved under the profile's key prefix.
// Their keys differ from the music player's, so music and video keep their own volumes.
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/user_account_setup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class VideoPlayerApp;

enum class MediaPanelControlKind {
  Title = 0,
  StaticText = 1,
  Thumbnail = 2,
  CurrentTime = 3,
  TotalTime = 4,
  SeekBar = 5,
  PlayButton = 6,
  PauseButton = 7,
  ForwardButton = 8,
  BackButton = 9,
  LoopButton = 10,
  VolumeSlider = 11,
  Other = 12,
};

class MediaPlayerPanel : public engine::MonoBehaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
  ENGINE_OBJECT(MediaPlayerPanel, engine::MonoBehaviour)

 public:
  static constexpr const char* kLoopKey = "VideoLoop";
  static constexpr const char* kVolumeKey = "VideoVolume";
  static constexpr const char* kVolumeMarkerKey = "VideoVolumeSet";
  static constexpr const char* kVolumeMarker = "set";
  static constexpr const char* kTimeFormat = "%d:%02d";
  static constexpr const char* kPlayingState = "Playing";
  static constexpr const char* kNotPlayingState = "NotPlaying";
  static constexpr const char* kLoopOnState = "LoopOn";
  static constexpr const char* kLoopOffState = "LoopOff";
  static constexpr const char* kPressedState = "Press";

  engine::Ref<VideoPlayerApp> app;
  engine::Ref<UserAccountSetup> userAccount;
  bool liveUpdate = true;
  MediaPanelControlKind kind = MediaPanelControlKind::Title;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> audioSource;
  bool seekIdle = true;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void Setup();
  void Refresh();
  void ToggleLoop();
  void OnVolumeChanged(float value);
  // Scene-bound; the bar's own drag seeks through Refresh while it is pressed.
  void OnSeekChanged(float value);
  void StopPlayback();
  void PlayPressedState();
  // The seek bar is held between these two.
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  static std::string TimeText(int minutes, int seconds);

  static void Declare(engine::Declaration<MediaPlayerPanel>& d);

 private:
  bool ready_ = false;
};

}  // namespace game

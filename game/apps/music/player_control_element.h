#pragma once
// One control of the computer's music player, its behaviour chosen by its kind: labels
// and the cover show the current song, buttons reach the screen's playback, the seek bar
// and the volume slider move the source, and the repeat, shuffle and volume settings are
// saved preferences under the profile's key prefix.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/user_account_setup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MusicPlayerScreen;

enum class PlayerControlKind {
  Title = 0,
  Artist = 1,
  Detail = 2,
  Cover = 3,
  ElapsedTime = 4,
  TotalTime = 5,
  SeekBar = 6,
  PlayButton = 7,
  PauseButton = 8,
  NextButton = 9,
  PreviousButton = 10,
  RepeatToggle = 11,
  ShuffleToggle = 12,
  VolumeSlider = 13,
};

class PlayerControlElement : public engine::MonoBehaviour {
  ENGINE_OBJECT(PlayerControlElement, engine::MonoBehaviour)

 public:
  // The volume float's key text; the options' volume reads the same key.
  static constexpr const char* kVolumeKey = "PlayerVolume";
  static constexpr const char* kVolumeMarkerKey = "PlayerVolumeSet";
  static constexpr const char* kVolumeMarker = "set";
  static constexpr const char* kRepeatKey = "PlayerRepeat";
  static constexpr const char* kShuffleKey = "PlayerShuffle";
  // The one pair of flag words of the desktop's apps.
  static constexpr const char* kOnWord = "true";
  static constexpr const char* kOffWord = "false";
  static constexpr const char* kPlayingState = "Playing";
  static constexpr const char* kNotPlayingState = "NotPlaying";
  static constexpr const char* kRepeatOnState = "LoopOn";
  static constexpr const char* kRepeatOffState = "LoopOff";
  static constexpr const char* kShuffleOnState = "ShuffleOn";
  static constexpr const char* kShuffleOffState = "ShuffleOff";
  static constexpr const char* kPressState = "Press";

  engine::Ref<MusicPlayerScreen> screen;
  engine::Ref<UserAccountSetup> accountSetup;
  bool liveRefresh = true;
  PlayerControlKind kind = PlayerControlKind::Title;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Animator> animator;

  // Takes the key prefix of accountSetup, or of the scene's first profile when unset
  // (without one the control keeps its own prefix), then initialises.
  void Start() override;
  void OnEnable() override;
  void Update() override;

  void Initialize();
  void Refresh();

  void OnSeek(float value);
  void OnSeekFromScene(float value);
  void OnVolumeChanged(float value);
  void ToggleRepeat();
  void ToggleShuffle();
  void RewindToStart();
  void PlayPressAnimation();
  void PlayPressAnimationPrevious();
  // For the switch kinds, shows the off state of a set flag (and the on state of a clear
  // one); for the volume kind, moves the slider to the stored volume.
  void ReplayToggleStates();

  // True only for a stored text equal to the on word.
  bool ReadSwitch(const char* key) const;

  static void Declare(engine::Declaration<PlayerControlElement>& d);

 private:
  void ShowSwitch(bool on, const char* onState, const char* offState);
  bool initialized_ = false;
};

}  // namespace game

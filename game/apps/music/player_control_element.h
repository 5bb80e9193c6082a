#pragma once
// One control of the computer's music player. So far only what other parts read is
// here: the control's settings in their declared order and the saved-preference key of
// the volume, which is the key prefix followed by kVolumeKey; the playback behaviour
// comes with the music player.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/desktop/user_account_setup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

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

  engine::Ref<UserAccountSetup> accountSetup;
  bool liveRefresh = true;
  PlayerControlKind kind = PlayerControlKind::Title;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Animator> animator;

  // Takes the key prefix of accountSetup, or of the scene's first profile when unset.
  void Start() override;

  static void Declare(engine::Declaration<PlayerControlElement>& d);
};

}  // namespace game

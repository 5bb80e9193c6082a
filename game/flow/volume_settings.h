#pragma once
// The music screen's volume slider mapped to an audio-mixer parameter in decibels, with
// two speaker icons that show muted, low or high.
#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/apps/music/player_control_element.h"
#include "game/desktop/shell/user_account_setup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class VolumeSettings : public engine::MonoBehaviour {
  ENGINE_OBJECT(VolumeSettings, engine::MonoBehaviour)

 public:
  static constexpr const char* kMixerParameter = "MusicVolume";

  engine::Ref<engine::AudioMixer> mixer;
  engine::Ref<PlayerControlElement> volumeControl;
  engine::Ref<engine::Image> iconA;
  engine::Ref<engine::Image> iconB;
  engine::Ref<engine::Sprite> mutedSprite;
  engine::Ref<engine::Sprite> lowSprite;
  engine::Ref<engine::Sprite> highSprite;
  float muteLevel = 0.001f;
  float savedLevel = 0.0f;
  bool muted = false;
  engine::Ref<UserAccountSetup> profile;

  // The saved-preference key the music screen stores the volume under: one prefix, the
  // profile's when set, else the control's.
  std::string VolumeKey() const;
  // 20 log10(value): 0 gives minus infinity, which the mixer takes as it is.
  static float ToDecibels(float value);

  void Start() override;
  void SetVolume(float value);
  void ToggleMute();

  static void Declare(engine::Declaration<VolumeSettings>& d);

 private:
  void ShowLevel(engine::Image& icon, float level) const;
};

}  // namespace game

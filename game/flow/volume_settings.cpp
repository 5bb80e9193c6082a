/*
 * Turns the slider's position into a mixer level and keeps the icons and the muted flag in step.
 * Start applies the saved volume, SetVolume handles a change, and ToggleMute moves the slider
 * before calling SetVolume.
 */
#include "game/flow/volume_settings.h"

#include <cmath>

#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"

namespace game {

std::string VolumeSettings::VolumeKey() const {
  const std::string& prefix = profile ? profile->keyPrefix : volumeControl->keyPrefix;
  return prefix + PlayerControlElement::kVolumeKey;
}

// For example 1 gives 0 dB, 0.5 about -6 dB, and the default muteLevel of 0.001 gives -60 dB.
float VolumeSettings::ToDecibels(float value) { return 20.0f * std::log10(value); }

void VolumeSettings::Start() {
  if (!mixer || !volumeControl) return;
  mixer->SetFloat(kMixerParameter, ToDecibels(engine::PlayerPrefs::GetFloat(VolumeKey())));
  engine::Slider& slider = *volumeControl->slider;
  // Replays the change event with the slider's present value, so its listeners run once without a
  // user moving it.
  slider.onValueChanged().Invoke(slider.value());
}

void VolumeSettings::ShowLevel(engine::Image& icon, float level) const {
  // A level of exactly 0.5 matches no branch and leaves the sprite as it was.
  if (level <= muteLevel) icon.set_sprite(mutedSprite);
  else if (level > 0.5f) icon.set_sprite(highSprite);
  else if (level < 0.5f) icon.set_sprite(lowSprite);
}

void VolumeSettings::SetVolume(float value) {
  if (!mixer) return;
  mixer->SetFloat(kMixerParameter, ToDecibels(value));
  // Icons and flag follow the slider, not the argument, so the slider must already hold the new
  // value.
  const float level = volumeControl->slider->value();
  if (iconA) ShowLevel(*iconA, level);
  if (iconB) ShowLevel(*iconB, level);
  muted = level <= muteLevel;
}

void VolumeSettings::ToggleMute() {
  engine::Slider& slider = *volumeControl->slider;
  if (!muted) {
    // Kept for the next toggle to restore.
    savedLevel = slider.value();
    slider.set_value(muteLevel);
  } else {
    slider.set_value(savedLevel);
  }
  SetVolume(slider.value());
}

void VolumeSettings::Declare(engine::Declaration<VolumeSettings>& d) {
  d.Field("mixer", &VolumeSettings::mixer)
      .Field("volumeControl", &VolumeSettings::volumeControl)
      .Field("iconA", &VolumeSettings::iconA)
      .Field("iconB", &VolumeSettings::iconB)
      .Field("mutedSprite", &VolumeSettings::mutedSprite)
      .Field("lowSprite", &VolumeSettings::lowSprite)
      .Field("highSprite", &VolumeSettings::highSprite)
      .Field("muteLevel", &VolumeSettings::muteLevel)
      .Field("savedLevel", &VolumeSettings::savedLevel)
      .Field("muted", &VolumeSettings::muted)
      .Field("profile", &VolumeSettings::profile)
      .Method("SetVolume", &VolumeSettings::SetVolume)
      .Method("ToggleMute", &VolumeSettings::ToggleMute);
}

ENGINE_REGISTER(VolumeSettings)

}  // namespace game

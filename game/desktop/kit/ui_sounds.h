#pragma once
// Click and typing sounds: a random clip of its list when a mouse button or another key
// goes down, silent while the game is paused. An empty list plays nothing.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"

namespace game {

class UiSounds : public engine::MonoBehaviour {
  ENGINE_OBJECT(UiSounds, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::AudioClip>> keySounds;
  std::vector<engine::Ref<engine::AudioClip>> clickSounds;
  engine::Ref<engine::AudioSource> audioSource;
  bool soundsOn = true;
  bool playKeySounds = true;
  bool playClickSounds = true;

  void Start() override;
  void Update() override;
  void SetSoundsOn(bool value);
  void PlayKeySound();
  void PlayClickSound();

  static void Declare(engine::Declaration<UiSounds>& d);

 private:
  void PlayRandom(const std::vector<engine::Ref<engine::AudioClip>>& clips);
};

}  // namespace game

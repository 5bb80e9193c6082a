#pragma once
// A one-way audio fade and a part that spins up and down smoothly and can drive its sound.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// The level exit fades the scene's sound out through the static instance.
class AudioFadeTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(AudioFadeTrigger, engine::MonoBehaviour)

 public:
  static constexpr float kFadeRate = 0.5f;  // volume per second
  static inline engine::Ref<AudioFadeTrigger> instance;
  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;
  // Each call starts its own fade, so two together fade twice as fast.
  void FadeOut();
  engine::IEnumerator Fade();
  static void Declare(engine::Declaration<AudioFadeTrigger>& d);
};

class SpinRotator : public engine::MonoBehaviour {
  ENGINE_OBJECT(SpinRotator, engine::MonoBehaviour)

 public:
  bool on = false;
  engine::Ref<engine::AudioSource> audioSource;
  bool driveVolume = false;
  float maximumSpeed = 0.0f;  // degrees per second
  float smoothTime = 0.0f;
  bool spinAboutY = false, spinAboutX = false, spinAboutZ = false;
  float speed = 0.0f;
  float speedVelocity = 0.0f;

  void Update() override;
  // (speed / maximum speed) squared; 0 without a maximum speed, never NaN.
  float DriveVolume() const;
  static void Declare(engine::Declaration<SpinRotator>& d);
};

}  // namespace game

#pragma once
// Grows an object between two scales with the loudness of an audio source's playback.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MicrophoneInput;

// l below threshold counts as 0; the scale is min + (max - min) x clamp(l, 0, 1).
engine::Vector3 ScaleForLoudness(float l, float threshold, const engine::Vector3& minimum,
                                 const engine::Vector3& maximum);

class LoudnessScaler : public engine::MonoBehaviour {
  ENGINE_OBJECT(LoudnessScaler, engine::MonoBehaviour)

 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::Vector3 minimumScale = engine::Vector3::one();
  engine::Vector3 maximumScale = engine::Vector3::one();
  engine::Ref<MicrophoneInput> recorder;  // only its window length
  float sensitivity = 100.0f;             // kept as found: the loudness does not use it
  float threshold = 0.1f;

  void Update() override;

  static void Declare(engine::Declaration<LoudnessScaler>& d);
};

}  // namespace game

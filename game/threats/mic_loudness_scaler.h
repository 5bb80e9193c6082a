/*
 * Declares a component that holds only settings and a recorder reference, with no state carried
 * between frames.
 */
#pragma once
// Grows an object between two scales with the microphone's loudness.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MicrophoneInput;

class MicLoudnessScaler : public engine::MonoBehaviour {
  ENGINE_OBJECT(MicLoudnessScaler, engine::MonoBehaviour)

 public:
  // Both scales begin equal, so loudness changes nothing until one of them is set differently.
  engine::Vector3 minimumScale = engine::Vector3::one();
  engine::Vector3 maximumScale = engine::Vector3::one();
  engine::Ref<MicrophoneInput> recorder;
  float sensitivity = 100.0f;
  // Compared with the loudness after sensitivity is applied, not with the raw sum.
  float threshold = 0.1f;

  void Update() override;

  static void Declare(engine::Declaration<MicLoudnessScaler>& d);
};

}  // namespace game

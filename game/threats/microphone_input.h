#pragma once
// Records one microphone of the computer into a looping clip and measures the loudness of
// its newest samples; the noise detector and the scalers read it every frame.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MicrophoneInput : public engine::MonoBehaviour {
  ENGINE_OBJECT(MicrophoneInput, engine::MonoBehaviour)

 public:
  static constexpr int kRecordSeconds = 20;
  // The label's red text and the warning logged once per world without a microphone.
  static constexpr const char* kNoMicrophoneMessage = "No microphone found";

  int windowLength = 64;
  engine::Ref<engine::AudioClip> clip;
  std::string deviceName;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Ends the recording in progress, then records the device at that index. Without any
  // device it warns once and records nothing; another bad index throws the runtime's
  // index error.
  void StartDevice(int deviceIndex);
  void OnDeviceChosen(int index);
  // Sum of |value| over windowLength values read from sample position - windowLength on
  // (interleaved, so a stereo clip gives half as many samples); 0 until a whole window
  // lies before the position (so also just after each wrap) and for no clip.
  float Loudness(int position, const engine::Ref<engine::AudioClip>& source) const;
  float CurrentLoudness() const;

  // Logs kNoMicrophoneMessage as a warning the first time in a world.
  static void WarnNoMicrophone();

  static void Declare(engine::Declaration<MicrophoneInput>& d);
};

}  // namespace game

/*
 * Opens a device at start, or when the device list announces a choice, and records it into a
 * looping clip. CurrentLoudness asks for the recording position and lets Loudness sum the window
 * just before it. Loudness accepts any clip and position, which is how the playback scaler can
 * share it. Choices are followed only while the component is enabled.
 */
#include "game/threats/microphone_input.h"

#include <cmath>
#include <vector>

#include "engine/audio/audio_settings.h"
#include "engine/audio/microphone.h"
#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/threats/microphone_device_list.h"

namespace game {

using namespace engine;

namespace {
// One flag for all recorders and the microphone check, so several callers in one world log a
// single warning.
bool g_warnedNoMicrophone = false;

[[maybe_unused]] const bool kRegistered = [] {
  World::RegisterStaticReset([] { g_warnedNoMicrophone = false; });
  return true;
}();
}  // namespace

void MicrophoneInput::WarnNoMicrophone() {
  if (g_warnedNoMicrophone) return;
  g_warnedNoMicrophone = true;
  Debug::LogWarning(kNoMicrophoneMessage);
}

void MicrophoneInput::Start() { StartDevice(0); }

void MicrophoneInput::OnEnable() {
  MicrophoneDeviceList::DeviceChosen.Add(Delegate<int>(this, &MicrophoneInput::OnDeviceChosen));
}

void MicrophoneInput::OnDisable() {
  // This delegate is built anew, so it must name the same object and method as the one added in
  // OnEnable to match it.
  MicrophoneDeviceList::DeviceChosen.Remove(Delegate<int>(this, &MicrophoneInput::OnDeviceChosen));
}

void MicrophoneInput::StartDevice(int deviceIndex) {
  const std::vector<std::string> devices = Microphone::devices();
  if (devices.empty()) {
    WarnNoMicrophone();
    return;
  }
  // Looked up before the old recording ends: a bad index throws here and leaves the current device
  // recording.
  const std::string& name = At(devices, deviceIndex);
  // Otherwise the old device stays open for the rest of the scene.
  if (!deviceName.empty() && Microphone::IsRecording(deviceName)) Microphone::End(deviceName);
  deviceName = name;
  // The clip loops, so the position returns to the start every 20 s. At 48000 Hz that is 960000
  // samples per channel.
  clip = Microphone::Start(deviceName, true, kRecordSeconds, AudioSettings::outputSampleRate());
}

void MicrophoneInput::OnDeviceChosen(int index) { StartDevice(index); }

float MicrophoneInput::Loudness(int position, const Ref<AudioClip>& source) const {
  if (!source || windowLength <= 0) return 0.0f;
  // Position 1000 with a window of 64 reads from 936; position 63 gives -1 and counts as silence.
  const int start = position - windowLength;
  if (start < 0) return 0.0f;
  // windowLength values, whatever the channel count: the sum is what the detector's
  // thresholds were tuned on.
  std::vector<float> buffer(static_cast<size_t>(windowLength));
  source->GetData(buffer, start);
  float sum = 0.0f;
  // Absolute values keep the two halves of a wave from cancelling. This is a sum, not a mean: 64
  // values of 0.01 give 0.64, and a longer window gives a higher result.
  for (float v : buffer) sum += std::fabs(v);
  return sum;
}

float MicrophoneInput::CurrentLoudness() const {
  if (!clip) return 0.0f;
  return Loudness(Microphone::GetPosition(deviceName), clip);
}

void MicrophoneInput::Declare(Declaration<MicrophoneInput>& d) {
  d.Field("windowLength", &MicrophoneInput::windowLength)
      .Field("clip", &MicrophoneInput::clip)
      .Field("deviceName", &MicrophoneInput::deviceName)
      .Method("StartDevice", &MicrophoneInput::StartDevice)
      .Method("OnDeviceChosen", &MicrophoneInput::OnDeviceChosen);
}

ENGINE_REGISTER(MicrophoneInput)

}  // namespace game

/*
 * Plays a sound file as if it were a live microphone. Open reads the whole file and mixes it down
 * to mono, Begin sets how far the cursor moves per output sample, and Read resamples from the
 * cursor onwards. Begin leaves the cursor where it is, so a new recording continues in the file.
 */
#include "engine/audio/mic_devices/wav_file_microphone.h"

#include <cmath>
#include <limits>

#include "engine/audio/sound_file.h"

namespace engine {

std::unique_ptr<WavFileMicrophone> WavFileMicrophone::Open(const std::string& path, const std::string& deviceName,
                                                           std::string* error) {
  // No length bound beyond the reader's own: a scripted run decides how long it listens.
  auto data = ReadSoundFile(path, std::numeric_limits<double>::infinity(), error);
  if (!data) return nullptr;
  const size_t channels = static_cast<size_t>(data->channels);
  std::vector<float> mono(data->frames());
  for (size_t i = 0; i < mono.size(); ++i) {
    float sum = 0.0f;
    for (size_t c = 0; c < channels; ++c) sum += data->interleaved[i * channels + c];
    // Averages the channels, so the result stays within their range: 0.5 and -0.1 give 0.2.
    mono[i] = sum / static_cast<float>(channels);
  }
  return std::unique_ptr<WavFileMicrophone>(new WavFileMicrophone(deviceName, std::move(mono), data->frequency));
}

WavFileMicrophone::WavFileMicrophone(std::string name, std::vector<float> samples, int frequency)
    : MicrophoneDevice(std::move(name)), samples_(std::move(samples)), fileFrequency_(frequency) {
  set_level(1.0f);
}

bool WavFileMicrophone::Begin(int frequency) {
  if (!MicrophoneDevice::Begin(frequency)) return false;
  // File samples per output sample: a 22050 Hz file recorded at 44100 Hz gives 0.5, so outputs
  // fall at 0, 0.5, 1 and so on.
  step_ = static_cast<double>(fileFrequency_) / frequency;
  return true;
}

void WavFileMicrophone::Read(std::span<float> out) {
  // The file plays on in real time whether or not anyone records it; linear resampling.
  for (float& v : out) {
    const auto i = static_cast<size_t>(cursor_);
    float s = 0.0f;
    // Past the end of the file the output is silence, while the cursor keeps moving. The last
    // sample has no successor and is blended with itself.
    if (i < samples_.size()) {
      const float a = samples_[i];
      const float b = i + 1 < samples_.size() ? samples_[i + 1] : a;
      s = a + (b - a) * static_cast<float>(cursor_ - std::floor(cursor_));
    }
    v = s * level();
    cursor_ += step_;
  }
}

}  // namespace engine

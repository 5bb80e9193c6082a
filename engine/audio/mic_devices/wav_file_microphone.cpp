#include "engine/audio/mic_devices/wav_file_microphone.h"

#include <sndfile.h>

#include <cmath>

namespace engine {

std::unique_ptr<WavFileMicrophone> WavFileMicrophone::Open(const std::string& path, const std::string& deviceName,
                                                           std::string* error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    if (error) *error = path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{file};
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
    if (error) *error = path + ": not a sound file with samples";
    return nullptr;
  }
  // A minute at 48 kHz is plenty for a scripted run; refuse what would exhaust memory.
  constexpr sf_count_t kMaxFrames = sf_count_t{1} << 26;
  if (info.frames > kMaxFrames) {
    if (error) *error = path + ": too long for a microphone file";
    return nullptr;
  }
  std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
  if (got < 0 || sf_error(file) != SF_ERR_NO_ERROR) {
    if (error) *error = path + ": " + sf_strerror(file);
    return nullptr;
  }
  std::vector<float> mono(static_cast<size_t>(got));
  for (size_t i = 0; i < mono.size(); ++i) {
    float sum = 0.0f;
    for (int c = 0; c < info.channels; ++c) sum += interleaved[i * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
    mono[i] = sum / static_cast<float>(info.channels);
  }
  return std::unique_ptr<WavFileMicrophone>(new WavFileMicrophone(deviceName, std::move(mono), info.samplerate));
}

WavFileMicrophone::WavFileMicrophone(std::string name, std::vector<float> samples, int frequency)
    : MicrophoneDevice(std::move(name)), samples_(std::move(samples)), fileFrequency_(frequency) {
  set_level(1.0f);
}

bool WavFileMicrophone::Begin(int frequency) {
  if (!MicrophoneDevice::Begin(frequency)) return false;
  step_ = static_cast<double>(fileFrequency_) / frequency;
  return true;
}

void WavFileMicrophone::Read(std::span<float> out) {
  // The file plays on in real time whether or not anyone records it; linear resampling.
  for (float& v : out) {
    const auto i = static_cast<size_t>(cursor_);
    float s = 0.0f;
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

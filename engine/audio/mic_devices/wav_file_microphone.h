#pragma once
// A microphone that plays a sound file (WAV, or anything libsndfile reads) into the
// recording as the frame clock advances, then silence. Its level is a gain (1 as read).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/microphone_device.h"

namespace engine {

class WavFileMicrophone : public MicrophoneDevice {
 public:
  // Reads the whole file, mixed down to mono. A file that cannot be read gives null and
  // the reason in *error; the file is left as it is.
  static std::unique_ptr<WavFileMicrophone> Open(const std::string& path, const std::string& deviceName,
                                                 std::string* error);

  bool Begin(int frequency) override;
  void Read(std::span<float> out) override;

  int fileFrequency() const { return fileFrequency_; }
  size_t fileSamples() const { return samples_.size(); }

 private:
  WavFileMicrophone(std::string name, std::vector<float> samples, int frequency);

  std::vector<float> samples_;  // mono, at fileFrequency_
  int fileFrequency_ = 0;
  double cursor_ = 0.0;  // in file samples
  double step_ = 1.0;    // file samples per recorded sample
};

}  // namespace engine

#pragma once
// Reading a sound file whole through libsndfile, for the microphone's file device and for
// clips whose asset names a file. Only reads; the file is never changed.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SoundFileData {
  std::vector<float> interleaved;  // channels values per frame
  int channels = 0;
  int frequency = 0;
  size_t frames() const { return channels > 0 ? interleaved.size() / static_cast<size_t>(channels) : 0; }
};

// Null, with the reason in *error, for a file that is missing, not a sound file, or
// longer than maxSeconds. Independently of maxSeconds, more than 2^26 values in all is
// refused, so a hostile header cannot exhaust memory.
std::optional<SoundFileData> ReadSoundFile(const std::string& path, double maxSeconds, std::string* error);

}  // namespace engine

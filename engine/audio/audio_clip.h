#pragma once
// An audio clip: length and format, and samples only where something writes them (a
// microphone recording, SetData). Playback is headless, so a clip loaded as a data asset
// keeps none and reads as silence; it is {"type": "AudioClip", "fields": {"samples":
// 22050, "channels": 1, "frequency": 44100}}.
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

template <class C>
class Declaration;

class AudioClip : public Object {
  ENGINE_OBJECT(AudioClip, Object)

 public:
  // Throws ArgumentException unless every count is positive, as the engine does.
  static Ref<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency,
                               bool stream = false);

  // Seconds; 0 for a clip without a valid frequency.
  float length() const;
  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }

  // Fills `data` (interleaved, channels() values per sample) from sample offsetSamples
  // on, wrapping past the end to the start as the engine does, so a window that
  // straddles a looping recording's end reads its oldest samples. A negative offset is
  // an ArgumentException; a clip that keeps no samples reads as silence.
  bool GetData(std::span<float> data, int offsetSamples) const;
  // Writes interleaved samples from offsetSamples on, wrapping likewise.
  bool SetData(std::span<const float> data, int offsetSamples);

  static void Declare(Declaration<AudioClip>& d);

 private:
  int samples_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<float> data_;  // empty until written
};

}  // namespace engine

#pragma once
// An audio clip: length and format only. Playback is headless, so no samples are kept;
// a clip loaded as a data asset is {"type": "AudioClip", "fields": {"samples": 22050,
// "channels": 1, "frequency": 44100}}.
#include <string>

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

  static void Declare(Declaration<AudioClip>& d);

 private:
  int samples_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
};

}  // namespace engine

#include "engine/audio/audio_clip.h"

#include "engine/core/exceptions.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace engine {

Ref<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency,
                                 bool /*stream*/) {
  if (lengthSamples <= 0) throw ArgumentException("Length of created clip must be larger than 0");
  if (channels <= 0) throw ArgumentException("Number of channels in created clip must be greater than 0");
  if (frequency <= 0) throw ArgumentException("Frequency in created clip must be greater than 0");
  AudioClip* clip = World::Current().CreateAsset<AudioClip>();
  clip->set_name(name);
  clip->samples_ = lengthSamples;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  return Ref<AudioClip>(clip);
}

float AudioClip::length() const {
  if (frequency_ <= 0 || samples_ <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(samples_) / frequency_);
}

void AudioClip::Declare(Declaration<AudioClip>& d) {
  d.Field("samples", &AudioClip::samples_)
      .Field("channels", &AudioClip::channels_)
      .Field("frequency", &AudioClip::frequency_);
}

ENGINE_REGISTER(AudioClip)

}  // namespace engine

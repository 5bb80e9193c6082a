#include "engine/audio/audio_clip.h"

#include <algorithm>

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

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  if (offsetSamples < 0) throw ArgumentException("GetData: offsetSamples must not be negative");
  if (data_.empty()) {
    std::fill(data.begin(), data.end(), 0.0f);
    return true;
  }
  const size_t total = data_.size();
  size_t at = (static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_)) % total;
  for (float& v : data) {
    v = data_[at];
    if (++at == total) at = 0;
  }
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  if (offsetSamples < 0) throw ArgumentException("SetData: offsetSamples must not be negative");
  if (data_.empty()) data_.assign(static_cast<size_t>(samples_) * static_cast<size_t>(channels_), 0.0f);
  const size_t total = data_.size();
  size_t at = (static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_)) % total;
  for (float v : data) {
    data_[at] = v;
    if (++at == total) at = 0;
  }
  return true;
}

void AudioClip::Declare(Declaration<AudioClip>& d) {
  d.Field("samples", &AudioClip::samples_)
      .Field("channels", &AudioClip::channels_)
      .Field("frequency", &AudioClip::frequency_);
}

ENGINE_REGISTER(AudioClip)

}  // namespace engine
